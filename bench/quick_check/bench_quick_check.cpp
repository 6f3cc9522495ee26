// The quick check of a data file of 250 MB (deductee rows added until the
// file is that large), printed beside the least a check of every page can
// do in the same run: reading the file's bytes once. Both run alternately
// (timing.h), their medians and the spread printed.
#include <algorithm>
#include <cstdio>
#include <vector>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/bench_common.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/db/damage.h"

using namespace tds;

namespace {
const qint64 kBytes = qint64(tds::bench::benchSize(250, 2)) * 1024 * 1024;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString key = bench::programFolderWithDatabase(dir.path());
    const QString path = settings::mainDatabasePath();
    {
        db::Connection c;
        c.open(path, key);
        for (int batch = 0; QFileInfo(path).size() < kBytes; ++batch) {
            db::Transaction t(c);
            c.execute(QStringLiteral(
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                          "INSERT INTO Deductee_Trans (SrNo, DrCode, DeCode, Prev_Year, FQuarter, FMNo, SecCode, AmtPay, TaxDed, "
                          "DtAmtPaid, Pan, CertNo) SELECT ? + i, 1 + i % 10, 1 + i % 2000, '2024', 1 + i % 4, '26', '194C', "
                          "10000 + i, 1000 + i / 10, '2024-06-15', printf('BBBBB%04dB', i % 10000), printf('Deductee %08d of a long name', i) FROM n"),
                      {batch * 20000});
            t.commit();
        }
    }
    const qint64 size = QFileInfo(path).size();
    bench::Series checks, reads;
    QString found;
    bench::alternate({&checks, &reads}, [&](int run) {
        bench::inOrder(
            run,
            [&] {
                checks.time([&] {
                    db::Connection c;
                    c.open(path, key);
                    found = db::dataFileDamage(c, path);
                });
            },
            [&] {
                reads.time([&] {
                    QFile f(path);
                    f.open(QIODevice::ReadOnly);
                    while (!f.read(1 << 20).isEmpty()) {}
                });
            });
    });
    if (!found.isEmpty()) return bench::failed("the check found damage", found);
    std::printf("quick check of a data file of %.0f MB: %.0f ms; reading its bytes once: %.0f ms; ratio %.1f\n",
                double(size) / 1048576.0, checks.ms(), reads.ms(), bench::ratioOf(checks, reads).ofMedians);
    bench::printSpread("quick check / read", checks, reads);
    return 0;
}
