// Writes a 27Q correction file of 100,000 deductee rows through the
// dispatch: a C3 half (500 filed challans of 100 updated rows) and a C9 half
// (500 added challans of 100 added rows), the deductees' master rows read
// once (those of the filed challans' rows: the added challans' records carry
// no contacts). Beside it, in the same run, the least the same job needs: reading
// the same master rows and writing the same number of bytes to a file; and a
// second baseline with the steps that first one leaves out but the file
// cannot: every column of those rows taken as text (the records carry them),
// and the file made durable before it takes its name (as the writer's commit
// does).
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "common/bench_common.h"
#include "common/correction_input.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "revised/CorrectionFile.h"

namespace {

const int kChallans = tds::bench::benchSize(1000, 4);
const int kPerChallan = tds::bench::benchSize(100, 10);
const int kRows = kChallans * kPerChallan;

using tds::bench::Clock;
using tds::bench::msSince;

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
                                      "PhoneNo, TaxIDNo, DrCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                       {i, QStringLiteral("Deductee %1").arg(i),
                        QStringLiteral("AAAPA%1A").arg(i % 10000, 4, 10, QLatin1Char('0')),
                        QStringLiteral("%1 High Street").arg(i), QStringLiteral("London"), QStringLiteral("E1"),
                        QStringLiteral("d%1@example.in").arg(i), QStringLiteral("4420%1").arg(i),
                        QStringLiteral("UK%1").arg(i)});
        t.commit();
    }

    tds::revised::CorrectionFileInput in = tds::bench::correctionInput(QStringLiteral("27"), QStringLiteral("MUMA01234B"), 2);
    for (int c = 1; c <= kChallans; ++c) {
        const bool added = c > kChallans / 2;
        in.challans.push_back(tds::bench::correctionChallan(c, added ? QStringLiteral("Add") : QString(),
                                                            QStringLiteral("195"), QStringLiteral("95"),
                                                            QStringLiteral("10000"), QStringLiteral("07/01/2025"),
                                                            QStringLiteral("10000")));
    }
    for (int i = 0; i < kRows; ++i) {
        const int c = i / kPerChallan + 1;
        tds::revised::CorrectionDeducteeRow d;
        d.challanSerial = QString::number(c);
        d.mode = c > kChallans / 2 ? QStringLiteral("Add") : QStringLiteral("Update");
        d.deducteeCode = QString::number(i + 1);
        auto& cd = d.cells;
        cd.mode = d.mode;
        cd.pan = cd.lastPan = QStringLiteral("AAAPA%1A").arg((i + 1) % 10000, 4, 10, QLatin1Char('0'));
        cd.lastTotalDeducted = cd.lastTotalDeposited = QStringLiteral("100");
        auto& x = cd.cells;
        x.challanSerial = d.challanSerial;
        x.tdsCode = QStringLiteral("95");
        x.name = QStringLiteral("Deductee %1").arg(i + 1);
        x.deducteeCode = QStringLiteral("2");
        x.amountPaid = QStringLiteral("1000");
        x.paymentDate = x.deductionDate = QStringLiteral("15/12/2024");
        x.rate = QStringLiteral("10");
        x.tds = x.totalDeducted = x.totalDeposited = QStringLiteral("100");
        x.rateActOrDtaa = QStringLiteral("A");
        x.remittanceCode = QStringLiteral("16");
        x.countryCode = QStringLiteral("1");
        x.ddRecNo = QString::number(i % kPerChallan + 1);
        in.deductees.push_back(std::move(d));
    }

    // The dispatch and its baselines, alternated; each run of the dispatch
    // on a copy of the input as the window gives it. The baseline: the C3
    // rows' master rows read in one query, and the same number of bytes
    // written in lines of the file's average length. The second baseline:
    // the same rows, every column as text, and the same bytes written and
    // synced to the disk.
    const QString path = dir.filePath(QStringLiteral("corr.txt"));
    const QString durable = dir.filePath(QStringLiteral("durable.txt"));
    tds::bench::Series masters, writer, read, write, baseline, readAll, durableWrite, second;
    tds::revised::CorrectionFileResult result;
    qint64 bytes = 0, seen = 0;
    tds::bench::alternate({&masters, &writer, &read, &write, &baseline, &readAll, &durableWrite, &second}, [&](int run) {
        tds::bench::inOrder(run,
            [&] {
                auto input = in;
                const auto t0 = Clock::now();
                tds::revised::ReadCorrectionDeducteeMasters(input, db);
                masters.keep(msSince(t0));
                result = tds::revised::WriteCorrectionFile(input, path, QStringLiteral("HASH"), &db);
                writer.keep(msSince(t0));
                bytes = QFile(path).size();
            },
            [&] {
                if (bytes == 0) return;   // the warm-up's dispatch runs first and gives the size
                const double readMs = tds::bench::timeMs([&] {
                    tds::db::Recordset rs = db.query(
                        QStringLiteral("SELECT DECODE, PAN, ADD1, ADD2, ADD3, ADD4, ADD5, PIN, EmailID, PhoneNo, TaxIDNo FROM "
                                       "DEDUCTEE_MASTER WHERE DECODE <= ?"),
                        {kRows / 2});
                    for (; !rs.eof(); rs.moveNext()) seen += rs.text(QStringLiteral("EmailID")).size();
                });
                const double writeMs =
                    tds::bench::writeSameBytesMs(dir.filePath(QStringLiteral("plain.txt")), bytes, result.lines);
                const double readAllMs = tds::bench::timeMs([&] {
                    db.forEachRow(QStringLiteral("SELECT DECODE, PAN, ADD1, ADD2, ADD3, ADD4, ADD5, PIN, EmailID, PhoneNo, "
                                                 "TaxIDNo FROM DEDUCTEE_MASTER WHERE DECODE <= ?"),
                                  {kRows / 2}, [&](const tds::db::RowView& row) {
                                      for (int c = 1; c < row.count(); ++c) seen += row.text(c).size();
                                  });
                });
                const double durableWriteMs = tds::bench::timeMs([&] {
                    tds::bench::writeSameBytesMs(durable, bytes, result.lines);
                    const int fd = ::open(QFile::encodeName(durable).constData(), O_WRONLY);
                    if (fd >= 0) {
                        ::fdatasync(fd);
                        ::close(fd);
                    }
                });
                read.keep(readMs);
                write.keep(writeMs);
                baseline.keep(readMs + writeMs);
                readAll.keep(readAllMs);
                durableWrite.keep(durableWriteMs);
                second.keep(readAllMs + durableWriteMs);
            });
    });
    if (result.outcome != tds::revised::CorrectionFileResult::Outcome::Written)
        return tds::bench::failed("writer failed", result.message);
    const double mastersMs = masters.ms(), writerMs = writer.ms(), readMs = read.ms(), plainWriteMs = write.ms(),
                 readAllMs = readAll.ms(), durableWriteMs = durableWrite.ms(), secondMs = second.ms();

    std::printf("27Q correction file, %d deductee rows (C3 and C9 halves) in %d challans: %lld lines, %lld bytes\n",
                kRows, kChallans, (long long)result.lines, (long long)bytes);
    std::printf("  dispatch (master reads, records, checks, file)  %9.1f ms\n", writerMs);
    std::printf("    of which the master reads                      %9.1f ms\n", mastersMs);
    std::printf("  baseline: read the %d master rows              %9.1f ms\n", kRows / 2, readMs);
    std::printf("  baseline: write the same bytes                   %9.1f ms\n", plainWriteMs);
    std::printf("  master reads / baseline read                     %9.2f x\n", mastersMs / readMs);
    std::printf("  dispatch / baseline                              %9.2f x  (target at most 1.5 x)\n",
                writerMs / baseline.ms());
    std::printf("  second baseline: every column as text             %9.1f ms\n", readAllMs);
    std::printf("  second baseline: the same bytes, synced           %9.1f ms\n", durableWriteMs);
    std::printf("  dispatch / second baseline                       %9.2f x\n", writerMs / secondMs);
    tds::bench::printSpread("dispatch / baseline", writer, baseline);
    tds::bench::printSpread("dispatch / second baseline", writer, second);
    return seen > 0 ? 0 : 1;
}
