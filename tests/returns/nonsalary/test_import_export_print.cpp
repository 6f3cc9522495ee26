// The editor's workbook imports (one deductee layout per form, one challan
// layout), paste, grid exports, and its prints: Form 27A/27B, the ITNS 281
// challan, the Form 27 statement with its section flags, and the
// certificate command. The prints are made for a statement whose year end
// is not the one selected in the main window any more.
#include <array>
#include <atomic>
#include <cmath>
#include <csignal>
#include <pthread.h>
#include <map>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "editor_fixture.h"
#include "platform/core/values.h"
#include "platform/files/workbook.h"
#include "platform/process/process.h"
#include "returns/common/GridImport.h"
#include "returns/common/GridTransfer.h"
#include "returns/nonsalary/DeducteeColumns.h"
#include "returns/common/StatementReports.h"
#include "returns/nonsalary/ImportExportPrint.h"
#include "shell/ModInWords.h"
#include "shell/frmMain.h"
#include "support/grid_text.h"
#include "support/layout_workbook.h"
#include "support/testsupport.h"
#include "support/window_keys.h"
#include "xlsfixture.h"
#include "zipfixture.h"
#include "support/full_disk.h"

using namespace nonsalary_test;
using namespace tds::nonsalary;
using tds::files::Cell;

namespace {

using tds::test::sheets::d;
using tds::test::sheets::n;
using tds::test::sheets::Row;
using tds::test::sheets::t;

// Sheet column of a letter: "A" 0, "AA" 26.
int col(const char* letters) {
    int c = 0;
    for (const char* p = letters; *p; ++p) c = c * 26 + (*p - 'A' + 1);
    return c - 1;
}

// A sheet headed as a workbook made for the import heads it: the challan
// layout, or the deductee layout of the form `tag`.
tds::files::Sheet sheet(const char* name, std::vector<Row> rows, const char* tag = "26") {
    using L = tds::test::sheets::Layout;
    const QLatin1String t(tag);
    const L layout = QLatin1String(name) == QLatin1String("CHALLAN") ? L::Challan
                     : t == QLatin1String("27")                      ? L::Deductee27
                     : t == QLatin1String("27E")                     ? L::Deductee27E
                                                                     : L::Deductee26;
    return tds::test::sheets::layoutSheet(name, layout, std::move(rows));
}

// The same sheet as an Excel 97-2003 file.
void writeXls(const QString& path, const tds::files::Sheet& s) {
    tds::test::XlsSheet x{s.name, {}};
    for (int r = 0; r < s.rowCount(); ++r)
        for (int c = 0; c < int(s.rows[size_t(r)].size()); ++c) {
            const Cell& cell = s.rows[size_t(r)][size_t(c)];
            using K = tds::test::XlsCell::Kind;
            // An empty text is an empty cell to the import.
            if (cell.type() == Cell::Type::Text && cell.toText().isEmpty()) continue;
            if (cell.type() == Cell::Type::Text) x.cells.push_back({K::Text, r, c, cell.toText(), 0});
            else if (cell.type() == Cell::Type::Number) x.cells.push_back({K::Number, r, c, {}, cell.toNumber()});
            else if (cell.type() == Cell::Type::Date) x.cells.push_back({K::Date, r, c, {}, cell.toNumber()});
            // #N/A as an error constant, #DIV/0! as a formula's result.
            else if (cell.type() == Cell::Type::Error)
                x.cells.push_back(cell.errorText() == QLatin1String("#DIV/0!") ? tds::test::XlsCell{K::Formula, r, c, {}, 0x07}
                                                                              : tds::test::XlsCell{K::Error, r, c, {}, 0x2A});
        }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tds::test::makeXls({x}));
}

// The months the fixture rows' dates move on from the first quarter's, to
// the quarter of the statement last opened (openStatement).
int gQuarterMonths = 0;
// A date of the fixture rows, in the statement's quarter.
Cell qd(int y, int m, int day) { return Cell::date(QDate(y, m, day).addMonths(gQuarterMonths)); }

// Cells at sheet columns given by letter.
Row cells(std::initializer_list<std::pair<const char*, Cell>> list) {
    Row r;
    for (const auto& [letters, cell] : list) {
        const int c = col(letters);
        if (int(r.size()) <= c) r.resize(size_t(c) + 1);
        r[size_t(c)] = cell;
    }
    return r;
}

// The forms and where their deductee sheets keep the columns from O on.
struct Form {
    int command;
    const char* tag;
    const char* section;       // column C / challan column B
    const char* sectionCode;   // the grid's "Section Code"
    const char* tdsCode;       // the grid's "TDS Code" ("TCS Code")
    const char* secId;
    bool xls;
    const char* purchases;     // "Total Value of Purchases", "" for none
    // amount paid, date of payment, book entry, rate, grossing up, TDS,
    // surcharge, cess, tax deducted, tax deposited, date of deduction, date
    // of deposit, certificate date, remark, certificate number u/s 197
    const char* run[15];
    const char* grossingUp;    // what "Yes" becomes
    const char* rateBasis;     // 27Q: "Whether TDS rate ...", "" for none
};
const Form kForms[] = {
    {4010, "26", "194C", "194C", "94C", "14", false, "",
     {"O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "AA", "AB", "AC"}, "Y", ""},
    {4012, "27", "195", "195", "195", "42", true, "",
     {"P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "AA", "AB", "AC", "AD"}, "Y", "AE"},
    {4013, "27E", "6CE", "206C", "6CE", "50", false, "O",
     {"P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "AA", "AB", "AC", "AD"}, "Yes", ""},
};
const int kRunColumns[15] = {ColAmountPaid,        ColPaymentDate,      ColBookEntry,       ColRate,
                             ColGrossingUp,        ColTds,              ColSurcharge,       ColCess,
                             ColTotalTaxDeducted,  ColTotalTaxDeposited, ColDeductionDate,  ColTaxDepositedDate,
                             ColCertificateDate,   ColRemark,           ColCertNoIssuedByAO};

// A deductee sheet row of a form: the fixed columns A to N, then the run.
Row deducteeRow(const Form& f, double serial, const char* name, const char* pan, const char* pin,
                const char* country) {
    Row r = cells({{"A", n(1)}, {"B", n(serial)}, {"C", t(f.section)}, {"D", t("02")}, {"E", t(pan)},
                   {"F", t("REF-000001-XYZ")}, {"G", t(name)}, {"H", t("A first address line longer than allowed")},
                   {"I", t("Street 2")}, {"J", t("Area 3")}, {"K", t("City 4")}, {"L", t("District 5")},
                   {"M", t(pin)}, {"N", t(country)}});
    const Cell run[15] = {n(10000),  qd(2023, 5, 15), t("N"),   n(2),   t("Yes"),
                          n(200),    n(0),           n(0),     n(200), n(200),
                          qd(2023, 5, 15), qd(2023, 6, 7), Cell(), t("ABC"), t("CERT-197-ABCDEFGHIJKLMNOP")};
    auto put = [&r](const char* letters, const Cell& c) {
        const int i = col(letters);
        if (int(r.size()) <= i) r.resize(size_t(i) + 1);
        r[size_t(i)] = c;
    };
    for (int i = 0; i < 15; ++i) put(f.run[i], run[i]);
    if (*f.purchases) put(f.purchases, n(50000));
    if (*f.rateBasis) {
        put("AE", t("A"));
        put("AF", t("16X"));
        put("AG", t("ACK15CA"));
    }
    return r;
}

Row challanRow(const char* section, double serial, double minorHead, double taxType, bool withCheque,
               const QString& remark = QStringLiteral("note")) {
    return cells({{"A", n(serial)}, {"B", t(section)}, {"C", n(10000)}, {"D", n(0)}, {"E", n(0)}, {"F", n(50)},
                  {"G", n(0)}, {"H", n(10)}, {"I", n(10060)}, {"J", t(withCheque ? "123456" : "")},
                  {"K", t("0510001")}, {"L", qd(2023, 6, 7)}, {"M", t("00042")}, {"N", t("N")}, {"O", t("24G-1")},
                  {"P", t("DDO7")}, {"Q", n(minorHead)}, {"R", Cell::text(remark)}, {"S", d(2023, 6, 5)},
                  {"T", t("State Bank")}, {"U", n(taxType)}});
}

class ImportExportPrint : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        recording_ = std::make_unique<tds::process::RecordingScope>();
        // A deductee of the deductor, one of another deductor with a PAN
        // the sheets use, and one of another member of the deductor's group.
        db().execute(QStringLiteral("UPDATE DEDUCTOR_MASTER SET GCODE = 7 WHERE DRCODE = 1"));
        addDeductor(2, QStringLiteral("OTHER LTD"), 9);
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, GCODE) VALUES "
                                    "(101, 'Arun Traders', 'AAAPA1234A', 1, 7), (102, 'New Party', 'AAAPN5678Q', 2, 0), "
                                    "(103, 'Group Member', 'AAAPG7777G', 5, 7)"));
        QDir().mkpath(dir_->file(QStringLiteral("Report/dos")));
    }
    void TearDown() override {
        SetCertificateOpener({});
        recording_.reset();
        EditorTest::TearDown();
        frmMain::destroyInstance();
    }

    // The editor of a form on its challan page, for deductor 1 and the
    // selected year end, with the main window's year changed afterwards.
    Frm2627_Q_NewLatest* openStatement(int command, int quarterIndex = 0) {
        Frm2627_Q_NewLatest* w = open(command);
        if (!w) return nullptr;
        gQuarterMonths = 3 * quarterIndex;
        w->Combo1[3]->setCurrentIndex(quarterIndex);
        pickDeductor(w, QStringLiteral("1"));
        answerLists(w);
        tds::test::mousePress(w->CmdPrevious);
        EXPECT_EQ(w->SSTab->currentIndex(), 2);
        w->ReportTarget = {tds::report::Destination::PdfFile, pdf()};
        return w;
    }
    QString path(const char* name) { return dir_->file(QString::fromLatin1(name)); }
    QString pdf() { return dir_->file(QStringLiteral("out.pdf")); }
    void copyReport(const QString& name) {
        ASSERT_TRUE(dir_->copyLayout(name)) << name.toStdString();
    }
    static QString pdfText(const QString& file) { return tds::test::pdfText(file); }
    QString formula(const char* name) {
        return frmMain::instance()->crpt().request().formulas.value(QLatin1String(name)).toText();
    }
    tds::db::Recordset master(long long code) {
        return db().query(QStringLiteral("SELECT * FROM DEDUCTEE_MASTER WHERE DECODE = ?"), {Value(code)});
    }
    // `asked`: the answer to the question of an import into rows held.
    void importChallans(Frm2627_Q_NewLatest* w, const Form& f, std::optional<MsgResult> asked = std::nullopt) {
        const tds::files::Sheet s = sheet("CHALLAN", {challanRow(f.section, 1, 400, 2, true),
                                                      challanRow("", 2, 300, 1, false), {t(""), t("  ")}});
        const QString file = path(f.xls ? "challans.xls" : "challans.xlsx");
        if (f.xls) writeXls(file, s);
        else tds::files::writeXlsx(file, {s});
        DialogScript::answerOpenFile(file);
        if (asked) DialogScript::answerMessage(*asked);
        tds::test::mousePress(w->cmdChallanImport);
    }
    void importDeductees(Frm2627_Q_NewLatest* w, const Form& f, bool fails = false) {
        const tds::files::Sheet s = sheet(
            "DEDUCTEEDETAILS",
            {deducteeRow(f, 1, "  arun traders ", "aaapa1234a", "400001", ""),
             deducteeRow(f, 2, "New Party", "aaapn5678q", "400002", ""),
             deducteeRow(f, 3, "Foreign Co", "PANNOTAVBL", "999999", "12"),
             deducteeRow(f, 4, "NEW PARTY", "AAAPN5678Q", "400002", ""),
             deducteeRow(f, 5, "Group Member", "AAAPG7777G", "110001", ""), {t(""), t(" ")}},
            f.tag);
        const QString file = path(f.xls ? "deductees.xls" : "deductees.xlsx");
        if (f.xls) writeXls(file, s);
        else tds::files::writeXlsx(file, {s});
        DialogScript::answerOpenFile(file);
        // A failure is told; else a new deductee without a PAN is named
        // as having no type yet.
        if (fails || count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTEE_MASTER WHERE DNAME = 'Foreign Co'")) == 0) ok();
        tds::test::mousePress(w->cmdDeducteeImport);
    }

    // The deductee import of `file` through the page's "&Import" button is
    // refused with a message naming the file and holding each of `texts`;
    // neither the grid nor any table changes.
    void importRefused(Frm2627_Q_NewLatest* w, const QString& file, std::initializer_list<const char*> texts) {
        const auto gridBefore = tds::test::gridText(w->flx);
        const auto tablesBefore = everyTable();
        const QStringList rowsBefore = tds::test::everyRow(db());
        DialogScript::answerOpenFile(file);
        ok();
        QTest::mouseClick(w->cmdDeducteeImport, Qt::LeftButton);
        ASSERT_FALSE(DialogScript::log().isEmpty());
        EXPECT_EQ(DialogScript::log().last().title, QStringLiteral("Error"));
        const QString shown = lastMessage();
        EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(file))) << shown.toStdString();
        for (const char* text : texts) EXPECT_TRUE(shown.contains(QLatin1String(text))) << shown.toStdString();
        EXPECT_EQ(tds::test::gridText(w->flx), gridBefore);
        EXPECT_TRUE(everyTable() == tablesBefore) << "a table changed";
        EXPECT_EQ(tds::test::everyRow(db()), rowsBefore);
    }

    // Every row of every table, in stored order.
    std::map<QString, std::vector<std::vector<Value>>> everyTable() {
        std::map<QString, std::vector<std::vector<Value>>> out;
        for (const QString& t : db().tableNames())
            out[t] = db().query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(tds::db::quoteName(t))).rows();
        return out;
    }

    std::unique_ptr<tds::process::RecordingScope> recording_;
};

} // namespace

