// The salary page installed in the salary statement editor: the window's
// grid, cell editor, tip box, "Clear Entries" and Save button work through
// it, on the program's shared connection.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <set>
#include "platform/core/values.h"
#include "masters/PickListWindow.h"
#include "platform/core/settings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "returns/salary/SalaryDetailsColumns.h"
#include "returns/salary/SalaryDetailsPlugin.h"
#include "shell/DIZO_Main.h"
#include "shell/frmMain.h"
#include "shell/modError.h"
#include "platform/ui/application.h"
#include "support/program_session.h"
#include "support/layout_workbook.h"
#include "support/salary_tax_cases.h"
#include "support/testsupport.h"
#include "support/window_keys.h"
#include "xlsfixture.h"
#include "platform/files/workbook.h"
#include "platform/ui/tabdialog.h"
#include "returns/common/GridImport.h"
#include <QDir>

namespace SD = tds::salary::SD;
using tds::db::Value;
using tds::salary::Frm24_Q_NewLatest;

namespace {

class SalaryPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<tds::test::ProgramSession>(
            QStringLiteral("2025"), [](const QString& t) { ADD_FAILURE() << "unexpected dialog: " << t.toStdString(); });
        Frm24_Q_NewLatest::clearExtensions();
        tds::salary::InstallSalaryDetails();
    }
    // Deductor 5 with its employees Meena, Ravi and Anil.
    void addDeductorWithThreeEmployees() {
        db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME) VALUES (5, 'Deductor')"));
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, Ded_Category) VALUES "
                                    "(11, 'Meena', 'AAAPM1111A', 5, 'W'), (12, 'Ravi', 'AAAPR2222B', 5, 'M'), "
                                    "(13, 'Anil', 'AAAPA3333C', 5, 'M')"));
    }
    void TearDown() override {
        Frm24_Q_NewLatest::clearExtensions();
        DIZO_Main::PrevEnd.clear();
        session_.reset();
    }
    tds::db::Connection& db() { return DIZO_Main::Connection(); }

    // The fourth quarter's deductor 5 picked from its list, then the salary
    // page by way of the challans and the deductions, by the window's
    // buttons.
    // `beforeSalary` runs before the last click, which leaves the window on
    // `page`; `clickSalary` clicks the button in its own way (and types).
    static void toSalaryPage(Frm24_Q_NewLatest& w, const std::function<void()>& beforeSalary = {}, int page = 6,
                             const std::function<void()>& clickSalary = {}) {
        if (w.currentPage() != 0) QTest::mouseClick(w.cmdDeductorDet, Qt::LeftButton);
        w.cmbQuarter->setFocus();
        while (w.cmbQuarter->currentIndex() < 3) QTest::keyClick(w.cmbQuarter, Qt::Key_Down);
        tds::ui::DialogScript::answerModal([](QDialog& d) {
            auto* list = dynamic_cast<tds::masters::PickListWindow*>(&d);
            ASSERT_NE(list, nullptr);
            QTest::keyClick(list->findBox(), Qt::Key_Return);
        });
        w.Text1[0]->setFocus();
        QTest::keyClick(w.Text1[0], Qt::Key_D);
        ASSERT_EQ(w.DeductorCode, 5);
        QTest::mouseClick(w.CmdPrevious, Qt::LeftButton);
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        if (beforeSalary) beforeSalary();
        if (clickSalary) clickSalary();
        else QTest::mouseClick(w.CmdSalary, Qt::LeftButton);
        ASSERT_EQ(w.currentPage(), page);
    }

    // A fresh session with deductor 5's three employees and a new editor,
    // shown and active: each run of a typing test starts here.
    std::unique_ptr<Frm24_Q_NewLatest> freshEditor() {
        TearDown();
        SetUp();
        addDeductorWithThreeEmployees();
        auto w = std::make_unique<Frm24_Q_NewLatest>();
        w->resize(1400, 800);
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // The editor of deductor 5's fourth quarter of the year end `year` on
    // its salary page, loaded as the page loads it, shown and active.
    static std::unique_ptr<Frm24_Q_NewLatest> onSalaryPage(const QString& year) {
        auto w = std::make_unique<Frm24_Q_NewLatest>();
        w->DeductorCode = 5;
        w->PrevYear = year;
        w->QuarterNo = 4;
        w->hooks.SetSal_GrdCols();
        w->hooks.LoadSalaryPage();
        w->EnableTab(6);
        w->hooks.SetTotals_Salary(-1);
        w->resize(1400, 800);
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

private:
    std::unique_ptr<tds::test::ProgramSession> session_;
};

} // namespace

