// The workbook import: a deductee sheet (.xlsx), a challan sheet (.xls) and
// a salary sheet (.xlsx) landing in the grids' columns, the employees found
// or added, and an import that fails leaving nothing behind.
#include <QStatusBar>
#include <QClipboard>
#include <QGuiApplication>
#include <cmath>
#include <map>
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include "salary_fixture.h"
#include "platform/core/values.h"
#include "platform/files/workbook.h"
#include "returns/common/GridImport.h"
#include "support/grid_text.h"
#include "support/layout_workbook.h"
#include "support/testsupport.h"
#include "xlsfixture.h"

using namespace salarytest;
using namespace tds::salary;
using tds::files::Cell;

namespace {

using tds::test::sheets::d;
using tds::test::sheets::n;
using tds::test::sheets::Row;
using tds::test::sheets::t;

using tds::test::sheets::Layout;

// A sheet headed as a workbook made for the import of that sheet heads it.
tds::files::Sheet sheet(const char* name, std::vector<Row> rows) {
    const QString n = QString::fromLatin1(name).toLower();
    const Layout layout = n == u"challan" ? Layout::Challan : n == u"salary" ? Layout::Salary24 : Layout::Deductee24;
    return tds::test::sheets::layoutSheet(name, layout, std::move(rows));
}

// The challan sheet's heading of a column.
QString challanHeading(int column) { return tds::test::sheets::headings(Layout::Challan, 22)[size_t(column)].toText(); }

class Salary24Import : public SalaryEditorTest {
protected:
    void SetUp() override {
        SalaryEditorTest::SetUp();
        // Employees of deductor 1, and one of deductor 2 with a PAN the
        // sheets use too.
        db().execute(QStringLiteral(
            "INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, Ded_Category) VALUES "
            "(5, 'Kiran P', 'ABCPK1234M', 1, 'w'), (6, 'Other Employer', 'AAAPN5678Q', 2, 'M'), "
            "(8, 'Sita Iyer', 'AAAPS1111S', 1, 'WS'), (9, 'No Pan Yet', 'PANNOTAVBL', 1, 'G')"));
        db().execute(QStringLiteral("INSERT INTO XLInfo (SrNo, rValue, DeductiImprted, ChallanImprted) "
                                    "VALUES (1, '', '1', '1')"));
        w().hooks.SetTotals = [this] { totals << QStringLiteral("SetTotals"); };
        w().hooks.SetTotals_Challan = [this] { totals << QStringLiteral("SetTotals_Challan"); };
        w().hooks.SetChlDedTotals = [this] { totals << QStringLiteral("SetChlDedTotals"); };
        w().hooks.SetTotals_Salary = [this](int row) { totals << QStringLiteral("SetTotals_Salary %1").arg(row); };
        w().hooks.SetGrdColor = [this] { totals << QStringLiteral("SetGrdColor"); };
    }
    QString path(const char* name) { return session_->dir().file(QString::fromLatin1(name)); }
    tds::db::Recordset employee(int code) {
        return db().query(QStringLiteral("SELECT * FROM DEDUCTEE_MASTER WHERE DECODE = ?"), {Value(code)});
    }
    int employees() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM DEDUCTEE_MASTER")).toInt(); }
    QStringList totals;
};

Row deducteeRow(const char* pan, const char* name) {
    Row r = {n(1), t("92B"), t("EMP-0001-LONG"), t(pan), t("PANREF1"), t(name), t("Flat 1"), t("Block A"),
             t("MG Road"), t("Karol Bagh"), t("New Delhi"), t("9"), t("110005"), d(2023, 5, 31), n(50000),
             n(5000), n(0), n(200), n(5200), n(5200), d(2023, 6, 7), t("A"), t("CERT-197-XYZ"), t("category")};
    return r;
}

} // namespace

TEST_F(Salary24Import, DeducteeSheetRowsLandInTheirColumnsBelowTheTypedRows) {
    openChallans();
    press(w().CmdNext);
    ASSERT_EQ(w().currentPage(), 1);
    tds::ui::FlexGrid* g = w().flx;
    g->setTextMatrix(1, DedCol::ChSrNo, QStringLiteral("1"));
    g->setTextMatrix(1, DedCol::SecCode, QStringLiteral("92B"));
    g->setTextMatrix(1, DedCol::Name, QStringLiteral("Typed Row"));
    const int rowsBefore = g->Rows();
    tds::files::writeXlsx(path("deductees.xlsx"),
                          {sheet("deductee", {deducteeRow("abcpk1234m", "  Kiran Patel  "),
                                              deducteeRow("AAAPN5678Q", "Nisha Verma"), {t(""), t("  ")}})});
    totals.clear();
    DialogScript::answerOpenFile(path("deductees.xlsx"));
    DialogScript::answerMessage(MsgResult::Yes);   // to adding the sheet's rows to the typed one
    press(w().cmdImport);

    EXPECT_EQ(g->TextMatrix(1, DedCol::Name), QStringLiteral("Typed Row"));
    EXPECT_EQ(g->Rows(), rowsBefore + 2);
    const std::pair<int, QString> first[] = {
        {DedCol::ChSrNo, "1"},        {DedCol::SecCode, "92B"},       {DedCol::Name, "Kiran Patel"},
        {DedCol::RefNo, "EMP-0001-"}, {DedCol::PAN, "ABCPK1234M"},    {DedCol::PanRefNo, "PANREF1"},
        {DedCol::DtPayCredit, "31/05/2023"}, {DedCol::AmtPaid, "50000.00"}, {DedCol::TDS, "5000.00"},
        {DedCol::Surcharge, "0.00"},  {DedCol::Cess, "200.00"},       {DedCol::TotTaxDeducted, "5200.00"},
        {DedCol::TotTaxDeposited, "5200.00"}, {DedCol::DtDeduction, "07/06/2023"}, {DedCol::Remarks, "A"},
        {DedCol::CertNo, "CERT-197-XYZ"}, {DedCol::FirstField, "category"}, {DedCol::HiddenDecode, "5"},
        {DedCol::InternalSrNo, ""}};
    for (const auto& [col, text] : first) EXPECT_EQ(g->TextMatrix(2, col), text) << "column " << col;
    // The employee of another deductor is not this deductor's: a new one.
    EXPECT_EQ(g->TextMatrix(3, DedCol::Name), QStringLiteral("Nisha Verma"));
    EXPECT_EQ(g->TextMatrix(3, DedCol::HiddenDecode), QStringLiteral("10"));
    EXPECT_TRUE(g->TextMatrix(4, DedCol::Name).isEmpty());
    EXPECT_TRUE(g->TextMatrix(g->Rows() - 1, DedCol::ChSrNo).isEmpty());

    const tds::db::Recordset added = employee(10);
    ASSERT_FALSE(added.eof());
    const std::pair<const char*, QString> master[] = {
        {"DNAME", "Nisha Verma"}, {"PAN", "AAAPN5678Q"}, {"ADD1", "Flat 1"}, {"ADD5", "New Delhi"},
        {"STATE", "9"},           {"PIN", "110005"},     {"DrCode", "1"},    {"GCODE", "3"},
        {"DeRefNo", "PANREF1"},   {"CertNoIssued", "CERT-197-XYZ"},
        // An employee is an individual (the type once read "Company, other
        // than domestic company").
        {"DeducteeType", "1"}};
    for (const auto& [column, value] : master) EXPECT_EQ(added.text(QLatin1String(column)), value) << column;
    // A found employee's master row is left alone.
    EXPECT_EQ(employee(5).text(QStringLiteral("DNAME")), QStringLiteral("Kiran P"));
    EXPECT_EQ(employees(), 5);
    EXPECT_EQ(totals, (QStringList{"SetTotals_Challan", "SetChlDedTotals", "SetTotals", "SetTotals_Salary -1",
                                   "SetGrdColor"}));
    // The stamp table takes no part.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM XLInfo")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT DeductiImprted FROM XLInfo")).toText(), QStringLiteral("1"));

    // The same sheet again asks first, then finds the employees the first
    // run added.
    DialogScript::answerOpenFile(path("deductees.xlsx"));
    DialogScript::answerMessage(MsgResult::Yes);
    frmMain* main = frmMain::instance();   // its status line tells the rows imported, no box
    press(w().cmdImport);
    EXPECT_EQ(main->statusBar()->currentMessage(), QStringLiteral("2 deduction rows imported from deductees.xlsx. The sheet held 3 rows below its "
                                                                  "headings: 2 taken, 1 wholly blank passed over."));
    ASSERT_FALSE(DialogScript::messages().isEmpty()) << "no question";
    EXPECT_EQ(DialogScript::messages().last(),
              QStringLiteral("Acme Salaries Ltd already holds the 24Q statement of the 1st Quarter of 2023-24: 3 deduction "
                             "rows.\r\nImporting this workbook adds its 2 deduction rows to them, so that the statement "
                             "holds 5 deduction rows.\r\n\r\nDo you want to add them?"));
    EXPECT_EQ(employees(), 5);
    EXPECT_EQ(g->TextMatrix(5, DedCol::HiddenDecode), QStringLiteral("10"));
}

