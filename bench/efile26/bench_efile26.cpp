// Writes a 26Q statement file of 100,000 deductee rows (100 challans of
// 1,000 rows) from grid-shaped rows, beside the least the same job needs:
// reading the same deductee rows from the database and writing the same
// number of bytes to a file, measured in the same run.
#include <cstdio>
#include <QCoreApplication>
#include <QTemporaryDir>

#include "common/bench_common.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "returns/nonsalary/GenEFile26_27.h"

namespace {

const int kChallans = tds::bench::benchSize(100, 4);
const int kPerChallan = tds::bench::benchSize(1000, 10);
const int kRows = kChallans * kPerChallan;

using tds::bench::Clock;
using tds::bench::msSince;
using tds::bench::gridRow;

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    tds::db::Connection db;
    tds::bench::openBenchDatabase(dir, db, QStringLiteral("bench-key-0123456789"));

    {
        tds::db::Transaction t(db);
        for (int i = 1; i <= kRows; ++i)
            db.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, ADD1, ADD2, PIN, EmailID, "
                                      "PhoneNo, DrCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                       {i, QStringLiteral("Deductee %1").arg(i), QStringLiteral("AAAPA%1A").arg(i % 10000, 4, 10, QLatin1Char('0')),
                        QStringLiteral("%1 Main Road").arg(i), QStringLiteral("Mumbai"), QStringLiteral("400001"),
                        QStringLiteral("d%1@example.in").arg(i), QStringLiteral("98200%1").arg(i)});
        t.commit();
    }

    tds::nonsalary::StatementFileInput in;
    in.formTag = QStringLiteral("26");
    in.yearEnd = QStringLiteral("2025");
    in.deductorName = QStringLiteral("ACME TRADERS");
    in.assessmentYear = QStringLiteral("2025-26");
    in.quarterIndex = 2;
    in.filedEarlierIndex = 1;
    in.typeCode = QStringLiteral("K");
    in.master.found = true;
    in.master.tan = QStringLiteral("MUMA01234B");
    in.created = QDate(2025, 1, 15);
    for (int c = 1; c <= kChallans; ++c)
        in.challanRows.push_back(gridRow(30, {{0, QString::number(c)}, {1, "194C"}, {3, "100000"}, {9, "100000"},
                                          {11, "0510308"}, {12, "07/01/2025"}, {13, QString::number(10000 + c)},
                                          {14, "N"}, {18, "200"},
                                          {25, QStringLiteral("%1.00").arg(100 * kPerChallan)},
                                          {26, QStringLiteral("%1.00").arg(100 * kPerChallan)}}));
    for (int i = 0; i < kRows; ++i)
        in.deducteeRows.push_back(gridRow(52, {{0, QString::number(i / kPerChallan + 1)}, {5, "94C"},
                                           {12, QStringLiteral("Deductee %1").arg(i + 1)}, {13, QString::number(i + 1)},
                                           {16, "02"}, {18, "5000"}, {19, "15/12/2024"}, {21, "2"}, {22, "100"},
                                           {25, "100"}, {26, "100"}, {27, "15/12/2024"},
                                           {49, QString::number(i % kPerChallan + 1)}}));

    // The writer and its baseline, alternated. The baseline: the same
    // deductee rows read in one query, and the same number of bytes written
    // in lines of the statement's average length.
    const QString statement = dir.filePath(QStringLiteral("26q.txt"));
    tds::bench::Series writer, read, write, baseline;
    tds::nonsalary::StatementFileResult result;
    qint64 seen = 0;
    tds::bench::alternate({&writer, &read, &write, &baseline}, [&](int run) {
        tds::bench::inOrder(run,
            [&] { writer.time([&] { result = tds::nonsalary::WriteStatementFile(in, statement, db); }); },
            [&] {
                if (!result.written()) return;   // the warm-up's writer runs first and gives the size
                seen = 0;
                tds::bench::keepReadAndWrite(read, write, baseline, [&] {
                    tds::db::Recordset rs = db.query(QStringLiteral("SELECT DECODE, PAN, ADD1, ADD2, ADD3, ADD4, ADD5, "
                                                                    "PIN, EmailID, PhoneNo, TaxIDNo FROM DEDUCTEE_MASTER"));
                    for (; !rs.eof(); rs.moveNext()) seen += rs.text(QStringLiteral("PAN")).size();
                }, dir.filePath(QStringLiteral("plain.txt")), result.bytes, result.lines);
            });
    });
    if (!result.written()) return tds::bench::failed("writer failed", result.message);
    const double writerMs = writer.ms(), readMs = read.ms(), plainWriteMs = write.ms();

    std::printf("26Q statement file, %d deductee rows in %d challans: %lld lines, %lld bytes\n", kRows, kChallans,
                (long long)result.lines, (long long)result.bytes);
    std::printf("  writer (master reads, records, checks, file)  %9.1f ms\n", writerMs);
    std::printf("  baseline: read the %d rows                    %9.1f ms\n", kRows, readMs);
    std::printf("  baseline: write the same bytes                 %9.1f ms\n", plainWriteMs);
    std::printf("  writer / baseline                              %9.2f x\n", writerMs / baseline.ms());
    tds::bench::printSpread("writer / baseline", writer, baseline);
    return seen > 0 ? 0 : 1;
}
