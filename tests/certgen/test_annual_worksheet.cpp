// The annual worksheet of the generator, driven offscreen: the lines of
// each year class, the chapter VI-A limits, seeding from the stored salary
// details, the arithmetic after edits, the stored rows read back (the Form
// 16AA particulars surviving a seeded save), a save failing half way, the
// list dialogs and the prints.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "certgen/frm16_Annual_New.h"
#include "certgen/frmDed16.h"
#include "certgen/frm_16_Generator.h"
#include "certgen_support.h"
#include "certificates/AnnualWorksheet.h"
#include "certificates/frm16AA_q.h"
#include "platform/ui/grid.h"
#include "support/window_keys.h"

using namespace tds::certgen;
using namespace tds::certificates::annual;
using certgen_test::CertgenTest;
using certgen_test::pdfText;
using tds::Decimal;
using tds::ui::DialogScript;
using tds::ui::MsgResult;

namespace {

Decimal D(const char* t) { return *Decimal::parse(QString::fromLatin1(t)); }

TEST(AnnualWorksheetRules, JointLimitAndCaps) {
    struct Case { const char *a, *b, *c, *da, *db, *dc; };
    const Case cases[] = {
        {"100000", "60000", "20000", "100000", "50000", "0"},
        {"200000", "10000", "5000", "150000", "0", "0"},
        {"50000", "40000", "60000", "50000", "40000", "60000"},
        {"120000", "0", "50000", "120000", "0", "30000"},
    };
    for (const Case& k : cases) {
        const auto d = shareJointLimit(D(k.a), D(k.b), D(k.c));
        EXPECT_EQ(d[0], D(k.da)) << k.a;
        EXPECT_EQ(d[1], D(k.db)) << k.a;
        EXPECT_EQ(d[2], D(k.dc)) << k.a;
    }
    // A typed deductible amount takes what is left, never below 0.
    EXPECT_EQ(withinJointLimit(D("50000"), D("110000")), D("40000"));
    EXPECT_EQ(withinJointLimit(D("9000"), D("145000")), D("5000"));
    EXPECT_EQ(withinJointLimit(D("9000"), D("160000")), D("0"));
    EXPECT_EQ(capped(D("25000"), limits().sec80CCF), D("20000"));
    EXPECT_EQ(capped(D("12500"), limits().sec80TTA), D("10000"));
    EXPECT_EQ(capped(D("8000"), limits().sec80TTA), D("8000"));
}

class AnnualWorksheet : public CertgenTest {
protected:
    void TearDown() override {
        w_.reset();
        CertgenTest::TearDown();
    }
    f16::Worksheet& open(const QString& year = QStringLiteral("2024"), const QString& form = QStringLiteral("16"),
                         bool seed = true) {
        if (!run_) startRun(year, form);
        if (seed) seedFixture(year);
        w_ = frm16_Annual_New::Create(year, 1, 201, form, QStringLiteral("ACME INDUSTRIES"), 0, nullptr);
        w_->ReportTarget.destination = tds::report::Destination::PdfFile;
        w_->ReportTarget.pdfPath = dir_->file(QStringLiteral("worksheet.pdf"));
        return *w_;
    }
    QString at(int r, int c) const { return w_->cell(r, c); }
    // The fourth-quarter salary row of 201 with the figures of a case.
    void salary(const QString& assignments) {
        db().execute(QStringLiteral("UPDATE [24_Salary_Trans] SET ") + assignments +
                     QStringLiteral(" WHERE DeCode = 201 AND FQUARTER = 4"));
    }
    void type(int row, int col, const QString& text) {
        w_->flx->select(row, col);
        w_->flx->setFocus();
        QTest::keyClicks(w_->flx, text.left(1));
        QWidget* editor = w_->TxtGrd->widget();
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    std::unique_ptr<f16::Worksheet> w_;
};

TEST_F(AnnualWorksheet, LinesOfEachYearClass) {
    struct Case { const char* year; int shown; int row; const char* caption; };
    const Case cases[] = {
        {"2024", 52, 63, "19. Tax payable / refundable (17 - 18)"},
        {"2019", 52, 16, "3.  Total amount of salary received from current employer[1(d)-2(h)] "},
        {"2018", 27, 13, "2.  Less: Allowance to the extent exempt u/s 10"},
        {"2018", 27, 60, "13. Education Cess @3% (on tax computed at S.No. 12)"},
        {"2011", 27, 63, "17. Tax payable / refundable (14 - 15)"},
        {"2010", 31, 64, "18. Less: (a) Tax deducted at source u/s 192(1)"},
        {"2010", 31, 59, "13. Surcharge (on tax computed at S.No. 12)"},
    };
    for (const Case& k : cases) {
        run_.reset();
        scope_.reset();
        f16::Worksheet& w = open(QString::fromLatin1(k.year));
        int shown = 0;
        for (int r = 1; r < RowCount; ++r) {
            const bool visible = w.flx->RowHeight(r) > 0;
            if (visible) {
                ++shown;
                EXPECT_FALSE(w.cell(r, 0).isEmpty()) << k.year << " row " << r;
            }
        }
        EXPECT_EQ(shown, k.shown) << k.year;
        EXPECT_EQ(w.cell(k.row, 0), QString::fromLatin1(k.caption)) << k.year;
        EXPECT_GT(w.flx->RowHeight(k.row), 0) << k.year;
        EXPECT_EQ(w.flx->RowHeight(RowSec80CCF), 0);
        EXPECT_EQ(w.flx->RowHeight(RowRebateTotal), 0);
    }
    // Both forms of a year have the same lines; only the buttons differ.
    run_.reset();
    scope_.reset();
    f16::Worksheet& aa = open(QStringLiteral("2024"), QStringLiteral("16AA"));
    EXPECT_EQ(aa.windowTitle(), QStringLiteral("Form No 16AA     ACME INDUSTRIES           P.Y. - 2023-2024"));
    EXPECT_TRUE(aa.CmdNext->isVisibleTo(&aa));
    EXPECT_FALSE(aa.cmdPrint->isVisibleTo(&aa));
    EXPECT_EQ(aa.cell(RowNetTaxPayable, 0), QStringLiteral("19. Tax payable / refundable (17 - 18)"));
    // The certificate number takes 50 characters.
    aa.Text1[0]->setText(QString(60, QLatin1Char('x')));
    EXPECT_EQ(aa.Text1[0]->text().size(), 50);
}

TEST_F(AnnualWorksheet, SeedsFromTheStoredSalaryDetailsWithTheLimits) {
    startRun(QStringLiteral("2024"));
    seedFixture(QStringLiteral("2024"));
    salary(QStringLiteral("EmpSrNo = '7', DtEmpFrom = '01/06/2023', ValPerq = NULL, ProftLieuSalSec17_3 = 5000, "
                          "WhthrOptTx_1115BAC = 'Yes', "   // the old regime, which counts chapter VI-A
                          "Ded_80C = 100000, Ded_80CCC = 60000, Ded_80CCD = 20000, Ded_80CCF = 25000, Ded_80TTA = 12500, "
                          "AmtDed80G = 3000, AmtDedVIA = 5000, IncTaxonTot = 40000, IncSChg = 1200, IncEdCess = 1600, "
                          "IncTotal = 41600, TotTaxInc = 410000, GrInc = 600000"));
    f16::Worksheet& w = open(QStringLiteral("2024"), QStringLiteral("16"), false);
    EXPECT_EQ(w.Label2->text(), QStringLiteral("Employee Sr. No. 7"));
    EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("CERT-201"));
    EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("01/06/2023"));
    EXPECT_EQ(w.Text1[2]->text(), QStringLiteral("31/03/2024"));
    EXPECT_EQ(at(RowSec17_1, 2), QStringLiteral("625000.00"));
    EXPECT_EQ(at(RowSec17_2, 2), QStringLiteral("0.00"));   // NULL seeds as 0
    EXPECT_EQ(at(RowSalaryTotal, 3), QStringLiteral("630000.00"));
    EXPECT_EQ(at(RowSec80C, 3), QStringLiteral("100000.00"));
    EXPECT_EQ(at(RowSec80CCC, 2), QStringLiteral("60000.00"));
    EXPECT_EQ(at(RowSec80CCC, 3), QStringLiteral("50000.00"));
    EXPECT_EQ(at(RowSec80CCD1, 3), QStringLiteral("0.00"));
    EXPECT_EQ(at(RowSec80CTotal, 2), QStringLiteral("180000.00"));
    EXPECT_EQ(at(RowSec80CTotal, 3), QStringLiteral("150000.00"));
    EXPECT_EQ(at(RowSec80CCF, 3), QStringLiteral("20000.00"));
    EXPECT_EQ(at(RowSec80TTA, 1), QStringLiteral("10000.00"));
    EXPECT_EQ(at(RowChapVIAOthers, 3), QStringLiteral("5000.00"));
    EXPECT_EQ(at(RowChapVIAOthersTotal, 2), QStringLiteral("5000.00"));
    EXPECT_EQ(at(RowSurcharge, 4), QStringLiteral("1200.00"));
    EXPECT_EQ(at(RowTaxOnIncome, 4), QStringLiteral("40000.00"));
    // The year's tax deducted over all quarters (a NULL counts 0).
    EXPECT_EQ(w.txtTDS->text(), QStringLiteral("9000.00"));
    EXPECT_EQ(w.txtTDSSChg->text(), QStringLiteral("50.00"));
    EXPECT_EQ(w.txtTDSCess->text(), QStringLiteral("360.00"));
    // The tax-deposited rows from the deduction rows with tax, surcharge or
    // cess, as deposited: a NULL surcharge empty, the stored total.
    EXPECT_EQ(w.Flx1->TextMatrix(1, 0), QStringLiteral("2000.00"));
    EXPECT_EQ(w.Flx1->TextMatrix(1, 6), QStringLiteral("07/07/2023"));
    EXPECT_EQ(w.Flx1->TextMatrix(3, 3), QStringLiteral("2340.50"));
    EXPECT_EQ(w.Flx1->TextMatrix(4, 0), QStringLiteral("2500.00"));
    EXPECT_TRUE(w.Flx1->TextMatrix(4, 1).isEmpty());
    EXPECT_EQ(w.Flx1->TextMatrix(5, 0) + QLatin1Char('|') + w.Flx1->TextMatrix(5, 1) + QLatin1Char('|') +
                  w.Flx1->TextMatrix(5, 3),
              QStringLiteral("0.00|50.00|50.00"));
    EXPECT_TRUE(w.Flx1->TextMatrix(6, 0).isEmpty());

