// The older 24Q editor's grids through its window: challans and deduction
// rows with their salary figures stored in CHALLAN_TRANS, 24_DEDUCTEE_TRANS,
// FORM_16 and FORM_16_REB and loaded back, the derived columns and totals,
// and the refusals of what the table would store wrongly.
#include <QLabel>
#include <QTest>
#include "older_fixture.h"
#include "returns/salary/Grid24Older.h"

using namespace oldertest;
using tds::Decimal;
namespace O = tds::salary::older;

namespace {

class OlderGrids : public OlderEditorTest {
protected:
    void SetUp() override {
        OlderEditorTest::SetUp();
        db().execute(QStringLiteral(
            "INSERT INTO DEDUCTEE_MASTER (DECODE, DRCODE, DNAME, PAN) VALUES (11, 1, 'Asha Rao', 'ABCPR1234K'), "
            "(12, 1, 'Vikram Das', 'AXDPD5678L')"));
    }
    void challan(int row, const char* srNo, const char* tds, const char* date, const char* chNo) {
        auto& g = *w().Flx1;
        g.setTextMatrix(row, O::Chl::SrNo, QString::fromLatin1(srNo));
        g.setTextMatrix(row, O::Chl::Section, QStringLiteral("192"));
        g.setTextMatrix(row, O::Chl::TDS, QString::fromLatin1(tds));
        g.setTextMatrix(row, O::Chl::BSR, QStringLiteral("0510032"));
        g.setTextMatrix(row, O::Chl::DepDate, QString::fromLatin1(date));
        g.setTextMatrix(row, O::Chl::ChallanNo, QString::fromLatin1(chNo));
        g.setTextMatrix(row, O::Chl::BookEntry, QStringLiteral("N"));
    }
    void deduction(int row, const char* ch, int deCode, const char* tds, const char* cess) {
        auto& g = *w().flx;
        g.setTextMatrix(row, O::Ded::ChSrNo, QString::fromLatin1(ch));
        g.setTextMatrix(row, O::Ded::DeCode, QString::number(deCode));
        g.setTextMatrix(row, O::Ded::PAN, deCode == 11 ? QStringLiteral("ABCPR1234K") : QStringLiteral("AXDPD5678L"));
        g.setTextMatrix(row, O::Ded::PayDate, QStringLiteral("30/04/2023"));
        g.setTextMatrix(row, O::Ded::AmtPaid, QStringLiteral("50000.00"));
        g.setTextMatrix(row, O::Ded::TDS, QString::fromLatin1(tds));
        g.setTextMatrix(row, O::Ded::EdCess, QString::fromLatin1(cess));
        g.setTextMatrix(row, O::Ded::TotTaxDep, QString::fromLatin1(tds));
        g.setTextMatrix(row, O::Ded::DedDate, QStringLiteral("30/04/2023"));
        g.setTextMatrix(row, O::Ded::C330, QStringLiteral("01/04/2023"));
        g.setTextMatrix(row, O::Ded::C330_1, QStringLiteral("30/06/2023"));
        g.setTextMatrix(row, O::Ded::C331, QStringLiteral("150000"));
        g.setTextMatrix(row, O::Ded::C332, QStringLiteral("20000"));
        g.setTextMatrix(row, O::Ded::C334, QStringLiteral("5000"));
        g.setTextMatrix(row, O::Ded::C345, QStringLiteral("9000"));
        g.setTextMatrix(row, O::Ded::C348, QStringLiteral("50"));
        g.setTextMatrix(row, O::Ded::C349, QStringLiteral("70"));
    }
    int count(const char* table) {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).toInt();
    }
    // Two challans saved and the deduction page showing.
    void twoChallansAndDeductions() {
        openChallans();
        challan(1, "1", "1000", "07/05/2023", "00101");
        challan(2, "2", "500", "07/06/2023", "00102");
        press(w().CmdNext);
        ASSERT_EQ(w().currentPage(), 1);
    }
};

} // namespace

