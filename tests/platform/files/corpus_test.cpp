// Damaged, cut and oversized workbooks and dBase files, read under a 1 GB
// address-space limit that the test sets itself: every file must end in a
// FileError that names it, never in a crash or a runaway allocation. A small
// file that claims a huge sheet (the 2 KB workbook with one value at
// XFD1048576) once made the reader fill every row to that width.
#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include "platform/files/dbase.h"
#include "platform/files/workbook.h"
#include "support/child_process.h"
#include "support/testsupport.h"
#include "xlsfixture.h"
#include "zipfixture.h"

using namespace tds;
using namespace tds::files;
using tds::test::XlsCell;

namespace {

class Corpus : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(tds::test::limitAddressSpace(1ull << 30)); }

    QTemporaryDir dir;
    QString file(const QString& name) const { return dir.filePath(name); }
};

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ------------------------------------------------------------ .xlsx

const QByteArray kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "</Types>";
const QByteArray kRootRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
    "</Relationships>";
const QByteArray kWorkbook =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"deductee\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
QByteArray workbookRels(const QByteArray& target = "worksheets/sheet1.xml") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
           "Target=\"" + target + "\"/></Relationships>";
}
QByteArray sheet(const QByteArray& dimension, const QByteArray& rows) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<dimension ref=\"" + dimension + "\"/><sheetData>" + rows + "</sheetData></worksheet>";
}

// A whole .xlsx package of one sheet, with shared texts when given.
void writeXlsx(const QString& path, const QByteArray& sheetXml, const QByteArray& shared = {},
               const QByteArray& target = "worksheets/sheet1.xml") {
    test::ZipParts parts = {{"[Content_Types].xml", kContentTypes}, {"_rels/.rels", kRootRels},
                            {"xl/workbook.xml", kWorkbook}, {"xl/_rels/workbook.xml.rels", workbookRels(target)},
                            {"xl/worksheets/sheet1.xml", sheetXml}};
    if (!shared.isEmpty()) parts.push_back({"xl/sharedStrings.xml", shared});
    test::writeZip(path, parts);
}

// With an error result, a formula without its result, a signed and a
// three-decimal amount among its cells.
QByteArray goodSheet() {
    return sheet("A1:F3", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>PAN</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>Name</t></is></c></row>"
                          "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>AAAPA1234A</t></is></c><c r=\"C2\"><v>1500.5</v></c>"
                          "<c r=\"D2\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c><c r=\"E2\"><f>C2*2</f></c></row>"
                          "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>+125000</t></is></c><c r=\"C3\"><v>125000.125</v></c></row>");
}

// Sets the size a zip entry claims when unpacked, in its local header and
// in the central directory alike.
void claimUnpackedSize(QByteArray& zip, const QByteArray& name, quint32 size) {
    for (const auto& [sig, nameAt, sizeAt] : {std::tuple{QByteArray("PK\x03\x04"), 30, 22}, std::tuple{QByteArray("PK\x01\x02"), 46, 24}}) {
        for (qsizetype at = zip.indexOf(sig); at >= 0; at = zip.indexOf(sig, at + 1)) {
            if (zip.mid(at + nameAt, name.size()) != name) continue;
            qToLittleEndian(size, zip.data() + at + sizeAt);
        }
    }
}

// ------------------------------------------------------------ .xls

QByteArray goodXls() {
    return test::makeXls({{"deductee", {{XlsCell::Kind::Text, 0, 0, "PAN", 0}, {XlsCell::Kind::Text, 1, 0, "AAAPA1234A", 0},
                                        {XlsCell::Kind::Number, 1, 1, "", 1500.5}, {XlsCell::Kind::Error, 1, 2, "", 0x2A},
                                        {XlsCell::Kind::Formula, 1, 3, "", 0x07}, {XlsCell::Kind::Text, 2, 0, "+125000", 0},
                                        {XlsCell::Kind::Number, 2, 1, "", -125000.125}}}});
}

// ------------------------------------------------------------ dBase

