#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "platform/files/workbook.h"
#include "xlsfixture.h"
#include "zipfixture.h"

using namespace tds;
using namespace tds::files;
using tds::test::writeZip;

namespace {

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

const QByteArray kWorkbookXml =
    "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"DEDUCTEEDETAILS\" sheetId=\"1\" r:id=\"rId1\"/>"
    "<sheet name=\"Chart\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>";
const QByteArray kRels =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet\" Target=\"chartsheets/sheet1.xml\"/>"
    "</Relationships>";
const QByteArray kShared =
    "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<si><t>PAN</t></si>"
    "<si><r><t>Ravi </t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">Kumar</t></r><rPh><t>IGNORED</t></rPh></si>"
    "</sst>";
const QByteArray kStyles =
    "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts><numFmt numFmtId=\"164\" formatCode=\"dd\\-mmm\\-yyyy\"/><numFmt numFmtId=\"165\" formatCode=\"&quot;Rs&quot;\\ #,##0.00\"/></numFmts>"
    "<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>"
    "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/><xf numFmtId=\"14\"/></cellXfs>"
    "</styleSheet>";

QByteArray sheetXml(const QByteArray& rows) {
    return "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<sheetData>" + rows + "</sheetData></worksheet>";
}

const QByteArray kRows =
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>Name</t></is></c></row>"
    "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>1</v></c><c r=\"B3\" s=\"1\"><v>45382</v></c>"
    "<c r=\"C3\" s=\"2\"><v>1500.5</v></c><c r=\"D3\" t=\"b\"><v>1</v></c><c r=\"E3\" t=\"e\"><v>#N/A</v></c>"
    "<c r=\"F3\" t=\"str\"><f>A3&amp;\"!\"</f><v>Ravi Kumar!</v></c><c s=\"3\"><v>45017.75</v></c>"
    "<c r=\"H3\"><f>C3*2</f></c><c r=\"I3\" t=\"str\"><f>A3</f></c><c r=\"J3\" s=\"2\"/></row>";

struct Files : ::testing::Test {
    QTemporaryDir dir;
    QString file(const QString& n) const { return dir.filePath(n); }
};

} // namespace