TEST_F(OlderGrids, ChallansAndDeductionsAreStoredWithTheirFormSixteenRowsAndLoadBack) {
    twoChallansAndDeductions();
    ASSERT_EQ(count("CHALLAN_TRANS"), 2);
    EXPECT_EQ(w().Flx1->TextMatrix(1, O::Chl::InternalSrNo), QStringLiteral("1"));
    tds::db::Recordset ch = db().query(QStringLiteral("SELECT * FROM CHALLAN_TRANS ORDER BY CHSRNO"));
    EXPECT_EQ(ch.text(QStringLiteral("FMNO")), QStringLiteral("24"));
    EXPECT_EQ(ch.text(QStringLiteral("BBC")), QStringLiteral("0510032"));
    EXPECT_EQ(ch.text(QStringLiteral("CHNO")), QStringLiteral("00101"));
    EXPECT_EQ(ch.field(QStringLiteral("FQUARTER")).toInt(), 1);
    EXPECT_EQ(ch.text(QStringLiteral("DTTRANS")), QStringLiteral("2023-05-07"));

    deduction(1, "1", 11, "900", "18");
    deduction(2, "2", 12, "400", "8");
    deduction(3, "1", 11, "100", "2");   // a second row of Asha in the quarter
    w().hooks.SetTotals();                // as the cell editor does after each cell
    press(w().CmdNext);   // stores and stays
    ASSERT_EQ(count("[24_DEDUCTEE_TRANS]"), 3);
    EXPECT_EQ(w().flx->TextMatrix(1, O::Ded::SrNo), QStringLiteral("1"));
    tds::db::Recordset d = db().query(QStringLiteral("SELECT * FROM [24_DEDUCTEE_TRANS] WHERE RowNo = 1"));
    EXPECT_EQ(d.field(QStringLiteral("DeCode")).toInt(), 11);
    EXPECT_EQ(d.text(QStringLiteral("ChNo")), QStringLiteral("00101"));
    EXPECT_EQ(d.text(QStringLiteral("BSRCode")), QStringLiteral("0510032"));
    EXPECT_EQ(d.text(QStringLiteral("DtDeposit")), QStringLiteral("2023-05-07"));
    EXPECT_EQ(d.text(QStringLiteral("SecCode")), QStringLiteral("192"));
    EXPECT_DOUBLE_EQ(d.field(QStringLiteral("TDSITax")).toDouble(), 900.0);
    EXPECT_DOUBLE_EQ(d.field(QStringLiteral("EducationCess")).toDouble(), 18.0);
    // The total deducted, not the cess cell.
    EXPECT_DOUBLE_EQ(d.field(QStringLiteral("TotIncDed")).toDouble(), 918.0);
    EXPECT_DOUBLE_EQ(d.field(QStringLiteral("Tot")).toDouble(), 170000.0);   // 335 = 331 + 332 + 333
    EXPECT_DOUBLE_EQ(d.field(QStringLiteral("TotIncPay")).toDouble(), 8880.0);   // 350

    // One Form 16 row per employee, holding the later row's figures.
    ASSERT_EQ(count("FORM_16"), 2);
    tds::db::Recordset f = db().query(QStringLiteral("SELECT * FROM FORM_16 WHERE dEcode = 11"));
    EXPECT_DOUBLE_EQ(f.field(QStringLiteral("f1a")).toDouble(), 175000.0);   // 331 + 332 + 334
    EXPECT_DOUBLE_EQ(f.field(QStringLiteral("f132a")).toDouble(), 120.0);
    EXPECT_EQ(f.text(QStringLiteral("PERFROM")), QStringLiteral("01/04/2023"));
    EXPECT_EQ(f.text(QStringLiteral("SEX")), QStringLiteral("-1"));
    EXPECT_DOUBLE_EQ(f.field(QStringLiteral("TDSEDCESS")).toDouble(), 2.0);
    tds::db::Recordset reb = db().query(QStringLiteral("SELECT RNO, DESCR, AMT FROM FORM_16_REB WHERE SRNO = ? ORDER BY RNO"),
                                        {f.field(QStringLiteral("SRNO"))});
    ASSERT_EQ(reb.recordCount(), 2);
    EXPECT_EQ(reb.text(QStringLiteral("DESCR")), QStringLiteral("u/s 88C"));
    // A second save replaces the rebates, inserts nothing.
    press(w().CmdNext);
    EXPECT_EQ(count("[24_DEDUCTEE_TRANS]"), 3);
    EXPECT_EQ(count("FORM_16"), 2);
    EXPECT_EQ(count("FORM_16_REB"), 4);

    // Back through the challans: the deductions load as stored.
    press(w().CmdPrevious);
    press(w().CmdNext);
    ASSERT_EQ(w().currentPage(), 1);
    EXPECT_EQ(w().flx->TextMatrix(1, O::Ded::Name), QStringLiteral("Asha Rao"));
    EXPECT_EQ(w().flx->TextMatrix(2, O::Ded::ChSrNo), QStringLiteral("1"));   // by challan, then row
    EXPECT_EQ(w().flx->TextMatrix(3, O::Ded::Name), QStringLiteral("Vikram Das"));
    EXPECT_EQ(w().flx->TextMatrix(1, O::Ded::PayDate), QStringLiteral("30/04/2023"));
    EXPECT_EQ(w().flx->TextMatrix(1, O::Ded::TDS), QStringLiteral("900.00"));
    EXPECT_EQ(w().flx->TextMatrix(1, O::Ded::Surcharge), QString());   // NULL is an empty cell
    EXPECT_EQ(w().flx->TextMatrix(1, O::Ded::TotTaxDed), QStringLiteral("918.00"));
    EXPECT_EQ(w().Flx1->TextMatrix(1, O::Chl::DedIncomeTax), QStringLiteral("1000.00"));
    EXPECT_EQ(w().lblTotTDS->text(), QStringLiteral("Total TDS : 1400.00 (challans differ by 100.00)"));
}