TEST_F(Salary24Import, ChallanSheetFromAnXlsWorkbook) {
    openChallans();
    using K = tds::test::XlsCell::Kind;
    std::vector<tds::test::XlsCell> cells;
    for (int c = 0; c < 22; ++c) cells.push_back({K::Text, 0, c, challanHeading(c), 0});
    auto row = [&cells](int r, std::vector<std::pair<int, tds::test::XlsCell>> values) {
        for (auto& [c, cell] : values) {
            cell.row = r;
            cell.col = c;
            cells.push_back(cell);
        }
    };
    auto num = [](double v) { return tds::test::XlsCell{K::Number, 0, 0, QString(), v}; };
    auto txt = [](const char* s) { return tds::test::XlsCell{K::Text, 0, 0, QString::fromUtf8(s), 0}; };
    auto date = [](double serial) { return tds::test::XlsCell{K::Date, 0, 0, QString(), serial}; };
    row(1, {{0, num(1)}, {1, txt("92B")}, {2, num(12000)}, {3, num(0)}, {4, num(480)}, {5, num(0)}, {6, num(0)},
            {7, num(0)}, {8, num(12480)}, {9, txt("0")}, {10, txt("0510032")}, {11, date(45084)}, {12, txt("00123")},
            {13, txt("N")}, {16, num(200)}, {17, txt("June tax")}, {19, txt("State Bank")}, {20, num(2)},
            {21, txt("15.50")}});
    row(2, {{0, num(2)}, {1, txt("92B")}, {2, num(100)}, {16, num(777)}, {20, num(5)}});
    QFile f(path("challans.xls"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tds::test::makeXls({{QStringLiteral("challan"), cells}}));
    f.close();

    DialogScript::answerOpenFile(path("challans.xls"));
    press(w().cmdImportChallan);
    tds::ui::FlexGrid* g = w().Flx1;
    const std::pair<int, QString> expected[] = {
        {ChlCol::SrNo, "1"},          {ChlCol::SecCode, "92B"},         {ChlCol::TDS, "12000.00"},
        {ChlCol::Cess, "480.00"},     {ChlCol::TotDeposit, "12480.00"},    {ChlCol::ChqNo, "0"},
        {ChlCol::BSRCode, "0510032"}, {ChlCol::DtDeposit, "07/06/2023"}, {ChlCol::ChallanNo, "00123"},
        {ChlCol::BookEntry, "N"},     {ChlCol::MinorHead, "TDS/TCS Payable by Taxpayer"},
        {ChlCol::MinorHeadCode, "200"}, {ChlCol::Remarks, "June tax"}, {ChlCol::BankName, "State Bank"},
        {ChlCol::TaxAppl, "Non Company Deductees"}, {ChlCol::TDSInterest, "15.50"}, {ChlCol::InternalSrNo, ""}};
    for (const auto& [col, text] : expected) EXPECT_EQ(g->TextMatrix(1, col), text) << "column " << col;
    // Codes outside the tables have no names; the code itself is kept.
    EXPECT_TRUE(g->TextMatrix(2, ChlCol::MinorHead).isEmpty());
    EXPECT_EQ(g->TextMatrix(2, ChlCol::MinorHeadCode), QStringLiteral("777"));
    EXPECT_TRUE(g->TextMatrix(2, ChlCol::TaxAppl).isEmpty());
    EXPECT_EQ(employees(), 4);   // challans touch no employee
}

// "Empty Workbook" beside the challan import writes the sheet "challan" in
// the import's layout with an example row, which the import takes back.
TEST_F(Salary24Import, TheEmptyWorkbookCommandWritesTheChallanLayoutTheImportTakesBack) {
    openChallans();
    ASSERT_TRUE(w().cmdChallanLayout->isVisibleTo(&w()));
    EXPECT_EQ(w().cmdChallanLayout->text(), tds::returns::layoutWorkbookCommand());
    DialogScript::answerSaveFile(path("layout.xlsx"));
    QTest::mouseClick(w().cmdChallanLayout, Qt::LeftButton);
    const tds::files::Workbook book = tds::files::Workbook::read(path("layout.xlsx"));
    const tds::files::Sheet& c = book.requireSheet(QStringLiteral("challan"));
    ASSERT_EQ(c.rowCount(), 2);
    const QStringList headings = {"Sr. No.", "Section Code", "TDS", "Surcharge", "Education Cess", "Interest", "Fee",
                                  "Others", "Total Tax Deposit", "Cheque / DD No.", "BSR Code",
                                  "Date on which Tax Deposited", "Challan No.", "TDS deposited by Book Entry",
                                  "Receipt No of 24G", "DDO Sequence No", "Minor Head of Challan", "Remarks",
                                  "Bank Cheque Date", "Bank Name", "Type of Tax Applicable"};
    for (int i = 0; i < headings.size(); ++i) EXPECT_EQ(c.cell(0, i).toText(), headings[i]) << i;
    EXPECT_EQ(c.cell(1, 2), n(1000));
    EXPECT_EQ(c.cell(1, 8), n(6000));
    EXPECT_EQ(c.cell(1, 11).type(), Cell::Type::Date);

    DialogScript::answerOpenFile(path("layout.xlsx"));
    QTest::mouseClick(w().cmdImportChallan, Qt::LeftButton);
    tds::ui::FlexGrid* g = w().Flx1;
    EXPECT_EQ(g->TextMatrix(1, ChlCol::SrNo), QStringLiteral("1"));
    EXPECT_EQ(g->TextMatrix(1, ChlCol::SecCode), QStringLiteral("92B"));
    EXPECT_EQ(g->TextMatrix(1, ChlCol::TDS), QStringLiteral("1000.00"));
    EXPECT_EQ(g->TextMatrix(1, ChlCol::TotDeposit), QStringLiteral("6000.00"));
    EXPECT_EQ(g->TextMatrix(1, ChlCol::BSRCode), QStringLiteral("0510308"));
    EXPECT_EQ(g->TextMatrix(1, ChlCol::MinorHeadCode), QStringLiteral("200"));
}

// "Empty Workbook" beside the deductee page's import writes the sheet
// "deductee" in the import's layout (its headings as the layout names its
// fields, one example row of the kinds: numbers, date cells of the quarter),
// which the import takes back, adding the example employee. A workbook
// without the sheet is refused naming the command. (The page had no such
// command, and the refusal named none.)
TEST_F(Salary24Import, TheDeducteePagesEmptyWorkbookIsItsLayoutAndComesBackIn) {
    openChallans();
    QTest::mouseClick(w().CmdNext, Qt::LeftButton);
    ASSERT_EQ(w().currentPage(), 1);
    QPushButton* command = tds::test::shownButton(w().SSTab->page(1), tds::returns::layoutWorkbookCommand());
    ASSERT_NE(command, nullptr) << "no \"Empty Workbook\" on the deductee page";
    DialogScript::answerSaveFile(path("deductee-layout.xlsx"));
    QTest::mouseClick(command, Qt::LeftButton);
    // The fields of the sheet, in order.
    QStringList headings = {"Challan Sr.No.", "Section Code", "Employee Reference Number", "Employee PAN Number",
                            "PAN Ref Number", "Employee Name"};
    for (int i = 1; i <= 5; ++i) headings << QStringLiteral("Address line %1").arg(i);
    headings << "State Code" << "PIN Code" << "Date of Payment / credit" << "Amount Paid / Credit" << "TDS" << "Surcharge"
             << "Health and Education Cess" << "Total Tax Deducted (TDS + Surcharge +Ed. Cess)" << "Total Tax Deposited"
             << "Date of Deduction" << "Remarks" << "Certificate No. issued by the Assessing Officer u/s 197";
    const tds::files::Sheet s = tds::test::layoutWritten(path("deductee-layout.xlsx"), QStringLiteral("deductee"), headings);
    const QDate first(int(tds::values::numericValueDouble(w().PrevYear)) - 1, 4, 1);   // the first quarter's first day
    EXPECT_EQ(s.cell(1, 1), t("92B"));
    EXPECT_EQ(s.cell(1, 13), Cell::date(first));
    EXPECT_EQ(s.cell(1, 14), n(50000));
    EXPECT_EQ(s.cell(1, 18), n(1040));

    const int before = employees();
    DialogScript::answerOpenFile(path("deductee-layout.xlsx"));
    QTest::mouseClick(w().cmdImport, Qt::LeftButton);
    tds::ui::FlexGrid* g = w().flx;
    const std::pair<int, QString> back[] = {
        {DedCol::ChSrNo, "1"},          {DedCol::SecCode, "92B"},         {DedCol::Name, "Example Name"},
        {DedCol::PAN, "ABCPK1234Q"},    {DedCol::DtPayCredit, tds::values::formatDmy(first)},
        {DedCol::AmtPaid, "50000.00"},  {DedCol::TDS, "1000.00"},         {DedCol::Surcharge, "0.00"},
        {DedCol::Cess, "40.00"},        {DedCol::TotTaxDeducted, "1040.00"}, {DedCol::TotTaxDeposited, "1040.00"},
        {DedCol::DtDeduction, tds::values::formatDmy(first)}};
    for (const auto& [col, text] : back) EXPECT_EQ(g->TextMatrix(1, col), text) << "column " << col;
    EXPECT_EQ(g->TextMatrix(2, DedCol::Name), QString());
    EXPECT_EQ(employees(), before + 1);
    const tds::db::Recordset m = db().query(QStringLiteral("SELECT * FROM DEDUCTEE_MASTER WHERE PAN = 'ABCPK1234Q'"));
    ASSERT_FALSE(m.eof());
    EXPECT_EQ(m.text(QStringLiteral("State")), QStringLiteral("19"));
    EXPECT_EQ(m.text(QStringLiteral("Pin")), QStringLiteral("400001"));

    // A workbook without the sheet is refused naming the command.
    tds::files::writeXlsx(path("no-sheet.xlsx"), {tds::test::sheets::sheet("Sheet1", {t("Challan Sr.No.")}, {{t("1")}})});
    const auto grid = tds::test::gridText(g);
    DialogScript::answerOpenFile(path("no-sheet.xlsx"));
    DialogScript::answerMessage(MsgResult::OK);
    QTest::mouseClick(w().cmdImport, Qt::LeftButton);
    ASSERT_FALSE(DialogScript::messages().isEmpty());
    const QString shown = DialogScript::messages().last();
    EXPECT_TRUE(shown.contains(QStringLiteral("\"%1\"").arg(tds::returns::layoutWorkbookCommand()))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("deductee"))) << shown.toStdString();
    EXPECT_EQ(tds::test::gridText(g), grid);
}