    // Before 2019 the other sections take 80CCF and 80TTA; 2011-2018 no surcharge.
    w_.reset();
    run_.reset();
    scope_.reset();
    startRun(QStringLiteral("2018"));
    seedFixture(QStringLiteral("2018"));
    salary(QStringLiteral("AmtDedVIA = 5000, Ded_80CCF = 25000, Ded_80TTA = 12000, IncSChg = 1200, Ded_80C = 0, "
                          "Ded_80CCC = 0, Ded_80CCD = 0"));
    f16::Worksheet& old = open(QStringLiteral("2018"), QStringLiteral("16"), false);
    EXPECT_EQ(old.cell(RowChapVIAOthers, 3), QStringLiteral("35000.00"));
    EXPECT_EQ(old.cell(RowSurcharge, 4), QStringLiteral("0"));
    // Ticked without a stored row of the year: the boxes stay as seeded.
    db().execute(QStringLiteral("DELETE FROM FORM_16_Annual"));
    tds::test::mousePress(old.ChkExisting);
    EXPECT_EQ(old.shownSrNo(), 0);
    EXPECT_EQ(old.Text1[0]->text(), QStringLiteral("CERT-201"));
    EXPECT_EQ(old.txtTDS->text(), QStringLiteral("9000.00"));
    EXPECT_EQ(old.cell(RowChapVIAOthers, 3), QStringLiteral("Rs"));
    // 2011 to 2018: Enter on the tax passes over the hidden surcharge.
    old.show();
    old.flx->select(RowTaxOnIncome, 4);
    QTest::keyClick(old.flx, Qt::Key_5);
    QTest::keyClick(old.TxtGrd->widget(), Qt::Key_Return);
    EXPECT_EQ(old.flx->Row(), int(RowEducationCess));
}

