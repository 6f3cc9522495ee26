// The older 24Q editor's prints (Form 27A and the ITNS 281 challan to PDF),
// its workbook import, paste and exports, and the Form 16 / 16AA buttons on
// its Form 27A page that open frm16Q over its 48-column rows.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include "older_fixture.h"
#include "certificates/frm16Q.h"
#include "platform/core/values.h"
#include "platform/files/workbook.h"
#include "returns/common/GridImport.h"
#include "returns/salary/Grid24Older.h"
#include "support/grid_text.h"
#include "support/layout_workbook.h"
#include "support/testsupport.h"

using namespace oldertest;
namespace O = tds::salary::older;
using tds::files::Cell;

namespace {

class OlderPrints : public OlderEditorTest {
protected:
    void SetUp() override {
        OlderEditorTest::SetUp();
        ASSERT_TRUE(session_->dir().copyLayout(QStringLiteral("f27A.html")));
        ASSERT_TRUE(session_->dir().copyLayout(QStringLiteral("fitns281N_data.html")));
        pdf_ = session_->dir().file(QStringLiteral("out.pdf"));
        w().setReportOutput(tds::report::Destination::PdfFile, pdf_);
        db().execute(QStringLiteral(
            "INSERT INTO DEDUCTEE_MASTER (DECODE, DRCODE, GCODE, DNAME, PAN) VALUES (11, 1, 3, 'Asha Rao', 'ABCPR1234K'), "
            "(12, 2, 0, 'Other Employer', 'AXDPD5678L'), (13, 7, 3, 'Group Member', 'AKLPM4321Q')"));
    }
    QString formula(const char* name) {
        return frmMain::instance()->crpt().request().formulas.value(QLatin1String(name)).toText();
    }
    QString pdf_;
};

} // namespace

TEST_F(OlderPrints, Form27AAndTheChallanPrintFromTheOlderGrids) {
    openChallans();
    auto& c = *w().Flx1;
    c.setTextMatrix(1, O::Chl::SrNo, QStringLiteral("1"));
    c.setTextMatrix(1, O::Chl::Section, QStringLiteral("192"));
    c.setTextMatrix(1, O::Chl::TDS, QStringLiteral("1000.00"));
    c.setTextMatrix(1, O::Chl::Interest, QStringLiteral("10.00"));
    c.setTextMatrix(1, O::Chl::TotDeposit, QStringLiteral("1010.00"));
    c.setTextMatrix(1, O::Chl::ChqNo, QStringLiteral("445566"));
    c.setTextMatrix(1, O::Chl::DepDate, QStringLiteral("07/05/2023"));
    auto& d = *w().flx;
    d.setTextMatrix(1, O::Ded::ChSrNo, QStringLiteral("1"));
    d.setTextMatrix(1, O::Ded::AmtPaid, QStringLiteral("50000"));
    d.setTextMatrix(1, O::Ded::TotTaxDed, QStringLiteral("1000"));
    w().EnableTab(3);
    press(w().cmdPrint27A);
    EXPECT_EQ(formula("NOP"), QStringLiteral("1"));
    EXPECT_EQ(formula("TotAmtPaid"), QStringLiteral("50000"));
    EXPECT_EQ(formula("TotTDS"), QStringLiteral("1000"));
    EXPECT_EQ(formula("TotChlAmt"), QStringLiteral("1010"));
    EXPECT_EQ(formula("FQuarter"), QStringLiteral("1"));
    ASSERT_TRUE(QFile::exists(pdf_));

    QFile::remove(pdf_);
    w().EnableTab(2);
    c.setRow(1);
    w().PrintChallan();
    ASSERT_TRUE(QFile::exists(pdf_));
    const tds::db::Recordset r = db().query(QStringLiteral("SELECT * FROM ITNS281_NON WHERE prev_year = '2024'"));
    ASSERT_FALSE(r.eof());
}

