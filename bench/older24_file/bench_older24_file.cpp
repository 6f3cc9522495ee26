// Writes the older 24Q correction window's regular statement of 3,000
// employees under 30 challans (a deduction line and a twelve-line salary
// block each, about 39,000 lines: past the 32,767 lines the old counter
// allowed), the employees' designations read from the master first, beside
// a plain select of the same designations and a plain write of the same
// bytes, in the same run. A second baseline puts the same bytes in place
// the way a statement file is put in place: written to a temporary file
// beside the target, synced and renamed over the previous file.
#include <chrono>
#include <cstdio>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include "common/timing.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "revised/Frm24qColumns.h"
#include "revised/Frm24qFile.h"

namespace {

const int kChallans = tds::bench::benchSize(30, 2);
const int kPerChallan = tds::bench::benchSize(100, 10);
const int kEmployees = kChallans * kPerChallan;

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

QStringList row(int n, std::initializer_list<std::pair<int, QString>> cells) {
    QStringList r;
    r.reserve(n);
    for (int i = 0; i < n; ++i) r << QString();
    for (const auto& [c, v] : cells) r[c] = v;
    return r;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString dbPath = dir.filePath(QStringLiteral("bench.mdb"));
    const QString key = QStringLiteral("bench-key-0123456789");
    tds::db::schema::createDatabase(dbPath, key, tds::db::schema::Kind::Main);
    tds::db::Connection db;
    db.open(dbPath, key);
    {
        tds::db::Transaction t(db);
        for (int i = 1; i <= kEmployees; ++i)
            db.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DRCODE, DNAME, PAN, DESIGNATION) "
                                      "VALUES (?, 7, ?, ?, ?)"),
                       {tds::db::Value(static_cast<long long>(1000 + i)),
                        tds::db::Value(QStringLiteral("Employee %1").arg(i)),
                        tds::db::Value(QStringLiteral("AAAPA%1A").arg(i, 4, 10, QLatin1Char('0'))),
                        tds::db::Value(QStringLiteral("Officer %1").arg(i % 7))});
        t.commit();
    }

    namespace D = tds::revised::frm24q::Ded;
    namespace C = tds::revised::frm24q::Chl;
    tds::revised::frm24q::FileInput in;
    in.correctionType = QStringLiteral("Y");
    in.tan = in.lastTan = QStringLiteral("DELA01234B");
    in.created = QDate(2006, 11, 5);
    auto& h = in.header;
    h.deductorName = QStringLiteral("ACME SALARIES");
    h.assessmentYear = QStringLiteral("2006-07");
    h.quarterIndex = 1;
    h.statusIndex = 1;
    h.master.found = true;
    h.master.pan = QStringLiteral("AAACA1234F");
    for (int c = 1; c <= kChallans; ++c)
        in.challanRows.push_back(row(C::Count, {{C::SrNo, QString::number(c)}, {C::SecCode, "192"},
                                                {C::TDS, "50000"}, {C::TotDeposit, "50000"}, {C::BSR, "0510308"},
                                                {C::DtTrans, "07/10/2006"}, {C::ChNo, QString::number(10000 + c)},
                                                {C::BookEntry, "N"},
                                                {C::DedTotTaxDep, QStringLiteral("%1.00").arg(500 * kPerChallan)},
                                                {C::DedIncomeTax, QStringLiteral("%1.00").arg(500 * kPerChallan)}}));
    for (int i = 1; i <= kEmployees; ++i)
        in.deducteeRows.push_back(row(
            D::Count, {{D::ChSrNo, QString::number((i - 1) / kPerChallan + 1)}, {D::EmpSrNo, QString::number(i)},
                       {D::PAN, QStringLiteral("AAAPA%1A").arg(i, 4, 10, QLatin1Char('0'))},
                       {D::Name, QStringLiteral("Employee %1").arg(i)}, {D::DtPayCredit, "30/09/2006"},
                       {D::AmtPaid, "75000"}, {D::TDS, "500"}, {D::TotDeducted, "500"}, {D::TotDeposited, "500"},
                       {D::DtDeduct, "30/09/2006"}, {D::HiddenDecode, QString::number(1000 + i)},
                       {D::EmpFrom, "01/04/2006"}, {D::EmpTo, "31/03/2007"}, {D::AmtSal, "300000"},
                       {D::Tot, "300000"}, {D::IncChg, "300000"}, {D::GrInc, "300000"}, {D::TotTaxInc, "300000"},
                       {D::IncTaxonTot, "30000"}, {D::IncTotal, "30600"}, {D::NetTax, "30600"}}));

    const QString path = dir.filePath(QStringLiteral("statement.txt"));
    // The master's pages read once before either run; the writer and its
    // baselines run alternately, their medians compared.
    db.scalar(QStringLiteral("SELECT COUNT(DESIGNATION) FROM DEDUCTEE_MASTER"), {});
    tds::bench::Series writer, baseline, placed;
    QString failure;
    tds::revised::frm24q::FileResult result;
    QByteArray bytes;
    qint64 designations = 0;
    tds::bench::alternate({&writer, &baseline, &placed}, [&](int) {
        if (!failure.isEmpty()) return;
        auto t0 = Clock::now();
        tds::revised::frm24q::ReadEmployeeMasters(in, db);
        result = tds::revised::frm24q::WriteRegularStatement(in, path);
        writer.keep(msSince(t0));
        if (!result.written()) {
            failure = QStringLiteral("writer failed: ") + result.message;
            return;
        }
        QFile written(path);
        written.open(QIODevice::ReadOnly);
        bytes = written.readAll();
        written.close();

        // Both baselines: the same designations by a plain select, then the
        // same bytes written line by line to `f`.
        auto selectAndWrite = [&](QFileDevice& f) {
            qint64 read = 0;
            db.forEachRow(
                QStringLiteral("SELECT DECODE, DESIGNATION FROM DEDUCTEE_MASTER WHERE DECODE BETWEEN ? AND ?"),
                {tds::db::Value(1001LL), tds::db::Value(static_cast<long long>(1000 + kEmployees))},
                [&](const tds::db::RowView& r) { read += r.text(1).size(); });
            f.open(QIODevice::WriteOnly);
            qsizetype from = 0;
            while (from < bytes.size()) {
                const qsizetype end = bytes.indexOf('\n', from) + 1;
                f.write(bytes.constData() + from, end - from);
                from = end;
            }
            return read;
        };

        // Baseline: a plain write.
        t0 = Clock::now();
        {
            QFile f(dir.filePath(QStringLiteral("plain.txt")));
            designations = selectAndWrite(f);
            f.close();
        }
        baseline.keep(msSince(t0));

        // Baseline put in place: the file completed as a statement file is
        // (sync, rename over the last one).
        t0 = Clock::now();
        {
            QSaveFile f(dir.filePath(QStringLiteral("placed.txt")));
            const qint64 placedDesignations = selectAndWrite(f);
            if (!f.commit() || placedDesignations != designations) {
                failure = QStringLiteral("baseline put in place failed");
                return;
            }
        }
        placed.keep(msSince(t0));
    });
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    const double writerMs = writer.ms(), baselineMs = baseline.ms(), placedMs = placed.ms();

    std::printf("Older 24Q regular statement of %d employees under %d challans: %lld lines, %lld bytes\n",
                kEmployees, kChallans, (long long)result.lines, (long long)bytes.size());
    std::printf("  designations read, records built, file written   %9.1f ms\n", writerMs);
    std::printf("  baseline: plain select and the same bytes written %8.1f ms  (%lld characters read)\n", baselineMs,
                (long long)designations);
    std::printf("  writer / baseline                                 %8.2f x\n", writerMs / baselineMs);
    std::printf("  baseline put in place: the same, synced, renamed  %8.1f ms\n", placedMs);
    std::printf("  writer / baseline put in place                    %8.2f x\n", writerMs / placedMs);
    tds::bench::printSpread("writer / baseline", writer, baseline);
    tds::bench::printSpread("writer / baseline put in place", writer, placed);
    return 0;
}
