// The sheet scanner of the .xlsx reader reads the common shape of a sheet
// part without the XML reader and gives up at anything else. Whatever the
// part holds, the cells or the refusal must be the XML reader's: sheets of
// many shapes, and damaged copies of them, are read both ways and compared.
#include <cstring>
#include <gtest/gtest.h>
#include <QStringList>
#include "platform/files/xlsx_sheet.h"

using namespace tds::files;

namespace {

const QStringList kShared = {"PAN", "Ravi Kumar", "", "x"};
const std::vector<bool> kDateStyles = {false, true, false, true};

QByteArray part(const QByteArray& rows, const QByteArray& root = {}) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"" +
           root + "><dimension ref=\"A1:F3\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
                  "<sheetFormatPr defaultRowHeight=\"15\"/><cols><col min=\"1\" max=\"1\" width=\"12\"/></cols>"
                  "<sheetData>" +
           rows + "</sheetData><pageMargins left=\"0.7\" right=\"0.7\"/></worksheet>";
}

struct Read {
    QString error;
    std::vector<std::vector<Cell>> rows;
    bool scanned = false;
};

Read read(const QByteArray& xml, bool scanner) {
    Read r;
    Sheet s;
    r.error = readXlsxSheetPart(xml, QStringLiteral("deductee"), kShared, kDateStyles, false, scanner, s, &r.scanned);
    r.rows = s.rows;
    return r;
}

void expectSame(const QByteArray& xml, const std::string& what, bool mustScan = false) {
    SCOPED_TRACE(what);
    const Read general = read(xml, false), both = read(xml, true);
    EXPECT_EQ(both.error.toStdString(), general.error.toStdString());
    EXPECT_TRUE(both.rows == general.rows);
    EXPECT_FALSE(general.scanned);
    if (mustScan) {
        EXPECT_TRUE(both.scanned);
    }
}

const QByteArray kCommon =
    "<row r=\"1\" spans=\"1:6\" x14ac:dyDescent=\"0.25\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"1\">"
    "<v>45382</v></c><c r=\"C1\" s=\"2\"><v>1500.5</v></c><c r=\"D1\" t=\"b\"><v>1</v></c></row>\n"
    "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>1</v></c><c r=\"B3\" t=\"e\"><v>#N/A</v></c><c r=\"C3\" t=\"str\">"
    "<f>SUM(A1:B1)</f><v>Ravi Kumar!</v></c><c s=\"3\"><v>45017.75</v></c><c r=\"F3\" t=\"d\"><v>2024-03-31</v>"
    "</c><c r=\"G3\"/><c r=\"h3\"><f t=\"shared\" si=\"0\"/><v>-2.5e3</v></c></row><row><c><v>7</v></c></row>";
const QByteArray kDyDescent = " xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\"";

TEST(XlsxScanner, SheetsOfEveryShapeReadAsTheXmlReaderReadsThem) {
    // The common shape: scanned.
    expectSame(part(kCommon, kDyDescent), "common", true);
    expectSame(part("", kDyDescent), "no rows", true);
    expectSame(part("<row r=\"2\"/><row r=\"5\" spans=\"1:1\"><c r=\"A5\"><v>1</v></c></row>"), "empty row", true);
    // Shapes the scanner leaves to the XML reader, and faults it must
    // refuse as the XML reader does.
    const struct {
        const char* what;
        QByteArray xml;
    } cases[] = {
        {"undeclared prefix", part(kCommon)},
        {"inline string", part("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Name</t></is></c></row>")},
        {"entity", part("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>A &amp; B</v></c></row>")},
        {"bad entity", part("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>A &zz; B</v></c></row>")},
        {"entity in a formula", part("<row r=\"1\"><c r=\"A1\" t=\"str\"><f>A1&amp;B1</f><v>x</v></c></row>")},
        {"comment", part("<row r=\"1\"><!-- a --><c r=\"A1\"><v>1</v></c></row>")},
        {"carriage return", part("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a\r\nb</v></c></row>")},
        {"non-ASCII text", part("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>R\xc3\xa4vi</v></c></row>")},
        {"bad UTF-8", part("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>R\xc3vi</v></c></row>")},
        {"repeated attribute", part("<row r=\"1\" spans=\"1:1\" spans=\"1:1\"><c r=\"A1\"><v>1</v></c></row>")},
        {"repeated r", part("<row r=\"1\"><c r=\"A1\" r=\"B1\"><v>1</v></c></row>")},
        {"rows backwards", part("<row r=\"3\"><c r=\"A3\"><v>1</v></c></row><row r=\"2\"/>")},
        {"row zero", part("<row r=\"0\"/>")},
        {"cell in another row", part("<row r=\"1\"><c r=\"A2\"><v>1</v></c></row>")},
        {"bad reference", part("<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>")},
        {"wide reference", part("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>")},
        {"missing shared text", part("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>9</v></c></row>")},
        {"bad number", part("<row r=\"1\"><c r=\"A1\"><v>12x</v></c></row>")},
        {"beyond the import's bound", part("<row r=\"70000\"><c r=\"A70000\"><v>1</v></c></row>")},
        {"blank in an end tag", part("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row >")},
        {"prefixed element", part("<x:row r=\"1\"/>", " xmlns:x=\"urn:x\"")},
        {"unknown child", part("<row r=\"1\"><c r=\"A1\"><extLst/><v>1</v></c></row>")},
        {"text between cells", part("<row r=\"1\">x<c r=\"A1\"><v>1</v></c></row>")},
        {"another encoding", QByteArray(part(kCommon, kDyDescent)).replace("UTF-8", "ISO-8859-1")},
        {"a row outside the data", part("<row r=\"1\"/>").replace("<cols>", "<row r=\"9\"><c><v>1</v></c></row><cols>")},
        {"unclosed", part("<row r=\"1\"><c r=\"A1\"><v>1</v></c>")},
        {"two data parts", part("<row r=\"1\"/></sheetData><sheetData><row r=\"2\"/>")},
        {"no data part", QByteArray("<?xml version=\"1.0\"?><worksheet/>")},
        {"not XML", QByteArray("PK\x03\x04 garbage")},
    };
    for (const auto& c : cases) expectSame(c.xml, c.what);
}

