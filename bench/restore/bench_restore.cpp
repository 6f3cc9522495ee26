// The restore of a backup holding many deductors into a data file without
// them, as the restore window runs it (every deductor ticked, through the
// merge), at two sizes (5,000 and 20,000 deductors, each with two deductees,
// a challan and four deductee rows), printed beside the least the database
// can do with the same rows in the same run: one INSERT ... SELECT of each
// of their tables between the same two files into a copy of the data file
// as it was. Each size alternates the two on fresh copies; the medians are
// compared, and the larger size's time beside the smaller's (linear: at
// most 4.5 x for four times the deductors).
// Usage: bench_restore [deductors of the smaller size]
#include <cstdio>
#include <cstdlib>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "common/bench_common.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "transfer/Merge.h"

using namespace tds;

namespace {

// A backup of `deductors` deductors at path.
void makeBackup(const QString& path, const QString& key, int deductors) {
    db::schema::createDatabase(path, key, db::schema::Kind::Main);
    db::Connection c;
    c.open(path, key);
    db::Transaction t(c);
    int deductee = 0, row = 0;
    for (int d = 1; d <= deductors; ++d) {
        c.execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DrCode, DName, PAN, GCode) VALUES (?, ?, ?, 0)"),
                  {d, QStringLiteral("Deductor %1").arg(d), QStringLiteral("AAAAA%1A").arg(d, 5, 10, QLatin1Char('0'))});
        c.execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SrNo, ChSrNo, DrCode, Prev_Year, FMNo, FQuarter, ChNo, "
                                 "AmtDed) VALUES (?, 1, ?, '2024', '26', 1, '00011', 4000)"),
                  {d, d});
        for (int e = 0; e < 2; ++e) {
            ++deductee;
            c.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DeCode, DrCode, GCode, DName, PAN) VALUES (?, ?, 0, ?, ?)"),
                      {deductee, d, QStringLiteral("Deductee %1").arg(deductee),
                       QStringLiteral("BBBBB%1B").arg(deductee % 10000, 4, 10, QLatin1Char('0'))});
            for (int k = 0; k < 2; ++k)
                c.execute(QStringLiteral("INSERT INTO Deductee_Trans (SrNo, DrCode, DeCode, Prev_Year, FQuarter, QUARTER, "
                                         "FMNo, SecCode, ChSrNo, AmtPay, AmtDed, DtAmtPaid, DDRecNo, RowNo) VALUES "
                                         "(?, ?, ?, '2024', 1, 'Y', '26', '194C', 1, ?, ?, '2024-06-15', ?, ?)"),
                          {++row, d, deductee, 10000 + row, 1000, 2 * e + k + 1, 2 * e + k + 1});
        }
    }
    t.commit();
}

struct Size {
    int deductors = 0;
    bench::Series restore, baseline;
};

// One size: the backup made, then the restore and the baseline alternated.
bool run(const QTemporaryDir& dir, const QString& key, const QString& main, Size& size) {
    const QString backup = dir.filePath(QStringLiteral("backup%1.mdb").arg(size.deductors));
    makeBackup(backup, key, size.deductors);
    std::vector<transfer::TickedDeductor> ticked;
    for (int d = 1; d <= size.deductors; ++d)
        ticked.push_back({QStringLiteral("Deductor %1").arg(d), QStringLiteral("AAAAA%1A").arg(d, 5, 10, QLatin1Char('0')),
                          false});
    bool ok = true;
    int copy = 0;
    bench::alternate({&size.restore, &size.baseline}, [&](int turn) {
        ++copy;
        const QString target = dir.filePath(QStringLiteral("target%1_%2.mdb").arg(size.deductors).arg(copy));
        const QString base = dir.filePath(QStringLiteral("baseline%1_%2.mdb").arg(size.deductors).arg(copy));
        QFile::copy(main, target);
        QFile::copy(main, base);
        bench::inOrder(turn,
            [&] {
                db::Connection c;
                c.open(target, key);
                const auto t0 = bench::Clock::now();
                const auto out = transfer::Merge(c, backup, key).run(ticked);
                size.restore.keep(bench::msSince(t0));
                if (out.result != transfer::Merge::Outcome::Result::Merged) {
                    std::fprintf(stderr, "restore failed: %s\n", qPrintable(out.error));
                    ok = false;
                }
                const long long rows = c.scalar(QStringLiteral("SELECT count(*) FROM Deductee_Trans")).toInt64();
                if (rows != 4LL * size.deductors) ok = false;
            },
            [&] {
                db::Connection b;
                b.open(base, key);
                size.baseline.time([&] {
                    b.attach(backup, key, QStringLiteral("src"));
                    db::Transaction t(b);
                    for (const char* table : {"DEDUCTOR_MASTER", "DEDUCTEE_MASTER", "CHALLAN_TRANS", "Deductee_Trans"})
                        b.execute(QStringLiteral("INSERT INTO main.%1 SELECT * FROM src.%1").arg(QLatin1String(table)));
                    t.commit();
                    b.detach(QStringLiteral("src"));
                });
            });
        QFile::remove(target);
        QFile::remove(base);
    });
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString key = bench::programFolderWithDatabase(dir.path());
    const QString main = settings::mainDatabasePath();
    const int smaller = argc > 1 ? std::atoi(argv[1]) : bench::benchSize(5000, 10);
    Size small, large;
    small.deductors = smaller;
    large.deductors = 4 * smaller;
    if (!run(dir, key, main, small) || !run(dir, key, main, large)) return 1;
    for (const Size* s : {&small, &large}) {
        std::printf("restore of %d deductors (%d deductee rows): %.0f ms; one INSERT ... SELECT of their rows: %.0f ms; "
                    "ratio %.2f (target <= 2)\n",
                    s->deductors, 4 * s->deductors, s->restore.ms(), s->baseline.ms(), s->restore.ms() / s->baseline.ms());
        bench::printSpread("restore / INSERT ... SELECT", s->restore, s->baseline);
    }
    std::printf("  %d deductors / %d deductors: %.2f x the time (target at most 4.5 x)\n", large.deductors,
                small.deductors, large.restore.ms() / small.restore.ms());
    return 0;
}