TEST_F(OlderPrints, AWorkbookImportFindsOnlyTheDeductorsOrItsGroupsEmployees) {
    openChallans();
    press(w().CmdNext);
    ASSERT_EQ(w().currentPage(), 1);
    auto t = [](const char* s) { return Cell::text(QString::fromUtf8(s)); };
    auto row = [&](const char* pan, const char* name) {
        std::vector<Cell> r = {t("1"), t("E01"), t(pan), t(name), t("30/04/2023"), t("50000"), t("900"), t("0"),
                               t("18"), t("918"), t("918"), t("30/04/2023"), t("")};
        r.push_back(t("01/04/2023"));                           // 330: the employment's first and last day
        r.push_back(t("31/03/2024"));
        for (int i = 15; i <= 24; ++i) r.push_back(t("1"));     // 331 .. 337
        r.push_back(t("338"));                                   // position 25 -> "338"
        while (r.size() < 44) r.push_back(t("2"));
        r.push_back(t("at44"));                                  // position 44 -> past "Net Tax ..."
        return r;
    };
    tds::files::Sheet s;
    s.name = QStringLiteral("DEDUCTEEDETAILS");
    // Headed as a workbook made for the import heads its columns.
    const char* named[] = {"Challan Sr No", "Employee Ref No", "PAN of Employee", "Name of Employee",
                           "Date of Payment", "Amount Paid", "TDS", "Surcharge", "Education Cess",
                           "Total Tax Deducted", "Total Tax Deposited", "Date of Deduction",
                           "Reason for Lower Deduction"};
    std::vector<Cell> head;
    for (int i = 0; i < 45; ++i)
        head.push_back(Cell::text(i < 13 ? QString::fromLatin1(named[i]) : QStringLiteral("C%1").arg(i)));
    s.rows = {head, row("ABCPR1234K", "Asha Rao"), row("AXDPD5678L", "Taken From Another"),
              row("AKLPM4321Q", "Group Member")};
    const QString book = session_->dir().file(QStringLiteral("older.xlsx"));
    tds::files::writeXlsx(book, {s});
    const int before = db().scalar(QStringLiteral("SELECT COUNT(*) FROM DEDUCTEE_MASTER")).toInt();
    // "&Import" offers the "&Download" menu; "from &Excel" shows the tips, then imports.
    press(w().cmdImport);
    ASSERT_NE(w().mun_Download, nullptr);
    EXPECT_TRUE(w().mun_Download->isVisible());
    w().mun_Download->hide();
    const int asked = int(DialogScript::messages().size());
    DialogScript::answerMessage(MsgResult::OK);
    DialogScript::answerOpenFile(book);
    w().mum_Excel->trigger();
    ASSERT_GT(DialogScript::messages().size(), asked);
    const QStringList tips = DialogScript::messages().at(asked).split(QChar(13));
    ASSERT_EQ(tips.size(), 8);
    EXPECT_EQ(tips[0], QStringLiteral("Tips for Importing from Excel file"));
    EXPECT_EQ(tips[1], QString());
    EXPECT_EQ(tips[6], QStringLiteral("Example :"));
    EXPECT_TRUE(tips[7].startsWith(QStringLiteral("The field length of the Name is 75 characters.")));
    auto& g = *w().flx;
    EXPECT_EQ(g.TextMatrix(1, O::Ded::DeCode), QStringLiteral("11"));
    EXPECT_EQ(g.TextMatrix(3, O::Ded::DeCode), QStringLiteral("13"));   // of the group
    // Another deductor's employee with the PAN is not taken: a new one of this deductor.
    const QString added = g.TextMatrix(2, O::Ded::DeCode);
    EXPECT_NE(added, QStringLiteral("12"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM DEDUCTEE_MASTER")).toInt(), before + 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT DRCODE FROM DEDUCTEE_MASTER WHERE DECODE = ?"), {Value(added)}).toInt(), 1);
    // Positions by the layout: "Flag O I" is passed over (and "Net Tax ...",
    // which the totals then work out); amounts show as typed ones.
    EXPECT_EQ(g.TextMatrix(1, O::Ded::C336_3), QStringLiteral("1.00"));
    EXPECT_EQ(g.TextMatrix(1, O::Ded::FlagOI), QString());
    EXPECT_EQ(g.TextMatrix(1, O::Ded::C338), QStringLiteral("338.00"));
    EXPECT_EQ(g.TextMatrix(1, O::Ded::FlagTax), QStringLiteral("2"));
    EXPECT_EQ(g.TextMatrix(1, O::Ded::TotTaxDed), QStringLiteral("918.00"));   // the totals ran
}

