// The perquisite tab of the 24Q correction (its arithmetic, load, save and
// typing, never shown by the window) and the workbook import into the
// deductee, challan and salary grids (.xls and .xlsx made here).
#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <memory>

#include "platform/core/values.h"
#include "platform/files/workbook.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "revised/Corr24Import.h"
#include "revised/Corr24Perqs.h"
#include "revised/Corr24Salary.h"
#include "revised/Frm24CorrPages.h"
#include "revised/Frm24CorrWindow.h"
#include "revised_support.h"
#include "support/grid_text.h"
#include "support/layout_workbook.h"
#include "support/testsupport.h"
#include "xlsfixture.h"

using namespace tds::revised;
using revised_test::Dialogs;
using tds::db::Value;
using tds::files::Cell;
using tds::ui::FlexGrid;
namespace P = tds::revised::Corr24Perq;
namespace S = tds::revised::Corr24Sal;
namespace D = tds::revised::Corr24Ded;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

class Corr24PerqsImport : public revised_test::RunTest {
public:
    Corr24PerqsImport() : RunTest("2024") {}
    void SetUp() override {
        RunTest::SetUp();
        addDeductor();
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, GCODE, Ded_Category) VALUES "
                                    "(501, 'ASHA RAO', 'ABCPR1234K', 70000, 3, 'W'), "
                                    "(502, 'VIJAY SHAH', 'ABCPS5678L', 70000, 3, 'M'), "
                                    "(601, 'ELSEWHERE', 'ABCPX9999X', 71000, 3, 'G')"));
        Frm24_Q_NewLatest::SetHooksFactory([](Frm24_Q_NewLatest& w) { return std::make_unique<Corr24Pages>(w); });
        RegisterSalaryCorrectionImports();
        showWindow(w);
        w->CurDrCode = 70000;
        w->CurPrevYear = QStringLiteral("2024");
        w->CurFQuarter = 4;
    }
    void TearDown() override {
        w.reset();
        Frm24_Q_NewLatest::SetHooksFactory({});
        for (auto c : {Frm24_Q_NewLatest::Command::ImportDeductee, Frm24_Q_NewLatest::Command::ImportChallan,
                       Frm24_Q_NewLatest::Command::ImportSalary})
            Frm24_Q_NewLatest::SetCommandHandler(c, {});
        RunTest::TearDown();
    }
    int count(const QString& table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toInt(); }
    Corr24Key key() const { return {70000, QStringLiteral("2024"), 4}; }
    Corr24PerqPage& perqs() { return *static_cast<Corr24Pages&>(w->pages()).perqs(); }
    QString path(const char* name) { return dir_->file(QString::fromLatin1(name)); }

    std::unique_ptr<Frm24_Q_NewLatest> w;
};

QStringList perqRow(const char* chSrNo, const char* deCode, const char* name) {
    QStringList r(P::Count, QString());
    r[P::ChSrNo] = QString::fromLatin1(chSrNo);
    r[P::EmpSrNo] = QStringLiteral("E1");
    r[P::DeCode] = QString::fromLatin1(deCode);
    r[P::DNAME] = QString::fromLatin1(name);
    return r;
}

} // namespace

TEST_F(Corr24PerqsImport, PerquisiteArithmetic) {
    FlexGrid g;
    SetCorr24PerqCols(g);
    struct Case { const char *unfurn, *cost, *furn, *perq, *tot239, *rent, *conv; } cases[] = {
        {"", "1000", "2000", "300", "200.00", "1200.00", "900.00"},
        {"5000", "1000", "2000", "300", "0.00", "0.00", "4700.00"},   // unfurnished value wins
        {"0", "", "", "", "0.00", "0.00", "0.00"},
    };
    int r = 1;
    for (const Case& k : cases) {
        g.setTextMatrix(r, P::DNAME, QStringLiteral("X"));
        g.setTextMatrix(r, P::ValUnFurn, QString::fromLatin1(k.unfurn));
        g.setTextMatrix(r, P::CostFurn, QString::fromLatin1(k.cost));
        g.setTextMatrix(r, P::PerqFurn, QString::fromLatin1(k.furn));
        g.setTextMatrix(r, P::ValPerq, QString::fromLatin1(k.perq));
        ++r;
    }
    g.setTextMatrix(5, P::PerqFurn, QStringLiteral("100"));   // below a nameless row: left alone
    SetCorr24PerqTotals(g);
    r = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g.TextMatrix(r, P::Tot239), QString::fromLatin1(k.tot239));
        EXPECT_EQ(g.TextMatrix(r, P::RentPaid), QString::fromLatin1(k.rent));
        EXPECT_EQ(g.TextMatrix(r, P::ConvProv), QString::fromLatin1(k.conv));
        ++r;
    }
    EXPECT_EQ(g.TextMatrix(2, P::CostFurn), QStringLiteral("0.00"));
    EXPECT_EQ(g.TextMatrix(5, P::Tot239), QString());
}

