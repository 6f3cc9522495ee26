// The cells a stored salary value becomes: amounts "#0.00" (blank when zero
// where the layout blanks it), counts blank when zero, for every kind of
// stored value, whether the cells are filled from a recordset's values or
// straight from a result's row.
#include "salary_details_support.h"

#include <limits>
#include "platform/core/values.h"
#include "returns/salary/SalaryDetailsData.h"

using namespace salary_test;
using tds::Decimal;
using tds::salary::StoredSalaryCells;

namespace {

// The cells as a stored value always gave them: the amount formatted from
// the value's decimal, a text read strictly, the blank zeros found by
// reading the cell's text back.
QString amountAsBefore(const Value& v) {
    switch (v.type()) {
    case Value::Type::Null: return {};
    case Value::Type::Integer:
    case Value::Type::Real: return tds::values::formatAmount(v.toDecimal());
    default: break;
    }
    const QString t = v.toText();
    if (t.trimmed().isEmpty()) return {};
    if (auto d = Decimal::parse(t.trimmed())) return tds::values::formatAmount(*d);
    return t;
}
QString blankZero(const QString& t) { return tds::values::numericValue(t).isZero() ? QString() : t; }

// An amount column, an amount blank when zero, a count blank when zero and
// a text column of the stored salary row.
const QStringList kFields{QStringLiteral("AmtSal"), QStringLiteral("AmntRepdSAF"), QStringLiteral("CntOfPANLanlord"),
                          QStringLiteral("DtEmpFrom")};

struct Expected {
    QString amount, amountZ, countZ, text;
};
Expected expectedOf(const Value& v) {
    return {amountAsBefore(v), blankZero(amountAsBefore(v)), blankZero(v.toText()), v.toText()};
}
Expected cellsOf(const tds::salary::SalaryRow& row) {
    return {row[SD::Sal17_1], row[SD::SAFRepaid], row[SD::LandlordCount], row[SD::EmpFrom]};
}

const long long kLargestAmount = std::numeric_limits<std::int64_t>::max() / Decimal::kUnit;

std::vector<Value> storedValues() {
    std::vector<Value> v{Value()};
    for (long long n : {0LL, 1LL, -1LL, 7LL, 10LL, -10LL, 1250LL, 600000LL, -600000LL, 123456789012LL,
                        kLargestAmount, -kLargestAmount})
        v.push_back(Value(n));
    for (double d : {0.0, -0.0, 1250.0, -1250.0, 12.5, -12.5, 12.345, 12.355, -2.345, 0.004, -0.004, 0.005, -0.005,
                     0.0001, 1e-9, 99999.995, 8.99e14, -8.99e14, 8.999999999999e14, 9e14, -9e14, 9.1e14})
        v.push_back(Value(d));
    for (const char* t : {"", "  ", "0", "0.00", "-0", "12.5", " 1250 ", "-7.005", "1.23456", "abc", "12abc", "0abc",
                          "1,250", "१२", "99999999999999"})
        v.push_back(Value(QString::fromUtf8(t)));
    return v;
}

std::string shown(const Value& v) {
    return (v.type() == Value::Type::Null ? QStringLiteral("NULL")
                                          : QStringLiteral("%1 (type %2)").arg(v.toText()).arg(int(v.type())))
        .toStdString();
}

} // namespace

TEST_F(SalaryTest, StoredValuesGiveTheCellsTheirFormatsAlwaysGave) {
    const StoredSalaryCells cells(StoredSalaryCells::Source::SalaryRow, kFields, {});
    EXPECT_EQ(cells.fields(), (std::vector<int>{0, 1, 2, 3}));
    for (const Value& v : storedValues()) {
        tds::salary::SalaryRow row = tds::salary::emptySalaryRow();
        cells.fill(std::vector<Value>(size_t(kFields.size()), v), row);
        const Expected want = expectedOf(v), got = cellsOf(row);
        EXPECT_EQ(got.amount, want.amount) << shown(v);
        EXPECT_EQ(got.amountZ, want.amountZ) << shown(v);
        EXPECT_EQ(got.countZ, want.countZ) << shown(v);
        EXPECT_EQ(got.text, want.text) << shown(v);
    }
}