TEST_F(OlderGrids, SetTotalsDerivesTheSalaryColumnsAndComparesWithTheChallans) {
    tds::ui::FlexGrid flx, flx1;
    O::SetGrdCols(flx);
    O::SetChlCols(flx1);
    auto set = [&](int col, const char* v) { flx.setTextMatrix(1, col, QString::fromLatin1(v)); };
    set(O::Ded::ChSrNo, "1");
    set(O::Ded::TDS, "1000.40");
    set(O::Ded::C331, "100");
    set(O::Ded::C332, "20");
    set(O::Ded::C333, "5");
    set(O::Ded::C334, "999");   // not in 335
    set(O::Ded::C336_1, "10");
    set(O::Ded::C338, "7");
    set(O::Ded::C340, "1");
    set(O::Ded::C345, "1000");
    set(O::Ded::C346, "1200");   // 350 never below 0
    set(O::Ded::C351, "3");
    flx.setTextMatrix(2, O::Ded::TDS, QStringLiteral("500"));   // below the first row without a challan
    const auto t = O::SetTotals(flx, flx1);
    auto at = [&](int col) { return flx.TextMatrix(1, col); };
    EXPECT_EQ(at(O::Ded::C335), QStringLiteral("125.00"));
    EXPECT_EQ(at(O::Ded::C336), QStringLiteral("10.00"));
    EXPECT_EQ(at(O::Ded::C337), QStringLiteral("115.00"));
    EXPECT_EQ(at(O::Ded::C339), QStringLiteral("122.00"));
    EXPECT_EQ(at(O::Ded::C344), QStringLiteral("121.00"));
    EXPECT_EQ(at(O::Ded::C350), QStringLiteral("0.00"));
    EXPECT_EQ(at(O::Ded::C352), QStringLiteral("-3.00"));
    EXPECT_EQ(at(O::Ded::NetTax), QStringLiteral("-1003.40"));
    EXPECT_EQ(flx.TextMatrix(2, O::Ded::TotTaxDed), QString());
    // No challan row: the comparison shows the deductee sum with a minus sign.
    EXPECT_EQ(t.lblTotTDS, QStringLiteral("Total TDS : 1000.40 (challans differ by -1000.40)"));

    // Challan figures count in whole rupees, halves to even.
    struct Case {
        const char* tds;
        const char* label;
    };
    const Case cases[] = {
        {"1000", "Total TDS : 1000.40 (challans differ by -0.40)"},
        {"1000.50", "Total TDS : 1000.40 (challans differ by -0.40)"},   // 1000.5 counts 1000
        {"1001.50", "Total TDS : 1000.40 (challans differ by 1.60)"},    // 1001.5 counts 1002
        {"1002.50", "Total TDS : 1000.40 (challans differ by 1.60)"},    // 1002.5 counts 1002
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tds);
        flx1.setTextMatrix(1, O::Chl::Section, QStringLiteral("192"));
        flx1.setTextMatrix(1, O::Chl::TDS, QString::fromLatin1(c.tds));
        EXPECT_EQ(O::SetTotals(flx, flx1).lblTotTDS, QString::fromLatin1(c.label));
    }
    // A blank section code (not spaces) ends the challans counted.
    flx1.setTextMatrix(1, O::Chl::Section, QString());
    EXPECT_EQ(O::SetTotals(flx, flx1).challanTds, Decimal());
    flx1.setTextMatrix(1, O::Chl::Section, QStringLiteral(" "));
    EXPECT_EQ(O::SetTotals(flx, flx1).challanTds, Decimal(1002));
    // The challan page's total: the row sums down to the first without TDS.
    flx1.setTextMatrix(1, O::Chl::Interest, QStringLiteral("10"));
    EXPECT_EQ(O::SetTotals_Challan(flx1), QStringLiteral("Total Amount Deposited as per Challan Details : 1012.50"));
    EXPECT_EQ(flx1.TextMatrix(1, O::Chl::TotDeposit), QStringLiteral("1012.50"));
}