// The seeded lines are what the employee's regime counts: a blank answer
// of 2024 is the new regime, which allows no house rent or 80C and a
// standard deduction of 50,000; the old regime counts them all.
TEST_F(AnnualWorksheet, SeedsWhatTheEmployeesRegimeCounts) {
    startRun(QStringLiteral("2024"));
    seedFixture(QStringLiteral("2024"));
    const struct { const char* regime; const char *hra, *standard, *ded80C; } cases[] = {
        {"NULL", "0.00", "50000.00", "0.00"},
        {"'Yes'", "60000.00", "50000.00", "100000.00"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.regime);
        salary(QStringLiteral("WhthrOptTx_1115BAC = %1, AmtHRA = 60000, Ded16_4 = 75000, Ded_80C = 100000, "
                              "Ded_80CCC = 0, Ded_80CCD = 0")
                   .arg(QLatin1String(k.regime)));
        w_.reset();
        open(QStringLiteral("2024"), QStringLiteral("16"), false);
        EXPECT_EQ(at(RowSec10_13A, 2), QString::fromLatin1(k.hra));
        EXPECT_EQ(at(RowSec16_ia, 1), QString::fromLatin1(k.standard));
        EXPECT_EQ(at(RowSec80C, 3), QString::fromLatin1(k.ded80C));
    }
}

