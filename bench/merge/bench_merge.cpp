// One deductor of another data file, with 2,000 employees and 100,000
// salary deduction rows (50 a employee over the quarters), merged into the
// main database, printed beside the least the database can do with the same
// rows in the same run: one INSERT ... SELECT of the deduction rows from the
// other file into a copy of the main database as it was before the merge.
// Each runs on fresh copies, the two alternated; their medians are compared.
#include <cstdio>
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

    // Fresh copies of the main database for every run, the merge and its
    // baseline alternated (the machine is shared). Baseline: the rows alone,
    // in one statement between the same two files.
    bench::Series baseline, merge;
    db::Connection c;
    int copy = 0;
    bool ok = true;
    QString error;
    bench::alternate({&baseline, &merge}, [&](int run) {
        ++copy;
        const QString base = dir.filePath(QStringLiteral("baseline%1.mdb").arg(copy));
        const QString target = dir.filePath(QStringLiteral("target%1.mdb").arg(copy));
        QFile::copy(main, base);
        QFile::copy(main, target);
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
                baseline.time([&] {
                    db::Connection b;
                    b.open(base, key);
                    b.attach(other, key, QStringLiteral("src"));
                    b.execute(QStringLiteral("INSERT INTO main.[24_DEDUCTEE_TRANS] SELECT * FROM src.[24_DEDUCTEE_TRANS]"));
                    b.detach(QStringLiteral("src"));
                });
            });
    });
    if (!ok) return bench::failed("merge failed", error);
    const long long rows = c.scalar(QStringLiteral("SELECT count(*) FROM [24_DEDUCTEE_TRANS] WHERE DrCode = 2")).toInt64();
    const long long employees = c.scalar(QStringLiteral("SELECT count(*) FROM DEDUCTEE_MASTER WHERE DrCode = 2")).toInt64();
    std::printf("merge of one deductor, %lld employees, %lld deduction rows: %.0f ms; one INSERT ... SELECT of the rows: %.0f ms; "
                "ratio %.2f (target <= 1.5)\n",
                employees, rows, merge.ms(), baseline.ms(), merge.ms() / baseline.ms());
    bench::printSpread("merge / INSERT ... SELECT", merge, baseline);
    return rows == kRows && employees == kEmployees ? 0 : 1;
}