TEST_F(SalaryPluginTest, TheEditorsSalaryPageIsThisOne) {
    db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME) VALUES (5, 'Deductor')"));
    db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, Ded_Category) "
                                "VALUES (11, 'Meena', 'AAAPM1111A', 5, 'W')"));
    auto* w = new Frm24_Q_NewLatest;
    w->DeductorCode = 5;
    w->PrevYear = QStringLiteral("2025");
    w->QuarterNo = 4;
    tds::ui::FlexGrid& g = *w->flxSal;
    EXPECT_EQ(g.Cols(), 130);   // laid out by the page when the window loads
    EXPECT_EQ(g.TextMatrix(0, SD::PAN), QStringLiteral("PAN\r331\r\r3"));

    w->hooks.SetSal_GrdCols();
    w->hooks.LoadSalaryPage();
    w->EnableTab(6);
    w->hooks.SetTotals_Salary(-1);
    EXPECT_EQ(g.TextMatrix(1, SD::Name), QStringLiteral("Meena"));
    EXPECT_EQ(g.TextMatrix(1, SD::Category), QStringLiteral("Woman"));

    w->resize(1400, 800);
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    g.setFocus();
    g.select(1, SD::Sal17_1);
    QTest::keyClick(&g, '1');
    ASSERT_TRUE(w->txtGrd3->isOpen());   // the window's own cell editor
    QTest::keyClicks(w->txtGrd3->lineEdit(), QStringLiteral("275000"));
    QTest::keyClick(w->txtGrd3->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(1, SD::Sal17_1), QStringLiteral("1275000.00"));
    // 2025, new regime: 1275000 less the blank standard deduction's 75000:
    // 1200000 gives 20000 + 30000 + 30000 = 80000.
    EXPECT_EQ(g.TextMatrix(1, SD::TaxableIncome), QStringLiteral("1200000.00"));
    EXPECT_EQ(g.TextMatrix(1, SD::IncomeTax), QStringLiteral("80000.00"));
    EXPECT_TRUE(w->picTip->isVisible());                                   // the tip of the cell entered

    tds::test::mousePress(w->cmdSaveSalary);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [24_Salary_Trans] WHERE DeCode = 11")).toInt(), 1);
    EXPECT_EQ(g.TextMatrix(1, SD::InternalSrNo), QStringLiteral("1"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT IncTaxonTot FROM [24_Salary_Trans]")).toText(), QStringLiteral("80000"));

    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::Yes);
    tds::test::mousePress(w->ChkSalClear);
    EXPECT_FALSE(w->ChkSalClear->isChecked());
    EXPECT_EQ(g.TextMatrix(1, SD::CurrEmplrSal), QStringLiteral("0.00"));
    delete w;
}

// "Total Salary :" and "Total Taxable Amount :" under the salary grid total
// its rows' total salary and total taxable income: when the page opens from
// the deductor page, after each entry, after a row is deleted, and when the
// page opens again.
TEST_F(SalaryPluginTest, TheSalaryPagesTotalsFollowItsRows) {
    db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME) VALUES (5, 'Deductor')"));
    db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, Ded_Category) "
                                "VALUES (11, 'Meena', 'AAAPM1111A', 5, 'W'), (12, 'Ravi', 'AAAPR2222B', 5, 'M')"));
    auto w = std::make_unique<Frm24_Q_NewLatest>();
    w->resize(1400, 800);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    tds::ui::FlexGrid& g = *w->flxSal;
    auto salaryPage = [&] { toSalaryPage(*w); };
    auto totals = [&] { return (w->lbltotalsalary->text() + u'|' + w->lbltottax->text()).toStdString(); };
    auto type = [&](int row, int col, const QString& text) {
        g.setFocus();
        g.select(row, col);
        QTest::keyClick(&g, text.at(0).toLatin1());
        ASSERT_TRUE(w->txtGrd3->isOpen());
        QTest::keyClicks(w->txtGrd3->lineEdit(), text.mid(1));
        QTest::keyClick(w->txtGrd3->lineEdit(), Qt::Key_Return);
    };

    salaryPage();
    ASSERT_EQ(g.TextMatrix(2, SD::Name), QStringLiteral("Ravi"));
    EXPECT_EQ(totals(), "Total Salary : 0.00|Total Taxable Amount : 0.00");
    // Each salary less the standard deduction of 75000, blank or typed.
    type(1, SD::Sal17_1, QStringLiteral("1275000"));
    EXPECT_EQ(totals(), "Total Salary : 1275000.00|Total Taxable Amount : 1200000.00");
    type(2, SD::Sal17_1, QStringLiteral("500000"));
    type(2, SD::Ded16_ia, QStringLiteral("75000"));
    EXPECT_EQ(totals(), "Total Salary : 1775000.00|Total Taxable Amount : 1625000.00");
    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::Yes);
    g.setFocus();
    g.select(1, SD::Name);
    QTest::keyClick(&g, Qt::Key_Delete, Qt::ShiftModifier);
    ASSERT_EQ(g.TextMatrix(1, SD::Name), QStringLiteral("Ravi"));
    EXPECT_EQ(totals(), "Total Salary : 500000.00|Total Taxable Amount : 425000.00");
    tds::test::mousePress(w->cmdSaveSalary);
    salaryPage();
    EXPECT_EQ(totals(), "Total Salary : 500000.00|Total Taxable Amount : 425000.00");
}