TEST_F(OlderGrids, WhatTheTablesWouldStoreWronglyIsRefusedWithNothingStored) {
    twoChallansAndDeductions();
    // A row naming a challan without an employee: refused, naming the row.
    deduction(1, "1", 11, "900", "18");
    w().flx->setTextMatrix(2, O::Ded::ChSrNo, QStringLiteral("2"));
    DialogScript::answerMessage(MsgResult::OK);
    press(w().CmdNext);
    EXPECT_TRUE(DialogScript::messages().last().contains(QStringLiteral("Row 2 names challan 2 but no employee")));
    EXPECT_EQ(count("[24_DEDUCTEE_TRANS]"), 0);
    EXPECT_EQ(count("FORM_16"), 0);
    EXPECT_EQ(w().flx->TextMatrix(1, O::Ded::SrNo), QString());   // no key for a row not stored

    // Two challan rows with one serial: the save refuses them.
    DialogScript::answerMessage(MsgResult::No);   // the refused rows are left unsaved
    press(w().CmdPrevious);
    challan(3, "1", "70", "07/06/2023", "00103");
    O::Statement s{1, QStringLiteral("2024"), 1, QStringLiteral("24")};
    EXPECT_THROW(O::SaveChallanDetails(db(), s, *w().Flx1), tds::db::DbError);
    EXPECT_EQ(count("CHALLAN_TRANS"), 2);
}