TEST_F(AnnualWorksheet, ArithmeticAfterEdits) {
    struct Case { const char* year; const char* tax; const char* surcharge; const char* cess; const char* rebate;
                  const char* relief; const char* payable; const char* net; };
    const Case cases[] = {
        {"2015", "10000", "500", "300", "0", "0", "10300.00", "10300.00"},
        {"2010", "10000", "500", "300", "0", "0", "10800.00", "10800.00"},
        {"2020", "10000", "500", "300", "0", "0", "10800.00", "10800.00"},
        {"2020", "12000", "0", "0", "12500", "0", "-500.00", "-500.00"},
        {"2020", "1000.50", "0", "0", "0", "0", "1000.50", "1000.00"},
        {"2020", "1001.50", "0", "0", "0", "0", "1001.50", "1002.00"},
    };
    for (const Case& k : cases) {
        run_.reset();
        scope_.reset();
        f16::Worksheet& w = open(QString::fromLatin1(k.year));
        w.setCell({RowTaxOnIncome, 4}, QString::fromLatin1(k.tax));
        w.setCell({RowSurcharge, 4}, QString::fromLatin1(k.surcharge));
        w.setCell({RowEducationCess, 4}, QString::fromLatin1(k.cess));
        w.setCell({RowRebate87A, 4}, QString::fromLatin1(k.rebate));
        w.setCell({RowRelief89, 4}, QString::fromLatin1(k.relief));
        w.SetTotals();
        EXPECT_EQ(w.cell(RowTaxPayable, 4), QString::fromLatin1(k.payable)) << k.year << " " << k.tax;
        EXPECT_EQ(w.cell(RowNetTaxPayable, 4), QString::fromLatin1(k.net)) << k.year << " " << k.tax;
    }
    // Typed through the editor: the salary lines and the totals follow; a
    // deduction above the gross total leaves the total income at 0.
    run_.reset();
    scope_.reset();
    f16::Worksheet& w = open(QStringLiteral("2024"));
    w.show();
    type(RowSec17_1, 2, QStringLiteral("700000"));
    EXPECT_EQ(at(RowSec17_1, 2), QStringLiteral("700000.00"));
    EXPECT_EQ(at(RowSalaryTotal, 3), QStringLiteral("700000.00"));
    type(RowSec10_13A, 2, QStringLiteral("60000"));
    EXPECT_EQ(at(RowSec10ExemptTotal, 3), QStringLiteral("60000.00"));
    EXPECT_EQ(at(RowSalaryBalance, 3), QStringLiteral("640000.00"));
    // Letters are refused in an amount cell.
    type(RowOtherEmployerSalary, 3, QStringLiteral("1x5"));
    EXPECT_EQ(at(RowOtherEmployerSalary, 3), QStringLiteral("15.00"));
    // The 80CCC limit, then the joint limit.
    w.setCell({RowSec80C, 3}, QStringLiteral("135000.00"));
    w.setCell({RowSec80CCD1, 3}, QStringLiteral("10000.00"));
    type(RowSec80CCC, 3, QStringLiteral("9000"));
    EXPECT_EQ(at(RowSec80CCC, 3), QStringLiteral("5000.00"));
    w.setCell({RowSec80C, 3}, QStringLiteral("100000.00"));
    w.setCell({RowSec80CCD1, 3}, QStringLiteral("20000.00"));
    type(RowSec80CCC, 3, QStringLiteral("40000"));
    EXPECT_EQ(at(RowSec80CCC, 3), QStringLiteral("10000.00"));
    w.setCell({RowChapVIAOthers, 3}, QStringLiteral("9000000"));
    w.SetTotals();
    EXPECT_EQ(at(RowTotalIncome, 4), QStringLiteral("0.00"));
    EXPECT_EQ(at(RowChapVIAOthersTotal, 3), QStringLiteral("9000000.00"));
    // Enter moves over hidden lines: in 2024 from the relief (62,4) nowhere
    // into the hidden 18(a) and 18(b).
    type(RowRelief89, 4, QStringLiteral("10"));
    EXPECT_FALSE(w.picTDS->isVisible());
    EXPECT_EQ(at(RowRelief89, 4), QStringLiteral("10.00"));
    // Line 18(a) is the three TDS boxes.
    w.txtTDS->setText(QStringLiteral("1000"));
    w.txtTDSSChg->clear();
    w.txtTDSCess->setText(QStringLiteral("30"));
    w.SetTotals();
    EXPECT_EQ(at(RowTDS192_1, 3), QStringLiteral("1030.00"));
}