TEST_F(Salary24Import, SalarySheetTakesTheGridsStatutoryColumnsAndTheMastersCategoryCodes) {
    openChallans(1, 3);
    db().execute(QStringLiteral("INSERT INTO [24_Salary_Trans] (SRNO, DeCode, Prev_Year, DrCode, FQUARTER) VALUES "
                                "(31, 5, '2024', 1, 4), (32, 5, '2023', 1, 4)"));
    press(w().CmdNext);
    press(w().CmdSalary);
    ASSERT_EQ(w().currentPage(), 6);
    auto salaryRow = [](const char* ref, const char* pan, const char* name, const char* letter) {
        Row r = {t(ref), t(pan), t(name), t(letter), t("01/04/2023"), t("31/03/2024"), n(600000)};
        r.resize(25);
        r[18] = n(5000);
        r[19] = n(1111);
        r[20] = n(50000);
        r[24] = t("flag");
        return r;
    };
    tds::files::writeXlsx(path("salary.xlsx"),
                          {sheet("Salary", {salaryRow("E001", "abcpk1234m", "Kiran Patel", "w"),
                                            salaryRow("E002", "AAAPS1111S", "Sita Iyer", "S"),
                                            salaryRow("E003", "PANNOTAVBL", "No Pan One", "s"),
                                            salaryRow("E004", "PANNOTAVBL", "No Pan Two", "x")})});
    DialogScript::answerOpenFile(path("salary.xlsx"));
    press(w().cmdImportSalary);

    tds::ui::FlexGrid* g = w().flxSal;
    const std::pair<int, QString> first[] = {
        {SalCol::EmpRefNo, "E001"},  {SalCol::Name, "Kiran Patel"}, {SalCol::Regime, ""},
        {SalCol::PAN, "ABCPK1234M"}, {SalCol::Category, "Woman"},   {SalCol::EmpFrom, "01/04/2023"},
        {SalCol::EmpTo, "31/03/2024"}, {17, "600000.00"},           {29, "5000.00"},
        {35, "1111.00"},             {36, "50000.00"},                 {41, "flag"},
        {SalCol::HiddenDecode, "5"}, {SalCol::InternalSrNo, "31"}};
    for (const auto& [col, text] : first) EXPECT_EQ(g->TextMatrix(1, col), text) << "column " << col;
    EXPECT_TRUE(g->TextMatrix(1, 0).isEmpty());
    EXPECT_TRUE(g->TextMatrix(1, 13).isEmpty());

    // Categories become the master's codes; what a stored code says and the
    // letter does not contradict stays.
    EXPECT_EQ(employee(5).text(QStringLiteral("Ded_Category")), QStringLiteral("W"));
    EXPECT_EQ(employee(8).text(QStringLiteral("Ded_Category")), QStringLiteral("WS"));
    EXPECT_EQ(g->TextMatrix(2, SalCol::Category), QStringLiteral("Woman Senior"));
    // Rows without a PAN (its status word) match nobody, not even each other.
    const QString third = g->TextMatrix(3, SalCol::HiddenDecode);
    const QString fourth = g->TextMatrix(4, SalCol::HiddenDecode);
    EXPECT_EQ(third, QStringLiteral("10"));
    EXPECT_EQ(fourth, QStringLiteral("11"));
    EXPECT_EQ(g->TextMatrix(3, SalCol::InternalSrNo), QStringLiteral("0"));
    const tds::db::Recordset newOne = employee(10);
    EXPECT_EQ(newOne.text(QStringLiteral("Ded_Category")), QStringLiteral("MS"));
    EXPECT_EQ(newOne.text(QStringLiteral("STATE")), QStringLiteral("11"));
    EXPECT_EQ(newOne.text(QStringLiteral("GCODE")), QStringLiteral("3"));
    EXPECT_EQ(g->TextMatrix(3, SalCol::Category), QStringLiteral("Male Senior"));
    EXPECT_EQ(employee(11).text(QStringLiteral("Ded_Category")), QStringLiteral("G"));
    EXPECT_EQ(g->TextMatrix(4, SalCol::Category), QStringLiteral("Others"));
    EXPECT_EQ(employee(9).text(QStringLiteral("DNAME")), QStringLiteral("No Pan Yet"));
    EXPECT_EQ(employee(9).text(QStringLiteral("Ded_Category")), QStringLiteral("G"));
}