TEST_F(ImportExportPrint, EachFormsSheetsLandInTheirGridColumnsAndMasterRows) {
    for (const Form& f : kForms) {
        SCOPED_TRACE(f.tag);
        db().execute(QStringLiteral("DELETE FROM DEDUCTEE_MASTER WHERE DECODE > 103"));
        Frm2627_Q_NewLatest* w = openStatement(f.command);
        ASSERT_NE(w, nullptr);
        importChallans(w, f);
        tds::ui::FlexGrid* c = w->Flx1;
        const bool tcs = QLatin1String(f.tag) == QLatin1String("27E");
        const std::pair<int, QString> challan[] = {
            {w->ChlColSrNo, "1"},           {w->ChlColSection, tcs ? "206C" : f.section},
            {w->ChlColSectionCode, tcs ? f.section : f.tdsCode}, {w->ChlColTax, "10000.00"},
            {w->ChlColSurcharge, "0.00"},   {w->ChlColCess, "0.00"},      {w->ChlColInterest, "50.00"},
            {w->ChlColFee, "0.00"},         {w->ChlColOthers, "10.00"},      {w->ChlColChequeNo, "123456"},
            {w->ChlColBSRCode, "0510001"},  {w->ChlColChallanDate, "07/06/2023"}, {w->ChlColChallanNo, "00042"},
            {w->ChlColBookEntry, "N"},      {w->ChlColReceipt24G, "24G-1"}, {w->ChlColDDOSeqNo, "DDO7"},
            {w->ChlColMinorHead, "TDS/TCS Regular Assessment"}, {w->ChlColMinorHeadCode, "400"},
            {w->ChlColRemarks, "note"},     {w->ChlColChequeDate, "05/06/2023"}, {w->ChlColBankName, "State Bank"},
            {w->ChlColTaxAppl, tcs ? "Non Company Buyers" : "Non Company Deductees"}, {w->ChlColRowId, ""}};
        for (const auto& [column, text] : challan) EXPECT_EQ(c->TextMatrix(1, column), text) << "challan col " << column;
        // An empty section reads "0"; codes without a name leave it empty.
        EXPECT_EQ(c->TextMatrix(2, tcs ? w->ChlColSectionCode : w->ChlColSection), QStringLiteral("0"));
        EXPECT_EQ(c->TextMatrix(2, w->ChlColMinorHead), QString());
        EXPECT_EQ(c->TextMatrix(2, w->ChlColMinorHeadCode), QStringLiteral("300"));
        EXPECT_EQ(c->TextMatrix(2, w->ChlColTaxAppl), tcs ? QStringLiteral("Company Buyers") : QStringLiteral("Company Deductees"));
        EXPECT_TRUE(c->TextMatrix(3, w->ChlColSrNo).isEmpty());

        w->EnableTab(1);
        importDeductees(w, f);
        tds::ui::FlexGrid* g = w->flx;
        std::vector<std::pair<int, QString>> first = {
            {ColChallanSrNo, "1"},      {ColSrNo, "1"},           {ColSectionCode, f.sectionCode},
            {ColTdsCode, f.tdsCode},    {ColSecId, f.secId},      {ColDeducteeCode, "02"},
            {ColPan, "AAAPA1234A"},     {ColDeducteeRefNo, "REF-000001-XYZ"}, {ColDeducteeName, "arun traders"},
            {ColDeCode, "101"},
            // Filled from the challan of the row's serial after the import.
            {ColBankBranchCode, "0510001"}, {ColChallanDepositDate, "07/06/2023"}, {ColChallanNo, "00042"}};
        const char* run[15] = {"10000.00", "15/05/2023", "N", "2", f.grossingUp, "200.00", "0.00", "0.00", "200.00", "200.00",
                               "15/05/2023", "07/06/2023", "", "A", "CERT-197-ABCDEFGHIJK"};
        for (int i = 0; i < 15; ++i) first.push_back({kRunColumns[i], QString::fromUtf8(run[i])});
        first.push_back({ColTotalValuePurchases, *f.purchases ? "50000.00" : ""});
        const bool q27 = *f.rateBasis;
        first.push_back({ColRateActOrDtaa, q27 ? "A" : ""});
        first.push_back({ColRemittanceCode, q27 ? "16" : ""});
        first.push_back({ColRemittanceName, q27 ? "Dividend" : ""});
        first.push_back({ColAck15CA, q27 ? "ACK15CA" : ""});
        first.push_back({ColCountryCode, q27 ? "113" : ""});
        first.push_back({ColCountryName, q27 ? "India" : ""});
        for (const auto& [column, text] : first) EXPECT_EQ(g->TextMatrix(1, column), text) << "deductee col " << column;
        if (q27) {
            EXPECT_EQ(g->TextMatrix(3, ColCountryName), QStringLiteral("Armenia"));
        }

        // The deductor's own deductee by name and PAN in any case; the same
        // PAN under another deductor is not this deductor's; an empty PAN
        // names nobody; the second row of a new deductee finds the first;
        // a deductee of another member of the group is found.
        const QString fresh = g->TextMatrix(2, ColDeCode);
        EXPECT_NE(fresh, QStringLiteral("102"));
        EXPECT_EQ(g->TextMatrix(4, ColDeCode), fresh);
        EXPECT_EQ(g->TextMatrix(5, ColDeCode), QStringLiteral("103"));
        EXPECT_TRUE(g->TextMatrix(6, ColDeducteeName).isEmpty());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTEE_MASTER")), 5);

        const tds::db::Recordset india = master(fresh.toLongLong());
        ASSERT_FALSE(india.eof());
        const std::pair<const char*, QString> columns[] = {
            {"DNAME", "New Party"},  {"PAN", "AAAPN5678Q"}, {"ADD1", "A first address line long"},
            {"ADD5", "District 5"},  {"PIN", "400002"},     {"DrCode", "1"},
            {"GCODE", "7"},          {"DeRefNo", "REF-000001"}, {"CertNoIssued", "CERT-197-ABCDEFGHIJK"},
            {"CntryCode", "113"}};
        for (const auto& [column, value] : columns) EXPECT_EQ(india.text(QLatin1String(column)), value) << column;
        // A deductee in India takes no state from its PIN.
        EXPECT_TRUE(india.field(QStringLiteral("STATE")).isNull());
        const tds::db::Recordset abroad = master(g->TextMatrix(3, ColDeCode).toLongLong());
        EXPECT_EQ(abroad.text(QStringLiteral("STATE")), QStringLiteral("99"));
        EXPECT_EQ(abroad.text(QStringLiteral("CntryCode")), QStringLiteral("12"));
        closeEditor(w);
    }
}

TEST_F(ImportExportPrint, ImportedRowsGoBelowTheTypedRowsAndAFailureLeavesNothing) {
    Frm2627_Q_NewLatest* w = openStatement(4010);
    ASSERT_NE(w, nullptr);
    tds::ui::FlexGrid* c = w->Flx1;
    for (int r = 1; r <= 3; ++r) c->setTextMatrix(r, w->ChlColSrNo, QString::number(r + 6));
    const int rowsBefore = c->Rows();
    importChallans(w, kForms[0], MsgResult::Yes);   // to adding the sheet's rows to the three
    EXPECT_EQ(c->Rows(), rowsBefore + 2);
    EXPECT_EQ(c->TextMatrix(3, w->ChlColSrNo), QStringLiteral("9"));
    EXPECT_EQ(c->TextMatrix(4, w->ChlColSrNo), QStringLiteral("1"));
    EXPECT_EQ(c->TextMatrix(5, w->ChlColSrNo), QStringLiteral("2"));
    EXPECT_TRUE(c->TextMatrix(6, w->ChlColSrNo).isEmpty());

    // The third master row is refused: neither the two before it nor any
    // grid row stay.
    w->EnableTab(1);
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON DEDUCTEE_MASTER WHEN NEW.DNAME = 'Foreign Co' "
                                "BEGIN SELECT RAISE(ABORT, 'deductee refused'); END"));
    const int deducteeRows = w->flx->Rows();
    importDeductees(w, kForms[0], true);
    ASSERT_FALSE(DialogScript::log().isEmpty());
    EXPECT_EQ(DialogScript::log().last().title, QStringLiteral("Error"));
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("deductee refused")));
    EXPECT_EQ(w->flx->Rows(), deducteeRows);
    EXPECT_TRUE(w->flx->TextMatrix(1, ColDeducteeName).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTEE_MASTER")), 3);

    // A cancelled dialog changes nothing.
    DialogScript::answerOpenFile(QString());
    tds::test::mousePress(w->cmdDeducteeImport);
    EXPECT_EQ(w->flx->Rows(), deducteeRows);
}

