// Writes a fourth-quarter 24Q statement file of 20,000 employees with their
// salary details (each with two section 16 and four chapter VI-A
// deductions) and their March deductions in 20 challans, from grid-shaped
// rows, beside the least the same job needs, measured in the same run:
// reading every stored row the file is made of (the challans, the
// deductions, the salary details with the rows of their other chapter VI-A
// amounts, and the employees' masters) and writing the same number of bytes
// to a file.
#include <cstdio>
#include <QCoreApplication>
#include <QTemporaryDir>

#include "common/bench_common.h"
#include "common/statement24_rows.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "returns/salary/GenEFile24.h"
#include "returns/salary/SalaryDetailsData.h"

namespace {

const int kEmployees = tds::bench::benchSize(20000, 40);
const int kChallans = tds::bench::benchSize(20, 2);
const int kPerChallan = kEmployees / kChallans;

using tds::bench::Clock;
using tds::bench::msSince;

// Stores `count` rows in every column of `table`: the key column numbered
// from 1, numbers in the numeric columns, short texts in the others.
void storeRows(tds::db::Connection& db, const QString& table, int count) {
    const tds::db::Recordset info = db.query(QStringLiteral("PRAGMA table_info(%1)").arg(tds::db::quoteName(table)));
    QStringList names, marks;
    std::vector<int> kinds;   // 0 key, 1 number, 2 text
    for (const auto& r : info.rows()) {
        names << r[1].toText();
        marks << QStringLiteral("?");
        const QString type = r[2].toText().toUpper();
        kinds.push_back(r[5].toInt() ? 0 : type.contains(QLatin1String("INT")) || type.contains(QLatin1String("NUM")) ? 1 : 2);
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(tds::db::quoteName(table), names.join(QStringLiteral(", ")), marks.join(u','));
    tds::db::Params params(kinds.size());
    for (int i = 1; i <= count; ++i) {
        for (std::size_t c = 0; c < kinds.size(); ++c)
            params[c] = kinds[c] == 0   ? tds::db::Value(i)
                        : kinds[c] == 1 ? tds::db::Value(tds::Decimal::fromUnits((i * 37 + int(c)) % 900000 * 100))
                                        : tds::db::Value(QStringLiteral("Text %1").arg(c));
        db.execute(sql, params);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    tds::db::Connection db;
    tds::bench::openBenchDatabase(dir, db, QStringLiteral("bench-key-0123456789"));

    static const char* const categories[] = {"W", "WS", "M", "MS", "ABV80", "G"};
    {
        tds::db::Transaction t(db);
        tds::bench::insertEmployees(db, kEmployees, [](int i) { return QString::fromLatin1(categories[i % 6]); });
        // What the editor's grids were loaded from.
        storeRows(db, QStringLiteral("CHALLAN_TRANS"), kChallans);
        storeRows(db, QStringLiteral("24_DEDUCTEE_TRANS"), kEmployees);
        storeRows(db, QStringLiteral("24_Salary_Trans"), kEmployees);
        storeRows(db, QStringLiteral("Form_16_Deduct_Others_Annual"), kEmployees);
        t.commit();
    }

    tds::salary::StatementFile24Input in = tds::bench::statementInput24(4, QStringLiteral("ACME SALARIES LTD"),
                                                                       QStringLiteral("DELA01234B"), QDate(2025, 5, 15));
    for (int c = 1; c <= kChallans; ++c)
        in.challanRows.push_back(tds::bench::challanRow24(c, QString::number(500 * kPerChallan), QStringLiteral("07/04/2025")));
    for (int i = 0; i < kEmployees; ++i) {
        const QString name = QStringLiteral("Employee %1").arg(i + 1);
        const QString pan = QStringLiteral("AAAPA%1A").arg((i + 1) % 10000, 4, 10, QLatin1Char('0'));
        in.deducteeRows.push_back(tds::bench::deductionRow24(QString::number(i / kPerChallan + 1), name, pan,
                                                             QStringLiteral("31/03/2025"),
                                                             QString::number(i % kPerChallan + 1)));
        // A new-regime row carries only what its regime counts, as the
        // writer takes no other.
        in.salaryRows.push_back(
            tds::salary::CountedCells(tds::bench::salaryRow24(i + 1, name, pan, i % 2 ? "Yes" : "No"), 2025));
    }

    // The writer and its baseline, alternated. The baseline: every stored
    // row the file is made of read in one query per table, and the same
    // number of bytes written in lines of the statement's average length.
    const QString statement = dir.filePath(QStringLiteral("24q.txt"));
    tds::bench::Series writer, read, write, baseline;
    tds::salary::StatementFile24Result result;
    qint64 seen = 0, rowsRead = 0;
    tds::bench::alternate({&writer, &read, &write, &baseline}, [&](int run) {
        tds::bench::inOrder(run,
            [&] { writer.time([&] { result = tds::salary::WriteStatementFile24(in, statement, db); }); },
            [&] {
                if (!result.written()) return;   // the warm-up's writer runs first and gives the size
                seen = rowsRead = 0;
                tds::bench::keepReadAndWrite(read, write, baseline, [&] {
                    for (const char* sql : {"SELECT * FROM CHALLAN_TRANS", "SELECT * FROM [24_DEDUCTEE_TRANS]",
                                            "SELECT * FROM [24_Salary_Trans]", "SELECT * FROM Form_16_Deduct_Others_Annual",
                                            "SELECT DECODE, PAN, DNAME, Ded_Category FROM DEDUCTEE_MASTER"}) {
                        tds::db::Recordset rs = db.query(QString::fromLatin1(sql));
                        for (; !rs.eof(); rs.moveNext()) seen += rs.field(1).toText().size();
                        rowsRead += rs.recordCount();
                    }
                }, dir.filePath(QStringLiteral("plain.txt")), result.bytes, result.lines);
            });
    });
    if (!result.written()) return tds::bench::failed("writer failed", result.message);
    const double writerMs = writer.ms(), readMs = read.ms(), plainWriteMs = write.ms();

    std::printf("24Q statement file, quarter 4, %d employees with salary details, %d deductions in %d challans: "
                "%lld lines, %lld bytes\n",
                kEmployees, kEmployees, kChallans, (long long)result.lines, (long long)result.bytes);
    std::printf("  writer (category reads, records, checks, file)  %9.1f ms\n", writerMs);
    std::printf("  baseline: read the %lld stored rows            %9.1f ms\n", (long long)rowsRead, readMs);
    std::printf("  baseline: write the same bytes                  %9.1f ms\n", plainWriteMs);
    std::printf("  writer / baseline                               %9.2f x\n", writerMs / baseline.ms());
    tds::bench::printSpread("writer / baseline", writer, baseline);
    return seen > 0 ? 0 : 1;
}