TEST_F(Salary24Import, AFailingImportLeavesNeitherGridRowsNorEmployees) {
    openChallans();
    press(w().CmdNext);
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON DEDUCTEE_MASTER WHEN NEW.DNAME = 'Bad Row' "
                                "BEGIN SELECT RAISE(ABORT, 'employee refused'); END"));
    tds::files::writeXlsx(path("bad.xlsx"), {sheet("deductee", {deducteeRow("AAAPG1111G", "Good Row"),
                                                                deducteeRow("AAAPB2222B", "Bad Row")})});
    const int rowsBefore = w().flx->Rows();
    DialogScript::answerOpenFile(path("bad.xlsx"));
    DialogScript::answerMessage(MsgResult::OK);
    press(w().cmdImport);
    ASSERT_FALSE(DialogScript::log().isEmpty());
    EXPECT_EQ(DialogScript::log().last().title, QStringLiteral("Error"));
    EXPECT_TRUE(DialogScript::messages().last().contains(QStringLiteral("employee refused")));
    EXPECT_EQ(w().flx->Rows(), rowsBefore);
    EXPECT_TRUE(w().flx->TextMatrix(1, DedCol::Name).isEmpty());
    EXPECT_EQ(employees(), 4);

    // A workbook without the page's sheet says so.
    tds::files::writeXlsx(path("nosheet.xlsx"), {sheet("challan", {{n(1)}})});
    DialogScript::answerOpenFile(path("nosheet.xlsx"));
    DialogScript::answerMessage(MsgResult::OK);
    press(w().cmdImport);
    EXPECT_TRUE(DialogScript::messages().last().contains(QStringLiteral("deductee")));

    // A cancelled dialog does nothing at all.
    DialogScript::answerOpenFile(QString());
    press(w().cmdImport);
    EXPECT_EQ(w().flx->Rows(), rowsBefore);
}

namespace {
// Every row of every table, in stored order.
std::map<QString, std::vector<std::vector<Value>>> everyTable(tds::db::Connection& c) {
    std::map<QString, std::vector<std::vector<Value>>> out;
    for (const QString& t : c.tableNames())
        out[t] = c.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(tds::db::quoteName(t))).rows();
    return out;
}
} // namespace

// A long sheet shows "Importing..." with the bar moving over its rows to the
// last, and hides both at the end; a row refused half way leaves every table
// and the grid as they were.
TEST_F(Salary24Import, ALongImportShowsItsProgressAndAFailureHalfWayChangesNoTable) {
    openChallans();
    press(w().CmdNext);
    ASSERT_EQ(w().currentPage(), 1);
    constexpr int kRows = 300;
    std::vector<Row> rows;
    for (int i = 0; i < kRows; ++i) {
        const QByteArray pan = QStringLiteral("AAAPQ%1Q").arg(i, 4, 10, QLatin1Char('0')).toLatin1();
        const QByteArray name = QStringLiteral("Employee %1").arg(i).toLatin1();
        rows.push_back(deducteeRow(pan.constData(), name.constData()));
    }
    tds::files::writeXlsx(path("long.xlsx"), {sheet("deductee", rows)});
    tds::ui::FlexGrid* g = w().flx;

    struct Step { int value, maximum; QString status; bool shown; };
    std::vector<Step> steps;
    QObject::connect(w().pbr, &QProgressBar::valueChanged, [&](int v) {
        steps.push_back({v, w().pbr->maximum(), w().lblStat->text(), w().lblStat->isVisibleTo(&w())});
    });

    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON DEDUCTEE_MASTER WHEN NEW.PAN = 'AAAPQ0150Q' "
                                "BEGIN SELECT RAISE(ABORT, 'employee refused'); END"));
    const auto before = everyTable(db());
    const int rowsBefore = g->Rows();
    DialogScript::answerOpenFile(path("long.xlsx"));
    DialogScript::answerMessage(MsgResult::OK);
    press(w().cmdImport);
    EXPECT_TRUE(DialogScript::messages().last().contains(QStringLiteral("employee refused")));
    EXPECT_TRUE(everyTable(db()) == before) << "a table changed";
    EXPECT_EQ(g->Rows(), rowsBefore);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().value, 150) << "the bar stood at the refused row";
    EXPECT_FALSE(w().pbr->isVisibleTo(&w()));
    EXPECT_FALSE(w().lblStat->isVisibleTo(&w()));

    db().execute(QStringLiteral("DROP TRIGGER refuse"));
    steps.clear();
    DialogScript::answerOpenFile(path("long.xlsx"));
    press(w().cmdImport);
    EXPECT_EQ(g->TextMatrix(kRows, DedCol::Name), QStringLiteral("Employee 299"));
    EXPECT_EQ(employees(), 4 + kRows);
    ASSERT_GE(steps.size(), std::size_t(kRows));
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i].value, steps[i - 1].value) << i;
    EXPECT_EQ(steps.back().value, kRows);
    for (const Step& s : steps) {
        EXPECT_EQ(s.maximum, kRows);
        EXPECT_EQ(s.status, QStringLiteral("Importing..."));
        EXPECT_TRUE(s.shown);
    }
    EXPECT_FALSE(w().pbr->isVisibleTo(&w()));
    EXPECT_FALSE(w().lblStat->isVisibleTo(&w()));
}