TEST(WorkbookCell, TextAsTheImportsTakeIt) {
    struct Case { Cell cell; const char* text; };
    const std::vector<Case> cases = {
        {Cell(), ""},
        {Cell::text(" AAAPA1234A "), " AAAPA1234A "},
        {Cell::number(1500.5), "1500.5"},
        {Cell::number(100), "100"},
        {Cell::number(-42), "-42"},
        {Cell::number(999999999999999.0), "999999999999999"},
        {Cell::number(-0.0), "0"},
        {Cell::number(0.1 + 0.2), "0.3"},
        {Cell::number(9876543210123.0), "9876543210123"},
        {Cell::number(1e20), "100000000000000000000"},
        {Cell::number(0.000012), "0.000012"},
        {Cell::boolean(true), "True"},
        {Cell::date(QDate(2024, 3, 31)), "31/03/2024"},
        {Cell::dateSerial(45382.5), "31/03/2024"},
        {Cell::dateSerial(0, true), "01/01/1904"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.cell.toText(), QString::fromUtf8(c.text)) << c.text;

    // Serial numbers as workbooks count them, the phantom 29/02/1900 included.
    EXPECT_EQ(Cell::date(QDate(1900, 1, 1)).toNumber(), 1);
    EXPECT_EQ(Cell::date(QDate(1900, 2, 28)).toNumber(), 59);
    EXPECT_EQ(Cell::date(QDate(1900, 3, 1)).toNumber(), 61);
    EXPECT_EQ(Cell::date(QDate(2024, 3, 31)).toNumber(), 45382);
    for (const QDate d : {QDate(1900, 1, 1), QDate(1900, 2, 28), QDate(1900, 3, 1), QDate(2024, 2, 29)})
        EXPECT_EQ(Cell::date(d).toDate(), d) << d.toString().toStdString();
}

TEST_F(Files, XlsxWrittenAndReadBackWithTypes) {
    Sheet deductees;
    deductees.name = QStringLiteral("DEDUCTEEDETAILS");
    deductees.rows = {
        {Cell::text("Sr"), Cell::text("Name"), Cell::text("Amount"), Cell::text("Date"), Cell::text("Resident")},
        {Cell::number(1), Cell::text("  Śrī O'Brien & Co <x> "), Cell::number(1500.25), Cell::date(QDate(2024, 3, 31)), Cell::boolean(true)},
        {Cell::number(2), Cell(), Cell::number(-7), Cell(), Cell::boolean(false)},
    };
    Sheet challan;
    challan.name = QStringLiteral("CHALLAN");
    challan.rows = {{}, {Cell(), Cell(), Cell::text("only C2")}};

    const QString path = file("out.xlsx");
    writeXlsx(path, {deductees, challan});
    // Nothing of the writing is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.xlsx"});

    const Workbook wb = Workbook::read(path);
    EXPECT_EQ(wb.sheetNames(), (QStringList{"DEDUCTEEDETAILS", "CHALLAN"}));
    const Sheet& d = wb.requireSheet(QStringLiteral(" deducteedetails "));
    ASSERT_EQ(d.rowCount(), 3);
    EXPECT_EQ(d.columnCount(), 5);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(d.cell(r, c), deductees.rows[size_t(r)][size_t(c)]) << r << "," << c;
    EXPECT_EQ(d.cell(1, 3).type(), Cell::Type::Date);
    EXPECT_EQ(d.cell(1, 3).toDate(), QDate(2024, 3, 31));
    EXPECT_EQ(d.cell(9, 9).type(), Cell::Type::Empty);

    const Sheet& c = wb.requireSheet(QStringLiteral("CHALLAN"));
    ASSERT_EQ(c.rowCount(), 2);
    EXPECT_TRUE(c.cell(0, 0).isEmpty());
    EXPECT_EQ(c.cell(1, 2).toText(), "only C2");

    try {
        wb.requireSheet(QStringLiteral("SALARY"));
        ADD_FAILURE();
    } catch (const FileError& e) {
        EXPECT_TRUE(e.message().contains(path));
        EXPECT_TRUE(e.message().contains("SALARY"));
    }

    // A failed write leaves an existing file as it was.
    const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    Sheet badName;
    badName.name = QStringLiteral("bad[name]");
    EXPECT_THROW(writeXlsx(path, {badName}), FileError);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_THROW(writeXlsx(file("none/x.xlsx"), {challan}), FileError);
}

TEST_F(Files, XlsxFromOtherProducersReadsAllCellKinds) {
    const QString path = file("import.xlsx");
    writeZip(path, {{"xl/workbook.xml", kWorkbookXml},
                    {"xl/_rels/workbook.xml.rels", kRels},
                    {"xl/sharedStrings.xml", kShared},
                    {"xl/styles.xml", kStyles},
                    {"xl/worksheets/sheet1.xml", sheetXml(kRows)}});
    const Workbook wb = Workbook::read(path);
    EXPECT_EQ(wb.sheetNames(), QStringList{"DEDUCTEEDETAILS"});   // the chart sheet has no cells
    const Sheet& s = wb.requireSheet("DEDUCTEEDETAILS");
    ASSERT_EQ(s.rowCount(), 3);
    EXPECT_EQ(s.columnCount(), 9);
    EXPECT_EQ(s.cell(0, 0), Cell::text("PAN"));
    EXPECT_EQ(s.cell(0, 2), Cell::text("Name"));
    for (int c = 0; c < 7; ++c) EXPECT_TRUE(s.cell(1, c).isEmpty());
    EXPECT_EQ(s.cell(2, 0), Cell::text("Ravi Kumar"));
    EXPECT_EQ(s.cell(2, 1).type(), Cell::Type::Date);
    EXPECT_EQ(s.cell(2, 1).toText(), "31/03/2024");
    EXPECT_EQ(s.cell(2, 2), Cell::number(1500.5));   // a currency format is no date
    EXPECT_EQ(s.cell(2, 3), Cell::boolean(true));
    // An error value, and formulas without a kept result, are no value: not
    // an empty cell (they once read as one, an amount lost without a word).
    EXPECT_EQ(s.cell(2, 4), Cell::error("#N/A"));
    EXPECT_EQ(s.cell(2, 5), Cell::text("Ravi Kumar!"));
    EXPECT_EQ(s.cell(2, 6).toText(), "01/04/2023");   // G3 by position, built-in date format
    EXPECT_EQ(s.cell(2, 7), Cell::error(""));
    EXPECT_EQ(s.cell(2, 8), Cell::error(""));
    EXPECT_TRUE(s.cell(2, 9).isEmpty());             // a formatted cell alone
}

TEST_F(Files, XlsReadWithTypes) {
    const QString path = file("import.xls");
    writeBytes(path, test::makeXls({
        {"DEDUCTEEDETAILS", {
            {test::XlsCell::Kind::Text, 0, 0, "PAN", 0},
            {test::XlsCell::Kind::Text, 0, 1, "Amount", 0},
            {test::XlsCell::Kind::Text, 1, 0, "AAAPA1234A", 0},
            {test::XlsCell::Kind::Number, 1, 1, "", 1500.5},
            {test::XlsCell::Kind::Date, 1, 2, "", 45382},
            {test::XlsCell::Kind::Text, 2, 0, "Śrī", 0},
            {test::XlsCell::Kind::Number, 2, 3, "", 42},
            {test::XlsCell::Kind::Error, 2, 4, "", 0x2A},
            {test::XlsCell::Kind::Formula, 2, 5, "", 0x07},
        }},
        {"CHALLAN", {{test::XlsCell::Kind::Text, 0, 0, "BSR", 0}}},
    }));
    const Workbook wb = Workbook::read(path);
    EXPECT_EQ(wb.sheetNames(), (QStringList{"DEDUCTEEDETAILS", "CHALLAN"}));
    const Sheet& s = wb.requireSheet("deducteedetails");
    ASSERT_EQ(s.rowCount(), 3);
    EXPECT_EQ(s.columnCount(), 6);
    EXPECT_EQ(s.cell(0, 1), Cell::text("Amount"));
    EXPECT_EQ(s.cell(1, 0), Cell::text("AAAPA1234A"));
    EXPECT_EQ(s.cell(1, 1), Cell::number(1500.5));
    EXPECT_EQ(s.cell(1, 2).type(), Cell::Type::Date);
    EXPECT_EQ(s.cell(1, 2).toText(), "31/03/2024");
    EXPECT_TRUE(s.cell(1, 3).isEmpty());
    EXPECT_EQ(s.cell(2, 0), Cell::text("Śrī"));
    EXPECT_EQ(s.cell(2, 3).toText(), "42");
    EXPECT_EQ(s.cell(2, 4), Cell::error("#N/A"));
    EXPECT_EQ(s.cell(2, 5), Cell::error("#DIV/0!"));
    EXPECT_EQ(wb.requireSheet("CHALLAN").cell(0, 0), Cell::text("BSR"));
}

TEST_F(Files, DamagedWorkbooksAreRefusedByName) {
    const QByteArray xls = test::makeXls({{"S", {{test::XlsCell::Kind::Text, 0, 0, "x", 0}}}});
    struct Case { QString name; std::function<void(const QString&)> make; const char* why; };
    const std::vector<Case> cases = {
        {"missing.xlsx", [](const QString&) {}, "does not exist"},
        {"empty.xls", [](const QString& p) { writeBytes(p, {}); }, "not an Excel workbook"},
        {"text.xls", [](const QString& p) { writeBytes(p, "PAN,Name\nAAAPA1234A,Ravi\n"); }, "not an Excel workbook"},
        {"cut.xls", [&](const QString& p) { writeBytes(p, xls.left(700)); }, "damaged"},
        {"scrambled.xls", [&](const QString& p) { QByteArray b = xls; for (int i = 512; i < b.size(); i += 3) b[i] = char(0x5A); writeBytes(p, b); }, "cannot be read"},
        {"cut.xlsx", [&](const QString& p) {
             writeZip(p, {{"xl/workbook.xml", kWorkbookXml}, {"xl/_rels/workbook.xml.rels", kRels},
                          {"xl/worksheets/sheet1.xml", sheetXml(kRows)}});
             QFile f(p); f.open(QIODevice::ReadWrite); f.resize(f.size() / 2); }, "cannot be read"},
        {"noworkbook.xlsx", [](const QString& p) { writeZip(p, {{"word/document.xml", "<w/>"}}); }, "holds no workbook"},
        {"badxml.xlsx", [&](const QString& p) {
             writeZip(p, {{"xl/workbook.xml", kWorkbookXml}, {"xl/_rels/workbook.xml.rels", kRels},
                          {"xl/worksheets/sheet1.xml", sheetXml("<row r=\"1\"><c r=\"A1\"><v>1</v></row>")}}); }, "not readable XML"},
        {"nopart.xlsx", [&](const QString& p) {
             writeZip(p, {{"xl/workbook.xml", kWorkbookXml}, {"xl/_rels/workbook.xml.rels", kRels}}); }, "sheet1.xml is missing"},
        {"shared.xlsx", [&](const QString& p) {
             writeZip(p, {{"xl/workbook.xml", kWorkbookXml}, {"xl/_rels/workbook.xml.rels", kRels},
                          {"xl/worksheets/sheet1.xml", sheetXml("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>")}}); }, "missing shared text"},
        {"ref.xlsx", [&](const QString& p) {
             writeZip(p, {{"xl/workbook.xml", kWorkbookXml}, {"xl/_rels/workbook.xml.rels", kRels},
                          {"xl/worksheets/sheet1.xml", sheetXml("<row r=\"1\"><c r=\"A9\"><v>1</v></c></row>")}}); }, "bad cell reference"},
        {"number.xlsx", [&](const QString& p) {
             writeZip(p, {{"xl/workbook.xml", kWorkbookXml}, {"xl/_rels/workbook.xml.rels", kRels},
                          {"xl/worksheets/sheet1.xml", sheetXml("<row r=\"1\"><c r=\"A1\"><v>12abc</v></c></row>")}}); }, "bad number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = file(c.name);
        c.make(path);
        try {
            Workbook::read(path);
            ADD_FAILURE() << "read";
        } catch (const FileError& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.why)) << e.message().toStdString();
            EXPECT_EQ(e.path(), path);
        }
    }
}
