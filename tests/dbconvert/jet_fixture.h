#pragma once
// A tiny Jet 4 data file written from the page layouts of libmdb's
// HACKING.md, for the conversion tests: the definition page (its masked
// block with a database password set), a page of table usage maps, the
// MSysObjects catalogue (table definition and data page), and per table a
// table definition and one data page. Columns of a few Jet types (yes/no,
// integer, long, currency, double, date, text), NULLs among the values.
//
// No index pages, no long values: what a reader needs to list the tables
// and read their rows, and nothing else. The bytes depend only on the
// tables given, so the file is the same at every run; writeJetFixture()
// writes it (see tests/dbconvert/README.md).
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

namespace jetfixture {

// Jet column types (libmdb's MDB_* numbers).
enum Type : quint8 { Bool = 0x01, Byte = 0x02, Int = 0x03, Long = 0x04, Money = 0x05, Double = 0x07,
                     DateTime = 0x08, Text = 0x0a, Ole = 0x0b };

struct Column {
    QString name;
    Type type;
    int textLength = 50;   // text columns: their length in characters
};

// A row: one value per column; an invalid QVariant is NULL. Money is given
// as a string of the exact amount ("1234.5000"), dates as QDate or
// QDateTime, yes/no as bool.
using Row = std::vector<QVariant>;

struct Table {
    QString name;
    std::vector<Column> columns;
    std::vector<Row> rows;
};

// Where jet4File puts things: pages of 4 KB; page 3 holds the catalogue's
// rows; table i (0-based) has its definition on page 4 + 2i and its rows on
// the page after it.
constexpr int kPageSize = 4096;
constexpr int kCataloguePage = 3;
constexpr int dataPageOf(int table) { return 5 + 2 * table; }

// The whole file.
QByteArray jet4File(const std::vector<Table>& tables, const QString& password = QStringLiteral("secret"));

// The database password kept in the definition page of `file` (unmasked).
QString storedPassword(const QByteArray& file);

// The tables of the conversion test; the third challan carries the amount
// given (a Money value as Jet stores it) and the rate (a Double).
std::vector<Table> conversionTables(const QString& thirdChallanAmount = QStringLiteral("10.0100"),
                                    double thirdChallanRate = 0.5);

// Writes conversionTables() to `path`; false when it cannot be written.
bool writeJetFixture(const QString& path);

} // namespace jetfixture