// A cell that no column takes, in the second data row of a deductee sheet
// (.xlsx, and .xls for some): the import is refused naming the file, the
// sheet, the row and the column, and neither the grid nor any table
// changes. Numbers and dates once reached the grid as "nan", "inf", a
// 309-digit amount and 26/12/1899; control characters (U+0001, tab, line
// breaks) and negative amounts were taken as they stood, and a PAN or PIN
// of the wrong form went into the deductee master. Every column has a kind:
// a negative number in a date, a rate, a flag or a serial number, a rate
// above 100, a day that is none or a word for an amount was taken too.
TEST_F(ImportExportPrint, CellsNoColumnTakesAreRefusedByCell) {
    Frm2627_Q_NewLatest* w = openStatement(4010);
    ASSERT_NE(w, nullptr);
    w->EnableTab(1);
    tds::ui::FlexGrid* g = w->flx;
    struct Case { const char* what; const char* column; Cell cell; bool xls; const char* why; };
    const Case cases[] = {
        {"NaN", "O", n(std::nan("")), false, "row 3, column 15 (O3) holds NaN"},
        {"infinity", "T", n(-HUGE_VAL), false, "row 3, column 20 (T3) holds an infinite number"},
        {"1e308", "X", n(1e308), false, "row 3, column 24 (X3) holds 1e+308"},
        {"negative date serial", "P", Cell::dateSerial(-5), false, "row 3, column 16 (P3) holds the date serial -5"},
        {"NaN in an .xls", "O", n(std::nan("")), true, "row 3, column 15 (O3) holds NaN"},
        {"1e15 in an .xls", "T", n(1e15), true, "row 3, column 20 (T3) holds 1e+15"},
        {"U+0001 in the name", "G", t("Bad\x01Row"), false, "row 3, column 7 (G3) holds the control character U+0001"},
        {"a tab in an address line, .xls", "H", t("Street\t2"), true, "row 3, column 8 (H3) holds the control character U+0009"},
        {"a carriage return in the reference", "F", t("REF\r1"), false, "(F3) holds the control character U+000D"},
        {"a line feed in the name, .xls", "G", t("Bad\nRow"), true, "(G3) holds the control character U+000A"},
        {"a negative deposit", "X", n(-5000), false, "row 3, column 24 (X3) holds -5000, an amount below zero"},
        {"a negative amount as text, .xls", "O", t("-100"), true, "(O3) holds -100, an amount below zero"},
        {"a section for a PAN", "E", t("206C"), false, "(E3) holds \"206C\", which is no PAN"},
        {"-5000 in the date of payment", "P", n(-5000), false, "row 3, column 16 (P3) holds -5000, which is no date"},
        {"-5000 in the rate", "R", n(-5000), false, "(R3) holds -5000, which is no rate"},
        {"a rate above 100, .xls", "R", n(150), true, "(R3) holds 150, which is no rate"},
        {"-5000 in the book-entry flag", "Q", n(-5000), false, "(Q3) holds -5000, which is no Yes or No"},
        {"a word in the grossing-up flag", "S", t("maybe"), false, "(S3) holds \"maybe\", which is no Yes or No"},
        {"-5000 in the challan serial number", "A", n(-5000), false, "(A3) holds -5000, which is no serial number"},
        {"a fraction for the row's serial, .xls", "B", n(2.5), true, "(B3) holds 2.5, which is no serial number"},
        {"-1 in the date of deduction", "Y", n(-1), false, "(Y3) holds -1, which is no date"},
        {"-1 in the date of deposit, .xls", "Z", n(-1), true, "(Z3) holds -1, which is no date"},
        {"a day that is none", "AA", t("31/02/2024"), false, "(AA3) holds \"31/02/2024\", which is no date"},
        {"a word for an amount", "O", t("lots"), false, "(O3) holds \"lots\", which is no amount"},
        {"a negative deductee code", "D", n(-2), false, "(D3) holds -2, which is no code"},
        {"a signed section", "C", t("-194C"), false, "(C3) holds \"-194C\", which is no code"},
        {"a negative remark", "AB", n(-1), true, "(AB3) holds -1, which is no code"},
        {"a name for a PIN", "M", t("KULKAR"), false, "(M3) holds \"KULKAR\", which is no PIN code"},
        {"no name", "G", t(""), false, "(G3) holds no name"},
        // A formula's error or a formula without its result (they once read
        // as an empty amount), and amounts beyond the paise or the decimals.
        {"#DIV/0! in the amount paid", "O", Cell::error("#DIV/0!"), false, "row 3, column 15 (O3) holds the error #DIV/0! of a formula"},
        {"#N/A in the TDS, .xls", "T", Cell::error("#N/A"), true, "row 3, column 20 (T3) holds the error #N/A of a formula"},
        {"#DIV/0! in the deposit, .xls", "X", Cell::error("#DIV/0!"), true, "(X3) holds the error #DIV/0!"},
        {"a formula without its result", "W", Cell::error(""), false, "(W3) holds a formula whose result the workbook does not keep"},
        {"an error in column A", "A", Cell::error("#REF!"), false, "row 3, column 1 (A3) holds the error #REF!"},
        {"three decimals", "O", t("125000.125"), false, "(O3) holds 125000.125, an amount with more than two decimals"},
        {"three decimals in a number, .xls", "T", n(100.125), true, "(T3) holds 100.125, an amount with more than two decimals"},
        {"an amount beyond the decimals", "O", n(930000000000000.0), false, "(O3) holds 930000000000000, more digits than any column takes"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Row bad = deducteeRow(kForms[0], 2, "Bad Row", "AAAPB2222B", "400002", "");
        bad[size_t(col(k.column))] = k.cell;
        const tds::files::Sheet s =
            sheet("DEDUCTEEDETAILS", {deducteeRow(kForms[0], 1, "Good Row", "AAAPG1111G", "400001", ""), bad});
        const QString file = path(k.xls ? "unfit.xls" : "unfit.xlsx");
        QFile::remove(file);
        if (k.xls) writeXls(file, s);
        else if (k.cell.type() == Cell::Type::Error) tds::test::writeXlsxOf(file, s);
        else tds::files::writeXlsx(file, {s});
        importRefused(w, file, {"the sheet \"DEDUCTEEDETAILS\"", k.why});
    }
    // The same sheet with the cell set right imports; an amount with its
    // plus sign is the amount.
    Row plus = deducteeRow(kForms[0], 2, "Plus Row", "AAAPP3333P", "400003", "");
    plus[size_t(col("O"))] = t("+125000");
    const tds::files::Sheet good =
        sheet("DEDUCTEEDETAILS", {deducteeRow(kForms[0], 1, "Good Row", "AAAPG1111G", "400001", ""), plus});
    tds::files::writeXlsx(path("fit.xlsx"), {good});
    DialogScript::answerOpenFile(path("fit.xlsx"));
    QTest::mouseClick(w->cmdDeducteeImport, Qt::LeftButton);
    EXPECT_EQ(g->TextMatrix(1, ColDeducteeName), QStringLiteral("Good Row"));
    EXPECT_EQ(g->TextMatrix(1, ColAmountPaid), QStringLiteral("10000.00"));
    EXPECT_EQ(g->TextMatrix(2, ColDeducteeName), QStringLiteral("Plus Row"));
    EXPECT_EQ(g->TextMatrix(2, ColAmountPaid), QStringLiteral("125000.00"));
}

// An imported amount shows as a typed one does, "#0.00", whether the sheet
// holds a number, digits as text or a signed text (the digits once came in
// as they were read: "200" beside a typed 200.00). Row 1 is typed over,
// key by key on the window; row 2 keeps what the import put there.
TEST_F(ImportExportPrint, AnImportedAmountShowsAsATypedOne) {
    Frm2627_Q_NewLatest* w = openStatement(4010);
    ASSERT_NE(w, nullptr);
    w->EnableTab(1);
    tds::ui::FlexGrid* g = w->flx;
    const struct { int column; const char* letters; Cell imported; const char* typed; const char* shown; } cases[] = {
        {ColAmountPaid, "O", n(10000), "10000", "10000.00"},
        {ColTds, "T", t("200"), "200", "200.00"},
        {ColSurcharge, "U", t(" 20.5"), "20.5", "20.50"},
        {ColTotalTaxDeposited, "X", t("+200"), "200", "200.00"},
    };
    Row imported = deducteeRow(kForms[0], 2, "Imported Row", "AAAPP3333P", "400003", "");
    for (const auto& k : cases) imported[size_t(col(k.letters))] = k.imported;
    tds::files::writeXlsx(path("amounts.xlsx"),
                          {sheet("DEDUCTEEDETAILS",
                                 {deducteeRow(kForms[0], 1, "Typed Row", "AAAPG1111G", "400001", ""), imported})});
    DialogScript::answerOpenFile(path("amounts.xlsx"));
    QTest::mouseClick(w->cmdDeducteeImport, Qt::LeftButton);
    ASSERT_EQ(g->TextMatrix(2, ColDeducteeName), QStringLiteral("Imported Row"));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.letters);
        // A surcharge on a 26Q row is told as not applying, and kept.
        if (k.column == ColSurcharge) DialogScript::answerMessage(MsgResult::OK);
        // So is a deposit unlike the deduction (220.50 here).
        if (k.column == ColTotalTaxDeposited) DialogScript::answerMessage(MsgResult::OK);
        tds::test::typeIntoCellOnWindow(*g, 1, k.column, QString::fromLatin1(k.typed));
        EXPECT_EQ(g->TextMatrix(1, k.column), QString::fromLatin1(k.shown));
        EXPECT_EQ(g->TextMatrix(2, k.column), g->TextMatrix(1, k.column));
    }
}

// A workbook of another layout is refused at its heading row, naming the
// column, before any row is taken: nothing reaches the grid or the deductee
// master. A 26Q sheet read by the 27EQ editor once came in shifted (a
// buyer named "150500" with PAN "206C"), and its deductees stayed in the
// master after the editor was closed unsaved.
TEST_F(ImportExportPrint, ASheetOfAnotherLayoutIsRefusedAtItsHeadingsAndAddsNoDeductee) {
    const struct { const char* what; int command; tds::files::Sheet sheet; const char* why; } cases[] = {
        {"a 26Q sheet in the 27EQ editor", 4013,
         sheet("DEDUCTEEDETAILS", {deducteeRow(kForms[0], 1, "New Buyer", "AAAPN1111N", "400001", "")}, "26"),
         "the sheet \"DEDUCTEEDETAILS\" lacks the column \"Total Value of Purchases\" (column O of the layout): O1 is "
         "headed \"Amount Paid/Credited\", the layout's next column"},
        {"the challan sheet under the deductee sheet's name", 4010,
         tds::test::sheets::layoutSheet("DEDUCTEEDETAILS", tds::test::sheets::Layout::Challan,
                                        {challanRow("194C", 1, 200, 2, true)}),
         "column B (B1) is headed \"Section\" where the layout has \"Sr. No.\""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Frm2627_Q_NewLatest* w = openStatement(k.command);
        ASSERT_NE(w, nullptr);
        w->EnableTab(1);
        const QString file = path("other-layout.xlsx");
        QFile::remove(file);
        tds::files::writeXlsx(file, {k.sheet});
        importRefused(w, file, {k.why});
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTEE_MASTER")), 3);
        closeEditor(w);
    }
}

// A workbook with two deductee sheets of one name (but for letter case):
// neither is read in silence, the import is refused naming both. (The
// first was read.)
TEST_F(ImportExportPrint, AWorkbookWithTwoSheetsOfOneNameIsRefusedNamingThem) {
    Frm2627_Q_NewLatest* w = openStatement(4010);
    ASSERT_NE(w, nullptr);
    w->EnableTab(1);
    using K = tds::test::XlsCell::Kind;
    const std::vector<tds::test::XlsCell> cells = {{K::Text, 0, 0, QStringLiteral("Sr. No."), 0}, {K::Number, 1, 0, QString(), 1}};
    const QString file = path("two-sheets.xls");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tds::test::makeXls({{QStringLiteral("DEDUCTEEDETAILS"), cells}, {QStringLiteral("DeducteeDetails"), cells}}));
    f.close();
    importRefused(w, file, {"has 2 sheets named \"DEDUCTEEDETAILS\" (\"DEDUCTEEDETAILS\", \"DeducteeDetails\"): which one "
                            "to import cannot be told"});
    closeEditor(w);
}

TEST_F(ImportExportPrint, PasteAddsARowPerLineBreakAndFillsTheCurrentColumn) {
    Frm2627_Q_NewLatest* w = openStatement(4010);
    ASSERT_NE(w, nullptr);
    w->EnableTab(1);
    tds::ui::FlexGrid* g = w->flx;
    ASSERT_EQ(g->Rows(), 15);
    g->setTextMatrix(8, ColDeducteeRefNo, QStringLiteral("keep"));
    QGuiApplication::clipboard()->setText(QStringLiteral("  R1\tx\r\nR 2\r\nR3\r\n"));
    g->setRow(5);
    g->setCol(ColDeducteeRefNo);
    w->mnuPasteExcel_Click();
    EXPECT_EQ(g->Rows(), 18);
    const auto sel = g->selectedRange();
    EXPECT_EQ(sel.row1, 5);
    EXPECT_EQ(sel.row2, 8);
    EXPECT_EQ(g->TextMatrix(5, ColDeducteeRefNo), QStringLiteral("R1"));
    EXPECT_EQ(g->TextMatrix(6, ColDeducteeRefNo), QStringLiteral("R 2"));
    EXPECT_EQ(g->TextMatrix(7, ColDeducteeRefNo), QStringLiteral("R3"));
    EXPECT_EQ(g->TextMatrix(8, ColDeducteeRefNo), QStringLiteral("keep"));
    EXPECT_TRUE(g->TextMatrix(5, ColDeducteeRefNo + 1).isEmpty());

    // An amount column of the challan grid takes only amounts.
    w->EnableTab(2);
    const int rows = w->Flx1->Rows();
    QGuiApplication::clipboard()->setText(QStringLiteral("100\r\n12.345\r\n"));
    w->Flx1->setRow(1);
    w->Flx1->setCol(w->ChlColTax);
    ok();
    w->mnuPasteExcel_Click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Enter a valid amount: a number not below zero, with at most two decimals."));
    EXPECT_EQ(w->Flx1->Rows(), rows);
    EXPECT_TRUE(w->Flx1->TextMatrix(1, w->ChlColTax).isEmpty());
}

// "Empty Workbook" beside the challan import writes the layout the import
// reads: its sheet, the headings in row 1, one example row of the cell kinds
// (amounts as numbers, the date as a date cell, the total the sum of its
// parts); the import takes the example row back. A workbook of another
// layout is refused naming the command.
TEST_F(ImportExportPrint, TheEmptyWorkbookCommandWritesTheLayoutTheImportTakesBack) {
    Frm2627_Q_NewLatest* w = openStatement(4010);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->cmdChallanLayout->isVisible());
    EXPECT_EQ(w->cmdChallanLayout->text(), tds::returns::layoutWorkbookCommand());
    const QString file = path("layout.xlsx");
    DialogScript::answerSaveFile(file);
    QTest::mouseClick(w->cmdChallanLayout, Qt::LeftButton);
    const tds::files::Workbook book = tds::files::Workbook::read(file);
    ASSERT_EQ(book.sheets().size(), 1u);
    const tds::files::Sheet& c = book.requireSheet(QStringLiteral("CHALLAN"));
    ASSERT_EQ(c.rowCount(), 2);
    EXPECT_EQ(c.columnCount(), 21);
    const QStringList headings = {"Sr. No.", "Section Code", "TDS", "Surcharge", "Education Cess", "Interest", "Fee",
                                  "Others", "Total Tax Deposit", "Cheque / DD No.", "BSR Code",
                                  "Date on which Tax Deposited", "Challan No.", "TDS deposited by Book Entry",
                                  "Receipt No of 24G", "DDO Sequence No", "Minor Head of Challan", "Remarks",
                                  "Bank Cheque Date", "Bank Name", "Type of Tax Applicable"};
    for (int i = 0; i < headings.size(); ++i) EXPECT_EQ(c.cell(0, i).toText(), headings[i]) << i;
    EXPECT_EQ(c.cell(1, 0), t("1"));
    EXPECT_EQ(c.cell(1, 1), t("194C"));
    for (int i = 2; i <= 7; ++i) EXPECT_EQ(c.cell(1, i), n(1000)) << i;
    EXPECT_EQ(c.cell(1, 8), n(6000));   // the sum of its six parts
    EXPECT_EQ(c.cell(1, 10), t("0510308"));
    EXPECT_EQ(c.cell(1, 11).type(), tds::files::Cell::Type::Date);

    // Imported through the page's own import, the example row comes in.
    DialogScript::answerOpenFile(file);
    QTest::mouseClick(w->cmdChallanImport, Qt::LeftButton);
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColSrNo), QStringLiteral("1"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColSection), QStringLiteral("194C"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColTax), QStringLiteral("1000.00"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColTotal), QStringLiteral("6000.00"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColBSRCode), QStringLiteral("0510308"));
    EXPECT_EQ(w->Flx1->TextMatrix(2, w->ChlColSrNo), QString());

    // A workbook without the sheet, and one of another layout, are refused
    // naming the command.
    auto raw = [](const char* name, std::vector<Cell> headings) {
        tds::files::Sheet r;
        r.name = QString::fromLatin1(name);
        r.rows.push_back(std::move(headings));
        r.rows.push_back({t("1"), t("194C")});
        return r;
    };
    const QString other = path("other.xlsx");
    tds::files::writeXlsx(other, {raw("Sheet1", {t("Sr. No."), t("Section Code")})});
    DialogScript::answerOpenFile(other);
    ok();
    QTest::mouseClick(w->cmdChallanImport, Qt::LeftButton);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("\"%1\"").arg(tds::returns::layoutWorkbookCommand())))
        << lastMessage().toStdString();
    const QString renamed = path("renamed.xlsx");
    tds::files::writeXlsx(renamed, {raw("CHALLAN", {t("Sr. No."), t("Amount")})});
    DialogScript::answerOpenFile(renamed);
    ok();
    QTest::mouseClick(w->cmdChallanImport, Qt::LeftButton);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("\"%1\"").arg(tds::returns::layoutWorkbookCommand())))
        << lastMessage().toStdString();
    EXPECT_EQ(w->Flx1->TextMatrix(2, w->ChlColSrNo), QString());
}