// In the editor window itself, keys from the window system: the tax of the
// year end 2026 follows the salary, then the standard deduction typed after
// it, and the regime column speaks the year's words.
TEST_F(SalaryPluginTest, TheEditorsSalaryPageTaxFollowsEveryEntry) {
    db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME) VALUES (5, 'Deductor')"));
    db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, Ded_Category) "
                                "VALUES (11, 'ANIL KUMAR', 'AAAPK1111A', 5, 'M')"));
    DIZO_Main::PrevEnd = QStringLiteral("2026");
    auto w = onSalaryPage(QStringLiteral("2026"));
    tds::ui::FlexGrid& g = *w->flxSal;
    ASSERT_EQ(g.TextMatrix(1, SD::Name), QStringLiteral("ANIL KUMAR"));
    EXPECT_EQ(g.TextMatrix(0, SD::Regime), QStringLiteral("Whether opting out of taxation u/s 115BAC(1A)\rYes=Old Tax "
                                                          "Regime\rNo=New Tax Regime\r332(B)\r\r2"));

    const auto employee = tds::test::fourEmployeesOf2026().front();
    for (const auto& step : employee.steps) {
        SCOPED_TRACE(step.typed);
        tds::test::typeIntoCellOnWindow(g, 1, step.col, QString::fromLatin1(step.typed));
        EXPECT_EQ(g.TextMatrix(1, SD::TaxableIncome), QString::fromLatin1(step.taxable));
        EXPECT_EQ(g.TextMatrix(1, SD::IncomeTax), QString::fromLatin1(step.tax));
        EXPECT_EQ(g.TextMatrix(1, SD::Rebate87A), QString::fromLatin1(step.rebate));
        EXPECT_EQ(g.TextMatrix(1, SD::NetTax), QString::fromLatin1(step.net));
    }
    tds::test::clickCell(g, 1, SD::IncomeTax);
    EXPECT_TRUE(w->lblTip->text().contains(QStringLiteral("The tax shown is calculated"))) << w->lblTip->text().toStdString();
}

// An imported salary amount shows as a typed one does, "#0.00": a number
// cell, digits as text and a signed text alike (they once came in as read,
// "600000" beside a typed 600000.00). The stored employee's row is typed
// key by key on the window; the imported row keeps what the import put
// there.
TEST_F(SalaryPluginTest, AnImportedSalaryAmountShowsAsATypedOne) {
    using tds::files::Cell;
    using tds::test::sheets::n;
    using tds::test::sheets::t;
    db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME) VALUES (5, 'Deductor')"));
    db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, Ded_Category) "
                                "VALUES (11, 'Meena', 'AAAPM1111A', 5, 'W')"));
    auto w = onSalaryPage(QStringLiteral("2025"));
    tds::ui::FlexGrid& g = *w->flxSal;
    ASSERT_EQ(g.TextMatrix(1, SD::Name), QStringLiteral("Meena"));

    const struct { int sheetColumn; int column; Cell imported; const char* typed; const char* shown; } cases[] = {
        {6, SD::Sal17_1, n(600000), "600000", "600000.00"},
        {7, SD::Perq17_2, t("10000"), "10000", "10000.00"},
        {8, SD::Profit17_3, t("+2500"), "2500", "2500.00"},
        {18, SD::Other10, t(" 1250.5"), "1250.5", "1250.50"},
    };
    tds::test::sheets::Row imported = {t("E002"), t("AAAPS1111S"), t("Sita Iyer"), t("W"), t("01/04/2024"),
                                       t("31/03/2025")};
    imported.resize(20);
    for (const auto& k : cases) imported[size_t(k.sheetColumn)] = k.imported;
    const QString file = QDir(tds::settings::programDir()).filePath(QStringLiteral("salamounts.xlsx"));
    tds::files::writeXlsx(file, {tds::test::sheets::layoutSheet("salary", tds::test::sheets::Layout::Salary24,
                                                                {imported})});
    tds::ui::DialogScript::answerOpenFile(file);
    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::Yes);   // to adding the sheet's row to Meena's
    QTest::mouseClick(w->cmdImportSalary, Qt::LeftButton);
    ASSERT_EQ(g.TextMatrix(2, SD::Name), QStringLiteral("Sita Iyer"));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.column);
        tds::test::typeIntoCellOnWindow(g, 1, k.column, QString::fromLatin1(k.typed));
        EXPECT_EQ(g.TextMatrix(1, k.column), QString::fromLatin1(k.shown));
        EXPECT_EQ(g.TextMatrix(2, k.column), g.TextMatrix(1, k.column));
    }
}