TEST_F(AnnualWorksheet, SavesReplacesTheRowKeepingTheParticularsAndReloads) {
    startRun(QStringLiteral("2024"));
    seedFixture(QStringLiteral("2024"));
    // The stored worksheet of quarter 0 with the Form 16AA particulars, and a
    // quarter-2 row that must survive.
    db().execute(QStringLiteral("UPDATE FORM_16_Annual SET FQUARTER = 0, TEL = '020-555', Sex = '1', Ward = 'W-3', "
                                "IncTot = 12 WHERE SRNO = 5"));
    db().execute(QStringLiteral("INSERT INTO FORM_16_Annual (SRNO, prev_year, drcode, dEcode, FQUARTER, EmpSrNo) VALUES "
                                "(9, '2024', 1, 201, 2, '7')"));
    f16::Worksheet& w = open(QStringLiteral("2024"), QStringLiteral("16"), false);
    EXPECT_EQ(w.shownSrNo(), 0);   // seeded, so a save replaces the stored row
    w.Text1[0]->setText(QStringLiteral("  CERT-9"));
    w.setCell({RowSec17_2, 2}, QStringLiteral("25000.00"));
    w.setCell({RowTaxOnIncome, 4}, QStringLiteral("12345.00"));
    w.show();
    tds::test::mousePress(w.cmdSave);
    EXPECT_FALSE(w.isVisible());   // a successful save closes the window
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM FORM_16_Annual WHERE dEcode = 201")), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM FORM_16_Annual WHERE dEcode = 201 AND FQUARTER = 2")),
              QStringLiteral("1"));
    const QString row = QStringLiteral("SELECT %1 FROM FORM_16_Annual WHERE dEcode = 201 AND FQUARTER = 0");
    EXPECT_EQ(value(row.arg(QStringLiteral("SRNO"))), QStringLiteral("10"));
    EXPECT_EQ(value(row.arg(QStringLiteral("TDSCIRC"))), QStringLiteral("  CERT-9"));
    EXPECT_EQ(value(row.arg(QStringLiteral("f1a"))), QStringLiteral("625000"));
    EXPECT_EQ(value(row.arg(QStringLiteral("f1b"))), QStringLiteral("25000"));
    EXPECT_EQ(value(row.arg(QStringLiteral("f12"))), QStringLiteral("12345"));
    EXPECT_EQ(value(row.arg(QStringLiteral("f18a"))), QStringLiteral("9000"));
    EXPECT_EQ(value(row.arg(QStringLiteral("EmpSrNo"))), QStringLiteral("7"));
    EXPECT_EQ(value(row.arg(QStringLiteral("TEL || '|' || Sex || '|' || Ward || '|' || IncTot"))),
              QStringLiteral("020-555|1|W-3|12"));
    EXPECT_EQ(value(row.arg(QStringLiteral("f80C"))), QStringLiteral("(a) Section 80C"));
    EXPECT_EQ(column(QStringLiteral("SELECT M_AMOUNT || '|' || M_DATE || '|' || Fquarter FROM F16_GRD1_ANNUAL "
                                    "WHERE DECODE = 201 ORDER BY SRNO")),
              (QStringList{QStringLiteral("2000|2023-07-07|0"), QStringLiteral("2250|2023-10-07|0"),
                           QStringLiteral("2250|2024-01-07|0"), QStringLiteral("2500|2024-04-30|0"),
                           QStringLiteral("0|2024-04-30|0")}));

    // "Load Existing Entry" shows the stored row; its save updates it in place.
    w_.reset();
    f16::Worksheet& again = open(QStringLiteral("2024"), QStringLiteral("16"), false);
    tds::test::mousePress(again.ChkExisting);
    EXPECT_EQ(again.shownSrNo(), 10);
    EXPECT_EQ(again.Text1[0]->text(), QStringLiteral("  CERT-9"));
    EXPECT_EQ(again.cell(RowSec17_2, 2), QStringLiteral("25000.00"));
    EXPECT_EQ(again.cell(RowTaxOnIncome, 4), QStringLiteral("12345.00"));
    EXPECT_EQ(again.Label2->text(), QStringLiteral("Employee Sr. No. 7"));
    EXPECT_EQ(again.Flx1->TextMatrix(4, 0), QStringLiteral("2500.00"));
    again.setCell({RowRelief89, 4}, QStringLiteral("45.00"));
    ASSERT_TRUE(again.SaveAll());
    EXPECT_EQ(value(row.arg(QStringLiteral("SRNO || '|' || f16"))), QStringLiteral("10|45"));
}