// "Empty Workbook" beside every import of the three forms (the deductee
// page's and the challan page's) writes the import's layout: its sheet, the
// headings in row 1 as the layout names them, one example row of the cell
// kinds (amounts as numbers, dates as date cells of the statement's quarter);
// the page's import takes the example row back. A workbook without the sheet
// is refused naming the command. (The deductee pages had no such command,
// and their refusals named none.)
TEST_F(ImportExportPrint, EveryImportsEmptyWorkbookIsItsLayoutAndComesBackIn) {
    // The deductee layout of a form, from its fields.
    auto deducteeHeadings = [](const char* tag) {
        const bool tcs = QLatin1String(tag) == QLatin1String("27E"), q27 = QLatin1String(tag) == QLatin1String("27");
        const QString party = tcs ? QStringLiteral("Buyer") : QStringLiteral("Deductee");
        QStringList h = {"Challan SrNo.", "Sr. No.", tcs ? "TCS Code" : "Section Code", party + " Code", "PAN",
                         party + " Reference Number", party + " Name"};
        for (int i = 1; i <= 5; ++i) h << QStringLiteral("Address line %1").arg(i);
        h << "PIN Code" << "Country Code";
        if (tcs) h << "Total Value of Purchases";
        if (q27) h << "(not used)";
        h << (tcs ? "Amount of Payment/ Debited" : "Amount of Payment/ Credited")
          << (tcs ? "Date of Receipt/ Debit" : "Date of Payment/ Credit") << "Paid by Book Entry"
          << (tcs ? "Rate at which Collected" : "Rate at which deducted") << "Grossing Up" << (tcs ? "TCS" : "TDS")
          << "Surcharge" << "Health & Education Cess" << (tcs ? "Total Tax Collected" : "Total Tax Deducted")
          << "Total tax Deposited" << (tcs ? "Date of Collection" : "Date of Deduction")
          << "Tax Deposited Date to Central Govt."
          << (tcs ? "Tax Coll. Certificate Furnishing Date" : "Tax Ded. Certificate Furnishing Date") << "Remark"
          << "Certificate No. issued by the Assessing Officer u/s 197";
        if (q27)
            h << "Whether the TDS rate is as per the Income-tax Act (a) or the DTAA (b)" << "Nature of Remittance Code"
              << "Unique Acknowledgement of the Form No 15CA";
        return h;
    };
    const QStringList challanHeadings = {"Sr. No.", "Section Code", "TDS", "Surcharge", "Education Cess", "Interest", "Fee",
                                         "Others", "Total Tax Deposit", "Cheque / DD No.", "BSR Code",
                                         "Date on which Tax Deposited", "Challan No.", "TDS deposited by Book Entry",
                                         "Receipt No of 24G", "DDO Sequence No", "Minor Head of Challan", "Remarks",
                                         "Bank Cheque Date", "Bank Name", "Type of Tax Applicable"};
    struct Case {
        const Form& form;
        bool deductees;
        const char* sheet;
    };
    const Case cases[] = {
        {kForms[0], true, "DEDUCTEEDETAILS"}, {kForms[1], true, "DEDUCTEEDETAILS"}, {kForms[2], true, "DEDUCTEEDETAILS"},
        {kForms[1], false, "CHALLAN"},        {kForms[2], false, "CHALLAN"},
    };
    for (const Case& k : cases) {
        const Form& f = k.form;
        SCOPED_TRACE(std::string(f.tag) + (k.deductees ? " deductees" : " challans"));
        Frm2627_Q_NewLatest* w = openStatement(f.command);
        ASSERT_NE(w, nullptr);
        const bool tcs = QLatin1String(f.tag) == QLatin1String("27E"), q27 = QLatin1String(f.tag) == QLatin1String("27");
        if (k.deductees) w->EnableTab(1);
        QWidget* page = w->Frame[k.deductees ? 1 : 2];
        QPushButton* command = tds::test::shownButton(page, tds::returns::layoutWorkbookCommand());
        ASSERT_NE(command, nullptr) << "no \"Empty Workbook\" on the page";
        const QString file = path(k.deductees ? "deductee-layout.xlsx" : "challan-layout.xlsx");
        QFile::remove(file);
        DialogScript::answerSaveFile(file);
        QTest::mouseClick(command, Qt::LeftButton);
        ASSERT_TRUE(QFileInfo::exists(file)) << lastMessage().toStdString();
        const QStringList headings = k.deductees ? deducteeHeadings(f.tag) : challanHeadings;
        const tds::files::Sheet s = tds::test::layoutWritten(file, QString::fromLatin1(k.sheet), headings);
        // The quarter's first day (the statement of the first quarter).
        const QDate first(int(tds::values::numericValueDouble(w->CurPrevYear)) - 1, 4, 1);
        tds::ui::FlexGrid* g = k.deductees ? w->flx : w->Flx1;
        DialogScript::answerOpenFile(file);
        QTest::mouseClick(k.deductees ? w->cmdDeducteeImport : w->cmdChallanImport, Qt::LeftButton);
        if (k.deductees) {
            const int run = col(f.run[0]);
            EXPECT_EQ(s.cell(1, col("C")), t(f.section));
            EXPECT_EQ(s.cell(1, col("E")), t("ABCPK1234Q"));
            EXPECT_EQ(s.cell(1, run), n(100000));
            EXPECT_EQ(s.cell(1, run + 1), Cell::date(first));
            EXPECT_EQ(s.cell(1, run + 10), Cell::date(first));
            const std::pair<int, QString> back[] = {
                {ColChallanSrNo, "1"},
                {ColSrNo, "1"},
                {ColSectionCode, tcs ? "206C" : f.sectionCode},
                {ColTdsCode, f.tdsCode},
                {ColDeducteeCode, "02"},
                {ColPan, "ABCPK1234Q"},
                {ColDeducteeName, "Example Name"},
                {ColAmountPaid, "100000.00"},
                {ColPaymentDate, tds::values::formatDmy(first)},
                {ColRate, q27 ? "20" : "1"},
                {ColTds, q27 ? "20000.00" : "1000.00"},
                {ColTotalTaxDeducted, q27 ? "20800.00" : "1000.00"},
                {ColDeductionDate, tds::values::formatDmy(first)},
            };
            for (const auto& [column, text] : back) EXPECT_EQ(g->TextMatrix(1, column), text) << "grid column " << column;
            if (tcs) EXPECT_EQ(g->TextMatrix(1, ColTotalValuePurchases), QStringLiteral("100000.00"));
            if (q27) EXPECT_EQ(g->TextMatrix(1, ColRemittanceCode), QStringLiteral("27"));
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTEE_MASTER WHERE PAN = 'ABCPK1234Q' AND DNAME = "
                                           "'Example Name'")),
                      1);
        } else {
            EXPECT_EQ(s.cell(1, 1), t(f.section));
            EXPECT_EQ(s.cell(1, 8), n(6000));
            EXPECT_EQ(s.cell(1, 11), Cell::date(first));
            EXPECT_EQ(g->TextMatrix(1, w->ChlColSrNo), QStringLiteral("1"));
            EXPECT_EQ(g->TextMatrix(1, tcs ? w->ChlColSectionCode : w->ChlColSection), QString::fromLatin1(f.section));
            EXPECT_EQ(g->TextMatrix(1, w->ChlColTax), QStringLiteral("1000.00"));
            EXPECT_EQ(g->TextMatrix(1, w->ChlColTotal), QStringLiteral("6000.00"));
            EXPECT_EQ(g->TextMatrix(1, w->ChlColBSRCode), QStringLiteral("0510308"));
            EXPECT_EQ(g->TextMatrix(1, w->ChlColChallanDate), tds::values::formatDmy(first));
        }
        EXPECT_EQ(g->TextMatrix(2, k.deductees ? ColDeducteeName : w->ChlColSrNo), QString());

        // A workbook without the sheet is refused naming the command.
        const QString other = path("no-sheet.xlsx");
        tds::files::writeXlsx(other, {tds::test::sheets::sheet("Sheet1", {t("Sr. No.")}, {{t("1")}})});
        const auto grid = tds::test::gridText(g);
        DialogScript::answerOpenFile(other);
        ok();
        QTest::mouseClick(k.deductees ? w->cmdDeducteeImport : w->cmdChallanImport, Qt::LeftButton);
        EXPECT_TRUE(lastMessage().contains(QStringLiteral("\"%1\"").arg(tds::returns::layoutWorkbookCommand())))
            << lastMessage().toStdString();
        EXPECT_TRUE(lastMessage().contains(QString::fromLatin1(k.sheet))) << lastMessage().toStdString();
        EXPECT_EQ(tds::test::gridText(g), grid);
        // The challans imported are not kept.
        if (!k.deductees) DialogScript::answerMessage(MsgResult::No);
        closeEditor(w);
    }
}

TEST_F(ImportExportPrint, ExportsWriteTheImportsLayoutAndTheDeducteeGridIsSavedFirst) {
    Frm2627_Q_NewLatest* w = openStatement(4010);
    ASSERT_NE(w, nullptr);
    importChallans(w, kForms[0]);
    DialogScript::answerSaveFile(path("challans.xlsx"));
    tds::test::mousePress(w->cmdExportChallan);

    // The challan sheet's layout, the rows holding entries, no row keys.
    const tds::files::Workbook book = tds::files::Workbook::read(path("challans.xlsx"));
    const tds::files::Sheet& c = book.requireSheet(QStringLiteral("CHALLAN"));
    ASSERT_EQ(c.rowCount(), 3);
    const QStringList headings = {"Sr. No.", "Section Code", "TDS", "Surcharge", "Education Cess", "Interest", "Fee",
                                  "Others", "Total Tax Deposit", "Cheque / DD No.", "BSR Code",
                                  "Date on which Tax Deposited", "Challan No.", "TDS deposited by Book Entry",
                                  "Receipt No of 24G", "DDO Sequence No", "Minor Head of Challan", "Remarks",
                                  "Bank Cheque Date", "Bank Name", "Type of Tax Applicable"};
    for (int i = 0; i < headings.size(); ++i) EXPECT_EQ(c.cell(0, i).toText(), headings[i]) << i;
    const std::pair<int, Cell> first[] = {{0, t("1")}, {1, t("194C")}, {2, n(10000)}, {5, n(50)}, {7, n(10)},
                                          {8, n(10060)}, {9, t("123456")}, {10, t("0510001")}, {11, d(2023, 6, 7)},
                                          {12, t("00042")}, {16, t("400")}, {17, t("note")}, {18, d(2023, 6, 5)},
                                          {19, t("State Bank")}, {20, t("2")}};
    for (const auto& [column, cell] : first) EXPECT_EQ(c.cell(1, column), cell) << "column " << column;
    EXPECT_EQ(c.cell(2, 1), t("0"));
    EXPECT_EQ(c.cell(2, 20), t("1"));
    EXPECT_EQ(c.columnCount(), 21);
    ASSERT_FALSE(tds::process::recordedRequests().empty());
    EXPECT_EQ(tds::process::recordedRequests().back().url.toLocalFile(), path("challans.xlsx"));

    // The deductee export stores the grid first; the master's address,
    // PIN and country go beside each row.
    w->EnableTab(1);
    importDeductees(w, kForms[0]);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deductee_Trans")), 0);
    DialogScript::answerSaveFile(path("deductees.xlsx"));
    tds::test::mousePress(w->cmdExportDeductee);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deductee_Trans WHERE FMNo = '26' AND DRCODE = 1")), 5);
    const tds::files::Workbook ded = tds::files::Workbook::read(path("deductees.xlsx"));
    const tds::files::Sheet& s = ded.requireSheet(QStringLiteral("DEDUCTEEDETAILS"));
    ASSERT_EQ(s.rowCount(), 6);
    EXPECT_EQ(s.cell(0, col("E")).toText(), QStringLiteral("PAN"));
    EXPECT_EQ(s.cell(1, col("G")).toText(), QStringLiteral("arun traders"));
    EXPECT_EQ(s.cell(2, col("H")).toText(), QStringLiteral("A first address line long"));
    EXPECT_EQ(s.cell(2, col("M")).toText(), QStringLiteral("400002"));
    EXPECT_EQ(s.cell(3, col("N")).toText(), QStringLiteral("12"));   // the country of the deductee abroad
    EXPECT_EQ(s.cell(1, col("O")), n(10000));

    // A file that cannot be written is told; nothing opens.
    const size_t opened = tds::process::recordedRequests().size();
    w->EnableTab(2);
    DialogScript::answerSaveFile(path("no/such/folder/x.xlsx"));
    ok();
    tds::test::mousePress(w->cmdExportChallan);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("The grid could not be exported to"))) << lastMessage().toStdString();
    EXPECT_EQ(tds::process::recordedRequests().size(), opened);
}