// The older editor's "&Import" buttons offer the "&Download" menu, where
// "Empty Workbook" stands beside "from &Excel": it writes the layout the
// import of that page reads ("DEDUCTEEDETAILS" or "Challan", the headings
// of its fields, an example row of their kinds), which "from &Excel" takes
// back. A workbook without the sheet is refused naming the command. (The
// older editor had no such command, and its refusals named none.)
TEST_F(OlderPrints, EachImportsMenuWritesItsEmptyWorkbookWhichComesBackIn) {
    openChallans();
    const QDate first(2023, 4, 1);   // the first quarter's first day
    const QString dmy = tds::values::formatDmy(first);
    struct Case {
        int page;
        const char* sheet;
        QStringList headings;
        std::vector<std::pair<int, QString>> back;   // grid column, text
    };
    const Case cases[] = {
        {2,
         "Challan",
         {"Sr. No.", "Section Code", "TDS", "Surcharge", "Education Cess", "Interest", "Others", "Total Tax Deposit",
          "Cheque / DD No.", "BSR Code", "Date on which Tax Deposited", "Challan No.", "TDS deposited by Book Entry"},
         {{O::Chl::SrNo, "1"}, {O::Chl::Section, "192"}, {O::Chl::TDS, "1000.00"}, {O::Chl::TotDeposit, "5000.00"},
          {O::Chl::BSR, "0510308"}, {O::Chl::DepDate, dmy}, {O::Chl::ChallanNo, "00123"}, {O::Chl::BookEntry, "N"}}},
        {1,
         "DEDUCTEEDETAILS",
         {"Challan SrNo", "Employee Reference Number", "Employee PAN Number", "Employee Name", "Date of Payment / credit",
          "Amount Paid / Credit", "TDS", "Surcharge", "Education Cess", "Total Tax Deducted (TDS + Surcharge +Ed. Cess)",
          "Total Tax Deposited", "Date of Deduction", "Reason for Non-Deduction / Lower Deduction"},
         {{O::Ded::ChSrNo, "1"}, {O::Ded::PAN, "ABCPK1234Q"}, {O::Ded::Name, "Example Name"}, {O::Ded::PayDate, dmy},
          {O::Ded::AmtPaid, "50000.00"}, {O::Ded::TDS, "1000.00"}, {O::Ded::EdCess, "40.00"},
          {O::Ded::TotTaxDed, "1040.00"}, {O::Ded::TotTaxDep, "1040.00"}, {O::Ded::DedDate, dmy}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sheet);
        // From the challans on to the deductions.
        if (k.page == 1) QTest::mouseClick(w().CmdNext, Qt::LeftButton);
        ASSERT_EQ(w().currentPage(), k.page);
        QPushButton* import = k.page == 1 ? w().cmdImport : w().cmdImportChallan;
        QMenu* menu = w().mun_Download;
        // The menu's item, by a press on it as the user gives it.
        auto choose = [&](const QString& caption) {
            QTest::mouseClick(import, Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << "no menu";
            QAction* item = tds::test::menuItem(menu, caption);
            if (!item) {
                menu->hide();
                return false;
            }
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            return true;
        };
        const QString file = session_->dir().file(QStringLiteral("older-layout.xlsx"));
        QFile::remove(file);
        DialogScript::answerSaveFile(file);
        ASSERT_TRUE(choose(tds::returns::layoutWorkbookCommand())) << "no \"Empty Workbook\" in the menu";
        ASSERT_TRUE(QFile::exists(file));
        tds::test::layoutWritten(file, QString::fromLatin1(k.sheet), k.headings);

        tds::ui::FlexGrid* g = k.page == 1 ? w().flx : w().Flx1;
        DialogScript::answerMessage(MsgResult::OK);   // the tips
        DialogScript::answerOpenFile(file);
        ASSERT_TRUE(choose(QStringLiteral("from &Excel")));
        for (const auto& [col, text] : k.back) EXPECT_EQ(g->TextMatrix(1, col), text) << "column " << col;
        EXPECT_EQ(g->TextMatrix(2, 0), QString());

        // A workbook without the sheet is refused naming the command.
        const QString other = session_->dir().file(QStringLiteral("no-sheet.xlsx"));
        tds::files::Sheet s;
        s.name = QStringLiteral("Sheet1");
        s.rows = {{Cell::text(QStringLiteral("Sr. No."))}, {Cell::number(1)}};
        tds::files::writeXlsx(other, {s});
        const auto grid = tds::test::gridText(g);
        DialogScript::answerMessage(MsgResult::OK);   // the tips
        DialogScript::answerOpenFile(other);
        DialogScript::answerMessage(MsgResult::OK);
        ASSERT_TRUE(choose(QStringLiteral("from &Excel")));
        const QString shown = DialogScript::messages().last();
        EXPECT_TRUE(shown.contains(QStringLiteral("\"%1\"").arg(tds::returns::layoutWorkbookCommand()))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("\"%1\"").arg(QLatin1String(k.sheet)))) << shown.toStdString();
        EXPECT_EQ(tds::test::gridText(g), grid);
    }
}

TEST_F(OlderPrints, PasteAndExportsWorkOnTheOlderGrids) {
    openChallans();
    QGuiApplication::clipboard()->setText(QStringLiteral("5\t192\t100\r\n6\t192\t200\r\n"));
    w().Flx1->setRow(1);
    w().Flx1->setCol(0);
    w().mnuPasteExcel_Click();
    EXPECT_EQ(w().Flx1->TextMatrix(2, O::Chl::TDS), QStringLiteral("200"));
    // A workbook of the challan import's layout (the name typed gets the
    // workbook's ending), without the row keys.
    const QString out = session_->dir().file(QStringLiteral("Form24ChalExport.xlsx"));
    DialogScript::answerSaveFile(session_->dir().file(QStringLiteral("Form24ChalExport.xls")));
    press(w().cmdChallanExport);
    ASSERT_TRUE(QFile::exists(out)) << DialogScript::messages().join(u'\n').toStdString();
    const tds::files::Sheet s = tds::files::Workbook::read(out).requireSheet(QStringLiteral("Challan"));
    QStringList heads;
    for (int c = 0; c < s.columnCount(); ++c) heads << s.cell(0, c).toText();
    EXPECT_TRUE(heads.contains(QStringLiteral("Total Tax Deposit"))) << heads.join(u'|').toStdString();
    EXPECT_FALSE(heads.contains(QStringLiteral("Internal SerialNo")));
    EXPECT_EQ(s.cell(2, O::Chl::TDS).toNumber(), 200);
}

TEST_F(OlderPrints, TheFormSixteenButtonsOpenTheWorksheetOverTheOlderRows) {
    QPushButton* f16 = w().findChild<QPushButton*>(QStringLiteral("cmdCertgen"));
    QPushButton* aa = w().findChild<QPushButton*>(QStringLiteral("cmdCertgenAA"));
    ASSERT_NE(f16, nullptr);
    ASSERT_NE(aa, nullptr);
    EXPECT_EQ(f16->text(), QStringLiteral("Form No &16..."));
    openChallans();
    auto& d = *w().flx;
    d.setTextMatrix(1, O::Ded::ChSrNo, QStringLiteral("1"));
    d.setTextMatrix(1, O::Ded::TDS, QStringLiteral("900"));
    d.setTextMatrix(1, O::Ded::DeCode, QStringLiteral("11"));
    d.setTextMatrix(1, O::Ded::C345, QStringLiteral("9000"));
    w().EnableTab(3);
    w().txtF27[5]->setText(QStringLiteral("Pune"));
    press(f16);
    auto* ws = tds::certificates::frm16Q::instance();
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(ws->params().formNo, QStringLiteral("16"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PLACE FROM DEDUCTOR_TRANS")).toText(), QStringLiteral("Pune"));
    const auto employees = tds::certificates::gridEmployees(d, tds::certificates::olderEditorColumns(), QStringLiteral("16"));
    ASSERT_EQ(employees.size(), 1u);
    EXPECT_EQ(employees[0].deCode, 11);
    // The rules have no Form 16AA after the year end 2010: told, no worksheet.
    delete tds::certificates::frm16Q::instance();
    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);
    press(aa);
    EXPECT_EQ(tds::certificates::frm16Q::instance(), nullptr);
    EXPECT_TRUE(tds::ui::DialogScript::messages().back().startsWith(
        QStringLiteral("Form No. 16AA is not printed for the year 2023-24")));
    // For the year end 2010 it opens over the same rows.
    w().PrevYear = QStringLiteral("2010");
    press(aa);
    ASSERT_NE(tds::certificates::frm16Q::instance(), nullptr);
    EXPECT_EQ(tds::certificates::frm16Q::instance()->params().formNo, QStringLiteral("16AA"));
    delete tds::certificates::frm16Q::instance();
}

// The older editor's deductee sheet places its cells by position; each
// takes the kind of the grid column it fills: -5000 in the date of payment,
// a word for the amount paid, -1 in the employment's first day or a word
// for the salary is refused naming the cell, and nothing changes.
TEST_F(OlderPrints, AWorkbookCellOfAnotherKindThanItsColumnIsRefused) {
    openChallans();
    press(w().CmdNext);
    ASSERT_EQ(w().currentPage(), 1);
    auto t = [](const char* s) { return Cell::text(QString::fromUtf8(s)); };
    const struct { const char* what; int position; Cell cell; const char* why; } cases[] = {
        {"-5000 in the date of payment", 4, Cell::number(-5000), "row 3, column 5 (E3) holds -5000, which is no date"},
        {"a word for the amount paid", 5, t("lots"), "(F3) holds \"lots\", which is no amount"},
        {"-1 in the employment's first day", 13, Cell::number(-1), "(N3) holds -1, which is no date"},
        {"a negative salary", 15, Cell::number(-5000), "(P3) holds -5000, an amount below zero"},
    };
    const char* named[] = {"Challan Sr No", "Employee Ref No", "PAN of Employee", "Name of Employee",
                           "Date of Payment", "Amount Paid", "TDS", "Surcharge", "Education Cess",
                           "Total Tax Deducted", "Total Tax Deposited", "Date of Deduction",
                           "Reason for Lower Deduction"};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto row = [&](const char* pan, const char* name) {
            std::vector<Cell> r = {t("1"), t("E01"), t(pan), t(name), t("30/04/2023"), t("50000"), t("900"), t("0"),
                                   t("18"), t("918"), t("918"), t("30/04/2023"), t(""), t("01/04/2023"), t("31/03/2024"),
                                   t("600000")};
            return r;
        };
        tds::files::Sheet s;
        s.name = QStringLiteral("DEDUCTEEDETAILS");
        std::vector<Cell> head;
        for (int i = 0; i < 16; ++i)
            head.push_back(Cell::text(i < 13 ? QString::fromLatin1(named[i]) : QStringLiteral("C%1").arg(i)));
        std::vector<Cell> bad = row("AXDPN1111N", "Second New");
        bad[size_t(k.position)] = k.cell;
        s.rows = {head, row("AXDPF2222F", "First New"), bad};
        const QString book = session_->dir().file(QStringLiteral("kinds.xlsx"));
        tds::files::writeXlsx(book, {s});
        const QStringList before = tds::test::everyRow(db());
        const auto grid = tds::test::gridText(w().flx);
        const qsizetype told = DialogScript::messages().size();
        // "&Import" offers the "&Download" menu, whose "from &Excel" imports.
        QTest::mouseClick(w().cmdImport, Qt::LeftButton);
        ASSERT_TRUE(w().mun_Download->isVisible());
        w().mun_Download->hide();
        DialogScript::answerMessage(MsgResult::OK);   // the tips
        DialogScript::answerOpenFile(book);
        DialogScript::answerMessage(MsgResult::OK);
        w().mum_Excel->trigger();
        ASSERT_EQ(DialogScript::messages().size(), told + 2) << "nothing refused";
        EXPECT_TRUE(DialogScript::messages().last().contains(QLatin1String(k.why))) << DialogScript::messages().last().toStdString();
        EXPECT_EQ(tds::test::everyRow(db()), before);
        EXPECT_EQ(tds::test::gridText(w().flx), grid);
    }
}
