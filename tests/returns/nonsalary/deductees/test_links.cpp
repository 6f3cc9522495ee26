// The links between deductee rows and challans: the challan's data copied
// into its rows, each challan's annexure sums, the totals captions with
// their differences, DD record numbers renumbered and checked per challan.
#include "deductee_grid_fixture.h"

using namespace deductee_grid_test;

namespace {

const ChallanGridColumns cc;

class ChallanLinks : public ::testing::Test {
protected:
    void SetUp() override {
        LayOutDeducteeGrid(ded, QStringLiteral("26"));
        chl.setCols(30);
        chl.setRows(6);
        // challan 1: 194C, 1000 + 100 + 40, interest 10, no others, fee 5
        challan(1, "1", "194C", "94C", "1000.00", "100.00", "40.00", "10.00", "", "5.00", "0510001", "07/06/2024", "00011");
        // challan 2: 194J without surcharge, cess or interest
        challan(2, "2", "194J", "4JB", "300.00", "", "", "", "2.00", "", "0510002", "07/07/2024", "00012");
    }
    void challan(int r, const char* serial, const char* section, const char* code, const char* tds, const char* sur,
                 const char* cess, const char* interest, const char* others, const char* fee, const char* bsr,
                 const char* date, const char* number) {
        setRow(chl, r, {{cc.srNo, serial}, {cc.section, section}, {cc.sectionCode, code}, {cc.tds, tds},
                        {cc.surcharge, sur}, {cc.cess, cess}, {cc.interest, interest}, {cc.others, others},
                        {cc.fee, fee}, {cc.bankBranchCode, bsr}, {cc.depositDate, date}, {cc.challanNo, number}});
    }
    FlexGrid ded, chl;
};

} // namespace

TEST_F(ChallanLinks, EachChallanIsCopiedIntoTheRowsThatNameIt) {
    setRow(ded, 1, {{ColChallanSrNo, "1"}, {ColDeducteeName, "A"}});
    setRow(ded, 2, {{ColChallanSrNo, "2"}, {ColSectionCode, "194I"}});          // keeps its own section
    setRow(ded, 3, {{ColChallanSrNo, "0"}, {ColBankBranchCode, "KEEP"}});       // no challan
    setRow(ded, 4, {{ColChallanSrNo, "9"}, {ColBankBranchCode, "KEEP"}});       // no such challan
    setRow(ded, 5, {{ColChallanSrNo, "1.0"}, {ColTdsCode, "94C"}});             // "1.0" is challan 1
    SetDedChallanDetails(ded, chl, cc);

    EXPECT_EQ(ded.TextMatrix(1, ColBankBranchCode), QStringLiteral("0510001"));
    EXPECT_EQ(ded.TextMatrix(1, ColChallanDepositDate), QStringLiteral("07/06/2024"));
    EXPECT_EQ(ded.TextMatrix(1, ColChallanNo), QStringLiteral("00011"));
    EXPECT_EQ(ded.TextMatrix(1, ColSectionCode), QStringLiteral("194C"));
    EXPECT_EQ(ded.TextMatrix(1, ColTdsCode), QStringLiteral("94C"));
    EXPECT_EQ(ded.TextMatrix(1, ColChallanTds), QStringLiteral("1140.00"));
    EXPECT_EQ(ded.TextMatrix(1, ColChallanInterest), QStringLiteral("10.00"));
    EXPECT_EQ(ded.TextMatrix(1, ColChallanOthers), QString());
    EXPECT_EQ(ded.TextMatrix(1, ColChallanFee), QStringLiteral("5.00"));
    EXPECT_EQ(ded.TextMatrix(1, ColChallanTotal), QStringLiteral("1155.00"));

    EXPECT_EQ(ded.TextMatrix(2, ColSectionCode), QStringLiteral("194I"));
    EXPECT_EQ(ded.TextMatrix(2, ColTdsCode), QString());
    EXPECT_EQ(ded.TextMatrix(2, ColChallanTds), QStringLiteral("300.00"));
    EXPECT_EQ(ded.TextMatrix(2, ColChallanInterest), QString());
    EXPECT_EQ(ded.TextMatrix(2, ColChallanTotal), QStringLiteral("302.00"));

    EXPECT_EQ(ded.TextMatrix(3, ColBankBranchCode), QStringLiteral("KEEP"));
    EXPECT_EQ(ded.TextMatrix(4, ColBankBranchCode), QStringLiteral("KEEP"));
    EXPECT_EQ(ded.TextMatrix(5, ColBankBranchCode), QStringLiteral("0510001"));
    EXPECT_EQ(ded.TextMatrix(5, ColSectionCode), QString());
}