// Texts a spreadsheet would run as formulas: imported, they stay the texts
// they are; exported, each is written after an apostrophe (numbers stay
// numbers), so the spreadsheet opens them as text; and the export, saved as
// a workbook and imported into another editor, gives the grid's texts back.
// (A remark =HYPERLINK(...) was exported as it stood, and a spreadsheet ran it.)
TEST_F(ImportExportPrint, FormulaLikeTextsAreExportedAsTextAndComeBackExact) {
    const QString link = QStringLiteral("=HYPERLINK(\"http://x.example/\",\"y\")");
    const struct { QString sheet, grid, exported; } cases[] = {
        {link, link, QLatin1Char('\'') + link},
        {QLatin1Char('\'') + link, link, QLatin1Char('\'') + link},   // as the export wrote it
        {QStringLiteral("+91 22 2200"), QStringLiteral("+91 22 2200"), QStringLiteral("'+91 22 2200")},
        {QStringLiteral("-paid late"), QStringLiteral("-paid late"), QStringLiteral("'-paid late")},
        {QStringLiteral("@SUM(A1)"), QStringLiteral("@SUM(A1)"), QStringLiteral("'@SUM(A1)")},
        {QStringLiteral("'quoted"), QStringLiteral("'quoted"), QStringLiteral("''quoted")},
        {QStringLiteral("-12.50"), QStringLiteral("-12.50"), QStringLiteral("-12.50")},
        {QStringLiteral("plain = text"), QStringLiteral("plain = text"), QStringLiteral("plain = text")},
    };
    auto importRemarks = [&](Frm2627_Q_NewLatest* w, const Form& f, const std::function<QString(int)>& remark) {
        std::vector<Row> rows;
        for (int i = 0; i < int(std::size(cases)); ++i) rows.push_back(challanRow(f.section, i + 1, 400, 2, true, remark(i)));
        const QString file = path("remarks.xlsx");
        tds::files::writeXlsx(file, {sheet("CHALLAN", rows)});
        DialogScript::answerOpenFile(file);
        tds::test::mousePress(w->cmdChallanImport);
    };
    Frm2627_Q_NewLatest* w = openStatement(4010);
    ASSERT_NE(w, nullptr);
    importRemarks(w, kForms[0], [&](int i) { return cases[i].sheet; });
    DialogScript::answerSaveFile(path("remarks-out.xlsx"));
    tds::test::mousePress(w->cmdExportChallan);
    const tds::files::Workbook book = tds::files::Workbook::read(path("remarks-out.xlsx"));
    const tds::files::Sheet& out = book.requireSheet(QStringLiteral("CHALLAN"));
    QStringList exported;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].sheet.toStdString());
        EXPECT_EQ(w->Flx1->TextMatrix(i + 1, w->ChlColRemarks), cases[i].grid);
        EXPECT_EQ(out.cell(i + 1, col("R")).toText(), cases[i].exported);
        EXPECT_EQ(out.cell(i + 1, col("C")), n(10000));
        exported << out.cell(i + 1, col("R")).toText();
    }
    DialogScript::answerMessage(MsgResult::No);   // the imported rows are not saved
    closeEditor(w);

    Frm2627_Q_NewLatest* again = openStatement(4013);
    ASSERT_NE(again, nullptr);
    importRemarks(again, kForms[2], [&](int i) { return exported.value(i); });
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(again->Flx1->TextMatrix(i + 1, again->ChlColRemarks), cases[i].grid) << cases[i].sheet.toStdString();
}

// The grid export on a full disk: 3,000 rows into 8 KB of room once left
// a file of 8,192 bytes and said nothing. The file is removed, the user
// told the disk is full, and nothing is opened.
TEST_F(ImportExportPrint, AGridExportOnAFullDiskLeavesNoFileAndSaysSo) {
    Frm2627_Q_NewLatest* w = openStatement(4010);
    ASSERT_NE(w, nullptr);
    w->Flx1->setRows(3001);
    for (int r = 1; r < 3001; ++r) {
        w->Flx1->setTextMatrix(r, w->ChlColSrNo, QString::number(r));
        w->Flx1->setTextMatrix(r, w->ChlColTax, QStringLiteral("10000.00"));
    }
    ASSERT_TRUE(QDir().mkpath(path("exports")));
    const QString file = path("exports/full.xlsx");
    const size_t opened = tds::process::recordedRequests().size();
    DialogScript::answerSaveFile(file);
    ok();
    {
        const tds::test::DiskRoom room(8192);
        ASSERT_TRUE(room.ok());
        QTest::mouseClick(w->cmdExportChallan, Qt::LeftButton);
    }
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("The grid could not be exported to %1.\n").arg(file)))
        << lastMessage().toStdString();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(QDir(path("exports")).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(tds::process::recordedRequests().size(), opened);
    // With room the same grid is written whole.
    DialogScript::answerSaveFile(file);
    QTest::mouseClick(w->cmdExportChallan, Qt::LeftButton);
    const tds::files::Sheet written = tds::files::Workbook::read(file).requireSheet(QStringLiteral("CHALLAN"));
    ASSERT_EQ(written.rowCount(), 3001);
    EXPECT_EQ(written.cell(3000, 0).toText(), QStringLiteral("3000"));
    EXPECT_EQ(written.cell(3000, 2), n(10000));
}

TEST_F(ImportExportPrint, Form27AAnd27BPrintTheStatementsOwnYearAndPeriod) {
    struct Case {
        int command;
        const char* report;
        const char* title;
        const char* formName;
        const char* heading;
    } cases[] = {{4010, "f27A.html", "Form No. 27A ", "26Q", "Form No. 27A"},
                 {4013, "f27B.html", "Form No. 27B ", "27EQ", "Form No. 27B"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.formName);
        DIZO_Main::PrevEnd = QStringLiteral("2024");
        Frm2627_Q_NewLatest* w = openStatement(k.command, 3);
        ASSERT_NE(w, nullptr);
        const Form& f = k.command == 4010 ? kForms[0] : kForms[2];
        importChallans(w, f);
        w->EnableTab(1);
        importDeductees(w, f);
        w->deducteeTab().SaveDeducteeDetails();
        // One more row typed, not saved: in the totals, not in the count.
        w->flx->setTextMatrix(6, ColDeducteeName, QStringLiteral("Typed Later"));
        w->flx->setTextMatrix(6, ColAmountPaid, QStringLiteral("5000.50"));
        w->flx->setTextMatrix(6, ColTotalTaxDeducted, QStringLiteral("100"));
        // Below a row without a name nothing counts.
        w->flx->setTextMatrix(8, ColAmountPaid, QStringLiteral("999"));
        // The main window moves on to another year.
        DIZO_Main::PrevEnd = QStringLiteral("2026");
        w->EnableTab(3);
        w->txtF27[5]->setFocus();
        static_cast<QLineEdit*>(w->txtF27[5])->setText(QStringLiteral("Pune"));

        // Without its layout the print fails, is told, and the button is
        // usable again.
        ok();
        tds::test::mousePress(w->cmdPrint27A);
        EXPECT_TRUE(lastMessage().contains(QString::fromLatin1(k.report).section(u'.', 0, 0))) << lastMessage().toStdString();
        EXPECT_TRUE(w->cmdPrint27A->isEnabled());

        copyReport(QString::fromLatin1(k.report));
        tds::test::mousePress(w->cmdPrint27A);
        EXPECT_TRUE(w->cmdPrint27A->isEnabled());
        EXPECT_EQ(frmMain::instance()->crpt().request().title, QString::fromLatin1(k.title));
        const std::pair<const char*, QString> formulas[] = {
            {"FMName", f.tag},        {"TotAmtPaid", "55000.5"},  {"TotTDS", "1100"},   {"NOP", "5"},
            {"DrCode", "1"},          {"PrYr", "2024"},          {"Qrtr", "Y"},        {"FYear", "2023-24"},
            {"DtFrom", "01/01/2024"}, {"DtTo", "31/03/2024"},    {"TotChlAmt", "20120"}, {"FQuarter", "4"},
            {"FRMNAME", k.formName}};
        for (const auto& [name, value] : formulas) EXPECT_EQ(formula(name), value) << name;
        ASSERT_TRUE(QFile::exists(pdf()));
        const QString text = pdfText(pdf());
        QFile::remove(pdf());
        if (text.isEmpty()) {
            closeEditor(w);
            frmMain::destroyInstance();
            continue;   // pdftotext not available
        }
        const QString tan = value(QStringLiteral("SELECT TAN FROM DEDUCTOR_MASTER WHERE DRCODE = 1"));
        for (const QString& want : {QString::fromLatin1(k.heading), QStringLiteral("01/01/2024 to 31/03/2024"),
                                    QStringLiteral("2023-24"), QStringLiteral("ACME TRADERS"), tan,
                                    QStringLiteral("Place: Pune")})
            EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << text.toStdString();
        // The collection statement speaks of the collector, the others of the deductor.
        EXPECT_EQ(text.contains(QStringLiteral("Particulars of the collector")), k.command == 4013) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Particulars of the deductor")), k.command != 4013) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("%1\\s+5\\s+55000\\.50\\s+1100\\.00\\s+20120\\.00")
                                                         .arg(QString::fromLatin1(k.formName)))))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("2025-26")));
        closeEditor(w);
        frmMain::destroyInstance();
    }
}

TEST_F(ImportExportPrint, TheChallanOfARowIsStoredForTheStatementsYearThenPrinted) {
    Frm2627_Q_NewLatest* w = openStatement(4010);
    ASSERT_NE(w, nullptr);
    copyReport(QStringLiteral("fitns281N_data.html"));
    importChallans(w, kForms[0]);
    DIZO_Main::PrevEnd = QStringLiteral("2026");
    db().execute(QStringLiteral("INSERT INTO ITNS281_NON (srno, cid, prev_year) VALUES (9, 1, '2024'), (9, 1, '2023'), "
                                "(9, 2, '2024')"));
    // A formula left by an earlier print does not reach this one.
    frmMain::instance()->crpt().SetFormula(QStringLiteral("FQuarter = 4"));
    w->Flx1->setRow(1);
    yes();
    w->mnuPrintChallan_Click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Do you want to Print the Challan Srno 1"));
    EXPECT_EQ(frmMain::instance()->crpt().request().formulas.keys(),
              (QStringList{"Prev_Year", "Srno", "deductor", "monval", "totwords"}));

    auto stored = [this] {
        return db().query(QStringLiteral("SELECT * FROM ITNS281_NON WHERE cid = 1 AND prev_year = '2024'"));
    };
    tds::db::Recordset r = stored();
    ASSERT_EQ(r.recordCount(), 1);
    const QString state = value(QStringLiteral("SELECT STNAME FROM MASTER_STATE WHERE STCODE = '27'"));
    const QString tan = value(QStringLiteral("SELECT TAN FROM DEDUCTOR_MASTER WHERE DRCODE = 1"));
    const QString pan = value(QStringLiteral("SELECT PAN FROM DEDUCTOR_MASTER WHERE DRCODE = 1"));
    const std::pair<const char*, QString> expected[] = {
        {"srno", "1"},          {"optval", "2"},          {"typeofpay", "94C"},      {"AsstYear", "2024-25"},
        {"PayIncome", "10000"}, {"PaySChrg", "0"},        {"Interest", "50"},        {"Penalty", "0"},
        {"Othany", "10"},       {"Paymode", "Q"},         {"ChqNo", "123456"},       {"Bank", "State Bank"},
        {"chqdated", "2023-06-05"}, {"ChallanDt", "2023-06-07"}, {"Amount", "10060"}, {"Name", "ACME TRADERS"},
        {"add1", "12 MG Road"}, {"add2", "Fort"},         {"add5", "Mumbai"},        {"ostate", state},
        {"TAN", tan},           {"status", "1"},          {"PAN", pan},              {"prvended", ""},
        {"CrDate", "2023-06-07"}, {"Place", ""},          {"PayEdCess", "0"},        {"optpay_reg", "2"},
        {"monthval", "0"},      {"pin", "400001"},        {"phone", "22001100"},     {"Fee", "0"}};
    for (const auto& [column, v] : expected) EXPECT_EQ(r.text(QLatin1String(column)), v) << column;
    // Rows of other years and deductors stay.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ITNS281_NON")), 3);
    EXPECT_EQ(formula("Srno"), QStringLiteral("1"));
    EXPECT_EQ(formula("Prev_Year"), QStringLiteral("2024"));
    EXPECT_EQ(formula("deductor"), QStringLiteral("1"));
    EXPECT_EQ(formula("totwords"), ModInWords::AmountInWords(QStringLiteral("10060")).toUpper());
    ASSERT_TRUE(QFile::exists(pdf()));
    const QString text = pdfText(pdf());
    if (!text.isEmpty()) {
        for (const QString& want : {QStringLiteral("ITNS 281"), QStringLiteral("ACME TRADERS"), tan,
                                    QStringLiteral("2024-25"), QStringLiteral("10060.00"), QStringLiteral("(400) [X]")})
            EXPECT_TRUE(text.contains(want)) << want.toStdString();
    }

    // No cheque number is cash; a section without a payment code is
    // written as it stands; any other minor head is 3.
    w->Flx1->setRow(2);
    yes();
    w->mnuPrintChallan_Click();
    r = stored();
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.text(QStringLiteral("srno")), QStringLiteral("2"));
    EXPECT_EQ(r.text(QStringLiteral("Paymode")), QStringLiteral("C"));
    EXPECT_EQ(r.text(QStringLiteral("typeofpay")), QStringLiteral("0"));
    EXPECT_EQ(r.text(QStringLiteral("optpay_reg")), QStringLiteral("3"));
    EXPECT_EQ(r.text(QStringLiteral("optval")), QStringLiteral("1"));

    // A refused insert is logged and keeps the row printed before.
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ITNS281_NON BEGIN "
                                "SELECT RAISE(ABORT, 'challan refused'); END"));
    w->Flx1->setRow(1);
    yes();
    ok();
    w->mnuPrintChallan_Click();
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("challan refused")));
    EXPECT_EQ(stored().text(QStringLiteral("srno")), QStringLiteral("2"));
    QFile log(dir_->file(QStringLiteral("errors.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLocal8Bit(log.readAll()).contains(QStringLiteral("Frm2627_Q_NewLatest- PrintChallan")));
}

TEST_F(ImportExportPrint, Form27PrintsTheStoredStatementWithItsSectionFlags) {
    DIZO_Main::PrevEnd = QStringLiteral("2005");
    Frm2627_Q_NewLatest* w = openStatement(4012, 2);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->CmdPrint27->isHidden());
    copyReport(QStringLiteral("dos/f27Q.html"));
    // Stored challans of the statement, and some of other quarters.
    const struct { const char* code; const char* quarter; int fq; } challans[] = {
        {"195", "Q3", 3}, {"195", "Q3", 3}, {"196A", "Q3", 3}, {"196a", "Q3", 3}, {"194LBC ", "Q3", 3},
        {"194LBC", "Q3", 3}, {"192", "Q3", 3}, {"196B", "Q2", 2}, {"196C", "Q2", 3}};
    int srno = 0;
    for (const auto& c : challans)
        db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, CHSRNO, SecCode, AmtDed, TotDeposit, FMNo, DRCODE, "
                                    "PREV_YEAR, QUARTER, FQUARTER) VALUES (?, ?, ?, 1000, 1000, '27', 1, '2005', ?, ?)"),
                     {++srno, srno, QString::fromLatin1(c.code), QString::fromLatin1(c.quarter), c.fq});
    db().execute(QStringLiteral("INSERT INTO Deductee_Trans (SRNO, DECODE, SECCODE, AMTPAY, AmtDed, FMNo, DRCODE, "
                                "PREV_YEAR, QUARTER, FQUARTER, CHSRNO, Pan) VALUES "
                                "(1, 101, '195', 25000, 2500, '27', 1, '2005', 'Q3', 3, 1, 'AAAPA1234A')"));
    DIZO_Main::PrevEnd = QStringLiteral("2006");
    w->EnableTab(3);
    tds::test::mousePress(w->CmdPrint27);

    const QMap<QString, tds::db::Value>& set = frmMain::instance()->crpt().request().formulas;
    QStringList names = set.keys();
    names.sort();
    EXPECT_EQ(names, (QStringList{"194LBC", "195", "196A", "DrCode", "FMNO", "FQuarter", "Prev_Year", "Qtr", "SectionMarks", "YrHead"}));
    const std::pair<const char*, QString> values[] = {
        {"FMNO", "27"}, {"DrCode", "1"}, {"Prev_Year", "2005"}, {"Qtr", "Q3"}, {"YrHead", "2005"},
        {"194LBC", "1"}, {"195", "1"}, {"196A", "1"}, {"FQuarter", "3"}};
    for (const auto& [name, v] : values) EXPECT_EQ(formula(name), v) << name;
    EXPECT_EQ(frmMain::instance()->crpt().request().title, QStringLiteral("Form No. 27"));
    ASSERT_TRUE(QFile::exists(pdf()));
    const QString text = pdfText(pdf());
    QFile::remove(pdf());
    if (!text.isEmpty()) {
        for (const char* want : {"FORM No. 27", "Q3", "ACME TRADERS", "Arun Traders", "AAAPA1234A", "25000.00",
                                 "2500.00", "7000.00"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
        // 195, 196A and 194LBC ticked; 194E, 196B, 196C and 196D not.
        EXPECT_EQ(text.count(QStringLiteral("[X]")), 3) << text.toStdString();
    }

    // Without its challans' sections the print is not made: the failure is told.
    db().execute(QStringLiteral("ALTER TABLE CHALLAN_TRANS RENAME TO CHALLAN_TRANS_AWAY"));
    ok();
    tds::test::mousePress(w->CmdPrint27);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("no such table: Challan_Trans"))) << lastMessage().toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
    db().execute(QStringLiteral("ALTER TABLE CHALLAN_TRANS_AWAY RENAME TO CHALLAN_TRANS"));
}

