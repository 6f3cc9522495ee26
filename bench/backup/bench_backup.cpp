// A database of 100,000 deductee rows (10 deductors, 2,000 deductees) backed
// up whole, all years and quarters, printed beside the least the database
// can do with the same rows in the same run: one INSERT ... SELECT of the
// deductee rows from the main file into a fresh copy of the template.
#include <cstdio>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/bench_common.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "transfer/Backup.h"

using namespace tds;

namespace {
const int kDeductors = tds::bench::benchSize(10, 2);
const int kDeductees = tds::bench::benchSize(2000, 20);
const int kRows = tds::bench::benchSize(100000, 200);
using tds::bench::Clock;
using tds::bench::msSince;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString key = bench::programFolderWithDatabase(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("out"));
    db::schema::createDatabase(settings::blankDatabasePath(), key, db::schema::Kind::Main);
    {
        db::Connection c;
        c.open(settings::mainDatabasePath(), key);
        db::Transaction t(c);
        for (int d = 1; d <= kDeductors; ++d)
            c.execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DrCode, DName, PAN, GCode) VALUES (?, ?, ?, 0)"),
                      {d, QStringLiteral("Deductor %1").arg(d), QStringLiteral("AAAAA%1A").arg(d, 4, 10, QLatin1Char('0'))});
        for (int e = 1; e <= kDeductees; ++e)
            c.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DeCode, DrCode, GCode, DName, PAN) VALUES (?, ?, 0, ?, ?)"),
                      {e, 1 + e % kDeductors, QStringLiteral("Deductee %1").arg(e), QStringLiteral("BBBBB%1B").arg(e, 4, 10, QLatin1Char('0'))});
        for (int i = 1; i <= kRows; ++i)
            c.execute(QStringLiteral("INSERT INTO Deductee_Trans (SrNo, DrCode, DeCode, Prev_Year, FQuarter, FMNo, SecCode, AmtPay, TaxDed, "
                                     "DtAmtPaid, Pan) VALUES (?, ?, ?, '2024', ?, '26', '194C', ?, ?, '2024-06-15', 'BBBBB0001B')"),
                      {i, 1 + i % kDeductors, 1 + i % kDeductees, 1 + i % 4, 10000 + i, 1000 + i / 10});
        t.commit();
    }

    // Baseline: the rows alone, in one statement between the two files.
    const QString base = dir.filePath(QStringLiteral("baseline.mdb"));
    QFile::copy(settings::blankDatabasePath(), base);
    auto t0 = Clock::now();
    {
        db::Connection c;
        c.open(base, key);
        c.attach(settings::mainDatabasePath(), key, QStringLiteral("src"));
        c.execute(QStringLiteral("INSERT INTO main.Deductee_Trans SELECT * FROM src.Deductee_Trans"));
        c.detach(QStringLiteral("src"));
    }
    const double baseline = msSince(t0);

    transfer::BackupSelection sel;
    for (int d = 1; d <= kDeductors; ++d) sel.deductors.push_back({d, 0});
    t0 = Clock::now();
    const auto out = transfer::BackupRun(settings::mainDatabasePath(), key, {}).run(sel, dir.filePath(QStringLiteral("out")));
    const double backup = msSince(t0);
    if (!out.finished) return bench::failed("backup failed", out.error);
    db::Connection b;
    b.open(out.file, key);
    const long long rows = b.scalar(QStringLiteral("SELECT count(*) FROM Deductee_Trans")).toInt64();
    std::printf("backup of %lld deductee rows, %d deductors: %.0f ms; one INSERT ... SELECT of the rows: %.0f ms; ratio %.2f (target <= 3)\n",
                rows, kDeductors, backup, baseline, backup / baseline);
    return rows == kRows ? 0 : 1;
}