// A cell that no column takes, in the second row of the deductee sheet
// (.xlsx) or the challan sheet (.xls): the import is refused naming the
// file, the sheet, the row and the column, before the first row's new
// employee is written; no table and no grid row changes. Negative amounts
// (a deposit of -5000), control characters and a PAN or PIN of the wrong
// form were once taken as they stood, into the grid and the master, and so
// were numbers of the wrong kind outside the amounts: -5000 in a date of
// payment or a serial number, -1 in a date of deduction or deposit.
TEST_F(Salary24Import, CellsNoColumnTakesAreRefusedByCell) {
    openChallans();
    struct Case { const char* what; bool challan; int column; Cell cell; const char* why; };
    // The challan page first (the page the editor opens on), then the
    // deductee page.
    const Case cases[] = {
        {"NaN challan amount", true, 2, n(std::nan("")), "row 3, column 3 (C3) holds NaN"},
        {"infinite interest", true, 5, n(-HUGE_VAL), "row 3, column 6 (F3) holds an infinite number"},
        {"negative challan tax", true, 2, n(-5000), "row 3, column 3 (C3) holds -5000, an amount below zero"},
        {"-5000 in the challan's serial number", true, 0, n(-5000), "(A3) holds -5000, which is no serial number"},
        {"-1 in the date of deposit", true, 11, n(-1), "(L3) holds -1, which is no date"},
        {"-5000 in the book-entry flag", true, 13, n(-5000), "(N3) holds -5000, which is no Yes or No"},
        {"negative deposit", false, 19, n(-5000), "row 3, column 20 (T3) holds -5000, an amount below zero"},
        {"U+0001 in the name", false, 5, t("Bad\x01Row"), "row 3, column 6 (F3) holds the control character U+0001"},
        {"a tab in the reference", false, 2, t("EMP\t2"), "(C3) holds the control character U+0009"},
        {"a line feed in an address line", false, 6, t("Flat\n1"), "(G3) holds the control character U+000A"},
        {"a carriage return in the remarks", false, 21, t("A\r"), "(V3) holds the control character U+000D"},
        {"a section for a PAN", false, 3, t("206C"), "(D3) holds \"206C\", which is no PAN"},
        {"a name for a PIN", false, 12, t("KULKAR"), "(M3) holds \"KULKAR\", which is no PIN code"},
        {"NaN amount", false, 14, n(std::nan("")), "row 3, column 15 (O3) holds NaN"},
        {"infinite tax", false, 15, n(HUGE_VAL), "row 3, column 16 (P3) holds an infinite number"},
        {"1e308 amount", false, 18, n(1e308), "row 3, column 19 (S3) holds 1e+308"},
        {"negative date serial", false, 13, Cell::dateSerial(-1), "row 3, column 14 (N3) holds the date serial -1"},
        // Every column has a kind.
        {"-5000 in the date of payment", false, 13, n(-5000), "row 3, column 14 (N3) holds -5000, which is no date"},
        {"-1 in the date of deduction", false, 20, n(-1), "(U3) holds -1, which is no date"},
        {"-5000 in the deduction's challan serial", false, 0, n(-5000), "(A3) holds -5000, which is no serial number"},
        {"a word for the amount paid", false, 14, t("lots"), "(O3) holds \"lots\", which is no amount"},
        {"a day that is none", false, 20, t("30/02/2024"), "(U3) holds \"30/02/2024\", which is no date"},
        {"a negative state code", false, 11, n(-9), "(L3) holds -9, which is no code"},
        {"a signed section", false, 1, t("-92B"), "(B3) holds \"-92B\", which is no code"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QString file;
        QAbstractButton* command = nullptr;
        tds::ui::FlexGrid* g = nullptr;
        if (k.challan) {
            using K = tds::test::XlsCell::Kind;
            std::vector<tds::test::XlsCell> cells;
            for (int c = 0; c < 21; ++c) cells.push_back({K::Text, 0, c, challanHeading(c), 0});
            for (int r = 1; r <= 2; ++r) {
                if (r == 1 || k.column != 0) cells.push_back({K::Number, r, 0, QString(), double(r)});
                cells.push_back({K::Text, r, 1, QStringLiteral("92B"), 0});
                for (int c = 2; c < 8; ++c)
                    if (r == 1 || c != k.column) cells.push_back({K::Number, r, c, QString(), 100.0});
            }
            cells.push_back({K::Number, 2, k.column, QString(), k.cell.toNumber()});
            file = path("unfit.xls");
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(tds::test::makeXls({{QStringLiteral("challan"), cells}}));
            command = w().cmdImportChallan;
            g = w().Flx1;
        } else {
            if (w().currentPage() != 1) press(w().CmdNext);
            ASSERT_EQ(w().currentPage(), 1);
            Row bad = deducteeRow("AAAPB2222B", "Bad Row");
            bad[size_t(k.column)] = k.cell;
            file = path("unfit.xlsx");
            tds::files::writeXlsx(file, {sheet("deductee", {deducteeRow("AAAPG1111G", "New Employee"), bad})});
            command = w().cmdImport;
            g = w().flx;
        }
        const auto tablesBefore = everyTable(db());
        const QStringList rowsBefore = tds::test::everyRow(db());
        const auto gridBefore = tds::test::gridText(g);
        DialogScript::answerOpenFile(file);
        DialogScript::answerMessage(MsgResult::OK);
        QTest::mouseClick(command, Qt::LeftButton);
        ASSERT_FALSE(DialogScript::log().isEmpty());
        EXPECT_EQ(DialogScript::log().last().title, QStringLiteral("Error"));
        const QString shown = DialogScript::messages().last();
        EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(file))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(k.challan ? QStringLiteral("the sheet \"challan\"") : QStringLiteral("the sheet \"deductee\"")))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QLatin1String(k.why))) << shown.toStdString();
        EXPECT_TRUE(everyTable(db()) == tablesBefore) << "a table changed";
        EXPECT_EQ(tds::test::everyRow(db()), rowsBefore);
        EXPECT_EQ(tds::test::gridText(g), gridBefore);
    }
    EXPECT_EQ(employees(), 4);
}

// A workbook with two sheets of the page's name (but for letter case and a
// blank): neither is read in silence, the import is refused naming both,
// and no row or table changes. (The first was read.)
TEST_F(Salary24Import, AWorkbookWithTwoSheetsOfOneNameIsRefusedNamingThem) {
    openChallans();
    using K = tds::test::XlsCell::Kind;
    std::vector<tds::test::XlsCell> cells;
    for (int c = 0; c < 22; ++c) cells.push_back({K::Text, 0, c, challanHeading(c), 0});
    cells.push_back({K::Number, 1, 0, QString(), 1});
    cells.push_back({K::Text, 1, 1, QStringLiteral("92B"), 0});
    cells.push_back({K::Number, 1, 2, QString(), 100});
    QFile f(path("two.xls"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tds::test::makeXls({{QStringLiteral("challan"), cells}, {QStringLiteral("Challan "), cells}}));
    f.close();
    const auto tablesBefore = everyTable(db());
    const auto gridBefore = tds::test::gridText(w().Flx1);
    DialogScript::answerOpenFile(path("two.xls"));
    DialogScript::answerMessage(MsgResult::OK);
    press(w().cmdImportChallan);
    ASSERT_FALSE(DialogScript::log().isEmpty());
    EXPECT_EQ(DialogScript::log().last().title, QStringLiteral("Error"));
    const QString shown = DialogScript::messages().last();
    EXPECT_TRUE(shown.contains(QStringLiteral("The workbook %1 has 2 sheets named \"challan\" (\"challan\", \"Challan \"): "
                                              "which one to import cannot be told.")
                                   .arg(QDir::toNativeSeparators(path("two.xls")))))
        << shown.toStdString();
    EXPECT_TRUE(everyTable(db()) == tablesBefore) << "a table changed";
    EXPECT_EQ(tds::test::gridText(w().Flx1), gridBefore);
}

// A sheet of another layout under the page's sheet name is refused at its
// heading row, naming the column, before any row is taken: no employee is
// added and no grid row changes.
TEST_F(Salary24Import, ASheetOfAnotherLayoutIsRefusedAtItsHeadingsAndAddsNoEmployee) {
    openChallans();
    press(w().CmdNext);
    ASSERT_EQ(w().currentPage(), 1);
    // The salary sheet's rows under the name "deductee".
    tds::files::writeXlsx(path("other.xlsx"),
                          {tds::test::sheets::layoutSheet("deductee", Layout::Salary24,
                                                          {{t("E001"), t("AAAPN1111N"), t("New Employee"), t("W")}})});
    const auto tablesBefore = everyTable(db());
    const auto gridBefore = tds::test::gridText(w().flx);
    DialogScript::answerOpenFile(path("other.xlsx"));
    DialogScript::answerMessage(MsgResult::OK);
    QTest::mouseClick(w().cmdImport, Qt::LeftButton);
    ASSERT_FALSE(DialogScript::log().isEmpty());
    EXPECT_EQ(DialogScript::log().last().title, QStringLiteral("Error"));
    const QString shown = DialogScript::messages().last();
    EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(path("other.xlsx")))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("column A (A1) is headed \"Employee Ref No\" where the layout has "
                                              "\"Challan Sr.No.\"")))
        << shown.toStdString();
    EXPECT_TRUE(everyTable(db()) == tablesBefore) << "a table changed";
    EXPECT_EQ(tds::test::gridText(w().flx), gridBefore);
    EXPECT_EQ(employees(), 4);
}