// The 26Q editor's "Print Form 2&6Q", clicked, prints the stored quarter
// as the Print tab's "Form No. 26Q" prints it: the same report, title and
// formulas, the statement's rows on the page.
TEST_F(ImportExportPrint, Form26QPrintsTheStoredStatementAsThePrintTabDoes) {
    DIZO_Main::PrevEnd = QStringLiteral("2024");
    Frm2627_Q_NewLatest* w = openStatement(4010, 1);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->CmdPrint26->isHidden());
    EXPECT_TRUE(w->CmdPrint27->isHidden());
    copyReport(QStringLiteral("dos/f26Q.html"));
    db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, CHSRNO, SecCode, AmtDed, TotDeposit, FMNo, DRCODE, "
                                "PREV_YEAR, QUARTER, FQUARTER) VALUES (1, 1, '194C', 2000, 2000, '26', 1, '2024', 'Y', 2)"));
    db().execute(QStringLiteral("INSERT INTO Deductee_Trans (SRNO, DECODE, SECCODE, AMTPAY, AmtDed, FMNo, DRCODE, "
                                "PREV_YEAR, QUARTER, FQUARTER, CHSRNO, Pan) VALUES "
                                "(1, 101, '194C', 200000, 2000, '26', 1, '2024', 'Y', 2, 1, 'AAAPA1234A')"));
    w->EnableTab(3);
    QFile::remove(pdf());
    QTest::mouseClick(w->CmdPrint26, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(pdf())) << DialogScript::messages().join(u'\n').toStdString();
    const auto& request = frmMain::instance()->crpt().request();
    tds::returns::StatementChoice c;
    c.form = QStringLiteral("26");
    c.yearEnd = QStringLiteral("2024");
    c.drCode = 1;
    c.quarterIndex = 1;
    const tds::returns::StatementReport tab = tds::returns::BuildStatementReport(db(), c);
    EXPECT_TRUE(request.reportFile.endsWith(QStringLiteral("f26Q.rpt"))) << request.reportFile.toStdString();
    EXPECT_EQ(request.title, QStringLiteral("Form No. 26Q"));
    EXPECT_EQ(request.title, tab.title);
    tds::report::ReportRequest expected;
    for (const QString& f : tab.formulas) expected.setFormula(f);
    EXPECT_EQ(request.formulas.keys(), expected.formulas.keys());
    for (const QString& name : expected.formulas.keys())
        EXPECT_EQ(request.formulas.value(name).toText(), expected.formulas.value(name).toText()) << name.toStdString();
    const QString text = pdfText(pdf());
    ASSERT_FALSE(text.isEmpty()) << "the printed PDF could not be read back";
    for (const char* want : {"ACME TRADERS", "AAAPA1234A", "200000.00", "2000.00"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(want))) << want << "\n" << text.toStdString();
}

TEST_F(ImportExportPrint, TheCertificateCommandStoresThePageAndOpensTheCertificates) {
    struct Call {
        int drCode;
        QString year, tag, quarter, name;
        int fQuarter;
    };
    std::vector<Call> calls;
    // Until the certificates register their window the command only stores.
    Frm2627_Q_NewLatest* w = openStatement(4013, 1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmdPrint16A->text(), QStringLiteral("Print &Form 27D"));
    w->EnableTab(3);
    tds::test::mousePress(w->cmdPrint16A);
    SetCertificateOpener([&calls](int dr, const QString& y, const QString& tag, const QString& q, const QString& name,
                                  int fq) { calls.push_back({dr, y, tag, q, name, fq}); });
    DIZO_Main::PrevEnd = QStringLiteral("2026");
    tds::test::mousePress(w->cmdPrint16A);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].drCode, 1);
    EXPECT_EQ(calls[0].year, QStringLiteral("2024"));
    EXPECT_EQ(calls[0].tag, QStringLiteral("27E"));
    EXPECT_EQ(calls[0].quarter, QStringLiteral("Y"));
    EXPECT_EQ(calls[0].name, QStringLiteral("ACME TRADERS"));
    EXPECT_EQ(calls[0].fQuarter, 2);
    closeEditor(w);
    frmMain::destroyInstance();

    // Form 27Q passes its quarter text.
    DIZO_Main::PrevEnd = QStringLiteral("2024");
    w = openStatement(4012, 2);
    ASSERT_NE(w, nullptr);
    w->EnableTab(3);
    tds::test::mousePress(w->cmdPrint16A);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].tag, QStringLiteral("27"));
    EXPECT_EQ(calls[1].quarter, QStringLiteral("Q3"));
    EXPECT_EQ(calls[1].fQuarter, 3);
}

namespace {
// While set, the child of the next fork (the Excel reader's) ends by
// SIGKILL before it reads, as when it is killed from outside.
std::atomic<bool> gKillNextChild{false};
void killTheChild() {
    if (gKillNextChild.load()) ::raise(SIGKILL);
}
} // namespace

// The Excel reader ended by a signal (killed from outside, out of memory):
// the import says that the workbook could not be read and why, not that the
// file is damaged, and nothing changes.
TEST_F(ImportExportPrint, AReaderEndedByASignalIsToldAsSuchNotAsADamagedFile) {
    static const bool installed = ::pthread_atfork(nullptr, nullptr, &killTheChild) == 0;
    ASSERT_TRUE(installed);
    Frm2627_Q_NewLatest* w = openStatement(4010);
    ASSERT_NE(w, nullptr);
    w->EnableTab(1);
    const QString file = path("deductees.xls");
    writeXls(file, sheet("DEDUCTEEDETAILS", {deducteeRow(kForms[0], 1, "Good Row", "AAAPG1111G", "400001", "")}));
    gKillNextChild = true;
    importRefused(w, file, {"could not be read: the Excel reader ended by signal 9 (", "Try the import again"});
    gKillNextChild = false;
    EXPECT_FALSE(lastMessage().contains(QStringLiteral("damaged"))) << lastMessage().toStdString();
    // The same workbook read by a reader left alone imports.
    DialogScript::answerOpenFile(file);
    QTest::mouseClick(w->cmdDeducteeImport, Qt::LeftButton);
    EXPECT_EQ(w->flx->TextMatrix(1, ColDeducteeName), QStringLiteral("Good Row"));
}

// A PAN cell is read as its trimmed capitals before it is checked: " abcde1234f "
// is the master's "ABCDE1234F" (the row takes that deductee, no second one
// is made) and the grid shows the capitals; a row with an empty PAN (a payee
// whose PAN is still to come) is taken, and its PAN waits in the grid. The
// import once refused both, though it had taken them before.
TEST_F(ImportExportPrint, APanCellIsReadAsItsTrimmedCapitalsAndAnEmptyOneIsTaken) {
    for (const Form& f : kForms) {
        SCOPED_TRACE(f.tag);
        db().execute(QStringLiteral("DELETE FROM DEDUCTEE_MASTER WHERE DECODE > 103"));
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, GCODE) VALUES "
                                    "(104, 'Lower Case Ltd', 'ABCDE1234F', 1, 7)"));
        Frm2627_Q_NewLatest* w = openStatement(f.command);
        ASSERT_NE(w, nullptr);
        w->EnableTab(1);
        const tds::files::Sheet s = sheet("DEDUCTEEDETAILS",
                                          {deducteeRow(f, 1, "Lower Case Ltd", " abcde1234f ", "400001", ""),
                                           deducteeRow(f, 2, "Pan To Come", "", "400002", ""),
                                           deducteeRow(f, 3, "Spaced Caps", " aaapa1234a", "400003", "")},
                                          f.tag);
        tds::files::writeXlsx(path("pans.xlsx"), {s});
        DialogScript::answerOpenFile(path("pans.xlsx"));
        ok();   // the deductee without a PAN is named as having no type yet
        const qsizetype told = DialogScript::messages().size();
        QTest::mouseClick(w->cmdDeducteeImport, Qt::LeftButton);
        ASSERT_EQ(DialogScript::messages().size(), told + 1) << DialogScript::messages().join(u'\n').toStdString();
        EXPECT_TRUE(DialogScript::messages().last().contains(QStringLiteral("added for row 3 of the sheet have no")))
            << DialogScript::messages().last().toStdString();
        tds::ui::FlexGrid* g = w->flx;
        EXPECT_EQ(g->TextMatrix(1, ColPan), QStringLiteral("ABCDE1234F"));
        EXPECT_EQ(g->TextMatrix(1, ColDeCode), QStringLiteral("104"));
        EXPECT_EQ(g->TextMatrix(2, ColDeducteeName), QStringLiteral("Pan To Come"));
        EXPECT_TRUE(g->TextMatrix(2, ColPan).isEmpty());
        EXPECT_EQ(g->TextMatrix(3, ColPan), QStringLiteral("AAAPA1234A"));
        // One new deductee: the one without a PAN, kept without one; the
        // third row's name is not the master's "Arun Traders".
        const QString noPan = g->TextMatrix(2, ColDeCode);
        EXPECT_EQ(value(QStringLiteral("SELECT PAN FROM DEDUCTEE_MASTER WHERE DECODE = %1").arg(noPan.toInt())), QString());
        EXPECT_EQ(value(QStringLiteral("SELECT PAN FROM DEDUCTEE_MASTER WHERE DECODE = %1")
                            .arg(g->TextMatrix(3, ColDeCode).toInt())),
                  QStringLiteral("AAAPA1234A"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTEE_MASTER WHERE PAN = 'ABCDE1234F'")), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTEE_MASTER WHERE PAN LIKE '% %' OR PAN <> UPPER(PAN)")), 0);
        closeEditor(w);
    }
}