TEST_F(SalaryTest, CellsFilledStraightFromAResultRowAreThoseOfItsValues) {
    // Columns without a type keep each value as it was bound.
    db.execute(QStringLiteral("CREATE TABLE stored_cells (n INTEGER, AmtSal, AmntRepdSAF, CntOfPANLanlord, DtEmpFrom)"));
    const std::vector<Value> values = storedValues();
    for (size_t i = 0; i < values.size(); ++i)
        db.execute(QStringLiteral("INSERT INTO stored_cells VALUES (?, ?, ?, ?, ?)"),
                   {Value(qint64(i)), values[i], values[i], values[i], values[i]});
    QStringList names{QStringLiteral("n")};
    names += kFields;
    const StoredSalaryCells cells(StoredSalaryCells::Source::SalaryRow, names, {});
    EXPECT_EQ(cells.fields(), (std::vector<int>{1, 2, 3, 4}));
    const tds::db::Recordset rs = db.query(QStringLiteral("SELECT * FROM stored_cells ORDER BY n"));
    size_t i = 0;
    db.forEachRow(QStringLiteral("SELECT * FROM stored_cells ORDER BY n"), {}, [&](const tds::db::RowView& r) {
        ASSERT_LT(i, rs.rows().size());
        tds::salary::SalaryRow fromRow = tds::salary::emptySalaryRow(), fromValues = tds::salary::emptySalaryRow();
        cells.fill(r, fromRow);
        cells.fill(rs.rows()[i], fromValues);
        EXPECT_EQ(fromRow, fromValues) << shown(values[i]);
        const Expected want = expectedOf(rs.rows()[i][1]), got = cellsOf(fromRow);
        EXPECT_EQ(got.amount, want.amount) << shown(values[i]);
        EXPECT_EQ(got.amountZ, want.amountZ) << shown(values[i]);
        EXPECT_EQ(got.countZ, want.countZ) << shown(values[i]);
        ++i;
    });
    EXPECT_EQ(i, values.size());
}

// A walk that fills its rows with the repeats of the walk (each cell the
// same text or amount as the row before's sharing its string) gives each
// row the cells it gives alone: every kind of value repeated, after a NULL,
// and followed by a value of another kind of the same digits.
TEST_F(SalaryTest, CellsFilledWithTheRepeatsOfAWalkAreThoseOfEachRowAlone) {
    db.execute(QStringLiteral("CREATE TABLE stored_cells (n INTEGER, AmtSal, AmntRepdSAF, CntOfPANLanlord, DtEmpFrom)"));
    std::vector<Value> values;
    for (const Value& v : storedValues())
        for (const Value& w : {v, v, Value(), v}) values.push_back(w);
    for (size_t i = 0; i < values.size(); ++i)
        db.execute(QStringLiteral("INSERT INTO stored_cells VALUES (?, ?, ?, ?, ?)"),
                   {Value(qint64(i)), values[i], values[i], values[i], values[i]});
    QStringList names{QStringLiteral("n")};
    names += kFields;
    const StoredSalaryCells cells(StoredSalaryCells::Source::SalaryRow, names, {});
    StoredSalaryCells::Repeats repeats;
    size_t i = 0;
    tds::salary::SalaryRows walked;
    db.forEachRow(QStringLiteral("SELECT * FROM stored_cells ORDER BY n"), {}, [&](const tds::db::RowView& r) {
        tds::salary::SalaryRow alone = tds::salary::emptySalaryRow(), withRepeats = tds::salary::emptySalaryRow();
        cells.fill(r, alone);
        cells.fill(r, withRepeats, &repeats);
        EXPECT_EQ(withRepeats, alone) << "row " << i << ": " << shown(values[i]);
        walked.push_back(withRepeats);
        ++i;
    });
    EXPECT_EQ(i, values.size());
    // A row's cell written later is its own.
    ASSERT_GE(walked.size(), 2u);
    walked[0][SD::EmpFrom] = QStringLiteral("changed");
    EXPECT_NE(walked[1][SD::EmpFrom], QStringLiteral("changed"));
}