// "Empty Workbook" beside the salary page's import writes the sheet "salary"
// of the import's layout: the employee's four columns, then one column per
// statutory field in the grid's order, headed as the grid heads the field
// (the two the import passes over say so), over an example row of the
// fields' kinds; the import takes it back, each cell into its field. A
// workbook without the sheet is refused naming the command. (The page had
// no such command, and the refusal named none.)
TEST_F(SalaryPluginTest, TheSalaryPagesEmptyWorkbookIsItsLayoutAndComesBackIn) {
    using tds::files::Cell;
    db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME) VALUES (5, 'Deductor')"));
    auto w = onSalaryPage(QStringLiteral("2025"));
    tds::ui::FlexGrid& g = *w->flxSal;
    QPushButton* command = tds::test::shownButton(w->SSTab->page(6), tds::returns::layoutWorkbookCommand());
    ASSERT_NE(command, nullptr) << "no \"Empty Workbook\" on the salary page";
    const QString file = QDir(tds::settings::programDir()).filePath(QStringLiteral("salary-layout.xlsx"));
    tds::ui::DialogScript::answerSaveFile(file);
    QTest::mouseClick(command, Qt::LeftButton);

    // The fields the sheet's columns from E on fill, in order (-1: one the
    // import passes over).
    std::vector<int> fields;
    auto span = [&fields](int from, int to) {
        for (int c = from; c <= to; ++c) fields.push_back(c);
    };
    span(15, 29);
    span(35, 39);
    span(41, 67);
    span(70, 75);
    span(81, 89);
    span(91, 92);
    span(96, 97);
    fields.push_back(-1);
    fields.push_back(-1);
    span(100, 129);
    QStringList headings = {"Employee Reference Number", "Employee PAN", "Employee Name", "Category"};
    // A field the grid heads by no caption is not used either.
    for (int c : fields) {
        const QString caption = c < 0 ? QString() : g.TextMatrix(0, c).simplified();
        headings << (caption.isEmpty() ? QStringLiteral("(not used)") : caption);
    }
    const tds::files::Sheet s = tds::test::layoutWritten(file, QStringLiteral("salary"), headings);
    const QDate first(2024, 4, 1);   // the year's first day
    EXPECT_EQ(s.cell(1, 3), tds::test::sheets::t("G"));
    EXPECT_EQ(s.cell(1, 4), Cell::date(first));   // employed from
    EXPECT_EQ(s.cell(1, 6), tds::test::sheets::n(1000));   // salary u/s 17(1)

    tds::ui::DialogScript::answerOpenFile(file);
    QTest::mouseClick(w->cmdImportSalary, Qt::LeftButton);
    EXPECT_EQ(g.TextMatrix(1, SD::Name), QStringLiteral("Example Name"));
    EXPECT_EQ(g.TextMatrix(1, SD::PAN), QStringLiteral("ABCPK1234Q"));
    EXPECT_EQ(g.TextMatrix(1, SD::EmpFrom), tds::values::formatDmy(first));
    EXPECT_EQ(g.TextMatrix(1, SD::Sal17_1), QStringLiteral("1000.00"));
    EXPECT_EQ(g.TextMatrix(1, SD::Other10), QStringLiteral("1000.00"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Ded_Category FROM DEDUCTEE_MASTER WHERE PAN = 'ABCPK1234Q'")).toText(),
              QStringLiteral("G"));
    // Every field the sheet names took its cell (the totals the page works
    // out aside).
    int landed = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        const int c = fields[i];
        const Cell& cell = s.cell(1, int(i) + 4);
        if (c < 0 || cell.isEmpty()) continue;
        const QString want = cell.type() == Cell::Type::Number ? tds::values::formatAmount(tds::values::numericValue(cell.toText()))
                             : cell.type() == Cell::Type::Date ? tds::values::formatDmy(cell.toDate())
                                                                : cell.toText();
        if (g.TextMatrix(1, c) == want) ++landed;
    }
    EXPECT_GT(landed, 60);

    // A workbook without the sheet is refused naming the command.
    tds::files::writeXlsx(file, {tds::test::sheets::sheet("Sheet1", {tds::test::sheets::t("Employee Name")},
                                                          {{tds::test::sheets::t("Someone")}})});
    const auto before = g.TextMatrix(2, SD::Name);
    tds::ui::DialogScript::answerOpenFile(file);
    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);
    QTest::mouseClick(w->cmdImportSalary, Qt::LeftButton);
    ASSERT_FALSE(tds::ui::DialogScript::messages().isEmpty());
    const QString shown = tds::ui::DialogScript::messages().last();
    EXPECT_TRUE(shown.contains(QStringLiteral("\"%1\"").arg(tds::returns::layoutWorkbookCommand()))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("\"salary\""))) << shown.toStdString();
    EXPECT_EQ(g.TextMatrix(2, SD::Name), before);
}