// A dBase III table of `fields` one-character text fields and `records`
// records of "x", as its header describes it.
QByteArray dbf(quint32 records, int fields, quint32 claimedRecords = 0) {
    QByteArray h(32, '\0');
    h[0] = 0x03;
    h[1] = 124; h[2] = 6; h[3] = 1;
    qToLittleEndian(claimedRecords ? claimedRecords : records, h.data() + 4);
    qToLittleEndian(quint16(32 + 32 * fields + 1), h.data() + 8);
    qToLittleEndian(quint16(1 + fields), h.data() + 10);
    for (int i = 0; i < fields; ++i) {
        QByteArray f(32, '\0');
        const QByteArray name = "F" + QByteArray::number(i);
        f.replace(0, name.size(), name);
        f[11] = 'C';
        f[16] = 1;
        h += f;
    }
    h += '\r';
    const QByteArray record = " " + QByteArray(fields, 'x');
    for (quint32 r = 0; r < records; ++r) h += record;
    h += '\x1A';
    return h;
}

QByteArray goodDbf() {
    QTemporaryDir d;
    const QString path = d.filePath("good.dbf");
    DbfTable t;
    t.fields = {{"PAN", DbfField::Type::Text, 10, 0}, {"AMOUNT", DbfField::Type::Number, 14, 2},
                {"PAYDATE", DbfField::Type::Date, 8, 0}, {"RESIDENT", DbfField::Type::Logical, 1, 0}};
    t.rows = {{DbfValue::text("AAAPA1234A"), DbfValue::number(Decimal::parse("1500.5").value()),
               DbfValue::date(QDate(2024, 3, 31)), DbfValue::logical(true)}};
    writeDbf(path, t);
    return readBytes(path);
}

enum class Reader { Workbook, Dbase };

void readWith(Reader reader, const QString& path) {
    if (reader == Reader::Workbook) Workbook::read(path);
    else readDbf(path);
}

struct Case {
    const char* name;
    Reader reader;
    std::function<void(const QString&)> make;
    const char* why;   // a part of the message
};

void expectRefused(const Case& c, const QString& path) {
    try {
        readWith(c.reader, path);
        ADD_FAILURE() << "read without an error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QLatin1String(c.why))) << e.message().toStdString();
    }
}

} // namespace