TEST_F(AnnualWorksheet, ASaveFailingHalfWayLeavesTablesAndWindow) {
    f16::Worksheet& w = open();
    const QString before = value(QStringLiteral("SELECT group_concat(SRNO || ':' || FQUARTER || ':' || f1a) FROM FORM_16_Annual"));
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON F16_GRD1_ANNUAL BEGIN "
                                "SELECT RAISE(ABORT, 'deposits refused'); END"));
    w.setCell({RowSec17_1, 2}, QStringLiteral("1.00"));
    w.show();
    DialogScript::answerMessage(MsgResult::OK);   // the logger's warning
    tds::test::mousePress(w.cmdSave);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.cell(RowSec17_1, 2), QStringLiteral("1.00"));
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(SRNO || ':' || FQUARTER || ':' || f1a) FROM FORM_16_Annual")), before);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM F16_GRD1_ANNUAL")), QStringLiteral("0"));
    // Print saves first: nothing printed either.
    DialogScript::answerMessage(MsgResult::OK);
    tds::test::mousePress(w.cmdPrint);
    EXPECT_FALSE(QFile::exists(w.ReportTarget.pdfPath));
    EXPECT_TRUE(w.cmdPrint->isEnabled());
}

TEST_F(AnnualWorksheet, TheGeneratorsDoubleClickOpensItModally) {
    startRun(QStringLiteral("2024"));
    seedFixture(QStringLiteral("2024"));
    const auto savedList = frm_16_Generator::deductorList();
    const auto savedOpener = frm_16_Generator::worksheetOpener();
    frm_16_Generator::deductorList() = [](int, int, bool) { return QStringLiteral("1"); };
    frm16_Annual_New::Register();
    {
        frm_16_Generator g(QStringLiteral("16"));
        g.show();
        QTest::keyClick(g.txtDeductor, Qt::Key_A);
        g.flxGrd->select(2, frm_16_Generator::ColName);
        bool driven = false;
        DialogScript::answerModal([&driven, &g](QDialog& d) {
            auto& w = static_cast<f16::Worksheet&>(d);
            driven = true;
            EXPECT_EQ(w.parentWidget(), &g);
            EXPECT_EQ(w.cmbDeductee->currentText(), QStringLiteral("Asha Menon"));
            EXPECT_FALSE(w.cmbDeductee->isEnabled());
            EXPECT_EQ(w.cell(RowSec17_1, 2), QStringLiteral("625000.00"));
            EXPECT_EQ(w.ChkExisting->toolTip(), QStringLiteral("Load Existing data from Form No. 16"));
            tds::test::mousePress(w.cmdClose);   // nothing changed: closed without a question
        });
        g.flxGrd_DblClick();
        EXPECT_TRUE(driven);
    }
    frm_16_Generator::deductorList() = savedList;
    frm_16_Generator::worksheetOpener() = savedOpener;
}

} // namespace