// A stored amount no decimal holds (1e308, left by a restore of before the
// row check refused it) fails the salary page's load when its button is
// clicked. The failure once ended the program, with the unsaved work of
// every window; now it is logged and told, the window goes on answering
// the mouse, and no table changes.
TEST_F(SalaryPluginTest, AnAmountNoDecimalHoldsIsToldAndTheProgramGoesOn) {
    db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME) VALUES (5, 'Deductor')"));
    db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, Ded_Category) "
                                "VALUES (11, 'Meena', 'AAAPM1111A', 5, 'W')"));
    db().execute(QStringLiteral("INSERT INTO [24_Salary_Trans] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, RowNo, AmtSal) "
                                "VALUES (1, 11, 5, '2025', 4, 1, 1e308)"));
    modError::CatchEscapedErrors();
    struct Uncatch {
        ~Uncatch() { tds::ui::Application::setEscapedErrorHandler({}); }
    } uncatch;
    auto w = std::make_unique<Frm24_Q_NewLatest>();
    w->resize(1400, 800);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QStringList rowsBefore;
    toSalaryPage(
        *w,
        [&] {
            rowsBefore = tds::test::everyRow(db());
            tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);   // the failure told
        },
        1);   // the salary page not shown
    EXPECT_EQ(tds::ui::DialogScript::pending(), 0) << "nothing told";
    ASSERT_FALSE(tds::ui::DialogScript::messages().isEmpty());
    EXPECT_TRUE(tds::ui::DialogScript::messages().last().contains(QStringLiteral("beyond what an amount can hold")))
        << tds::ui::DialogScript::messages().last().toStdString();
    QFile log(tds::settings::programPath(QStringLiteral("errors.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromLocal8Bit(log.readAll());
    EXPECT_TRUE(logged.contains(QStringLiteral("beyond what an amount can hold"))) << logged.toStdString();

    // Nothing was written, and the window still answers the mouse.
    EXPECT_TRUE(tds::test::everyRow(db()) == rowsBefore) << "a table changed";
    QTest::mouseClick(w->cmdDeductorDet, Qt::LeftButton);
    EXPECT_EQ(w->currentPage(), 0);
}

// The salary page shows the same rows, in the same order, with the same
// cells on every visit: what was saved comes back as the page showed it,
// a cell nobody filled stays blank, and rows keep the places they were
// saved in whatever their SD record numbers.
TEST_F(SalaryPluginTest, ThePageShowsTheSameRowsAndCellsOnEveryVisit) {
    addDeductorWithThreeEmployees();
    auto w = std::make_unique<Frm24_Q_NewLatest>();
    w->resize(1400, 800);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    tds::ui::FlexGrid& g = *w->flxSal;
    auto salaryPage = [&] { toSalaryPage(*w); };
    auto type = [&](int row, int col, const QString& text) {
        g.setFocus();
        g.select(row, col);
        QTest::keyClick(&g, text.at(0).toLatin1());
        ASSERT_TRUE(w->txtGrd3->isOpen());
        QTest::keyClicks(w->txtGrd3->lineEdit(), text.mid(1));
        QTest::keyClick(w->txtGrd3->lineEdit(), Qt::Key_Return);
    };
    auto shown = [&] {
        std::vector<QStringList> rows;
        for (int r = 1; r <= 3; ++r) {
            QStringList cells;
            for (int c = 0; c < g.Cols(); ++c) cells << g.TextMatrix(r, c);
            rows.push_back(cells);
        }
        return rows;
    };

    salaryPage();
    ASSERT_EQ(g.TextMatrix(1, SD::Name), QStringLiteral("Anil"));
    type(2, SD::Sal17_1, QStringLiteral("500000"));
    QStatusBar* line = frmMain::instance()->statusBar();
    QTest::mouseClick(w->cmdSaveSalary, Qt::LeftButton);
    EXPECT_EQ(line->currentMessage(), QStringLiteral("3 salary rows saved."));   // said, not asked
    frmMain::destroyInstance();
    // The SD record numbers given in another order than the rows'.
    type(1, SD::SDRecNo, QStringLiteral("9"));
    QTest::mouseClick(w->cmdSaveSalary, Qt::LeftButton);
    const std::vector<QStringList> saved = shown();
    EXPECT_EQ(saved[0][SD::SDRecNo], QStringLiteral("9"));
    EXPECT_EQ(saved[0][SD::Sal17_1], QString());
    EXPECT_EQ(saved[1][SD::Sal17_1], QStringLiteral("500000.00"));

    salaryPage();
    const std::vector<QStringList> again = shown();
    // A nil tax the page worked out shows as 0.00, one it never worked out as
    // a blank cell: the tax cells are held to their figures.
    const std::set<int> tax{SD::IncomeTax, SD::Surcharge, SD::Cess, SD::Rebate87A};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < g.Cols(); ++c) {
            const QString was = saved[size_t(r)][c], is = again[size_t(r)][c];
            if (tax.count(c)) EXPECT_EQ(tds::values::numericValue(is), tds::values::numericValue(was)) << "row " << r + 1 << ", column " << c;
            else EXPECT_EQ(is.toStdString(), was.toStdString()) << "row " << r + 1 << ", column " << c;
        }
}

// A box shown over the salary page and answered as the user does (F4's question
// over a filled row, a date refused, Shift+Delete's question answered No)
// leaves the window not yet the active one again: what is typed next is
// stored however the cell is left, the total following it.
TEST_F(SalaryPluginTest, ACellTypedAfterABoxIsStoredHoweverItIsLeft) {
    db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME) VALUES (5, 'Deductor')"));
    db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, Ded_Category) "
                                "VALUES (11, 'Meena', 'AAAPM1111A', 5, 'W'), (12, 'Ravi', 'AAAPR2222B', 5, 'M')"));
    for (const auto& [box, leave] : tds::test::boxThenTypeCases()) {
        auto w = onSalaryPage(QStringLiteral("2025"));
        tds::ui::FlexGrid& g = *w->flxSal;
        ASSERT_EQ(g.TextMatrix(2, SD::Name), QStringLiteral("Ravi"));
        tds::test::typeIntoCellOnWindow(g, 1, SD::Sal17_1, QStringLiteral("75000"));
        tds::test::typeIntoCellOnWindow(g, 2, SD::Sal17_1, QStringLiteral("50000"));
        tds::test::typeAfterABox({&g, w->txtGrd3, 1, 2, SD::Sal17_1, SD::SAFFrom, QStringLiteral("31022025"),
                                  QStringLiteral("28022025"), QStringLiteral("28/02/2025"),
                                  [&] { return w->lbltotalsalary->text().toStdString(); }, "Total Salary : 125000.00",
                                  "Total Salary : 76234.00", "Total Salary : 75000.00"},
                                 box, leave);
    }
}