// A statement of more stored rows than a load reads without making its
// empty rows aside: every row is the row stored, in order, the row after
// the last one empty.
TEST_F(SalaryTest, ALoadOfManyRowsGivesEachStoredRowInOrder) {
    const tds::salary::StatementKey key{3, QStringLiteral("2025"), 4};
    deductor(3);
    constexpr int kRows = 1500;
    {
        tds::db::Transaction t(db);
        for (int e = 1; e <= kRows; ++e) {
            employee(e, 3, QStringLiteral("Employee %1").arg(e), QStringLiteral("W"),
                     QStringLiteral("AAAPZ%1Z").arg(1000 + e));
            db.execute(QStringLiteral("INSERT INTO [24_Salary_Trans] (SRNO, DrCode, Prev_Year, FQuarter, DECODE, "
                                      "EmpSrNo, RowNo, SDRecNo, DtEmpFrom, AmtSal) VALUES (?, 3, '2025', 4, ?, ?, ?, ?, "
                                      "?, ?)"),
                       {Value(e), Value(e), Value(QString::number(e)), Value(kRows + 1 - e), Value(e),
                        Value(e % 3 ? QStringLiteral("01/04/2024") : QStringLiteral("01/05/2024")),
                        e % 5 ? Value(100000 + e / 4) : Value()});
        }
        t.commit();
    }
    tds::salary::SalaryRows rows = tds::salary::freshSalaryRows();
    ASSERT_EQ(tds::salary::LoadSalaryDetails(db, key, rows), tds::salary::SalarySource::Stored);
    ASSERT_EQ(rows.size(), size_t(kRows + 1));
    for (int r = 1; r <= kRows; ++r) {
        const int e = kRows + 1 - r;   // by RowNo
        const tds::salary::SalaryRow& row = rows[size_t(r - 1)];
        SCOPED_TRACE(r);
        ASSERT_EQ(row.size(), SD::Count);
        EXPECT_EQ(row[SD::Name], QStringLiteral("Employee %1").arg(e));
        EXPECT_EQ(row[SD::HiddenDecode], QString::number(e));
        EXPECT_EQ(row[SD::SDRecNo], QString::number(e));
        EXPECT_EQ(row[SD::EmpFrom], e % 3 ? QStringLiteral("01/04/2024") : QStringLiteral("01/05/2024"));
        EXPECT_EQ(row[SD::Sal17_1], e % 5 ? QStringLiteral("%1.00").arg(100000 + e / 4) : QString());
    }
    EXPECT_EQ(rows.back(), tds::salary::emptySalaryRow());
}

// The caller's work on each stored row, by the load itself (a few rows) or
// on a thread beside the read (many): called once for each row, with the
// row's stored cells in and its master cells not yet, in the row's place;
// what it writes stays; and a failure of it fails the load.
TEST_F(SalaryTest, TheWorkOnEachStoredRowIsDoneOnceInTheRowsPlaceAndItsFailureFailsTheLoad) {
    const tds::salary::StatementKey key{3, QStringLiteral("2025"), 4};
    deductor(3);
    for (const int rows : {5, 700}) {
        SCOPED_TRACE(rows);
        {
            tds::db::Transaction t(db);
            db.execute(QStringLiteral("DELETE FROM [24_Salary_Trans]"));
            db.execute(QStringLiteral("DELETE FROM DEDUCTEE_MASTER"));
            for (int e = 1; e <= rows; ++e) {
                employee(e, 3, QStringLiteral("Employee %1").arg(e), QStringLiteral("W"),
                         QStringLiteral("AAAPZ%1Z").arg(1000 + e));
                // Written in the reverse of the page's order.
                db.execute(QStringLiteral("INSERT INTO [24_Salary_Trans] (SRNO, DrCode, Prev_Year, FQuarter, DECODE, "
                                          "RowNo, SDRecNo, AmtSal) VALUES (?, 3, '2025', 4, ?, ?, ?, ?)"),
                           {Value(e), Value(e), Value(rows + 1 - e), Value(e), Value(1000 * e)});
            }
            t.commit();
        }
        std::vector<int> calls(size_t(rows), 0);
        std::vector<QString> namesSeen(static_cast<size_t>(rows));
        tds::salary::SalaryRows got = tds::salary::freshSalaryRows();
        ASSERT_EQ(tds::salary::LoadSalaryDetails(db, key, got, {}, {},
                                                 [&](int index, tds::salary::SalaryRow& row) {
                                                     ++calls[size_t(index)];
                                                     namesSeen[size_t(index)] = row[SD::Name];
                                                     row[SD::LenderName4] = QStringLiteral("worked ") + row[SD::HiddenDecode];
                                                 }),
                  tds::salary::SalarySource::Stored);
        for (int r = 1; r <= rows; ++r) {
            const int e = rows + 1 - r;
            const tds::salary::SalaryRow& row = got[size_t(r - 1)];
            EXPECT_EQ(calls[size_t(r - 1)], 1) << r;
            EXPECT_EQ(namesSeen[size_t(r - 1)], QString()) << r;   // the master cells come after
            EXPECT_EQ(row[SD::Name], QStringLiteral("Employee %1").arg(e)) << r;
            EXPECT_EQ(row[SD::Sal17_1], QStringLiteral("%1.00").arg(1000 * e)) << r;
            EXPECT_EQ(row[SD::LenderName4], QStringLiteral("worked %1").arg(e)) << r;
        }
        for (const int failingAt : {0, rows / 2, rows - 1}) {
            tds::salary::SalaryRows again = tds::salary::freshSalaryRows();
            EXPECT_THROW(tds::salary::LoadSalaryDetails(db, key, again, {}, {},
                                                        [&](int index, tds::salary::SalaryRow&) {
                                                            if (index == failingAt) throw std::runtime_error("failed");
                                                        }),
                         std::runtime_error)
                << failingAt;
            EXPECT_FALSE(db.inTransaction());
        }
    }
}