TEST_F(ChallanLinks, AnnexureSumsOfEachChallan) {
    setRow(ded, 1, {{ColChallanSrNo, "1"}, {ColTds, "500.00"}, {ColSurcharge, "50.00"}, {ColCess, "22.00"},
                    {ColTotalTaxDeposited, "572.00"}, {ColTotalTaxDeducted, "999.00"}});
    setRow(ded, 2, {{ColChallanSrNo, "1"}, {ColTds, "500.00"}, {ColTotalTaxDeposited, "500.00"}});
    setRow(ded, 4, {{ColChallanSrNo, "2"}, {ColTds, "-10.00"}, {ColTotalTaxDeposited, "-10.00"}});
    setRow(ded, 5, {{ColChallanSrNo, "0"}, {ColTds, "7.00"}});
    chl.setTextMatrix(3, cc.annexTds, QStringLiteral("stale"));   // a challan without rows
    SetChlDedTotals(ded, chl, cc);

    EXPECT_EQ(chl.TextMatrix(1, cc.annexTotal), QStringLiteral("1072.00"));
    EXPECT_EQ(chl.TextMatrix(1, cc.annexTds), QStringLiteral("1000.00"));
    EXPECT_EQ(chl.TextMatrix(1, cc.annexSurcharge), QStringLiteral("50.00"));
    EXPECT_EQ(chl.TextMatrix(1, cc.annexCess), QStringLiteral("22.00"));
    EXPECT_EQ(chl.TextMatrix(2, cc.annexTotal), QStringLiteral("-10.00"));
    EXPECT_EQ(chl.TextMatrix(2, cc.annexSurcharge), QString());   // a zero sum is empty
    EXPECT_EQ(chl.TextMatrix(3, cc.annexTds), QString());
}

TEST_F(ChallanLinks, TotalsCaptionsWithTheirDifferences) {
    // Challans of 100.50 and 200.50 TDS count as 100 and 200.
    chl.setTextMatrix(1, cc.tds, QStringLiteral("100.50"));
    chl.setTextMatrix(1, cc.surcharge, QString());
    chl.setTextMatrix(1, cc.cess, QString());
    chl.setTextMatrix(1, cc.interest, QString());
    chl.setTextMatrix(1, cc.fee, QString());
    chl.setTextMatrix(2, cc.tds, QStringLiteral("200.50"));
    chl.setTextMatrix(2, cc.others, QString());
    setRow(chl, 3, {{cc.srNo, "3"}, {cc.tds, "5000"}});   // no section: ends the challan sums
    setRow(ded, 1, {{ColChallanSrNo, "1"}, {ColAmountPaid, "1000.00"}, {ColTds, "101.00"}, {ColTotalTaxDeducted, "101.00"}});
    setRow(ded, 2, {{ColChallanSrNo, "0"}, {ColAmountPaid, "2000.00"}, {ColTds, "200.00"}, {ColTotalTaxDeducted, "200.00"}});
    setRow(ded, 4, {{ColChallanSrNo, "2"}, {ColAmountPaid, "9999.00"}, {ColTds, "9.00"}});   // below a blank row: counted

    const DeducteeTotalsCaptions t = ComputeDeducteeTotals(ded, chl, cc, QStringLiteral("26"));
    EXPECT_EQ(t.dedAmtPaid, QStringLiteral("Total Amount Paid / Credited : 12999.00"));
    EXPECT_EQ(t.dedTaxDed, QStringLiteral("Total Tax Deducted : 301.00"));
    EXPECT_EQ(t.totTDS, QStringLiteral("Total TDS : 310.00 ( -10.00 )"));
    EXPECT_EQ(t.totSurcharge, QStringLiteral("Total Surcharge : 0.00"));
    EXPECT_EQ(t.totEdCess, QStringLiteral("Total Education Cess : 0.00"));
    EXPECT_EQ(t.chTotTaxDed, QStringLiteral("Total Tax Deducted as per Deductee Details : 301.00"));
    EXPECT_EQ(t.totChallan, QStringLiteral("Total Challan Deposited : 300.00 ( -1.00 )"));

    const DeducteeTotalsCaptions tcs = ComputeDeducteeTotals(ded, chl, cc, QStringLiteral("27E"));
    EXPECT_EQ(tcs.dedAmtPaid, QStringLiteral("Total Amount Received / Debited : 12999.00"));
    EXPECT_EQ(tcs.totTDS, QStringLiteral("Total TCS : 310.00 ( -10.00 )"));
    EXPECT_EQ(tcs.chTotTaxDed, QStringLiteral("Total Tax Collected as per Buyer Details : 301.00"));
}

