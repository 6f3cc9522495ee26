// A database of 100,000 deductee rows (10 deductors, 2,000 deductees) backed
// up whole, all years and quarters, printed beside the least the database
// can do with the same rows in the same run: one INSERT ... SELECT of the
// deductee rows from the main file into a fresh copy of the template.
#include <cstdio>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/backup_data.h"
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
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString key = bench::programFolderWithDatabase(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("out"));
    db::schema::createDatabase(settings::blankDatabasePath(), key, db::schema::Kind::Main);
    bench::storeBackupRows(key, kDeductors, kDeductees, kRows);

    // Baseline: the rows alone, in one statement between the two files; the
    // backup and it alternated, each on a fresh file.
    transfer::BackupSelection sel;
    for (int d = 1; d <= kDeductors; ++d) sel.deductors.push_back({d, 0});
    bench::Series baseline, backup;
    transfer::BackupRun::Outcome out;
    int copy = 0;
    bench::alternate({&baseline, &backup}, [&](int run) {
        ++copy;
        bench::inOrder(run,
            [&] {
                const QString folder = dir.filePath(QStringLiteral("out%1").arg(copy));
                QDir().mkpath(folder);
                backup.time([&] { out = transfer::BackupRun(settings::mainDatabasePath(), key, {}).run(sel, folder); });
            },
            [&] {
                baseline.keep(bench::insertSelectBaselineMs(key, dir.filePath(QStringLiteral("baseline%1.mdb").arg(copy))));
            });
    });
    if (!out.finished) return bench::failed("backup failed", out.error);
    db::Connection b;
    b.open(out.file, key);
    const long long rows = b.scalar(QStringLiteral("SELECT count(*) FROM Deductee_Trans")).toInt64();
    std::printf("backup of %lld deductee rows, %d deductors: %.0f ms; one INSERT ... SELECT of the rows: %.0f ms; ratio %.2f (target <= 3)\n",
                rows, kDeductors, backup.ms(), baseline.ms(), backup.ms() / baseline.ms());
    bench::printSpread("backup / INSERT ... SELECT", backup, baseline);
    return rows == kRows ? 0 : 1;
}