TEST_F(OlderGrids, RemovingAnEmployeesLastRowOfTheQuarterRemovesItsFormSixteen) {
    twoChallansAndDeductions();
    deduction(1, "1", 11, "900", "18");
    deduction(2, "2", 11, "400", "8");
    press(w().CmdNext);
    ASSERT_EQ(count("FORM_16"), 1);
    // Another quarter's Form 16 of the employee stays whatever happens here.
    db().execute(QStringLiteral("INSERT INTO FORM_16 (SRNO, drcode, dEcode, prev_year, FQUARTER) VALUES (50, 1, 11, '2024', 2)"));
    O::Statement s{1, QStringLiteral("2024"), 1, QStringLiteral("24")};
    O::DeleteDeducteeRow(db(), s, w().flx->TextMatrix(1, O::Ded::SrNo), 11);
    EXPECT_EQ(count("[24_DEDUCTEE_TRANS]"), 1);
    EXPECT_EQ(count("FORM_16"), 2);   // a row of the quarter is left
    O::DeleteDeducteeRow(db(), s, w().flx->TextMatrix(2, O::Ded::SrNo), 11);
    EXPECT_EQ(count("[24_DEDUCTEE_TRANS]"), 0);
    EXPECT_EQ(count("FORM_16"), 1);
    EXPECT_EQ(count("FORM_16_REB"), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT FQUARTER FROM FORM_16")).toInt(), 2);
    EXPECT_EQ(O::RowsOfChallan(db(), s, Decimal(1)), 0);
}

TEST_F(OlderGrids, ShiftDeleteKeepsAChallanThatRowsNameAndRemovesAFreeOne) {
    twoChallansAndDeductions();
    deduction(1, "1", 11, "900", "18");
    press(w().CmdNext);
    press(w().CmdPrevious);
    ASSERT_EQ(w().currentPage(), 2);
    tds::ui::FlexGrid* g = w().Flx1;
    g->setFocus();
    g->setRow(1);
    g->setCol(0);
    DialogScript::answerMessage(MsgResult::Yes);
    DialogScript::answerMessage(MsgResult::OK);
    QTest::keyClick(g, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(DialogScript::messages().last().contains(QStringLiteral("Deductee rows are entered against this challan")));
    EXPECT_EQ(count("CHALLAN_TRANS"), 2);
    EXPECT_EQ(g->TextMatrix(1, O::Chl::SrNo), QStringLiteral("1"));
    // Challan 2 has no rows: it goes, from the table and the grid.
    g->setRow(2);
    DialogScript::answerMessage(MsgResult::Yes);
    QTest::keyClick(g, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(count("CHALLAN_TRANS"), 1);
    EXPECT_EQ(g->TextMatrix(2, O::Chl::SrNo), QString());
}

TEST_F(OlderGrids, TheGridKeysCopyPasteInsertAndAskForRates) {
    twoChallansAndDeductions();
    deduction(1, "1", 11, "900", "18");
    w().flx->setTextMatrix(1, O::Ded::SrNo, QStringLiteral("77"));
    tds::ui::FlexGrid* g = w().flx;
    g->setFocus();
    g->setRow(1);
    g->setCol(O::Ded::TDS);
    QTest::keyClick(g, Qt::Key_F3);
    g->setRow(2);
    QTest::keyClick(g, Qt::Key_F4);
    EXPECT_EQ(g->TextMatrix(2, O::Ded::TDS), QStringLiteral("900"));
    EXPECT_EQ(g->TextMatrix(2, O::Ded::C345), QStringLiteral("9000"));
    EXPECT_EQ(g->TextMatrix(2, O::Ded::SrNo), QString());   // the row's key is its own
    // Ctrl+C and Ctrl+V: one cell.
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    g->setRow(5);
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->TextMatrix(5, O::Ded::TDS), QStringLiteral("900"));
    // F5: a blank row at the current row.
    const int rows = g->Rows();
    g->setRow(1);
    QTest::keyClick(g, Qt::Key_F5);
    EXPECT_EQ(g->Rows(), rows + 1);
    EXPECT_EQ(g->TextMatrix(1, O::Ded::TDS), QString());
    EXPECT_EQ(g->TextMatrix(2, O::Ded::SrNo), QStringLiteral("77"));
    // Ctrl+F1 on "TDS" without a rate for the challan's section.
    g->setRow(2);
    g->setCol(O::Ded::TDS);
    DialogScript::answerMessage(MsgResult::OK);
    QTest::keyClick(g, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(DialogScript::messages().last(), QStringLiteral("Rate entry does not exist in Rate Master."));
    EXPECT_EQ(g->TextMatrix(2, O::Ded::TDS), QStringLiteral("900"));
}

// The challan page's "Total Amount of TDS as per Deductee Details" is the
// total of the deduction rows of the quarter shown, after the deductor page.
TEST_F(OlderGrids, TheChallanPageTotalsTheDeductionRowsOfTheQuarterShown) {
    twoChallansAndDeductions();
    deduction(1, "1", 11, "900", "18");
    deduction(2, "2", 12, "400", "8");
    w().hooks.SetTotals();
    press(w().CmdNext);   // stores and stays
    ASSERT_EQ(count("[24_DEDUCTEE_TRANS]"), 2);
    const QString deducted = QStringLiteral("Total Amount of TDS as per Deductee Details : ");
    const struct {
        int quarterIndex;
        const char* total;
    } visits[] = {{1, "0.00"}, {0, "1326.00"}};   // 918 + 408
    for (const auto& v : visits) {
        SCOPED_TRACE(v.quarterIndex);
        press(w().cmdDeductorDet);
        ASSERT_EQ(w().currentPage(), 0);
        openChallans(1, v.quarterIndex);
        EXPECT_EQ(w().lblChTDSTot->text().toStdString(), (deducted + QString::fromLatin1(v.total)).toStdString());
    }
}