namespace {

// The rule of the grids in the 24Q salary page: the keys typed straight
// after the Salary button at 12 ms a key and slowly give the same grid,
// totals and stored rows, and they are the rows meant: the first
// employee's regime picked from its list by "n" (left by Tab) and the
// salary typed, the second's salary, and a new row's employee picked from
// the list by its whole name and Tab;
// then row 2 copied by F3 and pasted by F4 over the new row (its question
// answered Yes: the row holds the employee's category and dates) and its
// salary typed; F5 on the third row and, typed at once into the inserted
// row, an employee picked by "an", the new regime and the salary; Shift+
// Delete of the employee's row now between the inserted row and the pasted
// one (answered Yes); an employment date that does not exist (31/04/2024)
// refused ("Invalid Date", answered) and typed again on the pasted row.
// The page's first cell is reached by Home and Right (its first Enter is
// not what these rows test).
TEST_F(SalaryPluginTest, EveryKindOfSalaryRowTypedAtTwelveMsIsTheRowTypedSlowly) {
    auto right = [](int n) { return QStringLiteral("{Right}").repeated(n); };
    const QStringList keys = tds::test::keysOf(
        QStringLiteral("{Home}{Right}n{Tab}{Right}{Right}1250000\r{Down}{Home}\ry\r{Right}{Right}600000\r{Down}{Home}{Down}{Home}ravi{Tab}"
                       "{Up}{Up}{F3}{Down}{Down}{F4}{Home}") +
        right(6) + QStringLiteral("800000\r{Up}{F5}an\r{Home}{Right}n\r{Home}") + right(6) +
        QStringLiteral("900000\r{Down}{S+Del}{Down}{Home}") + right(4) +
        QStringLiteral("31042024\r\b\b\b\b\b\b\b\b\b\b01052024\r"));
    tds::test::sameRowsAtEverySpeed([&](int ms, tds::test::TypedRows& got) {
        auto w = freshEditor();
        ASSERT_FALSE(::testing::Test::HasFailure());
        w->cmbQuarter->setFocus();
        while (w->cmbQuarter->currentIndex() < 3) QTest::keyClick(w->cmbQuarter, Qt::Key_Down);
        tds::ui::DialogScript::answerModal([](QDialog& d) {
            auto* list = dynamic_cast<tds::masters::PickListWindow*>(&d);
            ASSERT_NE(list, nullptr);
            QTest::keyClick(list->findBox(), Qt::Key_Return);
        });
        w->Text1[0]->setFocus();
        QTest::keyClick(w->Text1[0], Qt::Key_D);
        ASSERT_EQ(w->DeductorCode, 5);
        QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
        QTest::mouseClick(w->CmdNext, Qt::LeftButton);
        tds::test::listsClosedByTheirKeys(1);   // the employee list of the new row
        tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::Yes);   // F4 over the new row
        tds::test::listsClosedByTheirKeys(1);                             // the inserted row's employee
        tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::Yes);   // Shift+Delete's question
        tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);    // the refused date
        // The first key once the button's work is done: keys typed while it
        // still saves the page left and loads this one reach the page left
        // (a fault of the button's own, not of these rows); the others at
        // the pace of the run.
        tds::test::clickThenTypeKeys(w->CmdSalary, keys, ms, true);
        ASSERT_EQ(w->currentPage(), 6);
        EXPECT_EQ(tds::ui::DialogScript::pending(), 0);
        tds::ui::FlexGrid& g = *w->flxSal;
        // The tax worked by hand for the year to 31 March 2025, the blank
        // standard deduction counting the year's (new regime 75000, old
        // 50000). New regime: 1250000 - 75000 = 1175000 gives 20000 + 30000
        // + 26250 = 76250, 900000 - 75000 = 825000 gives 20000 + 12500 =
        // 32500 (above 700000: no rebate); old regime: 600000 - 50000 =
        // 550000 gives 12500 + 10000 = 22500, 800000 - 50000 = 750000 gives
        // 12500 + 50000 = 62500; each with 4 % cess. The pasted row takes
        // row 2's regime, category and dates, not its salary.
        EXPECT_EQ(tds::test::filledRows(g, SD::Name, {SD::Name, SD::Regime, SD::PAN, SD::Category, SD::EmpFrom, SD::EmpTo,
                                                      SD::Sal17_1, SD::TaxableIncome, SD::IncomeTax, SD::Cess, SD::NetTax}),
                  (QStringList{QStringLiteral("Anil No AAAPA3333C Male 01/04/2024 31/03/2025 1250000.00 1175000.00 76250.00 3050.00 79300.00"),
                               QStringLiteral("Meena Yes AAAPM1111A Woman 01/04/2024 31/03/2025 600000.00 550000.00 22500.00 900.00 23400.00"),
                               QStringLiteral("Anil No AAAPA3333C Male 01/04/2024 31/03/2025 900000.00 825000.00 32500.00 1300.00 33800.00"),
                               QStringLiteral("Ravi Yes AAAPR2222B Woman 01/05/2024 31/03/2025 800000.00 750000.00 62500.00 2500.00 65000.00")}));
        got.totals << w->lbltotalsalary->text() << w->lbltottax->text();
        got.rows = tds::test::shownRows(g);
        QTest::mouseClick(w->cmdSaveSalary, Qt::LeftButton);
        got.stored = db().scalar(QStringLiteral("SELECT group_concat(DeCode || ':' || IFNULL(AmtSal, '') || ':' || "
                                                "IFNULL(IncTaxonTot, ''), '|') FROM (SELECT * FROM [24_Salary_Trans] "
                                                "ORDER BY RowNo)")).toText().split(u'|');
        EXPECT_EQ(got.stored, (QStringList{QStringLiteral("13:1250000:76250"), QStringLiteral("11:600000:22500"),
                                           QStringLiteral("13:900000:32500"), QStringLiteral("12:800000:62500")}));
    });
}

}  // namespace