// The same workbook imported twice (by the page's "&Import", clicked) would
// double the quarter: the second import asks first, naming the deductor,
// the form, the quarter and year, the rows held and the rows to be added,
// with No the default. No leaves every table and the grid as they were
// (the deductee page's rows are not even stored); Yes adds the rows.
TEST_F(ImportExportPrint, ImportingIntoAQuarterThatHoldsRowsAsksFirstAndNoChangesNothing) {
    struct Case {
        const Form& form;
        bool deductees;
        int quarterIndex;
        const char* question;
    };
    const Case cases[] = {
        {kForms[0], false, 0,
         "ACME TRADERS already holds the 26Q statement of the 1st Quarter of 2023-24: 2 challan rows.\r\n"
         "Importing this workbook adds its 2 challan rows to them, so that the statement holds 4 challan rows.\r\n\r\n"
         "Do you want to add them?"},
        {kForms[2], true, 2,
         "ACME TRADERS already holds the 27EQ statement of the 3rd Quarter of 2023-24: 5 collection rows.\r\n"
         "Importing this workbook adds its 5 collection rows to them, so that the statement holds 10 collection rows.\r\n\r\n"
         "Do you want to add them?"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.form.tag);
        db().execute(QStringLiteral("DELETE FROM DEDUCTEE_MASTER WHERE DECODE > 103"));
        Frm2627_Q_NewLatest* w = openStatement(k.form.command, k.quarterIndex);
        ASSERT_NE(w, nullptr);
        if (k.deductees) {
            importChallans(w, k.form);
            w->EnableTab(1);
        }
        tds::ui::FlexGrid* g = k.deductees ? w->flx : w->Flx1;
        QPushButton* button = k.deductees ? w->cmdDeducteeImport : w->cmdChallanImport;
        // The first import asks nothing.
        const qsizetype told = DialogScript::messages().size();
        if (k.deductees) importDeductees(w, k.form);
        else importChallans(w, k.form);
        // Only the new deductee without a PAN is named, for its type.
        ASSERT_EQ(DialogScript::messages().size(), told + (k.deductees ? 1 : 0))
            << DialogScript::messages().join(u'\n').toStdString();
        const QString file = path(k.form.xls ? (k.deductees ? "deductees.xls" : "challans.xls")
                                             : (k.deductees ? "deductees.xlsx" : "challans.xlsx"));

        const auto gridBefore = tds::test::gridText(g);
        const QStringList rowsBefore = tds::test::everyRow(db());
        DialogScript::answerOpenFile(file);
        DialogScript::answerMessage(MsgResult::No);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(DialogScript::messages().size(), told + (k.deductees ? 2 : 1));
        EXPECT_EQ(DialogScript::messages().last(), QString::fromUtf8(k.question));
        EXPECT_EQ(DialogScript::log().last().defaultButton, MsgResult::No);
        EXPECT_EQ(tds::test::gridText(g), gridBefore);
        EXPECT_EQ(tds::test::everyRow(db()), rowsBefore);

        DialogScript::answerOpenFile(file);
        DialogScript::answerMessage(MsgResult::Yes);
        QTest::mouseClick(button, Qt::LeftButton);
        const int key = k.deductees ? ColDeducteeName : w->ChlColSrNo;
        const int held = k.deductees ? 5 : 2;
        EXPECT_EQ(g->TextMatrix(held, key), gridBefore[size_t(held)][size_t(key)]);
        EXPECT_EQ(g->TextMatrix(held + 1, key), g->TextMatrix(1, key));
        EXPECT_EQ(g->TextMatrix(2 * held, key), g->TextMatrix(held, key));
        EXPECT_TRUE(g->TextMatrix(2 * held + 1, key).isEmpty());
        if (!k.deductees) DialogScript::answerMessage(MsgResult::No);   // to storing the challans imported
        closeEditor(w);
    }
}

