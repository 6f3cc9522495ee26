// The deductee grid's 52 columns per form: which show, their captions,
// alignments and lists, and the emptying that goes with every layout.
#include "deductee_grid_fixture.h"

using namespace deductee_grid_test;

namespace {

std::set<int> visibleColumns(const FlexGrid& g) {
    std::set<int> v;
    for (int c = 0; c < g.Cols(); ++c)
        if (!g.ColHidden(c)) v.insert(c);
    return v;
}

std::set<int> range(int a, int b) {
    std::set<int> s;
    for (int c = a; c <= b; ++c) s.insert(c);
    return s;
}

std::set<int> operator+(std::set<int> a, const std::set<int>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

} // namespace

TEST(DeducteeLayout, EachFormShowsItsColumns) {
    // Shown by every form: the challan and deductee columns, the deduction,
    // grossing up, remark, the 197 certificate and the DD record number.
    // ColTdsCode keeps the grid's own width, so it shows everywhere.
    const std::set<int> common = range(0, 10) + std::set<int>{12, 14, 15, 16} + range(18, 29) +
                                 std::set<int>{32, 33, 36, 49};
    struct Case {
        QString form;
        std::set<int> visible;
    } cases[] = {
        {QStringLiteral("26"), common + range(42, 47)},
        {QStringLiteral("27"), common + range(38, 41) + range(42, 47) + std::set<int>{48}},
        {QStringLiteral("27E"), common + std::set<int>{17, 34, 35, 48}},
    };
    for (const Case& c : cases) {
        FlexGrid g;
        LayOutDeducteeGrid(g, c.form);
        EXPECT_EQ(visibleColumns(g), c.visible) << c.form.toStdString();
        EXPECT_EQ(g.Cols(), 52);
        EXPECT_EQ(g.Rows(), 15);
        EXPECT_EQ(g.RowHeight(0), 1050);
    }
}

TEST(DeducteeLayout, CaptionsFollowTheForm) {
    struct Case {
        QString form;
        int col;
        QString caption;
    } cases[] = {
        {QStringLiteral("26"), ColDeducteeName, QStringLiteral("Deductee Name")},
        {QStringLiteral("26"), ColTdsCode, QStringLiteral("TDS Code")},
        {QStringLiteral("26"), ColChallanTds, QStringLiteral("Total TDS Allocated among deductees")},
        {QStringLiteral("26"), ColAmountPaid, QStringLiteral("Amount of Payment/ Credited")},
        {QStringLiteral("26"), ColRemittanceName, QString()},
        {QStringLiteral("26"), ColNonResident, QString()},
        {QStringLiteral("27"), ColRemittanceName, QStringLiteral("Nature of Remittance")},
        {QStringLiteral("27"), ColOptOut115BAC,
         QStringLiteral("Whether deductee opting out of taxation regime u/s 115BAC (1A)? (Y/N)")},
        {QStringLiteral("27"), ColCountryCode, QStringLiteral("Country Code of Residence of the Deductee")},
        {QStringLiteral("27E"), ColDeducteeName, QStringLiteral("Buyer Name")},
        {QStringLiteral("27E"), ColDeducteeRefNo, QStringLiteral("Buyer Reference Number")},
        {QStringLiteral("27E"), ColTdsCode, QStringLiteral("TCS Code")},
        {QStringLiteral("27E"), ColAmountPaid, QStringLiteral("Amount of Payment/ Debited")},
        {QStringLiteral("27E"), ColPermanentEstablishment,
         QStringLiteral("Buyer is having Permanent Establishment in India")},
        {QStringLiteral("27E"), ColCashOver1Cr, QString()},
        {QStringLiteral("27E"), ColCess, QStringLiteral("Health & Education Cess")},
        {QStringLiteral("27E"), ColDDRecNo, QStringLiteral("DD Record No")},
        // The certificate of a lower or no collection is one under section
        // 206C(9), of a lower or no deduction one under section 197.
        {QStringLiteral("27E"), ColCertNoIssuedByAO,
         QStringLiteral("Certificate No. issued by the Assessing Officer u/s 206C(9)")},
        {QStringLiteral("26"), ColCertNoIssuedByAO, QStringLiteral("Certificate No. issued by the Assessing Officer u/s 197")},
        {QStringLiteral("27"), ColCertNoIssuedByAO, QStringLiteral("Certificate No. issued by the Assessing Officer u/s 197")},
    };
    for (const Case& c : cases) {
        FlexGrid g;
        LayOutDeducteeGrid(g, c.form);
        EXPECT_EQ(g.TextMatrix(0, c.col), c.caption) << c.form.toStdString() << " col " << c.col;
    }
}

TEST(DeducteeLayout, AlignmentsAndListsOfTheCells) {
    FlexGrid g;
    LayOutDeducteeGrid(g, QStringLiteral("27"));
    EXPECT_EQ(g.ColAlignment(ColAmountPaid), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(g.ColAlignment(ColChallanSrNo), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(g.ColAlignment(ColDeducteeName), Qt::AlignLeft | Qt::AlignVCenter);
    for (int c : {int(ColBookEntry), int(ColGrossingUp), int(ColNonResident), int(ColPermanentEstablishment),
                  int(ColOptOut115BAC)})
        EXPECT_EQ(g.ColComboList(c), QStringLiteral("Y|N")) << c;
    EXPECT_EQ(g.ColComboList(ColRateActOrDtaa), QStringLiteral("A|B"));
    EXPECT_EQ(g.ColComboList(ColAmountPaid), QString());
    EXPECT_EQ(g.ColWidth(ColDeducteeName), 3500);
    EXPECT_EQ(g.ColWidth(ColRemittanceName), 3000);
}

TEST(DeducteeLayout, LayingOutEmptiesAFilledGrid) {
    FlexGrid g;
    LayOutDeducteeGrid(g, QStringLiteral("26"));
    g.setRows(201);
    for (int r = 1; r <= 200; ++r) g.setTextMatrix(r, ColDeducteeName, QStringLiteral("Row %1").arg(r));
    g.setCellBackColor(3, 3, QColor(1, 2, 3));
    LayOutDeducteeGrid(g, QStringLiteral("27E"));
    EXPECT_EQ(g.Rows(), 15);
    for (int r = 1; r < 15; ++r) EXPECT_EQ(g.TextMatrix(r, ColDeducteeName), QString());
    EXPECT_EQ(g.TextMatrix(0, ColDeducteeName), QStringLiteral("Buyer Name"));
    EXPECT_NE(g.CellBackColor(3, 3), QColor(1, 2, 3));
}