// The import's index of the deductor's deductees finds what the look-up of
// one row finds, by PAN in any case, by name, within the group, and after
// the rows the import adds or re-categorises.
TEST_F(Salary24Import, TheDeducteeIndexFindsWhatTheSingleLookUpFinds) {
    db().execute(QStringLiteral(
        "INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, GCODE, Ded_Category) VALUES "
        "(20, ' kiran p ', 'abcpk1234m', 7, 3, 'G'), (21, 'Group Only', 'AAAPG7777G', 7, 3, 'W'), "
        "(22, 'Kiran P', 'ABCPK1234M', 1, 3, 'M'), (23, 'Null Pan', NULL, 1, 3, 'G')"));
    using tds::returns::DeducteeMatch;
    auto match = [](int dr, int group, bool inGroup, const char* pan, const char* name, bool byName) {
        DeducteeMatch m;
        m.drCode = dr;
        m.groupCode = group;
        m.includeGroup = inGroup;
        m.pan = QString::fromLatin1(pan);
        m.name = QString::fromLatin1(name);
        m.byName = byName;
        return m;
    };
    const DeducteeMatch cases[] = {
        match(1, 3, false, " AbCpK1234m ", "", false), match(1, 3, true, "ABCPK1234M", "", false),
        match(1, 3, true, "AAAPG7777G", "", false),    match(1, 3, false, "AAAPG7777G", "", false),
        match(1, 3, true, "ABCPK1234M", "KIRAN P", true), match(7, 3, true, "ABCPK1234M", "kiran p", true),
        match(2, 0, true, "AAAPN5678Q", "", false),    match(1, 3, false, "", "", false),
        match(1, 3, true, "AAAPZ0000Z", "", false),    match(7, 3, true, "ABCPK1234M", "", false),
        match(1, 3, false, "PANNOTAVBL", "", false),   match(1, 3, true, "PANNOTAVBL", "No Pan Yet", true),
    };
    auto same = [&](const char* when) {
        for (const DeducteeMatch& m : cases) {
            const tds::returns::DeducteeIndex index(db(), m.drCode, m.groupCode, m.includeGroup);
            const auto one = tds::returns::findDeductee(db(), m);
            const auto many = index.find(m);
            EXPECT_EQ(many.code, one.code) << when << " " << m.pan.toStdString() << " dr " << m.drCode;
            EXPECT_EQ(many.category, one.category) << when << " " << m.pan.toStdString();
        }
    };
    same("stored");

    // Rows added and re-categorised while an index is in use.
    tds::returns::DeducteeIndex index(db(), 1, 3, true);
    db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, GCODE, Ded_Category) "
                                "VALUES (4, 'Early Code', 'AAAPG7777G', 1, 3, 'S')"));
    index.added(4, QStringLiteral("AAAPG7777G"), QStringLiteral("Early Code"), 1, 3, QStringLiteral("S"));
    db().execute(QStringLiteral("UPDATE DEDUCTEE_MASTER SET Ded_Category = 'WS' WHERE DECODE = 22"));
    index.setCategory(22, QStringLiteral("WS"));
    for (const char* pan : {"AAAPG7777G", "abcpk1234m"}) {
        const DeducteeMatch m = match(1, 3, true, pan, "", false);
        EXPECT_EQ(index.find(m).code, tds::returns::findDeductee(db(), m).code) << pan;
        EXPECT_EQ(index.find(m).category, tds::returns::findDeductee(db(), m).category) << pan;
    }
}

// A PAN cell is read as its trimmed capitals before it is checked, on the
// deductee and the salary sheet: " abcpk1234m " is the deductor's employee
// "ABCPK1234M" (no second one is made) and the grid shows the capitals; a
// row with an empty PAN is taken, its PAN left to come. The import once
// refused both, though it had taken them before.
TEST_F(Salary24Import, APanCellIsReadAsItsTrimmedCapitalsAndAnEmptyOneIsTaken) {
    openChallans(1, 3);
    press(w().CmdNext);
    ASSERT_EQ(w().currentPage(), 1);
    // Rows of the fourth quarter's dates.
    auto q4 = [](Row r) {
        r[13] = d(2024, 1, 31);
        r[20] = d(2024, 1, 31);
        return r;
    };
    tds::files::writeXlsx(path("pans.xlsx"), {sheet("deductee", {q4(deducteeRow(" abcpk1234m ", "Kiran Patel")),
                                                                 q4(deducteeRow("", "Pan To Come"))})});
    DialogScript::answerOpenFile(path("pans.xlsx"));
    QTest::mouseClick(w().cmdImport, Qt::LeftButton);
    EXPECT_TRUE(DialogScript::messages().isEmpty()) << DialogScript::messages().join(u'\n').toStdString();
    tds::ui::FlexGrid* g = w().flx;
    EXPECT_EQ(g->TextMatrix(1, DedCol::PAN), QStringLiteral("ABCPK1234M"));
    EXPECT_EQ(g->TextMatrix(1, DedCol::HiddenDecode), QStringLiteral("5"));
    EXPECT_EQ(g->TextMatrix(2, DedCol::Name), QStringLiteral("Pan To Come"));
    EXPECT_TRUE(g->TextMatrix(2, DedCol::PAN).isEmpty());
    EXPECT_EQ(employee(g->TextMatrix(2, DedCol::HiddenDecode).toInt()).text(QStringLiteral("PAN")), QString());
    EXPECT_EQ(employees(), 5);

    press(w().CmdSalary);
    ASSERT_EQ(w().currentPage(), 6);
    Row sal = {t("E001"), t(" aaaps1111s"), t("Sita Iyer"), t("W")};
    Row none = {t("E002"), t(""), t("No Pan Now"), t("G")};
    tds::files::writeXlsx(path("salpans.xlsx"), {sheet("salary", {sal, none})});
    DialogScript::answerOpenFile(path("salpans.xlsx"));
    QTest::mouseClick(w().cmdImportSalary, Qt::LeftButton);
    EXPECT_TRUE(DialogScript::messages().isEmpty()) << DialogScript::messages().join(u'\n').toStdString();
    tds::ui::FlexGrid* s = w().flxSal;
    EXPECT_EQ(s->TextMatrix(1, SalCol::PAN), QStringLiteral("AAAPS1111S"));
    EXPECT_EQ(s->TextMatrix(1, SalCol::HiddenDecode), QStringLiteral("8"));
    EXPECT_TRUE(s->TextMatrix(2, SalCol::PAN).isEmpty());
    EXPECT_EQ(s->TextMatrix(2, SalCol::Name), QStringLiteral("No Pan Now"));
    EXPECT_EQ(employees(), 6);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM DEDUCTEE_MASTER WHERE PAN <> UPPER(TRIM(PAN))")).toInt(), 0);
}