TEST_F(Corr24PerqsImport, PerquisiteRowsAreSavedReadBackAndFailuresChangeNothing) {
    db().execute(QStringLiteral("INSERT INTO [24_PERQ_TRANS] (SrNo, DeCode, Prev_Year, EmpSrNo, ValFurn, ValUnFurn, "
                                "DrCode, FQuarter, ChSrNo) VALUES (3, 501, '2024', 'E1', '12', '1500', 70000, 4, 1)"));
    std::vector<QStringList> filed = ReadCorr24PerqRows(db(), key());
    ASSERT_EQ(filed.size(), 1u);
    EXPECT_EQ(filed[0][P::DNAME], QStringLiteral("ASHA RAO"));
    EXPECT_EQ(filed[0][P::ValFurn], QStringLiteral("12"));
    EXPECT_EQ(filed[0][P::ValUnFurn], QStringLiteral("1500.00"));
    EXPECT_EQ(filed[0][P::SRNO], QString());   // new to the correction

    FlexGrid g;
    SetCorr24PerqCols(g);
    PutCorrRows(g, std::move(filed), P::Count);
    g.setTextMatrix(2, P::ValPerq, QStringLiteral("99"));   // amounts but no challan: not stored
    QStringList noEmployee = perqRow("2", "", "NOBODY");
    g.setTextMatrix(3, P::ChSrNo, QStringLiteral("2"));
    EXPECT_EQ(SaveCorr24PerqRows(db(), key(), g), 3);
    EXPECT_EQ(count(QStringLiteral("24_Perq_Trans_CORR")), 0);
    g.setTextMatrix(3, P::DeCode, QStringLiteral("502"));

    db().execute(QStringLiteral("INSERT INTO [24_Perq_Trans_CORR] (SRNO, DRCODE, Prev_Year, FQUARTER) VALUES (40, 1, '2024', 4)"));
    db().execute(QStringLiteral("CREATE TRIGGER perq_fails BEFORE INSERT ON [24_Perq_Trans_CORR] WHEN NEW.DeCode = 502 "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_THROW(SaveCorr24PerqRows(db(), key(), g), tds::db::DbError);
    EXPECT_EQ(count(QStringLiteral("24_Perq_Trans_CORR")), 1);
    EXPECT_EQ(g.TextMatrix(1, P::SRNO), QString());
    db().execute(QStringLiteral("DROP TRIGGER perq_fails"));

    ASSERT_EQ(SaveCorr24PerqRows(db(), key(), g), -1);
    EXPECT_EQ(g.TextMatrix(1, P::SRNO), QStringLiteral("41"));
    EXPECT_EQ(g.TextMatrix(3, P::SRNO), QStringLiteral("42"));
    EXPECT_EQ(g.TextMatrix(2, P::SRNO), QString());
    EXPECT_EQ(value(QStringLiteral("SELECT ValUnFurn || '/' || ChSrNo || '/' || DeCode FROM [24_Perq_Trans_CORR] WHERE SRNO = 41")),
              QStringLiteral("1500.00/1/501"));
    // Saved again: updates only.
    g.setTextMatrix(1, P::ValUnFurn, QStringLiteral("1600.00"));
    ASSERT_EQ(SaveCorr24PerqRows(db(), key(), g), -1);
    EXPECT_EQ(count(QStringLiteral("24_Perq_Trans_CORR")), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT ValUnFurn FROM [24_Perq_Trans_CORR] WHERE SRNO = 41")), QStringLiteral("1600.00"));
    std::vector<QStringList> back = ReadCorr24PerqRows(db(), key());
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0][P::SRNO], QStringLiteral("41"));
}

TEST_F(Corr24PerqsImport, PerquisiteTypingAndShiftDelete) {
    Dialogs d;
    Corr24PerqPage& p = perqs();
    FlexGrid* g = p.Flx2;
    w->EnableTab(4);   // the window never shows the tab; the test does
    PutCorrRows(*g, {perqRow("1", "501", "ASHA RAO")}, P::Count);
    auto type = [&](int row, int col, const QString& text) {
        g->setFocus();
        g->select(row, col);
        QTest::keyClicks(g, text.left(1));
        if (!p.TxtGrd2->isOpen()) return;
        p.TxtGrd2->lineEdit()->setText(text);
        QTest::keyClick(p.TxtGrd2->lineEdit(), Qt::Key_Return);
    };
    type(1, P::PerqFurn, QStringLiteral("12.5"));
    EXPECT_EQ(g->TextMatrix(1, P::PerqFurn), QStringLiteral("12.50"));
    EXPECT_EQ(g->TextMatrix(1, P::Tot239), QStringLiteral("1.25"));
    EXPECT_EQ(g->Col(), P::ValPerq);
    type(1, P::ValUnFurn, QStringLiteral("800"));
    EXPECT_EQ(g->TextMatrix(1, P::CostFurn), QStringLiteral("0.00"));
    EXPECT_EQ(g->TextMatrix(1, P::ConvProv), QStringLiteral("800.00"));
    EXPECT_EQ(g->Col(), P::ValPerq);   // the furnished figures are not asked for
    // A row without a challan serial opens no editor.
    type(2, P::ValPerq, QStringLiteral("5"));
    EXPECT_FALSE(p.TxtGrd2->isOpen());
    EXPECT_EQ(g->TextMatrix(2, P::ValPerq), QString());

    // Shift+Delete takes the stored row in a transaction; when it cannot go
    // the grid row stays and the failure is told.
    db().execute(QStringLiteral("INSERT INTO [24_Perq_Trans_CORR] (SRNO, DRCODE, Prev_Year, FQUARTER) VALUES (7, 70000, '2024', 4)"));
    g->setTextMatrix(1, P::SRNO, QStringLiteral("7"));
    db().execute(QStringLiteral("CREATE TRIGGER perq_kept BEFORE DELETE ON [24_Perq_Trans_CORR] "
                                "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    d.yes();
    d.ok();
    g->setFocus();
    g->select(1, P::ValFurn);
    QTest::keyClick(g, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(count(QStringLiteral("24_Perq_Trans_CORR")), 1);
    EXPECT_EQ(g->TextMatrix(1, P::DNAME), QStringLiteral("ASHA RAO"));
    EXPECT_TRUE(d.messages().back().contains(QStringLiteral("locked")));
    db().execute(QStringLiteral("DROP TRIGGER perq_kept"));
    d.yes();
    QTest::keyClick(g, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(count(QStringLiteral("24_Perq_Trans_CORR")), 0);
    EXPECT_EQ(g->TextMatrix(1, P::DNAME), QString());

    // The tab's save button stores the grid.
    PutCorrRows(*g, {perqRow("1", "502", "VIJAY SHAH")}, P::Count);
    tds::test::mousePress(p.CmdSavePer);
    EXPECT_EQ(count(QStringLiteral("24_Perq_Trans_CORR")), 1);
}

namespace {

using tds::test::sheets::n;
using tds::test::sheets::Row;
using tds::test::sheets::sheet;
using tds::test::sheets::t;

} // namespace

TEST_F(Corr24PerqsImport, SalarySheetRowsLandInTheColumnsTheirHeadingsName) {
    Dialogs d;
    w->pages().SetSal_GrdCols();
    FlexGrid* g = w->flxSal;
    g->setTextMatrix(1, S::Updt_Code, QStringLiteral("Add"));   // a typed row stays first
    g->setTextMatrix(1, S::DNAME, QStringLiteral("TYPED"));
    // Headings in another order and case; "Dedction 80CCD(1)" twice names
    // the gross column, then the deduction; an unknown heading is left out.
    const Row head{t("name of employee"), t("PAN"), t("Deductee Category LIKE W or S or G"),
                   t("Updation Mode for Employee (Add /Delete /Pan Update)"),
                   t("(a) Gross Salary as per provisions contained in sec.17(1)"), t("Dedction 80CCD(1)"),
                   t("Dedction 80CCD(1)"), t("Remarks of the clerk"), t("InternalSrNo")};
    const std::vector<Row> rows{
        {t("ASHA RAO"), t("abcpr1234k"), t("S"), t("Add"), n(600000), n(40000), n(30000), t("x"), n(77)},
        {t("NEW PERSON"), t("ABCPN0001N"), t("w"), t("Add"), n(300000), n(0), n(0), t("y"), n(0)},
        {t("ELSEWHERE"), t("ABCPX9999X"), t(""), t("Add"), n(100), n(0), n(0), t(""), n(0)},   // another deductor's
        {t("NO PAN"), t(""), t("G"), t("Add"), n(1), n(0), n(0), t(""), n(0)},
        {t(""), t(""), t(""), t(""), n(0), n(0), n(0), t(""), n(0)},   // zeros and blanks: a blank row
        {t("AFTER THE BLANK"), t("ABCPZ0000Z"), t("G"), t("Add"), n(1), n(0), n(0), t(""), n(0)},
    };
    tds::files::writeXlsx(path("salary.xlsx"), {sheet("Salary", head, rows)});
    // An employee without a PAN is nobody's match.
    db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode) VALUES (503, 'NO PAN', '', 70000)"));
    const int masters = count(QStringLiteral("DEDUCTEE_MASTER"));
    tds::ui::DialogScript::answerOpenFile(path("salary.xlsx"));
    d.yes();   // to adding the sheet's rows to the typed one
    w->EnableTab(6);
    tds::test::mousePress(w->cmdImportSalary);
    EXPECT_EQ(g->TextMatrix(1, S::DNAME), QStringLiteral("TYPED"));
    EXPECT_EQ(g->TextMatrix(2, S::DNAME), QStringLiteral("ASHA RAO"));
    EXPECT_EQ(g->TextMatrix(2, S::PAN), QStringLiteral("ABCPR1234K"));
    EXPECT_EQ(g->TextMatrix(2, S::DeCode), QStringLiteral("501"));
    EXPECT_EQ(g->TextMatrix(2, S::Ded_Category), QStringLiteral("Woman Senior"));   // W and S
    EXPECT_EQ(g->TextMatrix(2, S::AmtSal), QStringLiteral("600000.00"));
    EXPECT_EQ(g->TextMatrix(2, S::Ded_80CCD_GrossAmt), QStringLiteral("40000.00"));
    EXPECT_EQ(g->TextMatrix(2, S::Ded_80CCD), QStringLiteral("30000.00"));
    EXPECT_EQ(g->TextMatrix(2, S::SRNO), QString());   // never a key from the sheet
    EXPECT_EQ(g->TextMatrix(2, S::Updt_Code), QStringLiteral("Add"));
    EXPECT_EQ(g->TextMatrix(2, S::TaxableCurrEmplr), QStringLiteral("600000.00"));   // recomputed
    // New employees for the others, the other deductor's PAN included.
    EXPECT_EQ(g->TextMatrix(3, S::Ded_Category), QStringLiteral("Woman"));
    EXPECT_EQ(g->TextMatrix(4, S::DNAME), QStringLiteral("ELSEWHERE"));
    EXPECT_NE(g->TextMatrix(4, S::DeCode), QStringLiteral("601"));
    EXPECT_EQ(g->TextMatrix(5, S::DNAME), QStringLiteral("NO PAN"));
    EXPECT_NE(g->TextMatrix(5, S::DeCode), QStringLiteral("503"));
    // The row below the blank row is read (it was dropped as "after the
    // end").
    EXPECT_EQ(g->TextMatrix(6, S::DNAME), QStringLiteral("AFTER THE BLANK"));
    EXPECT_EQ(g->TextMatrix(7, S::DNAME), QString());
    EXPECT_EQ(count(QStringLiteral("DEDUCTEE_MASTER")), masters + 4);
    EXPECT_EQ(value(QStringLiteral("SELECT Ded_Category FROM DEDUCTEE_MASTER WHERE PAN = 'ABCPN0001N'")), QStringLiteral("W"));
    EXPECT_EQ(value(QStringLiteral("SELECT DrCode FROM DEDUCTEE_MASTER WHERE PAN = 'ABCPN0001N'")), QStringLiteral("70000"));
    EXPECT_EQ(count(QStringLiteral("24_Salary_Trans_CORR")), 0);   // the rows wait for the save
    ASSERT_EQ(d.messages().size(), 1);
    EXPECT_TRUE(d.messages().back().startsWith(
        QStringLiteral("ACME TRADERS already holds the 24Q statement of the 4th Quarter of 2023-24: 1 salary detail row.")))
        << d.messages().back().toStdString();
}

TEST_F(Corr24PerqsImport, DeducteeAndChallanSheetsFromXlsAndAFailedImportLeavesNothing) {
    Dialogs d;
    w->pages().SetGrdCols();
    w->SetChlCols();
    // An .xls challan sheet.
    using tds::test::XlsCell;
    std::vector<XlsCell> cells;
    const char* heads[] = {"Updation Mode for Challan (Add/Update)", "Sr. No.", "Section Code", "TDS Rs"};
    for (int c = 0; c < 4; ++c) cells.push_back({XlsCell::Kind::Text, 0, c, QString::fromLatin1(heads[c]), 0});
    cells.push_back({XlsCell::Kind::Text, 1, 0, QStringLiteral("Add"), 0});
    cells.push_back({XlsCell::Kind::Number, 1, 1, QString(), 3});
    cells.push_back({XlsCell::Kind::Text, 1, 2, QStringLiteral("92B"), 0});
    cells.push_back({XlsCell::Kind::Number, 1, 3, QString(), 1500});
    QFile f(path("challans.xls"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tds::test::makeXls({{QStringLiteral("challan"), cells}}));
    f.close();
    tds::ui::DialogScript::answerOpenFile(path("challans.xls"));
    w->EnableTab(2);
    tds::test::mousePress(w->cmdImportChallan);
    EXPECT_EQ(w->Flx1->TextMatrix(1, 0), QStringLiteral("Add"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, 1), QStringLiteral("3"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, 3), QStringLiteral("1500.00"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, 9), QStringLiteral("1500.00"));   // the totals follow

    // A deductee sheet whose second employee cannot be stored: nothing of it
    // stays, neither the first row's new employee nor any grid row.
    const Row head{t("Updation Mode for deductee (Add /Delete /Update /Pan Update)"), t("Challan Sr.No."),
                   t("Employee PAN Number"), t("Employee Name"), t("TDS")};
    tds::files::writeXlsx(path("deductees.xlsx"),
                          {sheet("deductee", head, {{t("Add"), n(3), t("ABCPA0001A"), t("FIRST NEW"), n(100)},
                                                    {t("Add"), n(3), t("ABCPB0002B"), t("REFUSED"), n(200)}})});
    db().execute(QStringLiteral("CREATE TRIGGER no_refused BEFORE INSERT ON DEDUCTEE_MASTER WHEN NEW.DName = 'REFUSED' "
                                "BEGIN SELECT RAISE(ABORT, 'employee refused'); END"));
    const int masters = count(QStringLiteral("DEDUCTEE_MASTER"));
    tds::ui::DialogScript::answerOpenFile(path("deductees.xlsx"));
    d.ok();
    w->EnableTab(1);
    tds::test::mousePress(w->cmdImport);
    EXPECT_EQ(d.lastTitle(), QStringLiteral("Error"));
    EXPECT_TRUE(d.messages().back().contains(QStringLiteral("employee refused")));
    EXPECT_EQ(count(QStringLiteral("DEDUCTEE_MASTER")), masters);
    EXPECT_EQ(w->Flx->TextMatrix(1, D::DNAME), QString());

    db().execute(QStringLiteral("DROP TRIGGER no_refused"));
    tds::ui::DialogScript::answerOpenFile(path("deductees.xlsx"));
    tds::test::mousePress(w->cmdImport);
    EXPECT_EQ(w->Flx->TextMatrix(2, D::DNAME), QStringLiteral("REFUSED"));
    EXPECT_EQ(w->Flx->TextMatrix(1, D::ChSrNo), QStringLiteral("3"));
    EXPECT_EQ(w->Flx->TextMatrix(1, D::TDSITax), QStringLiteral("100.00"));
    EXPECT_FALSE(w->Flx->TextMatrix(1, D::DeCode).isEmpty());
    EXPECT_EQ(count(QStringLiteral("DEDUCTEE_MASTER")), masters + 2);

    // A cancelled dialog changes nothing and says nothing.
    const int shown = int(d.messages().size());
    tds::ui::DialogScript::answerOpenFile(QString());
    w->EnableTab(6);
    tds::test::mousePress(w->cmdImportSalary);
    EXPECT_EQ(int(d.messages().size()), shown);
}

// The correction's imports take the editors' check of the cells: a NaN tax
// in the second row of its deductee sheet is refused naming the file, the
// sheet, the row and the column, before the first row's new employee is
// written.
TEST_F(Corr24PerqsImport, ANumberNoColumnTakesIsRefusedByCell) {
    Dialogs d;
    w->pages().SetGrdCols();
    const Row head{t("Updation Mode for deductee (Add /Delete /Pan Update)"), t("Challan Sr.No."),
                   t("Employee PAN Number"), t("Employee Name"), t("TDS")};
    tds::files::writeXlsx(path("unfit.xlsx"),
                          {sheet("deductee", head, {{t("Add"), n(3), t("ABCPA0001A"), t("FIRST NEW"), n(100)},
                                                    {t("Add"), n(3), t("ABCPB0002B"), t("SECOND"), n(std::nan(""))}})});
    const int masters = count(QStringLiteral("DEDUCTEE_MASTER"));
    tds::ui::DialogScript::answerOpenFile(path("unfit.xlsx"));
    d.ok();
    w->EnableTab(1);
    QTest::mouseClick(w->cmdImport, Qt::LeftButton);
    EXPECT_EQ(d.lastTitle(), QStringLiteral("Error"));
    const QString shown = d.messages().back();
    EXPECT_TRUE(shown.contains(path("unfit.xlsx"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("the sheet \"deductee\", row 3, column 5 (E3) holds NaN")))
        << shown.toStdString();
    EXPECT_EQ(count(QStringLiteral("DEDUCTEE_MASTER")), masters);
    EXPECT_EQ(w->Flx->TextMatrix(1, D::DNAME), QString());
}

// Each sheet column takes the kind of the grid column its heading names: a
// negative number in a date, a serial number or a flag, a word for an
// amount or a section for a PAN is refused naming the cell, before the
// first row's new employee is written; no table and no grid row changes.
TEST_F(Corr24PerqsImport, ACellOfAnotherKindThanItsColumnsIsRefusedByCell) {
    Dialogs d;
    w->pages().SetGrdCols();
    w->SetChlCols();
    w->pages().SetSal_GrdCols();
    struct Case {
        const char* what;
        int kind;   // 1 deductee, 2 challan, 3 salary
        int col;    // the grid column the bad cell's heading names
        Cell cell;
        const char* why;
    };
    const CorrChallanColumns c = Corr24ChallanColumns();
    const Case cases[] = {
        {"-5000 in the date of payment", 1, D::DtPayCredit, n(-5000), "holds -5000, which is no date"},
        {"-1 in the date of deduction", 1, D::DtDeduct, n(-1), "holds -1, which is no date"},
        {"a word for the tax", 1, D::TDSITax, t("lots"), "holds \"lots\", which is no amount"},
        {"a section for the PAN", 1, D::PAN, t("206C"), "holds \"206C\", which is no PAN"},
        {"-1 in the date of deposit", 2, c.dtTrans, n(-1), "holds -1, which is no date"},
        {"-5000 in the book-entry flag", 2, c.bookEntry, n(-5000), "holds -5000, which is no Yes or No"},
        {"-5000 in the employment's first day", 3, S::DtEmpFrom, n(-5000), "holds -5000, which is no date"},
        {"a negative salary", 3, S::AmtSal, n(-5000), "holds -5000, an amount below zero"},
        {"-1 in the regime flag", 3, S::WhthrOptTx_1115BAC, n(-1), "holds -1, which is no Yes or No"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FlexGrid* g = k.kind == 1 ? w->Flx : k.kind == 2 ? w->Flx1 : w->flxSal;
        QPushButton* button = k.kind == 1 ? w->cmdImport : k.kind == 2 ? w->cmdImportChallan : w->cmdImportSalary;
        // Column A names the employee (the challan's serial); column B is
        // the one tried.
        const int first = k.kind == 1 ? D::DNAME : k.kind == 2 ? c.srNo : S::DNAME;
        auto heading = [g](int col) { return Cell::text(g->TextMatrix(0, col).split(QRegularExpression(QStringLiteral("[\r\n]")),
                                                                                      Qt::SkipEmptyParts).value(0)); };
        const Cell good = k.cell.type() == Cell::Type::Text && k.col == D::PAN ? t("ABCPA0001A") : Cell();
        const Row head{heading(first), heading(k.col)};
        const Cell a1 = k.kind == 2 ? n(1) : t("FIRST NEW"), a2 = k.kind == 2 ? n(2) : t("SECOND");
        tds::files::writeXlsx(path("kinds.xlsx"),
                              {sheet(qPrintable(Corr24ImportSheet(k.kind)), head, {{a1, good}, {a2, k.cell}})});
        const QStringList before = tds::test::everyRow(db());
        const auto gridBefore = tds::test::gridText(g);
        tds::ui::DialogScript::answerOpenFile(path("kinds.xlsx"));
        d.ok();
        w->EnableTab(k.kind == 1 ? 1 : k.kind == 2 ? 2 : 6);
        const qsizetype told = d.messages().size();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_GT(d.messages().size(), told) << "nothing refused";
        EXPECT_EQ(d.lastTitle(), QStringLiteral("Error"));
        const QString shown = d.messages().back();
        EXPECT_TRUE(shown.contains(QStringLiteral("row 3, column 2 (B3) ") + QLatin1String(k.why))) << shown.toStdString();
        EXPECT_EQ(tds::test::everyRow(db()), before);
        EXPECT_EQ(tds::test::gridText(g), gridBefore);
    }
}

// "Empty Workbook" beside each tab's import writes the sheet the import
// reads ("deductee", "challan", "salary"): one column for each field the
// tab's grid shows (its keys left out), headed by the field's caption, over
// an example row of a correction's added row ("Add") of the fields' kinds;
// the tab's import takes it back, each cell into its field. A workbook
// without the sheet is refused naming the command. (The tabs had no such
// command, and the refusals named none.)
TEST_F(Corr24PerqsImport, EachTabsEmptyWorkbookIsItsGridsLayoutAndComesBackIn) {
    Dialogs d;
    w->pages().SetGrdCols();
    w->SetChlCols();
    w->pages().SetSal_GrdCols();
    const CorrChallanColumns c = Corr24ChallanColumns();
    // The fields of each grid the sheet holds, in order.
    auto span = [](std::vector<int>& to, int from, int last) {
        for (int col = from; col <= last; ++col) to.push_back(col);
    };
    std::vector<int> deductees, challans, salaries;
    span(deductees, 0, 16);
    span(deductees, 60, 67);
    span(challans, 0, 22);
    span(challans, 25, 28);
    span(challans, 30, 39);
    salaries.push_back(0);
    span(salaries, 3, 6);
    span(salaries, 16, 31);
    span(salaries, 37, 41);
    span(salaries, 43, 70);
    span(salaries, 73, 78);
    span(salaries, 84, 92);
    span(salaries, 94, 95);
    span(salaries, 99, 127);
    const QString quarter = QStringLiteral("01/01/2024"), year = QStringLiteral("01/04/2023");
    struct Case {
        int kind;
        int tab;
        const std::vector<int>& fields;
        std::vector<std::pair<int, QString>> back;   // grid column, text
    };
    const Case cases[] = {
        {1, 1, deductees,
         {{D::Updt_Code, "Add"}, {D::ChSrNo, "1"}, {D::SecCode, "92B"}, {D::DNAME, "Example Name"},
          {D::PAN, "ABCPK1234Q"}, {D::DtPayCredit, quarter}, {D::AmtPayCredit, "50000.00"}, {D::TDSITax, "1000.00"},
          {D::EducationCess, "40.00"}, {D::TotTaxDep, "1040.00"}, {D::DtDeduct, quarter}}},
        {2, 2, challans,
         {{c.mode, "Add"}, {c.srNo, "1"}, {c.secCode, "92B"}, {c.tds, "1000.00"}, {c.totDeposit, "6000.00"},
          {c.bsr, "0510308"}, {c.dtTrans, quarter}, {c.chNo, "00123"}, {c.minorHeadCode, "200"}}},
        {3, 6, salaries,
         {{S::Updt_Code, "Add"}, {S::DNAME, "Example Name"}, {S::PAN, "ABCPK1234Q"}, {S::DtEmpFrom, year},
          {S::AmtSal, "1000.00"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(qPrintable(Corr24ImportSheet(k.kind)));
        FlexGrid* g = k.kind == 1 ? w->Flx : k.kind == 2 ? w->Flx1 : w->flxSal;
        QPushButton* import = k.kind == 1 ? w->cmdImport : k.kind == 2 ? w->cmdImportChallan : w->cmdImportSalary;
        w->EnableTab(k.tab);
        QPushButton* command = tds::test::shownButton(w.get(), tds::returns::layoutWorkbookCommand());
        ASSERT_NE(command, nullptr) << "no \"Empty Workbook\" on the tab";
        const QString file = path("corr-layout.xlsx");
        QFile::remove(file);
        tds::ui::DialogScript::answerSaveFile(file);
        QTest::mouseClick(command, Qt::LeftButton);
        ASSERT_TRUE(QFile::exists(file));
        // Each field's caption: the first line of its grid heading.
        QStringList headings;
        for (int col : k.fields)
            headings << g->TextMatrix(0, col).split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts).value(0).simplified();
        const tds::files::Sheet s = tds::test::layoutWritten(file, Corr24ImportSheet(k.kind), headings);

        const int masters = count(QStringLiteral("DEDUCTEE_MASTER"));
        tds::ui::DialogScript::answerOpenFile(file);
        QTest::mouseClick(import, Qt::LeftButton);
        for (const auto& [col, text] : k.back) EXPECT_EQ(g->TextMatrix(1, col), text) << "column " << col;
        EXPECT_EQ(g->TextMatrix(2, k.kind == 2 ? c.srNo : k.kind == 1 ? D::DNAME : S::DNAME), QString());
        EXPECT_EQ(count(QStringLiteral("DEDUCTEE_MASTER")), masters + (k.kind == 1 ? 1 : 0));
        // Every field took its cell (on the salary tab, but for the sums it
        // works out).
        int landed = 0, filled = 0;
        for (size_t i = 0; i < k.fields.size(); ++i) {
            const Cell& cell = s.cell(1, int(i));
            if (cell.isEmpty()) continue;
            ++filled;
            const QString want = cell.type() == Cell::Type::Number ? tds::values::formatAmount(tds::values::numericValue(cell.toText()))
                                 : cell.type() == Cell::Type::Date ? tds::values::formatDmy(cell.toDate())
                                                                    : cell.toText();
            if (g->TextMatrix(1, k.fields[i]) == want) ++landed;
        }
        if (k.kind == 3) EXPECT_GT(landed, filled * 3 / 4) << landed << " of " << filled;
        else EXPECT_EQ(landed, filled);

        // A workbook without the sheet is refused naming the command.
        tds::files::writeXlsx(path("no-sheet.xlsx"), {sheet("Sheet1", {t("Employee Name")}, {{t("SOMEONE")}})});
        const auto grid = tds::test::gridText(g);
        tds::ui::DialogScript::answerOpenFile(path("no-sheet.xlsx"));
        d.ok();
        QTest::mouseClick(import, Qt::LeftButton);
        EXPECT_EQ(d.lastTitle(), QStringLiteral("Error"));
        const QString shown = d.messages().back();
        EXPECT_TRUE(shown.contains(QStringLiteral("\"%1\"").arg(tds::returns::layoutWorkbookCommand()))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("\"%1\"").arg(Corr24ImportSheet(k.kind)))) << shown.toStdString();
        EXPECT_EQ(tds::test::gridText(g), grid);
    }
}

// Each tab's "Export to Excel", pressed as the user presses it, writes the
// workbook its "&Import Excel" reads: the challan, deductee and salary rows
// imported, exported and imported again into emptied grids come back in
// every column but the rows' keys (a row read in is a new row), the names
// beginning with = or @ as typed, and no employee is added twice. (The
// export was tab-separated text under .xls, which the import refused.)
TEST_F(Corr24PerqsImport, EachTabsExportImportsBackRowForRow) {
    Dialogs dialogs;
    w->pages().SetGrdCols();
    w->SetChlCols();
    w->pages().SetSal_GrdCols();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const CorrChallanColumns c = Corr24ChallanColumns();
    // A heading as a workbook made for the import heads the column: the
    // first line of the grid's caption.
    auto heading = [](FlexGrid* g, int col) {
        return Cell::text(g->TextMatrix(0, col).split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts).value(0));
    };
    auto date = [](int y, int m, int day) { return Cell::date(QDate(y, m, day)); };
    struct Tab {
        int kind, tab;
        FlexGrid* grid;
        QPushButton *import, *exported;
        std::vector<int> columns;
        std::vector<Row> rows;
        const char* out;
        std::vector<int> keys;
    };
    std::vector<Tab> tabs = {
        {2, 2, w->Flx1, w->cmdImportChallan, w->cmdExportChallan,
         {c.mode, c.srNo, c.secCode, c.tds, c.cess, c.fee, c.totDeposit, c.bsr, c.dtTrans, c.chNo, c.bookEntry, c.remarks},
         {}, "out-challans.xlsx", {c.internalSrNo}},
        {1, 1, w->Flx, w->cmdImport, w->cmdExportDeductee,
         {D::Updt_Code, D::ChSrNo, D::SecCode, D::DNAME, D::EmpSrNo, D::PAN, D::DtPayCredit, D::AmtPayCredit, D::TDSITax,
          D::EducationCess, D::DtDeduct},
         {}, "out-deductions.xlsx", {D::SRNO}},
        {3, 6, w->flxSal, w->cmdImportSalary, w->cmdExportSalary,
         {S::Updt_Code, S::EmpSrNo, S::DNAME, S::PAN, S::Ded_Category, S::DtEmpFrom, S::DtEmpTo, S::AmtSal},
         {}, "out-salary.xlsx", {S::SRNO}},
    };
    const char* names[] = {"ASHA RAO", "=PLUS TWO", "@THIRD EMPLOYEE"};
    const char* pans[] = {"ABCPR1234K", "AAAPE0002E", "AAAPE0003E"};
    for (int r = 0; r < 3; ++r) {
        tabs[0].rows.push_back({t("Add"), n(r + 1), t("92B"), n(10000 * (r + 1)), n(400), n(r == 2 ? 250.75 : 0),
                                n(10400 * (r + 1) + (r == 2 ? 250.75 : 0)), t("0510032"), date(2024, 1, 7),
                                Cell::text(QStringLiteral("0012%1").arg(r)), t("N"), t(r == 1 ? "-first of two" : "")});
        tabs[1].rows.push_back({t("Add"), n(r + 1), t("92B"), t(names[r]), Cell::text(QStringLiteral("E%1").arg(r)),
                                t(pans[r]), date(2024, 1, 5), n(100000.5 + r), n(10000 * (r + 1)), n(400), date(2024, 1, 5)});
        tabs[2].rows.push_back({t("Add"), Cell::text(QStringLiteral("E%1").arg(r)), t(names[r]), t(pans[r]),
                                t(r == 0 ? "W" : r == 1 ? "S" : "G"), date(2023, 4, 1), date(2024, 3, 31), n(600000 + r)});
    }
    for (const Tab& k : tabs) {
        SCOPED_TRACE(k.out);
        Row head;
        for (int col : k.columns) head.push_back(heading(k.grid, col));
        const QString book = path(k.out).replace(QStringLiteral("out-"), QStringLiteral("in-"));
        tds::files::writeXlsx(book, {sheet(qPrintable(Corr24ImportSheet(k.kind)), head, k.rows)});
        w->EnableTab(k.tab);
        tds::ui::DialogScript::answerOpenFile(book);
        QTest::mouseClick(k.import, Qt::LeftButton);
        ASSERT_EQ(k.grid->TextMatrix(3, k.kind == 2 ? c.chNo : k.kind == 1 ? D::DNAME : S::DNAME),
                  k.kind == 2 ? QStringLiteral("00122") : QStringLiteral("@THIRD EMPLOYEE"))
            << dialogs.messages().join(u'\n').toStdString();
    }
    // The deductee and salary tabs' exports store their tab first, whose
    // rows name the challans stored.
    w->EnableTab(2);
    QTest::mouseClick(w->CmdSaveChl, Qt::LeftButton);
    const int masters = count(QStringLiteral("DEDUCTEE_MASTER"));
    std::vector<std::vector<QStringList>> before;
    for (const Tab& k : tabs) {
        SCOPED_TRACE(k.out);
        w->EnableTab(k.tab);
        tds::ui::DialogScript::answerSaveFile(path(k.out));
        QTest::mouseClick(k.exported, Qt::LeftButton);
        ASSERT_TRUE(QFile::exists(path(k.out))) << dialogs.messages().join(u'\n').toStdString();
        // What the export wrote, as its tab's grid holds it after the
        // export's save.
        std::vector<QStringList> rows = tds::test::gridText(k.grid);
        before.push_back(std::vector<QStringList>(rows.begin() + 1, rows.begin() + 4));
    }
    const tds::files::Sheet out =
        tds::files::Workbook::read(path("out-deductions.xlsx")).requireSheet(QStringLiteral("deductee"));
    int nameAt = -1;
    for (int s = 0; s < out.columnCount(); ++s)
        if (out.cell(2, s).toText().contains(QStringLiteral("PLUS TWO"))) nameAt = s;
    ASSERT_GE(nameAt, 0);
    EXPECT_EQ(out.cell(2, nameAt).toText(), QStringLiteral("'=PLUS TWO"));
    for (size_t i = 0; i < tabs.size(); ++i) {
        const Tab& k = tabs[i];
        SCOPED_TRACE(k.out);
        w->EnableTab(k.tab);
        k.grid->setRows(2);
        for (int col = 0; col < k.grid->Cols(); ++col) k.grid->setTextMatrix(1, col, QString());
        tds::ui::DialogScript::answerOpenFile(path(k.out));
        QTest::mouseClick(k.import, Qt::LeftButton);
        const std::vector<QStringList> rows = tds::test::gridText(k.grid);
        ASSERT_GE(rows.size(), 4u) << dialogs.messages().join(u'\n').toStdString();
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < k.grid->Cols(); ++col)
                if (std::find(k.keys.begin(), k.keys.end(), col) == k.keys.end())
                    EXPECT_EQ(rows[size_t(r) + 1].value(col), before[i][size_t(r)].value(col)) << "row " << r + 1 << " column " << col;
    }
    EXPECT_EQ(count(QStringLiteral("DEDUCTEE_MASTER")), masters);
}
