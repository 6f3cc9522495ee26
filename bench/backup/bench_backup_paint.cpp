// The backup of a data file of 100,000 deductee rows (10 deductors, 2,000
// deductees) as the backup window runs it: its progress bar shown, the
// window's events handled at each of the backup's yields. Printed: the
// longest time the window went without handling its events (without a
// repaint), and the backup's time beside one INSERT ... SELECT of the same
// rows between the same two files, alternated; then the merge of one
// deductor of that backup as the restore window runs it, with the same
// longest time.
#include <algorithm>
#include <cstdio>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>

#include "common/backup_data.h"
#include "common/bench_common.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "transfer/Backup.h"
#include "transfer/Merge.h"

using namespace tds;

namespace {
const int kDeductors = tds::bench::benchSize(10, 2);
const int kDeductees = tds::bench::benchSize(2000, 20);
const int kRows = tds::bench::benchSize(100000, 200);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString key = bench::programFolderWithDatabase(dir.path());
    db::schema::createDatabase(settings::blankDatabasePath(), key, db::schema::Kind::Main);
    bench::storeBackupRows(key, kDeductors, kDeductees, kRows);

    QProgressBar bar;
    bar.resize(400, 30);
    bar.show();
    app.processEvents();

    transfer::BackupSelection sel;
    for (int d = 1; d <= kDeductors; ++d) sel.deductors.push_back({d, 0});
    bench::Series baseline, backup, gap;
    transfer::BackupRun::Outcome out;
    int copy = 0, moves = 0;
    QString kept;   // the last backup, for the merge below
    bench::alternate({&baseline, &backup, &gap}, [&](int run) {
        ++copy;
        bench::inOrder(run,
            [&] {
                const QString folder = dir.filePath(QStringLiteral("out%1").arg(copy));
                QDir().mkpath(folder);
                QElapsedTimer since;
                double longest = 0;
                moves = 0;
                transfer::BackupRun::Hooks hooks;
                hooks.progress = [&](int done, int total) {
                    bar.setMaximum(total);
                    if (done != bar.value()) ++moves;
                    bar.setValue(std::min(done, total));
                };
                hooks.yield = [&] {
                    longest = std::max(longest, double(since.nsecsElapsed()) / 1e6);
                    QApplication::processEvents();
                    since.restart();
                };
                since.start();
                backup.time([&] { out = transfer::BackupRun(settings::mainDatabasePath(), key, hooks).run(sel, folder); });
                gap.keep(std::max(longest, double(since.nsecsElapsed()) / 1e6));
                if (out.finished && !kept.isEmpty()) QFile::remove(kept);
                if (out.finished) kept = out.file;
            },
            [&] {
                baseline.keep(bench::insertSelectBaselineMs(key, dir.filePath(QStringLiteral("baseline%1.mdb").arg(copy))));
            });
    });
    if (!out.finished) return bench::failed("backup failed", out.error);

    // The merge of one deductor of that backup into a data file without it,
    // as the restore window runs it: the longest time without handling the
    // window's events.
    bench::Series mergeGap, merge;
    QString mergeError;
    bench::alternate({&mergeGap, &merge}, [&](int) {
        const QString target = dir.filePath(QStringLiteral("merged%1.mdb").arg(++copy));
        QFile::copy(settings::blankDatabasePath(), target);
        db::Connection c;
        c.open(target, key);
        QElapsedTimer since;
        double longest = 0;
        transfer::Merge::Hooks hooks;
        hooks.yield = [&] {
            longest = std::max(longest, double(since.nsecsElapsed()) / 1e6);
            QApplication::processEvents();
            since.restart();
        };
        since.start();
        merge.time([&] {
            const auto m = transfer::Merge(c, kept, key, hooks).run({{QStringLiteral("Deductor 1"), QStringLiteral("AAAAA0001A"), false}});
            if (m.result != transfer::Merge::Outcome::Result::Merged) mergeError = m.error;
        });
        mergeGap.keep(std::max(longest, double(since.nsecsElapsed()) / 1e6));
        c.close();
        QFile::remove(target);
    });
    if (!mergeError.isEmpty()) return bench::failed("merge failed", mergeError);
    std::printf("backup of %d deductee rows, %d deductors, with the window's events handled: %.0f ms; one INSERT ... "
                "SELECT of the rows: %.0f ms; ratio %.2f\n",
                kRows, kDeductors, backup.ms(), baseline.ms(), backup.ms() / baseline.ms());
    std::printf("  longest time without handling the window's events: median %.0f ms, highest %.0f ms "
                "(target at most 500 ms); the progress moved %d times in the last run\n",
                gap.ms(), gap.highest(), moves);
    bench::printSpread("backup / INSERT ... SELECT", backup, baseline);
    std::printf("merge of one deductor of that backup (%d deductors): %.0f ms; longest time without handling the "
                "window's events: median %.0f ms, highest %.0f ms (target at most 500 ms)\n",
                kDeductors, merge.ms(), mergeGap.ms(), mergeGap.highest());
    return 0;
}