// The salary sheet's columns past its first four take the kinds of the
// salary grid's columns they fill: a negative salary, -5000 in the
// employment's first day, a word in a Yes/No column. Refused naming the
// cell, with no table and no grid row changed.
TEST_F(Salary24Import, SalarySheetColumnsTakeTheKindsOfTheirGridColumns) {
    openChallans(1, 3);
    press(w().CmdNext);
    press(w().CmdSalary);
    ASSERT_EQ(w().currentPage(), 6);
    struct Case { const char* what; int column; Cell cell; const char* why; };
    const Case cases[] = {
        {"-5000 in the employment's first day", 4, n(-5000), "row 3, column 5 (E3) holds -5000, which is no date"},
        {"a negative salary", 6, n(-5000), "(G3) holds -5000, an amount below zero"},
        {"a word for an allowance", 18, t("some"), "(S3) holds \"some\", which is no amount"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Row good = {t("E001"), t("ABCPK1234M"), t("Kiran Patel"), t("W"), t("01/04/2023"), t("31/03/2024"), n(600000)};
        good.resize(20);
        good[18] = n(5000);
        Row bad = good;
        bad[0] = t("E002");
        bad[1] = t("AAAPN1111N");
        bad[size_t(k.column)] = k.cell;
        tds::files::writeXlsx(path("salkinds.xlsx"), {sheet("salary", {good, bad})});
        const QStringList rowsBefore = tds::test::everyRow(db());
        const auto gridBefore = tds::test::gridText(w().flxSal);
        DialogScript::answerOpenFile(path("salkinds.xlsx"));
        DialogScript::answerMessage(MsgResult::OK);
        QTest::mouseClick(w().cmdImportSalary, Qt::LeftButton);
        ASSERT_FALSE(DialogScript::messages().isEmpty()) << "nothing refused";
        EXPECT_EQ(DialogScript::log().last().title, QStringLiteral("Error"));
        const QString shown = DialogScript::messages().last();
        EXPECT_TRUE(shown.contains(QLatin1String(k.why))) << shown.toStdString();
        EXPECT_EQ(tds::test::everyRow(db()), rowsBefore);
        EXPECT_EQ(tds::test::gridText(w().flxSal), gridBefore);
    }
}

// The 24Q sheets as a client makes them: the deductions of 25 employees
// with a blank row after the twelfth read to the last, a challan in paise
// refused by its cell, and rows of another quarter named before they are
// added; each salary sheet row below a blank row is read too.
TEST_F(Salary24Import, EveryRowIsReadAChallansPaiseAreRefusedAndOtherQuartersAreAsked) {
    openChallans();
    // A challan of 1,17,152.86: its parts in paise are refused.
    using K = tds::test::XlsCell::Kind;
    std::vector<tds::test::XlsCell> cells;
    for (int c = 0; c < 21; ++c) cells.push_back({K::Text, 0, c, challanHeading(c), 0});
    auto challan = [&cells](int r, double tax, double total, double date) {
        cells.push_back({K::Number, r, 0, QString(), double(r)});
        cells.push_back({K::Text, r, 1, QStringLiteral("92B"), 0});
        cells.push_back({K::Number, r, 2, QString(), tax});
        cells.push_back({K::Number, r, 8, QString(), total});
        cells.push_back({K::Date, r, 11, QString(), date});
    };
    challan(1, 117152.86, 117152.86, 45084);
    QFile f(path("paise.xls"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tds::test::makeXls({{QStringLiteral("challan"), cells}}));
    f.close();
    const auto before = tds::test::gridText(w().Flx1);
    DialogScript::answerOpenFile(path("paise.xls"));
    DialogScript::answerMessage(MsgResult::OK);
    press(w().cmdImportChallan);
    EXPECT_TRUE(DialogScript::messages().last().contains(
        QStringLiteral("the sheet \"challan\", row 2, column 3 (C2) holds 117152.86, an amount with paise where a "
                       "challan holds whole rupees")))
        << DialogScript::messages().last().toStdString();
    EXPECT_EQ(tds::test::gridText(w().Flx1), before);

    // Whole rupees go in as they stand; a challan of August is asked about
    // in a statement of the first quarter.
    cells.resize(21);
    challan(1, 117153, 117153, 45084);
    challan(2, 500, 500, 45139);   // 01/08/2023
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(tds::test::makeXls({{QStringLiteral("challan"), cells}}));
    f.close();
    DialogScript::answerOpenFile(path("paise.xls"));
    DialogScript::answerMessage(MsgResult::Yes);
    press(w().cmdImportChallan);
    EXPECT_TRUE(DialogScript::messages().last().startsWith(
        QStringLiteral("1 row of the sheet \"challan\" is dated outside the 1st Quarter of 2023-24 (01/04/2023 to "
                       "31/07/2023): row 3 (L3: 01/08/2023).")))
        << DialogScript::messages().last().toStdString();
    EXPECT_EQ(w().Flx1->TextMatrix(1, ChlCol::TotDeposit), QStringLiteral("117153.00"));
    EXPECT_EQ(w().Flx1->TextMatrix(2, ChlCol::TotDeposit), QStringLiteral("500.00"));

    // Twenty-five employees' deductions with a blank row after the twelfth.
    press(w().CmdNext);
    ASSERT_EQ(w().currentPage(), 1);
    std::vector<Row> rows;
    for (int i = 0; i < 25; ++i) {
        if (i == 12) rows.push_back({});
        const QByteArray pan = QStringLiteral("AAAPE%1E").arg(i, 4, 10, QLatin1Char('0')).toLatin1();
        rows.push_back(deducteeRow(pan.constData(), QStringLiteral("Employee %1").arg(i).toLatin1().constData()));
    }
    tds::files::writeXlsx(path("twentyfive.xlsx"), {sheet("deductee", rows)});
    frmMain::instance();   // its status line tells the rows imported
    DialogScript::answerOpenFile(path("twentyfive.xlsx"));
    press(w().cmdImport);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(w().flx->TextMatrix(i + 1, DedCol::Name), QStringLiteral("Employee %1").arg(i)) << i;
    EXPECT_EQ(frmMain::instance()->statusBar()->currentMessage(),
              QStringLiteral("25 deduction rows imported from twentyfive.xlsx. The sheet held 26 rows below its headings: "
                             "25 taken, 1 wholly blank passed over."));

}

// A salary sheet row filled in part (no name, below a blank row) is refused
// naming its cells: it was dropped without a word.
TEST_F(Salary24Import, ASalaryRowFilledInPartIsRefusedByItsCells) {
    openChallans(1, 3);
    press(w().CmdNext);
    press(w().CmdSalary);
    ASSERT_EQ(w().currentPage(), 6);
    tds::files::writeXlsx(path("salpart.xlsx"),
                          {sheet("salary", {{t("E001"), t("AAAPS1111S"), t("Sita Iyer"), t("W")}, {},
                                            {t("E002"), t("AAAPK2222K"), Cell(), t("G")}})});
    const auto salBefore = tds::test::gridText(w().flxSal);
    const QStringList rowsBefore = tds::test::everyRow(db());
    DialogScript::answerOpenFile(path("salpart.xlsx"));
    DialogScript::answerMessage(MsgResult::OK);
    press(w().cmdImportSalary);
    EXPECT_TRUE(DialogScript::messages().last().contains(
        QStringLiteral("the sheet \"salary\", row 4 is filled in part: it holds A4, B4, D4 but nothing in column C (C4)")))
        << DialogScript::messages().last().toStdString();
    EXPECT_EQ(tds::test::gridText(w().flxSal), salBefore);
    EXPECT_EQ(tds::test::everyRow(db()), rowsBefore);
}

namespace {
std::vector<QStringList> heldRows(const tds::ui::FlexGrid* g, int rows) {
    std::vector<QStringList> out;
    for (int r = 1; r <= rows; ++r) {
        QStringList cells;
        for (int c = 0; c < g->Cols(); ++c) cells << g->TextMatrix(r, c);
        out.push_back(cells);
    }
    return out;
}
void emptyGrid(tds::ui::FlexGrid* g) {
    g->setRows(2);
    for (int c = 0; c < g->Cols(); ++c) g->setTextMatrix(1, c, QString());
}
} // namespace

// A fourth quarter's 24Q of 25 employees (3 challans, 75 deduction rows and
// the salary annexure) exported by each page's "Export Excel" and imported
// again gives back every row, every column, unchanged. (The export was
// tab-separated text the import refused.)
TEST_F(Salary24Import, AnExportedStatementImportsBackRowForRow) {
    openChallans(1, 3);
    using K = tds::test::XlsCell::Kind;
    std::vector<tds::test::XlsCell> cells;
    for (int c = 0; c < 21; ++c) cells.push_back({K::Text, 0, c, challanHeading(c), 0});
    for (int r = 1; r <= 3; ++r) {
        cells.push_back({K::Number, r, 0, QString(), double(r)});
        cells.push_back({K::Text, r, 1, QStringLiteral("92B"), 0});
        cells.push_back({K::Number, r, 2, QString(), 25000.0 * r});
        cells.push_back({K::Number, r, 4, QString(), 1000.0 * r});
        cells.push_back({K::Number, r, 8, QString(), 26000.0 * r});
        cells.push_back({K::Text, r, 10, QStringLiteral("0510032"), 0});
        cells.push_back({K::Date, r, 11, QString(), 45300.0 + 30 * r});   // February to April 2024
        cells.push_back({K::Text, r, 12, QStringLiteral("0012%1").arg(r), 0});
        cells.push_back({K::Text, r, 13, QStringLiteral("N"), 0});
        cells.push_back({K::Number, r, 16, QString(), 200});
        cells.push_back({K::Number, r, 20, QString(), 2});
    }
    QFile f(path("q4-challans.xls"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tds::test::makeXls({{QStringLiteral("challan"), cells}}));
    f.close();
    DialogScript::answerOpenFile(path("q4-challans.xls"));
    press(w().cmdImportChallan);

    std::vector<Row> deductions, salaries;
    for (int e = 0; e < 25; ++e) {
        const QByteArray pan = QStringLiteral("AAAPE%1E").arg(e, 4, 10, QLatin1Char('0')).toLatin1();
        const QByteArray name = (e == 3 ? QStringLiteral("@Third Employee") : QStringLiteral("Employee %1").arg(e)).toLatin1();
        for (int m = 1; m <= 3; ++m) {
            Row r = deducteeRow(pan.constData(), name.constData());
            r[0] = n(m);
            r[13] = d(2024, m, 28);
            r[14] = n(50000 + e * 100 + 0.5);
            r[15] = n(5000 + e);
            r[17] = n(200);
            r[18] = n(5200 + e);
            r[19] = n(5200 + e);
            r[20] = d(2024, m, 28);
            deductions.push_back(std::move(r));
        }
        Row s = {t(QStringLiteral("E%1").arg(e, 3, 10, QLatin1Char('0')).toLatin1().constData()), t(pan.constData()),
                 t(name.constData()), t(e % 3 == 0 ? "W" : e % 3 == 1 ? "S" : "G"), t("01/04/2023"), t("31/03/2024"),
                 n(600000 + e * 1000)};
        s.resize(25);
        s[18] = n(5000);
        s[20] = n(50000 + e);
        salaries.push_back(std::move(s));
    }
    press(w().CmdNext);
    ASSERT_EQ(w().currentPage(), 1);
    tds::files::writeXlsx(path("q4-deductions.xlsx"), {sheet("deductee", deductions)});
    DialogScript::answerOpenFile(path("q4-deductions.xlsx"));
    press(w().cmdImport);
    press(w().CmdSalary);
    ASSERT_EQ(w().currentPage(), 6);
    tds::files::writeXlsx(path("q4-salary.xlsx"), {sheet("salary", salaries)});
    DialogScript::answerOpenFile(path("q4-salary.xlsx"));
    press(w().cmdImportSalary);
    ASSERT_EQ(w().flx->TextMatrix(75, DedCol::Name), QStringLiteral("Employee 24"));
    ASSERT_EQ(w().flxSal->TextMatrix(25, SalCol::Name), QStringLiteral("Employee 24"));
    const auto challansBefore = heldRows(w().Flx1, 3);
    const auto deductionsBefore = heldRows(w().flx, 75);
    const auto salariesBefore = heldRows(w().flxSal, 25);
    const int masters = employees();

    // Each page's export and import, as its buttons run them (the window
    // shows the salary page).
    struct Page { int page; const char* file; tds::ui::FlexGrid* grid; int kind; };
    const Page pages[] = {{2, "out-challans.xlsx", w().Flx1, 2},
                          {1, "out-deductions.xlsx", w().flx, 1},
                          {6, "out-salary.xlsx", w().flxSal, 3}};
    for (const Page& p : pages) {
        DialogScript::answerSaveFile(path(p.file));
        w().exportGrid(p.page);
        ASSERT_TRUE(QFile::exists(path(p.file))) << p.file << " " << DialogScript::messages().join(u'\n').toStdString();
    }
    const tds::files::Sheet out = tds::files::Workbook::read(path("out-deductions.xlsx")).requireSheet(QStringLiteral("deductee"));
    EXPECT_EQ(out.cell(10, 5).toText(), QStringLiteral("'@Third Employee"));
    for (const Page& p : pages) {
        SCOPED_TRACE(p.file);
        emptyGrid(p.grid);
        DialogScript::answerOpenFile(path(p.file));
        w().ImportFromExcel(p.grid, p.kind);
    }
    EXPECT_TRUE(DialogScript::unexpected().isEmpty()) << DialogScript::unexpected().join(u'\n').toStdString();
    const struct { const char* what; std::vector<QStringList> before, after; } compared[] = {
        {"challan", challansBefore, heldRows(w().Flx1, 3)},
        {"deduction", deductionsBefore, heldRows(w().flx, 75)},
        {"salary", salariesBefore, heldRows(w().flxSal, 25)},
    };
    for (const auto& k : compared)
        for (size_t r = 0; r < k.before.size(); ++r)
            for (qsizetype c = 0; c < k.before[r].size(); ++c)
                EXPECT_EQ(k.after[r].value(c), k.before[r].value(c)) << k.what << " row " << r + 1 << " column " << c;
    EXPECT_EQ(employees(), masters);
}

// A challan's fee is carried to the paisa by the statement file (its
// challan record's fee, and the total of deposit with it), and the window
// takes it so: the workbook import takes a fee of 250.75 and a total
// 25,250.75 as they stand (it refused them as "paise where a challan holds
// whole rupees"); the tax, surcharge, cess, interest and others stay whole
// rupees by one rule, typed, pasted or imported (a paste of 100.50 as the
// tax was taken, to reach the file as 100.00).
TEST_F(Salary24Import, AChallansFeeKeepsItsPaiseAsTheWindowAndTheFileDo) {
    openChallans(1, 3);
    using K = tds::test::XlsCell::Kind;
    std::vector<tds::test::XlsCell> cells;
    for (int c = 0; c < 21; ++c) cells.push_back({K::Text, 0, c, challanHeading(c), 0});
    const double fee[] = {250.75, 0};
    for (int r = 1; r <= 2; ++r) {
        cells.push_back({K::Number, r, 0, QString(), double(r)});
        cells.push_back({K::Text, r, 1, QStringLiteral("92B"), 0});
        cells.push_back({K::Number, r, 2, QString(), 25000.0});
        cells.push_back({K::Number, r, 6, QString(), fee[r - 1]});
        cells.push_back({K::Number, r, 8, QString(), 25000.0 + fee[r - 1]});
        cells.push_back({K::Text, r, 10, QStringLiteral("0510032"), 0});
        cells.push_back({K::Date, r, 11, QString(), 45330.0});
        cells.push_back({K::Text, r, 12, QStringLiteral("0012%1").arg(r), 0});
        cells.push_back({K::Text, r, 13, QStringLiteral("N"), 0});
        cells.push_back({K::Number, r, 16, QString(), 200});
    }
    QFile f(path("fee.xls"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tds::test::makeXls({{QStringLiteral("challan"), cells}}));
    f.close();
    DialogScript::answerOpenFile(path("fee.xls"));
    press(w().cmdImportChallan);
    tds::ui::FlexGrid* g = w().Flx1;
    EXPECT_EQ(g->TextMatrix(1, ChlCol::Fee), QStringLiteral("250.75")) << DialogScript::messages().join(u'\n').toStdString();
    EXPECT_EQ(g->TextMatrix(1, ChlCol::TotDeposit), QStringLiteral("25250.75"));
    EXPECT_EQ(g->TextMatrix(2, ChlCol::SrNo), QStringLiteral("2"));

    // The same rule where the figure is pasted: paise in the fee are taken,
    // paise in the tax are refused and nothing is pasted.
    const struct { int col; const char* text; bool taken; } pastes[] = {
        {ChlCol::Fee, "10.25", true}, {ChlCol::Interest, "7", true}, {ChlCol::TDS, "100.50", false},
        {ChlCol::Others, "0.5", false}};
    for (const auto& p : pastes) {
        SCOPED_TRACE(p.text);
        const QString was = g->TextMatrix(2, p.col);
        QGuiApplication::clipboard()->setText(QString::fromLatin1(p.text));
        g->setRow(2);
        g->setCol(p.col);
        const qsizetype told = DialogScript::messages().size();
        if (!p.taken) DialogScript::answerMessage(MsgResult::OK);
        w().mnuPasteExcel->trigger();
        EXPECT_EQ(g->TextMatrix(2, p.col), p.taken ? QString::fromLatin1(p.text) : was);
        EXPECT_EQ(DialogScript::messages().size(), told + (p.taken ? 0 : 1));
        if (!p.taken) EXPECT_TRUE(DialogScript::messages().last().contains(QStringLiteral("has paise")));
    }
}