TEST_F(Corpus, EveryDamagedOrOversizedFileEndsInAnErrorNamingIt) {
    const QByteArray xls = goodXls();
    const QByteArray dbase = goodDbf();
    QByteArray xlsx;
    {
        writeXlsx(file("good.xlsx"), goodSheet());
        xlsx = readBytes(file("good.xlsx"));
        ASSERT_NO_THROW(Workbook::read(file("good.xlsx")));
    }
    const std::vector<Case> cases = {
        // .xlsx: values beyond what an import reads.
        {"xfd1048576.xlsx", Reader::Workbook, [](const QString& p) {
             writeXlsx(p, sheet("XFD1048576", "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>"));
             EXPECT_LT(QFile(p).size(), 2048 + 512);
         }, "cell XFD1048576, beyond the 65536 rows and 256 columns"},
        {"iw1.xlsx", Reader::Workbook, [](const QString& p) {
             writeXlsx(p, sheet("A1:IW1", "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"IW1\"><v>2</v></c></row>"));
         }, "cell IW1"},
        {"a65537.xlsx", Reader::Workbook, [](const QString& p) {
             writeXlsx(p, sheet("A1:A65537", "<row r=\"65537\"><c r=\"A65537\" t=\"inlineStr\"><is><t>x</t></is></c></row>"));
         }, "cell A65537"},
        {"unnumbered-wide.xlsx", Reader::Workbook, [](const QString& p) {
             writeXlsx(p, sheet("A1", "<row>" + QByteArray("<c><v>7</v></c>").repeated(300) + "</row>"));
         }, "cell IW1"},
        {"part-claims-2gb.xlsx", Reader::Workbook, [&](const QString& p) {
             QByteArray z = xlsx;
             claimUnpackedSize(z, "xl/worksheets/sheet1.xml", 0x7FFFFFFF);
             writeBytes(p, z);
         }, "is too large"},
        // .xlsx: cut and malformed.
        {"cut-at-a-tenth.xlsx", Reader::Workbook, [&](const QString& p) { writeBytes(p, xlsx.left(xlsx.size() / 10)); }, "cannot be read"},
        {"cut-at-half.xlsx", Reader::Workbook, [&](const QString& p) { writeBytes(p, xlsx.left(xlsx.size() / 2)); }, "cannot be read"},
        {"cut-by-one.xlsx", Reader::Workbook, [&](const QString& p) { writeBytes(p, xlsx.left(xlsx.size() - 1)); }, "cannot be read"},
        {"only-signature.xlsx", Reader::Workbook, [](const QString& p) { writeBytes(p, "PK\x03\x04"); }, "cannot be read"},
        {"entity-expansion.xlsx", Reader::Workbook, [](const QString& p) {
             QByteArray dtd = "<!DOCTYPE sst [<!ENTITY a0 \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
             for (int i = 1; i < 12; ++i)
                 dtd += "<!ENTITY a" + QByteArray::number(i) + " \"" + QByteArray("&a" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
             dtd += "]>";
             writeXlsx(p, goodSheet(), "<?xml version=\"1.0\"?>" + dtd +
                                           "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>&a11;</t></si></sst>");
         }, "not readable XML"},
        {"rows-backwards.xlsx", Reader::Workbook, [](const QString& p) {
             writeXlsx(p, sheet("A1:A5", "<row r=\"5\"><c r=\"A5\"><v>1</v></c></row><row r=\"3\"><c r=\"A3\"><v>1</v></c></row>"));
         }, "bad row number \"3\""},
        {"row-past-the-format.xlsx", Reader::Workbook, [](const QString& p) {
             writeXlsx(p, sheet("A1", "<row r=\"99999999999\"><c><v>1</v></c></row>"));
         }, "bad row number"},
        {"cell-outside-a-row.xlsx", Reader::Workbook, [](const QString& p) {
             writeXlsx(p, sheet("A1", "<c r=\"A1\"><v>1</v></c>"));
         }, "cell outside a row"},
        {"sheet-outside-the-package.xlsx", Reader::Workbook, [](const QString& p) {
             writeXlsx(p, goodSheet(), {}, "../../../../etc/passwd");
         }, "is missing"},
        {"shared-text-index.xlsx", Reader::Workbook, [](const QString& p) {
             writeXlsx(p, sheet("A1", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>-1</v></c></row>"),
                       "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>x</t></si></sst>");
         }, "missing shared text"},
        // .xls: sizes beyond the bound, cut and damaged containers.
        {"claims-2g-rows.xls", Reader::Workbook, [](const QString& p) {
             writeBytes(p, test::makeXls({{"deductee", {{XlsCell::Kind::Number, 0, 0, "", 1}}, 0x7FFFFFFF, 1}}));
         }, "claims 2147483647 rows and 1 columns"},
        {"claims-300-columns.xls", Reader::Workbook, [](const QString& p) {
             writeBytes(p, test::makeXls({{"deductee", {{XlsCell::Kind::Number, 0, 299, "", 1}}}}));
         }, "claims 1 rows and 300 columns"},
        {"claims-65537-rows.xls", Reader::Workbook, [](const QString& p) {
             writeBytes(p, test::makeXls({{"deductee", {{XlsCell::Kind::Number, 0, 0, "", 1}}, 65537, 1}}));
         }, "claims 65537 rows and 1 columns"},
        {"cut-in-the-header.xls", Reader::Workbook, [&](const QString& p) { writeBytes(p, xls.left(100)); }, "cannot be read"},
        {"cut-at-half.xls", Reader::Workbook, [&](const QString& p) { writeBytes(p, xls.left(xls.size() / 2)); }, "cannot be read"},
        {"cut-before-the-directory.xls", Reader::Workbook, [&](const QString& p) { writeBytes(p, xls.left(xls.size() - 512)); }, "cannot be read"},
        {"sector-size.xls", Reader::Workbook, [&](const QString& p) {
             QByteArray b = xls;
             b[30] = 30;   // 2^30-byte sectors
             writeBytes(p, b);
         }, "cannot be read"},
        {"allocation-table-far.xls", Reader::Workbook, [&](const QString& p) {
             QByteArray b = xls;
             qToLittleEndian(quint32(0x00FFFFF0), b.data() + 76);   // first allocation table sector
             writeBytes(p, b);
         }, "cannot be read"},
        // dBase: tables beyond the bound, cut and damaged headers.
        {"65537-records.dbf", Reader::Dbase, [](const QString& p) { writeBytes(p, dbf(65537, 1)); }, "65537 records of 1 fields, beyond"},
        {"300-fields.dbf", Reader::Dbase, [](const QString& p) { writeBytes(p, dbf(1, 300)); }, "1 records of 300 fields, beyond"},
        {"claims-4g-records.dbf", Reader::Dbase, [](const QString& p) { writeBytes(p, dbf(2, 3, 0xFFFFFFFF)); }, "cut off"},
        {"header-longer-than-file.dbf", Reader::Dbase, [&](const QString& p) {
             QByteArray b = dbase;
             qToLittleEndian(quint16(0xFFFF), b.data() + 8);
             writeBytes(p, b);
         }, "cut off"},
        {"cut-in-the-fields.dbf", Reader::Dbase, [&](const QString& p) { writeBytes(p, dbase.left(50)); }, "cut off"},
        {"cut-by-one-record-byte.dbf", Reader::Dbase, [&](const QString& p) { writeBytes(p, dbase.left(dbase.size() - 2)); }, "cut off"},
        {"record-length-0.dbf", Reader::Dbase, [&](const QString& p) {
             QByteArray b = dbase;
             qToLittleEndian(quint16(0), b.data() + 10);
             writeBytes(p, b);
         }, "not a dBase file"},
    };
    writeBytes(file("good.xls"), xls);
    ASSERT_NO_THROW(Workbook::read(file("good.xls")));
    writeBytes(file("good.dbf"), dbase);
    ASSERT_NO_THROW(readDbf(file("good.dbf")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QString::fromLatin1(c.name));
        c.make(path);
        expectRefused(c, path);
    }
}

// Every cut and every damaged byte of three good files: each read gives the
// file's rows or a FileError naming it.
TEST_F(Corpus, CutAndScrambledCopiesOfGoodFilesReadOrAreRefused) {
    writeXlsx(file("good.xlsx"), goodSheet());
    struct Good { const char* name; Reader reader; QByteArray bytes; };
    const Good goods[] = {{"xlsx", Reader::Workbook, readBytes(file("good.xlsx"))},
                          {"xls", Reader::Workbook, goodXls()},
                          {"dbf", Reader::Dbase, goodDbf()}};
    for (const Good& g : goods) {
        SCOPED_TRACE(g.name);
        ASSERT_FALSE(g.bytes.isEmpty());
        const QString path = file(QStringLiteral("mutant.") + QLatin1String(g.name));
        auto attempt = [&](const QByteArray& bytes, const std::string& what) {
            writeBytes(path, bytes);
            try {
                readWith(g.reader, path);
            } catch (const FileError& e) {
                EXPECT_TRUE(e.message().contains(path)) << what << ": " << e.message().toStdString();
            }
        };
        const qsizetype n = g.bytes.size();
        for (qsizetype cut = 0; cut < n; cut += std::max<qsizetype>(1, n / 97)) attempt(g.bytes.left(cut), "cut at " + std::to_string(cut));
        // A fixed sequence, so that a failure can be repeated.
        quint32 seed = 20251;
        auto next = [&seed] { seed = seed * 1103515245u + 12345u; return seed >> 8; };
        for (int i = 0; i < 300; ++i) {
            QByteArray b = g.bytes;
            for (int k = 0; k < 4; ++k) b[qsizetype(next() % quint32(n))] = char(next() & 0xFF);
            attempt(b, "mutant " + std::to_string(i));
        }
    }
}

// A sheet of a heading and 20 rows whose stream is damaged, two bytes at a
// time, over its first records and then every few bytes to its end: each
// copy reads whole (21 rows) or is refused naming the file. A damaged record
// header once made the reader stop there and leave the rows after it empty,
// so that the sheet read as a few rows without an error. The same sheet
// with formatted empty cells below its rows (which count in the size it
// declares) reads whole, and so does every damaged copy of it, or is refused.
TEST_F(Corpus, DamagedSheetStreamReadsWholeOrIsRefused) {
    std::vector<XlsCell> cells;
    for (int r = 0; r <= 20; ++r) {
        cells.push_back({XlsCell::Kind::Text, r, 0, r == 0 ? QStringLiteral("PAN") : QStringLiteral("AAAPA%1A").arg(1000 + r), 0});
        cells.push_back({XlsCell::Kind::Number, r, 1, "", 100.0 + r});
    }
    std::vector<XlsCell> formatted = cells;
    for (int r = 21; r < 40; ++r) formatted.push_back({XlsCell::Kind::Blank, r, 1, "", 0});
    const QString path = file("damaged.xls");
    for (const std::vector<XlsCell>* sheetCells : {&cells, &formatted}) {
        const qsizetype blanks = qsizetype(sheetCells->size() - cells.size());
        SCOPED_TRACE(blanks ? "formatted" : "plain");
        // The formatted one as Excel writes it, with a row record per row.
        const QByteArray good = test::makeXls({{"deductee", *sheetCells, 0, 0, blanks > 0}});
        const qsizetype rowRecords = blanks ? 40 : 0;
        writeBytes(path, good);
        const Workbook wb = Workbook::read(path);
        ASSERT_EQ(wb.requireSheet("deductee").rowCount(), 21);
        EXPECT_EQ(wb.requireSheet("deductee").cell(20, 1), Cell::number(120));
        // The sheet's records start at its BOF (BIFF8, worksheet): BOF,
        // DIMENSION, the row records, per row a text (shared) and a number
        // cell, the blank cells, EOF.
        const qsizetype sheetAt = good.indexOf(QByteArray("\x09\x08\x10\x00\x00\x06\x10\x00", 8));
        ASSERT_GT(sheetAt, 0);
        const qsizetype valuesEnd = sheetAt + 20 + 18 + rowRecords * (4 + 16) + 21 * (14 + 18);
        const qsizetype sheetEnd = valuesEnd + blanks * (4 + 6) + 4;
        ASSERT_EQ(sheetEnd, good.indexOf(QByteArray("\x0A\x00\x00\x00", 4), sheetEnd - 4) + 4);
        int refused = 0, endedEarly = 0;
        auto attempt = [&](qsizetype at, char value) {
            QByteArray b = good;
            b[at] = value;
            b[at + 1] = value;
            writeBytes(path, b);
            try {
                const Workbook read = Workbook::read(path);
                const Sheet* s = read.sheet("deductee");
                EXPECT_TRUE(s && s->rowCount() == 21) << "damaged at " << at - sheetAt << ": read as "
                                                       << (s ? s->rowCount() : -1) << " rows without an error";
            } catch (const FileError& e) {
                ++refused;
                if (e.message().contains(QLatin1String("ends at row"))) ++endedEarly;
                EXPECT_EQ(e.path(), path);
                EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
            }
        };
        // Every byte of the first records and of the last rows, every fifth
        // between them and in the blank cells.
        for (qsizetype at = sheetAt; at < sheetEnd; at += at < sheetAt + 120 || (at >= valuesEnd - 96 && at < valuesEnd) ? 1 : 5)
            for (char value : {'\x00', '\xFF'}) attempt(at, value);
        EXPECT_GT(refused, 0);
        EXPECT_GT(endedEarly, 0) << "no copy was refused as a sheet ending before its rows";
    }
    // The size the formatted sheet declares without its blank cells, or
    // without its row records: the sheet is taken for damaged.
    writeBytes(path, test::makeXls({{"deductee", cells, 40, 2, true}}));
    EXPECT_THROW(Workbook::read(path), FileError);
    writeBytes(path, test::makeXls({{"deductee", formatted}}));
    EXPECT_THROW(Workbook::read(path), FileError);
}

// The bound itself is read, in the same memory: a value in the last row and
// column an import takes, and a full-length dBase table.
TEST_F(Corpus, TheLargestSheetAnImportTakesIsRead) {
    writeXlsx(file("iv65536.xlsx"), sheet("A1:IV65536", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                                        "<row r=\"65536\"><c r=\"IV65536\"><v>2</v></c></row>"));
    writeBytes(file("iv65536.xls"), test::makeXls({{"deductee", {{XlsCell::Kind::Number, 0, 0, "", 1},
                                                                 {XlsCell::Kind::Number, 65535, 255, "", 2}}}}));
    for (const char* name : {"iv65536.xlsx", "iv65536.xls"}) {
        SCOPED_TRACE(name);
        const Workbook wb = Workbook::read(file(QString::fromLatin1(name)));
        const Sheet& s = wb.requireSheet("deductee");
        EXPECT_EQ(s.rowCount(), 65536);
        EXPECT_EQ(s.columnCount(), 256);
        EXPECT_EQ(s.cell(0, 0), Cell::number(1));
        EXPECT_EQ(s.cell(65535, 255), Cell::number(2));
        EXPECT_TRUE(s.cell(1, 0).isEmpty());
        // Rows are as long as their last value, not as the sheet is wide.
        EXPECT_EQ(s.rows[0].size(), 1u);
        EXPECT_TRUE(s.rows[1].empty());
    }
    writeBytes(file("long.dbf"), dbf(65536, 1));
    EXPECT_EQ(readDbf(file("long.dbf")).rows.size(), 65536u);
    writeBytes(file("wide.dbf"), dbf(2, 256));
    const DbfTable wide = readDbf(file("wide.dbf"));
    EXPECT_EQ(wide.fields.size(), 256u);
    EXPECT_EQ(wide.value(1, "F255").toText(), "x");
}

// ------------------------------------------------------------ .xls records

namespace {

// A small sheet as Excel writes it: a heading and three rows of texts,
// numbers, a date, a boolean and a formatted empty cell, with a row record
// for each row.
std::vector<XlsCell> smallSheet() {
    using K = XlsCell::Kind;
    return {{K::Text, 0, 0, "PAN", 0},        {K::Text, 0, 1, "Amount", 0},     {K::Text, 0, 2, "Date", 0},
            {K::Text, 1, 0, "AAAPA1234A", 0}, {K::Number, 1, 1, "", 1500.5},    {K::Date, 1, 2, "", 45000},
            {K::Text, 2, 0, "AAAPB1234B", 0}, {K::Number, 2, 1, "", 200},       {K::Bool, 2, 2, "", 1},
            {K::Text, 3, 0, "AAAPC1234C", 0}, {K::Number, 3, 1, "", 7},         {K::Blank, 3, 2, "", 0}};
}

// Where each record of the fixture's workbook stream starts in the file:
// the stream fills the sectors after the allocation table, in order.
std::vector<qsizetype> recordStarts(const QByteArray& file) {
    std::vector<qsizetype> out;
    const qsizetype stream = 1024;
    int depth = 0;
    for (qsizetype at = stream; at + 4 <= file.size();) {
        out.push_back(at);
        const quint16 type = qFromLittleEndian<quint16>(file.constData() + at);
        const quint16 len = qFromLittleEndian<quint16>(file.constData() + at + 2);
        if (type == 0x0809) ++depth;
        if (type == 0x000A && --depth == 0 && out.size() > 30) break;   // the sheet's end, after the globals'
        at += 4 + len;
    }
    return out;
}

// The cell positions that hold a value.
std::set<std::pair<int, int>> valuePlaces(const Sheet& s) {
    std::set<std::pair<int, int>> out;
    for (int r = 0; r < s.rowCount(); ++r)
        for (int c = 0; c < int(s.rows[size_t(r)].size()); ++c)
            if (!s.cell(r, c).isEmpty()) out.insert({r, c});
    return out;
}

} // namespace

// Run in a child of the test program (below), so that a read that ends the
// process is reported as the copy it was reading. Each copy of the small
// sheet has one record's length field or kind changed: it reads whole (every
// cell with a value in its place) or is refused naming the file. Two of them
// are the faults found: a number cell's length 0x000e made 0x00ed made the
// reader read past its buffer (SIGSEGV), and its kind 0x0203 made 0x3303
// dropped the cell without a word although its row record announces it.
TEST(XlsRecordCorpusChild, EveryCopyReadsWholeOrIsRefused) {
    const QString dirPath = tds::test::childSetting("TDS_XLS_CORPUS_DIR");
    if (dirPath.isEmpty()) GTEST_SKIP() << "run by Corpus.RecordLengthsAndKindsChangedInTurn";
    QFile progress(dirPath + QStringLiteral("/progress.txt"));
    ASSERT_TRUE(progress.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QString path = dirPath + QStringLiteral("/copy.xls");
    const QByteArray good = test::makeXls({{"deductee", smallSheet(), 0, 0, true}});
    writeBytes(path, good);
    const std::set<std::pair<int, int>> whole = valuePlaces(Workbook::read(path).requireSheet("deductee"));
    ASSERT_EQ(whole.size(), 11u);

    int refused = 0, copies = 0;
    auto attempt = [&](const QByteArray& bytes, const std::string& what, bool mustRefuse) {
        progress.write(QByteArray::fromStdString(what) + '\n');
        writeBytes(path, bytes);
        ++copies;
        try {
            const Workbook wb = Workbook::read(path);
            const Sheet* s = wb.sheet("deductee");
            EXPECT_FALSE(mustRefuse) << what << ": read without an error";
            EXPECT_TRUE(s && valuePlaces(*s) == whole) << what << ": read without an error but not whole";
        } catch (const FileError& e) {
            ++refused;
            EXPECT_EQ(e.path(), path) << what;
            EXPECT_TRUE(e.message().contains(path)) << what << ": " << e.message().toStdString();
        }
    };
    const std::vector<qsizetype> starts = recordStarts(good);
    ASSERT_GT(starts.size(), 40u);
    // The two faults found, at the first number cell (B2).
    qsizetype number = -1;
    for (qsizetype at : starts)
        if (qFromLittleEndian<quint16>(good.constData() + at) == 0x0203) { number = at; break; }
    ASSERT_GT(number, 0);
    const struct { const char* what; qsizetype offset; quint16 value; } found[] = {
        {"number length 0x000e made 0x00ed", number + 2, 0x00ED},
        {"number kind 0x0203 made 0x3303", number, 0x3303},
    };
    for (const auto& f : found) {
        QByteArray b = good;
        qToLittleEndian(f.value, b.data() + f.offset);
        attempt(b, f.what, true);
    }
    // Every record's length field and kind in turn.
    for (qsizetype at : starts) {
        const quint16 type = qFromLittleEndian<quint16>(good.constData() + at);
        const quint16 len = qFromLittleEndian<quint16>(good.constData() + at + 2);
        const std::string where = "record " + std::to_string(type) + " at " + std::to_string(at);
        for (quint16 l : {quint16(0), quint16(len - 1), quint16(len + 1), quint16(len ^ 0x00E3), quint16(0xFFFF)}) {
            if (l == len) continue;
            QByteArray b = good;
            qToLittleEndian(l, b.data() + at + 2);
            attempt(b, where + ", length " + std::to_string(l), false);
        }
        for (quint16 t : {quint16(type ^ 0x3100), quint16(type + 1), quint16(type - 1), quint16(0x0203), quint16(0x027E),
                          quint16(0x00FD), quint16(0x0201), quint16(0x0208)}) {
            if (t == type) continue;
            QByteArray b = good;
            qToLittleEndian(t, b.data() + at);
            attempt(b, where + ", kind " + std::to_string(t), false);
        }
    }
    progress.write("done\n");
    EXPECT_GT(refused, copies / 2);
}

TEST_F(Corpus, RecordLengthsAndKindsChangedInTurnReadWholeOrAreRefused) {
    const tds::test::ChildEnd end =
        tds::test::runChild(QStringLiteral("XlsRecordCorpusChild.EveryCopyReadsWholeOrIsRefused"),
                            {{QStringLiteral("TDS_XLS_CORPUS_DIR"), dir.path()}});
    const QList<QByteArray> lines = readBytes(file("progress.txt")).split('\n');
    const QByteArray last = lines.size() >= 2 ? lines[lines.size() - 2] : QByteArray("(nothing)");
    EXPECT_EQ(end, tds::test::ChildEnd::Passed) << "the reader ended the process at: " << last.toStdString();
    EXPECT_EQ(last, QByteArray("done"));
}