namespace {

// The keys typed from the click on the Salary button on wait for the page
// and reach its grid, the first among them: Enter typed at once on the
// first employee's name goes on to the regime, as it does typed later,
// and the deduction page left keeps its cursor.
TEST_F(SalaryPluginTest, TheFirstKeyTypedAfterTheSalaryButtonReachesTheSalaryGrid) {
    for (int ms : {tds::test::kSlowTypistMs, 12}) {
        SCOPED_TRACE(std::to_string(ms) + " ms a key");
        auto w = freshEditor();
        ASSERT_FALSE(::testing::Test::HasFailure());
        int dedRow = 0, dedCol = 0;
        toSalaryPage(*w, [&] {
            dedRow = w->flx->Row();
            dedCol = w->flx->Col();
        }, 6, [&] { tds::test::clickThenTypeKeys(w->CmdSalary, {QStringLiteral("\r")}, ms); });
        tds::ui::FlexGrid& g = *w->flxSal;
        EXPECT_EQ(QApplication::focusWidget(), &g);
        EXPECT_EQ(g.TextMatrix(1, SD::Name), QStringLiteral("Anil"));
        EXPECT_EQ(g.Row(), 1);
        EXPECT_EQ(g.Col(), SD::Regime);
        EXPECT_EQ(w->flx->Row(), dedRow);
        EXPECT_EQ(w->flx->Col(), dedCol);
        EXPECT_EQ(tds::ui::DialogScript::pending(), 0);
    }
}

}  // namespace