TEST_F(ChallanLinks, RenumberingOneChallan) {
    const char* numbers[] = {"1", "3", "", "7"};
    for (int i = 0; i < 4; ++i) setRow(ded, i + 1, {{ColChallanSrNo, "5"}, {ColDDRecNo, numbers[i]}});
    setRow(ded, 5, {{ColChallanSrNo, "6"}, {ColDDRecNo, "9"}});
    SetDedDetRecNo(ded, 5);
    QStringList got;
    for (int r = 1; r <= 5; ++r) got << ded.TextMatrix(r, ColDDRecNo);
    EXPECT_EQ(got, (QStringList{"1", "2", "", "4", "9"}));
}

TEST_F(ChallanLinks, DuplicateDDRecordNumbersBetweenAnyTwoRowsOfAChallan) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> rows;   // challan serial, DD record number
        int duplicate;
    } cases[] = {
        {"first of the run repeated", {{"1", "1"}, {"1", "3"}, {"1", "1"}}, 3},
        {"a pair after the first row", {{"1", "1"}, {"1", "2"}, {"1", "2"}}, 3},
        {"runs of one challan apart", {{"1", "4"}, {"2", "1"}, {"1", "5"}, {"2", "2"}, {"1", "4"}}, 5},
        {"equal numbers of two challans", {{"1", "1"}, {"2", "1"}}, 0},
        {"rows without serial or number", {{"", "1"}, {"", "1"}, {"1", "0"}, {"1", ""}}, 0},
        {"serials as whole numbers", {{"3", "1"}, {"3.0", "1"}}, 2},
    };
    for (const Case& c : cases) {
        FlexGrid g;
        LayOutDeducteeGrid(g, QStringLiteral("26"));
        int r = 1;
        for (const auto& [serial, dd] : c.rows) setRow(g, r++, {{ColChallanSrNo, serial}, {ColDDRecNo, dd}});
        EXPECT_EQ(FindDuplicateDDRecNo(g), c.duplicate) << c.name;
    }
}

TEST_F(ChallanLinks, ComputedColumnsAreShaded) {
    ShadeDeducteeColumns(ded);
    const QColor shade(224, 224, 224);
    for (int c : {int(ColBankBranchCode), int(ColChallanTotal), int(ColTotalTaxDeducted), int(ColPan), int(ColCountryName)})
        EXPECT_EQ(ded.CellBackColor(14, c), shade) << c;
    EXPECT_NE(ded.CellBackColor(3, ColAmountPaid), shade);
}