// The grid export is tab-separated text: its file dialog says so, and the
// file takes the ".xls" ending whatever the user typed (a name ending in
// ".xlsx" once held tab-separated text no spreadsheet opens as such). The
// file is its owner's only under the usual umask, as a statement file is;
// a file of the ending's name is replaced only when the user says so.
TEST_F(ImportExportPrint, TheGridExportIsAWorkbookUnderTheXlsxEndingForItsOwnerOnly) {
    const tds::test::UsualUmask umask;
    Frm2627_Q_NewLatest* w = openStatement(4010);
    ASSERT_NE(w, nullptr);
    importChallans(w, kForms[0]);
    const struct { const char* typed; const char* written; } cases[] = {
        {"grid.xls", "grid.xlsx"}, {"grid", "grid.xlsx"}, {"Grid.XLSX", "Grid.XLSX"},
        {"grid.csv", "grid.xlsx"}, {"q1.2024", "q1.2024.xlsx"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        const QString written = path(k.written);
        QFile::remove(written);
        DialogScript::answerSaveFile(path(k.typed));
        QTest::mouseClick(w->cmdExportChallan, Qt::LeftButton);
        ASSERT_FALSE(DialogScript::log().isEmpty());
        EXPECT_EQ(DialogScript::log().last().kind, tds::ui::DialogRecord::Kind::SaveFile);
        EXPECT_EQ(DialogScript::log().last().filter, QStringLiteral("Excel Workbook (*.xlsx)"));
        const tds::files::Workbook book = tds::files::Workbook::read(written);
        EXPECT_EQ(book.requireSheet(QStringLiteral("CHALLAN")).rowCount(), 3);
        EXPECT_EQ(tds::test::fileMode(written), 0600);
        if (QLatin1String(k.typed) != QLatin1String(k.written)) EXPECT_FALSE(QFile::exists(path(k.typed)));
        EXPECT_EQ(tds::process::recordedRequests().back().url.toLocalFile(), written);
    }

    // "grid.xls" typed again, "grid.xlsx" there: No keeps it as it was.
    QFile::remove(path("grid.xlsx"));
    {
        QFile earlier(path("grid.xlsx"));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("kept");
    }
    const qsizetype told = DialogScript::messages().size();
    DialogScript::answerSaveFile(path("grid.xls"));
    DialogScript::answerMessage(MsgResult::No);
    QTest::mouseClick(w->cmdExportChallan, Qt::LeftButton);
    ASSERT_EQ(DialogScript::messages().size(), told + 1) << "no question";
    EXPECT_TRUE(DialogScript::messages().last().contains(QDir::toNativeSeparators(path("grid.xlsx"))));
    QFile kept(path("grid.xlsx"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    EXPECT_EQ(tds::test::fileMode(path("grid.xlsx")), 0644);
    kept.close();
    // Yes writes it, for its owner only.
    DialogScript::answerSaveFile(path("grid.xls"));
    DialogScript::answerMessage(MsgResult::Yes);
    QTest::mouseClick(w->cmdExportChallan, Qt::LeftButton);
    EXPECT_EQ(tds::files::Workbook::read(path("grid.xlsx")).requireSheet(QStringLiteral("CHALLAN")).rowCount(), 3);
    EXPECT_EQ(tds::test::fileMode(path("grid.xlsx")), 0600);
}

// Every row of a sheet is read to its last: a wholly blank row is passed
// over and told, a row filled in part (nothing in column A) is refused
// naming its cells, in the .xlsx and the .xls reader alike. Rows under a
// blank row were dropped without a word ("2 deduction rows imported" from
// a sheet of 4).
TEST_F(ImportExportPrint, RowsBelowABlankRowAreReadAndARowFilledInPartIsRefused) {
    frmMain::instance()->show();   // its status line tells what was imported
    for (const bool xls : {false, true}) {
        SCOPED_TRACE(xls ? "xls" : "xlsx");
        Frm2627_Q_NewLatest* w = openStatement(4010);
        ASSERT_NE(w, nullptr);
        w->EnableTab(1);
        const Form& f = kForms[0];
        const tds::files::Sheet s = sheet(
            "DEDUCTEEDETAILS", {deducteeRow(f, 1, "First Row", "AAAPF1111F", "400001", ""),
                                deducteeRow(f, 2, "Second Row", "AAAPS2222S", "400002", ""), {}, {t(""), t("   ")},
                                deducteeRow(f, 3, "Third Row", "AAAPT3333T", "400003", ""),
                                deducteeRow(f, 4, "Fourth Row", "AAAPU4444U", "400004", "")});
        const QString file = path(xls ? "blank-row.xls" : "blank-row.xlsx");
        QFile::remove(file);
        if (xls) writeXls(file, s);
        else tds::files::writeXlsx(file, {s});
        DialogScript::answerOpenFile(file);
        QTest::mouseClick(w->cmdDeducteeImport, Qt::LeftButton);
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(w->flx->TextMatrix(r, ColDeducteeName),
                      QString::fromLatin1(std::array{"First Row", "Second Row", "Third Row", "Fourth Row"}[size_t(r - 1)]));
        EXPECT_TRUE(w->flx->TextMatrix(5, ColDeducteeName).isEmpty());
        EXPECT_EQ(frmMain::instance()->statusBar()->currentMessage(),
                  QStringLiteral("4 deduction rows imported from %1. The sheet held 6 rows below its headings: 4 taken, "
                                 "2 wholly blank passed over.")
                      .arg(QFileInfo(file).fileName()));
        closeEditor(w);
    }

    // A row with its serial number left out is refused by its cells.
    Frm2627_Q_NewLatest* w = openStatement(4010);
    ASSERT_NE(w, nullptr);
    w->EnableTab(1);
    Row partial = deducteeRow(kForms[0], 3, "No Serial", "AAAPN3333N", "400003", "");
    partial[0] = Cell();
    tds::files::writeXlsx(path("partial.xlsx"),
                          {sheet("DEDUCTEEDETAILS", {deducteeRow(kForms[0], 1, "First Row", "AAAPF1111F", "400001", ""), {},
                                                     partial})});
    importRefused(w, path("partial.xlsx"),
                  {"the sheet \"DEDUCTEEDETAILS\", row 4 is filled in part: it holds B4, C4, D4, E4, F4, G4 and ",
                   "but nothing in column A (A4), which every row fills"});
}

// A challan's amounts are whole rupees, as its bank challan and the file's
// challan record carry them, and its total is the sum of its parts: a
// figure in paise, or a total of another figure, is refused naming the
// cell. (56851.08 showed as 56851.00 in the window while the file cut
// 117152.86 to 117152.00 and the window rounded it to 117153.00.) Amounts
// written with commas, as Indians or others group them, are the amounts.
TEST_F(ImportExportPrint, AChallansFiguresAreItsWholeRupeesOrRefusedByCell) {
    Frm2627_Q_NewLatest* w = openStatement(4010);
    ASSERT_NE(w, nullptr);
    auto importSheet = [&](std::vector<Row> rows, bool refused) {
        tds::files::writeXlsx(path("paise.xlsx"), {sheet("CHALLAN", std::move(rows))});
        DialogScript::answerOpenFile(path("paise.xlsx"));
        if (refused) ok();
        QTest::mouseClick(w->cmdChallanImport, Qt::LeftButton);
    };
    struct Case { const char* what; const char* column; Cell cell; const char* total; const char* why; };
    const Case cases[] = {
        {"paise in the tax", "C", n(56851.08), "56911.08",
         "(C3) holds 56851.08, an amount with paise where a challan holds whole rupees"},
        {"paise in the interest, as text", "F", t("50.50"), "10060.50", "(F3) holds 50.50, an amount with paise"},
        {"a total that is not the sum", "I", n(10061), nullptr,
         "(I3) holds 10061.00, but its parts (C3, D3, E3, F3, G3, H3) add up to 10060.00"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Row bad = challanRow("194C", 2, 200, 2, true);
        bad[size_t(col(k.column))] = k.cell;
        if (k.total) bad[size_t(col("I"))] = t(k.total);
        const auto before = tds::test::gridText(w->Flx1);
        importSheet({challanRow("194C", 1, 200, 2, true), bad}, true);
        ASSERT_FALSE(DialogScript::log().isEmpty());
        EXPECT_EQ(DialogScript::log().last().title, QStringLiteral("Error"));
        EXPECT_TRUE(lastMessage().contains(QLatin1String(k.why))) << lastMessage().toStdString();
        EXPECT_EQ(tds::test::gridText(w->Flx1), before);
    }
    Row grouped = challanRow("194C", 1, 200, 2, true);
    grouped[size_t(col("C"))] = t("5,18,724");
    grouped[size_t(col("F"))] = t("0");
    grouped[size_t(col("H"))] = t("0");
    grouped[size_t(col("I"))] = t("518,724.00");
    importSheet({grouped}, false);
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColTax), QStringLiteral("518724.00"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColTotal), QStringLiteral("518724.00"));
}

// Sheets as people make them: a title row above the headings, amounts with
// commas, dates dd-mm-yyyy and dd.mm.yyyy read day first; a formula that
// keeps no value (<v></v>) refused naming its cell; a column left out named
// as missing, not as the next column's heading being wrong.
TEST_F(ImportExportPrint, ASheetAsPeopleMakeItIsReadOrRefusedByCell) {
    Frm2627_Q_NewLatest* w = openStatement(4010);
    ASSERT_NE(w, nullptr);
    w->EnableTab(1);
    const Form& f = kForms[0];
    tds::files::Sheet s = sheet("DEDUCTEEDETAILS", {deducteeRow(f, 1, "Comma Row", "AAAPC1111C", "400001", "")});
    Row& row = s.rows[1];
    row[size_t(col("O"))] = t("5,18,724.18");
    row[size_t(col("T"))] = t("51,872.42");
    row[size_t(col("W"))] = t("51872.42");
    row[size_t(col("X"))] = t("51872.42");
    row[size_t(col("P"))] = t("15-05-2023");
    row[size_t(col("Y"))] = t("15.05.2023");
    row[size_t(col("Z"))] = t("7/6/2023");
    // A title and a blank row above the headings.
    s.rows.insert(s.rows.begin(), Row{});
    s.rows.insert(s.rows.begin(), Row{t("Acme Ltd - TDS deductions, Q1 2023-24")});
    tds::files::writeXlsx(path("people.xlsx"), {s});
    DialogScript::answerOpenFile(path("people.xlsx"));
    QTest::mouseClick(w->cmdDeducteeImport, Qt::LeftButton);
    tds::ui::FlexGrid* g = w->flx;
    EXPECT_EQ(g->TextMatrix(1, ColDeducteeName), QStringLiteral("Comma Row"));
    EXPECT_EQ(g->TextMatrix(1, ColAmountPaid), QStringLiteral("518724.18"));
    EXPECT_EQ(g->TextMatrix(1, ColTds), QStringLiteral("51872.42"));
    EXPECT_EQ(g->TextMatrix(1, ColPaymentDate), QStringLiteral("15/05/2023"));
    EXPECT_EQ(g->TextMatrix(1, ColDeductionDate), QStringLiteral("15/05/2023"));
    EXPECT_EQ(g->TextMatrix(1, ColTaxDepositedDate), QStringLiteral("07/06/2023"));
    EXPECT_TRUE(g->TextMatrix(2, ColDeducteeName).isEmpty());
    closeEditor(w);

    w = openStatement(4010);
    ASSERT_NE(w, nullptr);
    w->EnableTab(1);
    // A formula whose result the producer left empty (<v></v>): once "the
    // sheet has a bad number """, naming no cell.
    tds::files::Sheet fs = sheet("DEDUCTEEDETAILS", {deducteeRow(f, 1, "Good Row", "AAAPG1111G", "400001", ""),
                                                     deducteeRow(f, 2, "Formula Row", "AAAPF2222F", "400002", "")});
    fs.rows[2][size_t(col("T"))] = Cell::error(QString());
    tds::test::writeXlsxOf(path("formula.xlsx"), fs, true);
    importRefused(w, path("formula.xlsx"),
                  {"the sheet \"DEDUCTEEDETAILS\", row 3, column 20 (T3) holds a formula whose result the workbook does "
                   "not keep"});

    // The sheet without its column F ("Deductee Reference No."): the
    // columns after it come one to the left.
    tds::files::Sheet missing = sheet("DEDUCTEEDETAILS", {deducteeRow(f, 1, "Good Row", "AAAPG1111G", "400001", "")});
    for (Row& r : missing.rows) r.erase(r.begin() + col("F"));
    tds::files::writeXlsx(path("missing.xlsx"), {missing});
    importRefused(w, path("missing.xlsx"),
                  {"the sheet \"DEDUCTEEDETAILS\" lacks the column \"Deductee Reference Number\" (column F of the layout): "
                   "F1 is headed \"Name of the Deductee\", the layout's next column"});
}

// Rows dated outside the statement's quarter are named in a question
// before anything is added: No leaves the grid and the master as they
// were, Yes takes them. A challan may be deposited up to the end of the
// month after the quarter. (A Q3 statement took July-September payments and
// August challans without a word.)
TEST_F(ImportExportPrint, RowsOfAnotherQuarterAreNamedBeforeTheyAreAdded) {
    Frm2627_Q_NewLatest* w = openStatement(4010);   // the 1st Quarter of 2023-24
    ASSERT_NE(w, nullptr);
    std::vector<Row> challans = {challanRow("194C", 1, 200, 2, true), challanRow("194C", 2, 200, 2, true),
                                 challanRow("194C", 3, 200, 2, true)};
    challans[1][size_t(col("L"))] = d(2023, 7, 31);   // the last day a June tax falls due
    challans[2][size_t(col("L"))] = d(2023, 8, 1);
    tds::files::writeXlsx(path("late.xlsx"), {sheet("CHALLAN", challans)});
    const auto before = tds::test::gridText(w->Flx1);
    DialogScript::answerOpenFile(path("late.xlsx"));
    DialogScript::answerMessage(MsgResult::No);
    QTest::mouseClick(w->cmdChallanImport, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("1 row of the sheet \"CHALLAN\" is dated outside the 1st Quarter of 2023-24 "
                                            "(01/04/2023 to 31/07/2023): row 4 (L4: 01/08/2023).\r\n\r\nDo you want to "
                                            "import them into this statement all the same?"));
    EXPECT_EQ(DialogScript::log().last().defaultButton, MsgResult::No);
    EXPECT_EQ(tds::test::gridText(w->Flx1), before);

    w->EnableTab(1);
    const Form& f = kForms[0];
    Row july = deducteeRow(f, 2, "July Payment", "AAAPJ2222J", "400002", "");
    july[size_t(col("P"))] = d(2023, 7, 1);
    Row march = deducteeRow(f, 3, "March Deduction", "AAAPM3333M", "400003", "");
    march[size_t(col("Y"))] = t("31/03/2023");
    tds::files::writeXlsx(path("other-quarter.xlsx"),
                          {sheet("DEDUCTEEDETAILS", {deducteeRow(f, 1, "In Quarter", "AAAPI1111I", "400001", ""), july, march})});
    const int masters = count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTEE_MASTER"));
    DialogScript::answerOpenFile(path("other-quarter.xlsx"));
    DialogScript::answerMessage(MsgResult::No);
    QTest::mouseClick(w->cmdDeducteeImport, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("2 rows of the sheet \"DEDUCTEEDETAILS\" are dated outside the 1st Quarter of "
                                            "2023-24 (01/04/2023 to 30/06/2023): row 3 (P3: 01/07/2023), row 4 (Y4: "
                                            "31/03/2023).\r\n\r\nDo you want to import them into this statement all the "
                                            "same?"));
    EXPECT_TRUE(w->flx->TextMatrix(1, ColDeducteeName).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTEE_MASTER")), masters);

    DialogScript::answerOpenFile(path("other-quarter.xlsx"));
    DialogScript::answerMessage(MsgResult::Yes);
    QTest::mouseClick(w->cmdDeducteeImport, Qt::LeftButton);
    EXPECT_EQ(w->flx->TextMatrix(2, ColDeducteeName), QStringLiteral("July Payment"));
    EXPECT_EQ(w->flx->TextMatrix(3, ColDeducteeName), QStringLiteral("March Deduction"));
}

// A deductee the import adds to the master takes the type its PAN's fourth
// letter and its deductee code settle (an individual, a firm, a Hindu
// undivided family, a company of a 27Q); where they do not (a company of a
// 26Q, domestic or not; an association of persons; no PAN) the type is left
// empty for the user, and the rows are named. Every new deductee once
// showed "Company, other than domestic company".
TEST_F(ImportExportPrint, ANewDeducteeTakesTheTypeItsPanGivesOrIsNamedForTheUser) {
    const struct { const char* tag; int command; const char* pan; const char* code; const char* type; } cases[] = {
        {"26", 4010, "AAAPI1111I", "02", "1"},   {"26", 4010, "AAAFF2222F", "02", "6"},
        {"26", 4010, "AAAHH3333H", "02", "2"},   {"26", 4010, "AAACC4444C", "01", nullptr},
        {"26", 4010, "AAAAA5555A", "02", nullptr}, {"26", 4010, "AAAPI6666I", "01", nullptr},
        {"27", 4012, "AAACF7777F", "1", "0"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.pan);
        Frm2627_Q_NewLatest* w = openStatement(k.command);
        ASSERT_NE(w, nullptr);
        w->EnableTab(1);
        const Form& f = k.command == 4012 ? kForms[1] : kForms[0];
        Row r = deducteeRow(f, 1, "Typed Party", k.pan, "400001", "");
        r[size_t(col("D"))] = t(k.code);
        tds::files::writeXlsx(path("types.xlsx"), {sheet("DEDUCTEEDETAILS", {deducteeRow(f, 2, "Known Person", "AAAPK9999K", "400002", ""), r}, f.tag)});
        DialogScript::answerOpenFile(path("types.xlsx"));
        if (!k.type) ok();
        QTest::mouseClick(w->cmdDeducteeImport, Qt::LeftButton);
        const tds::db::Recordset m = master(w->flx->TextMatrix(2, ColDeCode).toLongLong());
        ASSERT_FALSE(m.eof());
        if (k.type) {
            EXPECT_EQ(m.text(QStringLiteral("DeducteeType")), QString::fromLatin1(k.type));
        } else {
            EXPECT_TRUE(m.field(QStringLiteral("DeducteeType")).isNull());
            EXPECT_EQ(lastMessage(), QStringLiteral("The deductee master rows added for row 3 of the sheet have no deductee "
                                                    "type: their PAN does not settle it (a company, an association of "
                                                    "persons, a trust, or no PAN yet). Choose the type of each in the "
                                                    "deductee master before the statement file is written."));
        }
        EXPECT_EQ(master(w->flx->TextMatrix(1, ColDeCode).toLongLong()).text(QStringLiteral("DeducteeType")), QStringLiteral("1"));
        closeEditor(w);
    }
}

namespace {
// The grid's rows 1 to `rows`, every column.
std::vector<QStringList> heldRows(const tds::ui::FlexGrid* g, int rows) {
    std::vector<QStringList> out;
    for (int r = 1; r <= rows; ++r) {
        QStringList cells;
        for (int c = 0; c < g->Cols(); ++c) cells << g->TextMatrix(r, c);
        out.push_back(cells);
    }
    return out;
}
// Empties a grid to one blank row.
void emptyGrid(tds::ui::FlexGrid* g) {
    g->setRows(2);
    for (int c = 0; c < g->Cols(); ++c) g->setTextMatrix(1, c, QString());
}
} // namespace

// "Export to Excel" writes a workbook in the import's layout, and the
// import reads it back: a 26Q of 60 deductees, 120 rows under 3 challans,
// exported and imported again gives every row, every column, unchanged, a
// name beginning with "=" or "-" defused in the file and read back without
// its apostrophe. (The export was tab-separated text under ".xls", which the
// import refused as "not an Excel workbook".)
TEST_F(ImportExportPrint, AnExportedStatementImportsBackRowForRow) {
    Frm2627_Q_NewLatest* w = openStatement(4010);
    ASSERT_NE(w, nullptr);
    const Form& f = kForms[0];
    std::vector<Row> challans;
    for (int i = 1; i <= 3; ++i) challans.push_back(challanRow("194C", i, 200, 2, true));
    tds::files::writeXlsx(path("q2-challans.xlsx"), {sheet("CHALLAN", challans)});
    std::vector<Row> rows;
    for (int i = 0; i < 120; ++i) {
        const int party = i % 60;
        const QByteArray pan = QStringLiteral("AAAP%1%2A").arg(QChar(u'A' + party % 26)).arg(party, 4, 10, QLatin1Char('0')).toLatin1();
        const QByteArray name = (party == 7    ? QStringLiteral("=Seven Traders")
                                 : party == 8  ? QStringLiteral("-Eight & Co")
                                               : QStringLiteral("Party %1").arg(party))
                                    .toLatin1();
        Row r = deducteeRow(f, i + 1, name.constData(), pan.constData(), "400001", "");
        r[0] = n(i % 3 + 1);
        r[size_t(col("O"))] = n(10000 + i + 0.25);
        r[size_t(col("T"))] = n(100 + i);
        r[size_t(col("W"))] = n(100 + i);
        r[size_t(col("X"))] = n(100 + i);
        rows.push_back(std::move(r));
    }
    tds::files::writeXlsx(path("q2-deductees.xlsx"), {sheet("DEDUCTEEDETAILS", rows)});
    DialogScript::answerOpenFile(path("q2-challans.xlsx"));
    QTest::mouseClick(w->cmdChallanImport, Qt::LeftButton);
    w->EnableTab(1);
    DialogScript::answerOpenFile(path("q2-deductees.xlsx"));
    QTest::mouseClick(w->cmdDeducteeImport, Qt::LeftButton);
    ASSERT_EQ(w->flx->TextMatrix(120, ColDeducteeName), QStringLiteral("Party 59"));
    const auto challansBefore = heldRows(w->Flx1, 3);
    const auto deducteesBefore = heldRows(w->flx, 120);
    const int masters = count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTEE_MASTER"));

    DialogScript::answerSaveFile(path("out-deductees.xlsx"));
    QTest::mouseClick(w->cmdExportDeductee, Qt::LeftButton);
    w->EnableTab(2);
    DialogScript::answerSaveFile(path("out-challans.xlsx"));
    QTest::mouseClick(w->cmdExportChallan, Qt::LeftButton);
    const tds::files::Sheet out =
        tds::files::Workbook::read(path("out-deductees.xlsx")).requireSheet(QStringLiteral("DEDUCTEEDETAILS"));
    EXPECT_EQ(out.cell(8, col("G")).toText(), QStringLiteral("'=Seven Traders"));
    EXPECT_EQ(out.cell(9, col("G")).toText(), QStringLiteral("'-Eight & Co"));

    emptyGrid(w->Flx1);
    DialogScript::answerOpenFile(path("out-challans.xlsx"));
    QTest::mouseClick(w->cmdChallanImport, Qt::LeftButton);
    w->EnableTab(1);
    emptyGrid(w->flx);
    DialogScript::answerOpenFile(path("out-deductees.xlsx"));
    QTest::mouseClick(w->cmdDeducteeImport, Qt::LeftButton);
    EXPECT_TRUE(DialogScript::unexpected().isEmpty()) << DialogScript::unexpected().join(u'\n').toStdString();
    const auto challansAfter = heldRows(w->Flx1, 3);
    const auto deducteesAfter = heldRows(w->flx, 120);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(challansAfter[size_t(r)], challansBefore[size_t(r)]) << "challan row " << r + 1;
    for (int r = 0; r < 120; ++r)
        for (int c = 0; c < w->flx->Cols(); ++c)
            EXPECT_EQ(deducteesAfter[size_t(r)].value(c), deducteesBefore[size_t(r)].value(c)) << "row " << r + 1 << " column " << c;
    EXPECT_TRUE(w->flx->TextMatrix(121, ColDeducteeName).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTEE_MASTER")), masters);   // the same deductees found
}
