// The update of a stored row that writes only the columns that differ: for
// every kind of column (typed or not, compared without regard to case) the
// row ends exactly as an UPDATE of every column leaves it, and a row that
// would store as it stands is not written at all.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include "returns/common/StoredRowUpdate.h"

using tds::db::Connection;
using tds::db::Params;
using tds::db::Value;
using tds::returns::StoredRowUpdate;

namespace {

const QString kTable = QStringLiteral(
    "CREATE TABLE [1_T] (SRNO INTEGER PRIMARY KEY, K INTEGER, Name TEXT COLLATE NOCASE, Amt REAL, Num NUMERIC, "
    "Code INTEGER, Dt DATETIME, Raw, Memo MEMO)");
const QStringList kColumns{QStringLiteral("Name"), QStringLiteral("Amt"), QStringLiteral("Num"), QStringLiteral("Code"),
                           QStringLiteral("Dt"),   QStringLiteral("Raw"), QStringLiteral("Memo")};
const QString kWhere = QStringLiteral("SRNO = ? AND K = ?");

// Every column of the row as "type:value".
QString stored(Connection& c) {
    QStringList out;
    c.forEachRow(QStringLiteral("SELECT typeof(Name), quote(Name), typeof(Amt), quote(Amt), typeof(Num), quote(Num), "
                                "typeof(Code), quote(Code), typeof(Dt), quote(Dt), typeof(Raw), quote(Raw), "
                                "typeof(Memo), quote(Memo) FROM [1_T] WHERE SRNO = 1"),
                 {}, [&](const tds::db::RowView& r) {
                     for (int i = 0; i < r.count(); i += 2) out << r.text(i) + u':' + r.text(i + 1);
                 });
    return out.join(u' ');
}

struct Case {
    const char* what;
    Params before, after;
    bool writes;   // whether the row must be written
};

class StoredRowUpdateTest : public ::testing::Test {
protected:
    static void open(Connection& c) {
        c.create(QStringLiteral(":memory:"), QString());
        c.execute(kTable);
        c.execute(QStringLiteral("CREATE INDEX ix_name ON [1_T] (Name)"));
    }
};

TEST_F(StoredRowUpdateTest, EndsAsTheUpdateOfEveryColumnAndWritesOnlyWhatDiffers) {
    const Params base{Value(QStringLiteral("Abc")), Value(1.5), Value(5), Value(7), Value(QStringLiteral("2024-06-15")),
                      Value(1), Value(QStringLiteral("00011"))};
    auto with = [&](int col, const Value& v) {
        Params p = base;
        p[size_t(col)] = v;
        return p;
    };
    const std::vector<Case> cases = {
        {"the same values", base, base, false},
        {"a name in other capitals", base, with(0, Value(QStringLiteral("ABC"))), true},
        {"a name with a trailing space", base, with(0, Value(QStringLiteral("Abc "))), true},
        {"an amount as text", base, with(1, Value(QStringLiteral("1.50"))), false},
        {"an amount of another value", base, with(1, Value(QStringLiteral("1.51"))), true},
        {"a whole amount as a whole number", with(1, Value(2.0)), with(1, Value(2)), false},
        {"a number as text with zeros", base, with(2, Value(QStringLiteral("5.00"))), false},
        {"a number as text that is no number", base, with(2, Value(QStringLiteral("5a"))), true},
        {"a number now NULL", base, with(2, Value()), true},
        {"an empty text for NULL", with(3, Value()), with(3, Value(QString())), true},
        {"NULL for an empty text", with(3, Value(QString())), with(3, Value()), true},
        {"a code as text", base, with(3, Value(QStringLiteral("7"))), false},
        {"a date as a number", base, with(4, Value(20240615)), true},
        {"an untyped whole number now real", base, with(5, Value(1.0)), true},
        {"an untyped whole number now text", base, with(5, Value(QStringLiteral("1"))), true},
        {"a memo of leading zeros as its number", base, with(6, Value(11)), false},
        {"a memo of leading zeros as text", with(6, Value(11)), base, false},
        {"every column other", base,
         Params{Value(QStringLiteral("x")), Value(2.5), Value(6), Value(8), Value(QStringLiteral("2024-07-15")),
                Value(QStringLiteral("r")), Value(QStringLiteral("m"))},
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Connection full, narrow;
        open(full);
        open(narrow);
        for (Connection* c : {&full, &narrow}) {
            Params p{Value(1), Value(9)};
            p.insert(p.end(), k.before.begin(), k.before.end());
            c->execute(QStringLiteral("INSERT INTO [1_T] (SRNO, K, Name, Amt, Num, Code, Dt, Raw, Memo) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       p);
        }
        StoredRowUpdate all(full, QStringLiteral("[1_T]"), kColumns, kWhere);
        Params p = k.after;
        p.push_back(Value(1));
        p.push_back(Value(9));
        EXPECT_EQ(full.execute(all.fullUpdate(), p), 1);

        StoredRowUpdate update(narrow, QStringLiteral("[1_T]"), kColumns, kWhere);
        const int changesBefore = sqlite3_total_changes(narrow.handle());
        EXPECT_EQ(update.update(k.after, {Value(1), Value(9)}), 1);
        EXPECT_EQ(sqlite3_total_changes(narrow.handle()) != changesBefore, k.writes);
        EXPECT_EQ(stored(narrow), stored(full));
    }
}

TEST_F(StoredRowUpdateTest, CountsTheRowsItsConditionSelects) {
    Connection c;
    open(c);
    c.execute(QStringLiteral("INSERT INTO [1_T] (SRNO, K, Name) VALUES (1, 9, 'a')"));
    StoredRowUpdate update(c, QStringLiteral("[1_T]"), {QStringLiteral("Name")}, kWhere);
    EXPECT_EQ(update.update({Value(QStringLiteral("b"))}, {Value(1), Value(8)}), 0);   // another statement's key
    EXPECT_EQ(update.update({Value(QStringLiteral("b"))}, {Value(2), Value(9)}), 0);   // no such row
    EXPECT_EQ(update.update({Value(QStringLiteral("b"))}, {Value(1), Value(9)}), 1);
    EXPECT_EQ(update.update({Value(QStringLiteral("b"))}, {Value(1), Value(9)}), 1);   // as it stands
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Name FROM [1_T] WHERE SRNO = 1")).toText(), QStringLiteral("b"));
    EXPECT_THROW(update.update({}, {Value(1), Value(9)}), tds::db::DbError);
}

// Many rows, each differing in its own set of columns: past the kept sets
// the rows still end as the full update leaves them.
TEST_F(StoredRowUpdateTest, RowsDifferingInManyWaysAllEndUpdated) {
    Connection c;
    open(c);
    for (int r = 1; r <= 128; ++r)
        c.execute(QStringLiteral("INSERT INTO [1_T] (SRNO, K, Name, Amt, Num, Code, Dt, Raw, Memo) "
                                 "VALUES (?, 9, 'n', 0, 0, 0, 'd', 0, 'm')"),
                  {Value(r)});
    StoredRowUpdate update(c, QStringLiteral("[1_T]"), kColumns, kWhere);
    for (int r = 1; r <= 128; ++r) {
        Params p{Value(QStringLiteral("n")), Value(0), Value(0), Value(0), Value(QStringLiteral("d")), Value(0),
                 Value(QStringLiteral("m"))};
        for (int col = 0; col < int(kColumns.size()); ++col)
            if (r >> col & 1) p[size_t(col)] = Value(r);
        EXPECT_EQ(update.update(p, {Value(r), Value(9)}), 1);
    }
    for (int r = 1; r <= 128; ++r) {
        const tds::db::Recordset rs =
            c.query(QStringLiteral("SELECT Name, Amt, Num, Code, Dt, Raw, Memo FROM [1_T] WHERE SRNO = ?"), {Value(r)});
        for (int col = 0; col < int(kColumns.size()); ++col)
            EXPECT_EQ(rs.field(col).toText(), (r >> col & 1) ? QString::number(r)
                                                               : QStringLiteral("n|0|0|0|d|0|m").split(u'|')[col])
                << "row " << r << " column " << col;
    }
}

} // namespace

namespace {

// Past the compared rows, rows that all differ in one column are written
// without a comparison, leaving an indexed column out where the compared
// rows held it as it stood: a later row whose indexed column does differ
// still ends as the full update leaves it, and a missing row counts none.
TEST_F(StoredRowUpdateTest, UncomparedRowsStillGetTheIndexedColumnsThatDiffer) {
    Connection c;
    open(c);   // Name is indexed
    constexpr int kRows = 300;
    for (int r = 1; r <= kRows; ++r)
        c.execute(QStringLiteral("INSERT INTO [1_T] (SRNO, K, Name, Amt, Num, Code, Dt, Raw, Memo) "
                                 "VALUES (?, 9, 'n', 0, 0, 0, 'd', 0, 'm')"),
                  {Value(r)});
    StoredRowUpdate update(c, QStringLiteral("[1_T]"), kColumns, kWhere, StoredRowUpdate::Selects::OneRow);
    const auto name = [](int r) { return r > 100 && r % 3 == 0 ? (r % 2 ? QStringLiteral("N") : QStringLiteral("x")) : QStringLiteral("n"); };
    for (int r = 1; r <= kRows; ++r) {
        const Params p{Value(name(r)), Value(r), Value(0), Value(0), Value(QStringLiteral("d")), Value(0),
                       Value(QStringLiteral("m"))};
        EXPECT_EQ(update.update(p, {Value(r), Value(9)}), 1) << "row " << r;
    }
    EXPECT_EQ(update.update({Value(QStringLiteral("n")), Value(1), Value(0), Value(0), Value(QStringLiteral("d")),
                             Value(0), Value(QStringLiteral("m"))},
                            {Value(kRows + 1), Value(9)}),
              0);
    for (int r = 1; r <= kRows; ++r) {
        const tds::db::Recordset rs =
            c.query(QStringLiteral("SELECT Name, Amt FROM [1_T] WHERE SRNO = ? AND Name = ? COLLATE BINARY"),
                    {Value(r), Value(name(r))});
        ASSERT_FALSE(rs.eof()) << "row " << r;
        EXPECT_EQ(rs.field(1).toInt64(), r) << "row " << r;
    }
    // The index answers as the table does.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM [1_T] INDEXED BY ix_name WHERE Name = 'x'")).toInt(),
              c.scalar(QStringLiteral("SELECT count(*) FROM [1_T] NOT INDEXED WHERE Name = 'x'")).toInt());
}

} // namespace