TEST(XlsxScanner, CutAndDamagedPartsReadAsTheXmlReaderReadsThem) {
    const QByteArray good = part(kCommon, kDyDescent);
    for (qsizetype cut = 0; cut < good.size(); cut += 3) expectSame(good.left(cut), "cut at " + std::to_string(cut));
    const char bytes[] = "<>/=\"' \t\r\n&;:!?rcvfstA0189-.#\x80\xff";
    quint32 seed = 91;
    auto next = [&seed] { seed = seed * 1103515245u + 12345u; return seed >> 8; };
    for (int i = 0; i < 3000; ++i) {
        QByteArray b = good;
        for (int k = 0; k < 1 + int(next() % 3); ++k) b[qsizetype(next() % quint32(b.size()))] = bytes[next() % (sizeof bytes - 1)];
        expectSame(b, "mutant " + std::to_string(i));
    }
}

// A number cell holds the double QString reads its text as, or is refused
// where QString refuses it: plain amounts of every size and digit count,
// exponents, the shapes a plain reader and QString might read apart (a
// sign, a bare point, blanks, numbers beyond a double or below its least).
TEST(XlsxCells, ANumberIsTheDoubleItsTextReadsAs) {
    QStringList texts = {"0", "-0", "1500.5", "-2.5e3", "1E+05", "1e5", "2.5E-3", ".5", "5.", "-.5", "+3", " 7 ",
                         "1e400", "-1e400", "1e-400", "4.9406564584124654e-324", "2.2250738585072014e-308",
                         "0.1", "0.30000000000000004", "9007199254740993", "123456789012345678901234567890",
                         "1.7976931348623157e308", "00012.50", "1-2", "1e", "e5", "-", ".", "1..2", "1e5.5", "--1"};
    for (qint64 paise = 1; paise < 2'000'000'000'000LL; paise = paise * 7 + 3)
        texts << QString::number(paise / 100) + u'.' + QStringLiteral("%1").arg(paise % 100, 2, 10, QLatin1Char('0'));
    for (int i = 1; i < 400; ++i) texts << QString::number(i / 7.0, 'g', 17) << QString::number(i * 1e-7, 'g', 12);
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        bool ok = false;
        const double want = text.trimmed().toDouble(&ok);
        for (const bool scanner : {false, true}) {
            const Read r = read(part("<row r=\"1\"><c r=\"A1\"><v>" + text.toLatin1() + "</v></c></row>"), scanner);
            if (!ok) {
                EXPECT_TRUE(r.error.contains(QStringLiteral("bad number"))) << r.error.toStdString();
                continue;
            }
            ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
            ASSERT_EQ(r.rows.size(), 1u);
            ASSERT_FALSE(r.rows[0].empty());
            const double got = r.rows[0][0].toNumber();
            EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << got << " " << want;
        }
    }
}

} // namespace
