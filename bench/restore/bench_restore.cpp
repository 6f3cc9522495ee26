// The restore of a backup holding many deductors into a data file without
// them, as the restore window runs it (every deductor ticked, through the
// merge), at two sizes (5,000 and 20,000 deductors, each with two deductees,
// a challan and four deductee rows), printed beside the least the database
// can do with the same rows in the same run: one INSERT ... SELECT of each
// of their tables, the rows as the restore writes them, between the same
// two files into a copy of the data file as it was; and beside the tables'
// copy as stored. Each size alternates them on fresh copies; the medians are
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
#include "platform/db/valuecheck.h"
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
    bench::Series restore, baseline, stored;
};

// One size: the backup made, then the restore and the baseline alternated.
bool run(const QTemporaryDir& dir, const QString& key, const QString& main, Size& size) {
    const QString backup = dir.filePath(QStringLiteral("backup%1.mdb").arg(size.deductors));
    makeBackup(backup, key, size.deductors);
    std::vector<transfer::TickedDeductor> ticked;
    for (int d = 1; d <= size.deductors; ++d)
        ticked.push_back({QStringLiteral("Deductor %1").arg(d), QStringLiteral("AAAAA%1A").arg(d, 5, 10, QLatin1Char('0')),
                          false});
    // The rows as the restore writes them: every column as stored, a NULL
    // number 0 and a NULL text "" (the null rule), the deductor's portal
    // login left out (it is sealed with the other installation's key). Their
    // copy as stored (INSERT ... SELECT *), which SQLite makes a copy of the
    // records and index entries into the empty tables, keeps the NULLs and
    // the login, which no restore may: printed beside.
    const QStringList tables{QStringLiteral("DEDUCTOR_MASTER"), QStringLiteral("DEDUCTEE_MASTER"),
                             QStringLiteral("CHALLAN_TRANS"), QStringLiteral("Deductee_Trans")};
    QStringList asRestored;
    {
        db::Connection b;
        b.open(main, key);
        for (const QString& table : tables) {
            QStringList names, values;
            for (const auto& col : b.tableColumns(table)) {
                if (table == QLatin1String("DEDUCTOR_MASTER") && (col.name == QLatin1String("UID") || col.name == QLatin1String("UPass")))
                    continue;
                const QString name = QLatin1Char('[') + col.name + QLatin1Char(']');
                const db::ValueKind kind = db::declaredKind(col.type);
                names << name;
                values << (kind == db::ValueKind::Number ? QStringLiteral("coalesce(%1, 0)").arg(name)
                           : kind == db::ValueKind::Text ? QStringLiteral("coalesce(%1, '')").arg(name)
                                                         : name);
            }
            asRestored << QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM src.%1")
                              .arg(table, names.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
        }
    }
    bool ok = true;
    int copy = 0;
    const auto statements = [&](const QString& path, const QStringList& sql, bench::Series& series) {
        db::Connection b;
        b.open(path, key);
        series.time([&] {
            b.attach(backup, key, QStringLiteral("src"));
            db::Transaction t(b);
            for (const QString& one : sql) b.execute(one);
            t.commit();
            b.detach(QStringLiteral("src"));
        });
    };
    QStringList asStored;
    for (const QString& table : tables) asStored << QStringLiteral("INSERT INTO main.%1 SELECT * FROM src.%1").arg(table);
    bench::alternate({&size.restore, &size.baseline, &size.stored}, [&](int turn) {
        ++copy;
        const QString target = dir.filePath(QStringLiteral("target%1_%2.mdb").arg(size.deductors).arg(copy));
        const QString base = dir.filePath(QStringLiteral("baseline%1_%2.mdb").arg(size.deductors).arg(copy));
        const QString raw = dir.filePath(QStringLiteral("stored%1_%2.mdb").arg(size.deductors).arg(copy));
        for (const QString& path : {target, base, raw}) QFile::copy(main, path);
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
                bench::inOrder(turn, [&] { statements(base, asRestored, size.baseline); },
                               [&] { statements(raw, asStored, size.stored); });
            });
        // The baseline's rows are the restore's, column for column.
        {
            db::Connection b;
            b.open(base, key);
            b.attach(target, key, QStringLiteral("restored"));
            for (const QString& table : tables)
                for (const auto& [one, other] : {std::pair{"main", "restored"}, std::pair{"restored", "main"}})
                    if (b.scalar(QStringLiteral("SELECT count(*) FROM (SELECT * FROM %2.%1 EXCEPT SELECT * FROM %3.%1)")
                                     .arg(table, QLatin1String(one), QLatin1String(other)))
                            .toInt64()) {
                        std::fprintf(stderr, "the baseline's %s rows are not the restore's\n", qPrintable(table));
                        ok = false;
                    }
            b.detach(QStringLiteral("restored"));
        }
        for (const QString& path : {target, base, raw}) QFile::remove(path);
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
        std::printf("restore of %d deductors (%d deductee rows): %.0f ms; one INSERT ... SELECT of their rows "
                    "as it writes them: %.0f ms; "
                    "ratio %.2f (target <= 2)\n",
                    s->deductors, 4 * s->deductors, s->restore.ms(), s->baseline.ms(), s->restore.ms() / s->baseline.ms());
        bench::printSpread("restore / INSERT ... SELECT", s->restore, s->baseline);
        std::printf("  the same tables copied as stored: %.0f ms; restore / that copy %.2f\n", s->stored.ms(),
                    s->restore.ms() / s->stored.ms());
        bench::printSpread("restore / copy as stored", s->restore, s->stored);
    }
    std::printf("  %d deductors / %d deductors: %.2f x the time (target at most 4.5 x)\n", large.deductors,
                small.deductors, large.restore.ms() / small.restore.ms());
    return 0;
}
