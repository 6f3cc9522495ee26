// One deductor of another data file, with 2,000 employees and 100,000
// salary deduction rows (50 a employee over the quarters), merged into the
// main database, printed beside the least the database can do with the same
// rows in the same run: one INSERT ... SELECT of the deduction rows from the
// other file into a copy of the main database as it was before the merge,
// the rows under the code the merge gives their deductor (the main database
// holds a deductor of the other's code already).
// Also printed: the same statement keeping the rows' own code. Into an
// empty table of the same layout SQLite then copies the records and index
// entries as they are stored, nothing decoded or checked; no merge can, as
// its rows change their deductor's code.
// Each runs on fresh copies, alternated; their medians are compared.
#include <cstdio>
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
const int kEmployees = tds::bench::benchSize(2000, 20);
const int kRows = tds::bench::benchSize(100000, 200);
using tds::bench::Clock;
using tds::bench::msSince;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString key = bench::programFolderWithDatabase(dir.path());
    const QString main = settings::mainDatabasePath();
    const QString other = dir.filePath(QStringLiteral("other.mdb"));
    db::schema::createDatabase(other, key, db::schema::Kind::Main);
    {
        db::Connection c;
        c.open(other, key);
        db::Transaction t(c);
        c.execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DrCode, DName, PAN, GCode) VALUES (1, 'Employer', 'AAAAA0001A', 0)"));
        for (int e = 1; e <= kEmployees; ++e)
            c.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DeCode, DrCode, GCode, DName, PAN) VALUES (?, 1, 0, ?, ?)"),
                      {e, QStringLiteral("Employee %1").arg(e), QStringLiteral("BBBBB%1B").arg(e, 4, 10, QLatin1Char('0'))});
        for (int i = 1; i <= kRows; ++i) {
            const int e = 1 + i % kEmployees;
            c.execute(QStringLiteral("INSERT INTO [24_DEDUCTEE_TRANS] (SrNo, DrCode, DeCode, Prev_Year, FQuarter, EmpSrNo, PAN, ChSrNo, "
                                     "AmtPayCredit, TDSITax, TDSSChg, EducationCess, TotTaxDep, DtPayCredit, DtDeduct, DtDeposit, "
                                     "SecCode, Remark, RowNo) "
                                     "VALUES (?, 1, ?, '2024', ?, ?, 'BBBBB0001B', ?, ?, ?, 0, ?, ?, '2024-06-15', '2024-06-15', "
                                     "'2024-07-07', '192', 'A', ?)"),
                      {i, e, 1 + i % 4, QString::number(e), 1 + i % 12, 50000 + i, 1000 + i / 10, 40 + i % 7, 1040 + i / 10, i});
        }
        t.commit();
    }
    // The main database holds another deductor already.
    {
        db::Connection c;
        c.open(main, key);
        c.execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DrCode, DName, PAN, GCode) VALUES (1, 'Here', 'CCCCC0001C', 0)"));
    }

    // The rows the merge writes, in the file's order: every column as
    // stored, a NULL number 0 and a NULL text "" (the merge's null rule),
    // the deductor's code the one the merge gives it (the next free: 2).
    // Only their serials (the table's rowid) are not the merge's: it numbers
    // the rows by employee, which one statement can only do by sorting them
    // (more than the merge's whole run takes), so the rows keep the file's.
    QStringList columns, values;
    {
        db::Connection s;
        s.open(other, key);
        for (const auto& col : s.tableColumns(QStringLiteral("24_DEDUCTEE_TRANS"))) {
            const QString name = QLatin1Char('[') + col.name + QLatin1Char(']');
            const db::ValueKind kind = db::declaredKind(col.type);
            columns << name;
            if (!col.name.compare(QLatin1String("DrCode"), Qt::CaseInsensitive)) values << QStringLiteral("2");
            else if (kind == db::ValueKind::Number) values << QStringLiteral("coalesce(%1, 0)").arg(name);
            else if (kind == db::ValueKind::Text) values << QStringLiteral("coalesce(%1, '')").arg(name);
            else values << name;
        }
    }
    const QString underNewCode = QStringLiteral("INSERT INTO main.[24_DEDUCTEE_TRANS] (%1) SELECT %2 FROM src.[24_DEDUCTEE_TRANS]")
                                     .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
    const QString asStored = QStringLiteral("INSERT INTO main.[24_DEDUCTEE_TRANS] SELECT * FROM src.[24_DEDUCTEE_TRANS]");

    // Fresh copies of the main database for every run, the merge and its
    // baselines alternated (the machine is shared). Baselines: the rows
    // alone, in one statement between the same two files.
    bench::Series baseline, stored, merge;
    db::Connection c;
    int copy = 0;
    bool ok = true;
    QString error;
    const auto statementInto = [&](const QString& path, const QString& sql, bench::Series& series) {
        series.time([&] {
            db::Connection b;
            b.open(path, key);
            b.attach(other, key, QStringLiteral("src"));
            b.execute(sql);
            b.detach(QStringLiteral("src"));
        });
    };
    bench::alternate({&baseline, &stored, &merge}, [&](int run) {
        ++copy;
        const QString base = dir.filePath(QStringLiteral("baseline%1.mdb").arg(copy));
        const QString raw = dir.filePath(QStringLiteral("stored%1.mdb").arg(copy));
        const QString target = dir.filePath(QStringLiteral("target%1.mdb").arg(copy));
        for (const QString& path : {base, raw, target}) QFile::copy(main, path);
        bench::inOrder(run,
            [&] {
                c.close();
                c.open(target, key);
                const auto t0 = Clock::now();
                const auto out = transfer::Merge(c, other, key).run({{QStringLiteral("Employer"), QStringLiteral("AAAAA0001A"), false}});
                merge.keep(msSince(t0));
                if (out.result != transfer::Merge::Outcome::Result::Merged) ok = false, error = out.error;
            },
            [&] {
                bench::inOrder(run, [&] { statementInto(base, underNewCode, baseline); },
                               [&] { statementInto(raw, asStored, stored); });
            });
    });
    if (!ok) return bench::failed("merge failed", error);
    // The baseline's rows are the merge's, column for column but for the
    // serial.
    {
        db::Connection b;
        b.open(dir.filePath(QStringLiteral("baseline%1.mdb").arg(copy)), key);
        b.attach(dir.filePath(QStringLiteral("target%1.mdb").arg(copy)), key, QStringLiteral("merged"));
        QStringList compared;
        for (const QString& col : columns)
            if (col.compare(QLatin1String("[SrNo]"), Qt::CaseInsensitive)) compared << col;
        const QString cols = compared.join(QLatin1Char(','));
        long long differ = 0;
        for (const auto& [one, other] : {std::pair{"main", "merged"}, std::pair{"merged", "main"}})
            differ += b.scalar(QStringLiteral("SELECT count(*) FROM (SELECT %1 FROM %2.[24_DEDUCTEE_TRANS] EXCEPT "
                                              "SELECT %1 FROM %3.[24_DEDUCTEE_TRANS])")
                                   .arg(cols, QLatin1String(one), QLatin1String(other)))
                          .toInt64();
        if (differ) return bench::failed("the baseline's rows are not the merge's", QString::number(differ));
    }
    const long long rows = c.scalar(QStringLiteral("SELECT count(*) FROM [24_DEDUCTEE_TRANS] WHERE DrCode = 2")).toInt64();
    const long long employees = c.scalar(QStringLiteral("SELECT count(*) FROM DEDUCTEE_MASTER WHERE DrCode = 2")).toInt64();
    std::printf("merge of one deductor, %lld employees, %lld deduction rows: %.0f ms; one INSERT ... SELECT of the rows "
                "under the deductor's new code: %.0f ms; ratio %.2f (target <= 1.5)\n",
                employees, rows, merge.ms(), baseline.ms(), merge.ms() / baseline.ms());
    bench::printSpread("merge / INSERT ... SELECT", merge, baseline);
    std::printf("  the same rows under their own code, copied as stored: %.0f ms; merge / that copy %.2f\n", stored.ms(),
                merge.ms() / stored.ms());
    bench::printSpread("merge / copy as stored", merge, stored);
    return rows == kRows && employees == kEmployees ? 0 : 1;
}