namespace {

TEST_F(AnnualWorksheet, TheCertificatePrintsTheDepositsAsDeposited) {
    // Seeded from the year's deductions: one of surcharge only, one whose
    // stored total (2340.50) is not the sum of its amounts.
    startRun(QStringLiteral("2024"));
    seedFixture(QStringLiteral("2024"));
    f16::Worksheet& w = open(QStringLiteral("2024"), QStringLiteral("16"), false);
    tds::test::mousePress(w.cmdPrint);
    const QString text = pdfText(w.ReportTarget.pdfPath);
    ASSERT_FALSE(text.isEmpty());
    QString surchargeOnly, odd;
    for (const QString& line : text.split(u'\n')) {
        if (line.contains(QStringLiteral("55555"))) surchargeOnly = line.simplified();
        if (line.contains(QStringLiteral("33333"))) odd = line.simplified();
    }
    // The challan table states the tax deposited of each challan.
    EXPECT_TRUE(surchargeOnly.contains(QStringLiteral("50.00 0510308 30/04/2024 55555"))) << text.toStdString();
    EXPECT_TRUE(odd.contains(QStringLiteral("2340.50 0510309 07/01/2024 33333"))) << text.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT TotTaxDepo FROM F16_GRD1_ANNUAL WHERE ChalNo = '33333'")), QStringLiteral("2340.5"));
}

} // namespace