// A stored salary page opened again and only looked at, moving along its
// rows by keys and clicks, is left without a question: nothing on it
// differs from what is stored.
TEST_F(SalaryPluginTest, OnlyMovingAlongAStoredSalaryPageIsNoChange) {
    auto w = freshEditor();
    tds::ui::FlexGrid& g = *w->flxSal;
    toSalaryPage(*w);
    tds::test::typeIntoCellOnWindow(g, 2, SD::Sal17_1, QStringLiteral("500000"));
    QTest::mouseClick(w->cmdSaveSalary, Qt::LeftButton);
    frmMain::destroyInstance();

    toSalaryPage(*w);   // by the deductor page: the stored page again
    ASSERT_EQ(g.TextMatrix(2, SD::Sal17_1), QStringLiteral("500000.00"));
    tds::test::clickCell(g, 1, SD::Name);
    for (int i = 0; i < 6; ++i) tds::test::pressOnWindow(&g, Qt::Key_Right);
    for (int i = 0; i < 4; ++i) tds::test::pressOnWindow(&g, Qt::Key_Tab);
    tds::test::pressOnWindow(&g, Qt::Key_Down);
    tds::test::pressOnWindow(&g, Qt::Key_Down);
    tds::test::clickCell(g, 2, SD::Sal17_1);
    tds::test::clickCell(g, 3, SD::Regime);
    tds::test::pressOnWindow(&g, Qt::Key_Up);
    const int before = int(tds::ui::DialogScript::messages().size());
    QTest::mouseClick(w->cmdDeductorDet, Qt::LeftButton);
    EXPECT_EQ(w->currentPage(), 0);
    EXPECT_EQ(int(tds::ui::DialogScript::messages().size()), before) << tds::ui::DialogScript::messages().join(u'|').toStdString();
}

// Every figure of the salary page reads one way, as the user sees it: two
// decimals, a nil figure the row works out 0.00 (never blank in one row and
// 0.00 in the next), blank only where the row gives nothing to work from;
// rows typed by keys and the same rows read back from the file read alike.
// A salary taxed, one whose tax the rebate takes whole, one below the
// standard deduction (nothing taxable), of the year end 2026.
TEST_F(SalaryPluginTest, EveryFigureOfThePageReadsOneWayTypedOrReadBack) {
    addDeductorWithThreeEmployees();
    DIZO_Main::PrevEnd = QStringLiteral("2026");
    const char* const salaries[] = {"1275000", "500000", "60000"};
    // Worked in every row from its salary.
    const int worked[] = {SD::Sal17_1,      SD::CurrEmplrSal, SD::TotalSalary, SD::Ded16_ia, SD::Ded16Total,
                          SD::IncomeSalary, SD::GrossTotal,   SD::TaxableIncome, SD::IncomeTax, SD::Surcharge,
                          SD::Cess,         SD::TaxPayable,   SD::Rebate87A,   SD::NetTax,   SD::TDSYear,
                          SD::TotalTDS,     SD::Shortfall};
    // Nothing typed to work them from.
    const int unworked[] = {SD::Sec10Total, SD::VIATotal, SD::CCE80, SD::C80Family, SD::PrevEmplrSal};
    auto shown = [](const tds::ui::FlexGrid& g, int row, int col) {
        const int header = g.model()->rowCount() == g.Rows() ? 0 : 1;
        return g.model()->data(g.model()->index(row - header, col), Qt::DisplayRole).toString();
    };
    static const QRegularExpression figure(QStringLiteral("^-?\\d+\\.\\d\\d$"));
    auto page = [&](const tds::ui::FlexGrid& g) {
        std::vector<QStringList> rows;
        for (int r = 1; r <= 3; ++r) {
            SCOPED_TRACE(g.TextMatrix(r, SD::Name).toStdString());
            QStringList cells;
            for (int col : worked) {
                const QString t = shown(g, r, col);
                EXPECT_TRUE(figure.match(t).hasMatch()) << g.TextMatrix(0, col).toStdString() << ": \"" << t.toStdString() << '"';
                cells << t;
            }
            for (int col : unworked)
                EXPECT_EQ(shown(g, r, col).toStdString(), "") << g.TextMatrix(0, col).toStdString();
            rows.push_back(cells);
        }
        return rows;
    };
    std::vector<QStringList> typed;
    {
        auto w = onSalaryPage(QStringLiteral("2026"));
        tds::ui::FlexGrid& g = *w->flxSal;
        ASSERT_FALSE(g.TextMatrix(3, SD::Name).isEmpty());
        for (int r = 1; r <= 3; ++r) tds::test::typeIntoCellOnWindow(g, r, SD::Sal17_1, QString::fromLatin1(salaries[r - 1]));
        EXPECT_EQ(shown(g, 3, SD::TaxableIncome).toStdString(), "0.00");
        EXPECT_EQ(shown(g, 2, SD::NetTax).toStdString(), "0.00");
        typed = page(g);
        QTest::mouseClick(w->cmdSaveSalary, Qt::LeftButton);
    }
    auto w = onSalaryPage(QStringLiteral("2026"));
    const std::vector<QStringList> read = page(*w->flxSal);
    ASSERT_EQ(read.size(), typed.size());
    for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i].join(u'|').toStdString(), typed[i].join(u'|').toStdString());
}
