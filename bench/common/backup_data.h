#pragma once
// The data file the backup benchmarks back up: deductors, deductees and
// deductee rows in the program folder's main database.
#include <QFile>
#include <QString>

#include "common/timing.h"

#include "platform/core/settings.h"
#include "platform/db/connection.h"

namespace tds::bench {

// Deductors 1 to deductors, deductees 1 to deductees and rows deductee
// rows spread over them and the quarters, in the main database.
inline void storeBackupRows(const QString& key, int deductors, int deductees, int rows) {
    tds::db::Connection c;
    c.open(tds::settings::mainDatabasePath(), key);
    tds::db::Transaction t(c);
    for (int d = 1; d <= deductors; ++d)
        c.execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DrCode, DName, PAN, GCode) VALUES (?, ?, ?, 0)"),
                  {d, QStringLiteral("Deductor %1").arg(d), QStringLiteral("AAAAA%1A").arg(d, 4, 10, QLatin1Char('0'))});
    for (int e = 1; e <= deductees; ++e)
        c.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DeCode, DrCode, GCode, DName, PAN) VALUES (?, ?, 0, ?, ?)"),
                  {e, 1 + e % deductors, QStringLiteral("Deductee %1").arg(e), QStringLiteral("BBBBB%1B").arg(e, 4, 10, QLatin1Char('0'))});
    for (int i = 1; i <= rows; ++i)
        c.execute(QStringLiteral("INSERT INTO Deductee_Trans (SrNo, DrCode, DeCode, Prev_Year, FQuarter, FMNo, SecCode, AmtPay, TaxDed, "
                                 "DtAmtPaid, Pan) VALUES (?, ?, ?, '2024', ?, '26', '194C', ?, ?, '2024-06-15', 'BBBBB0001B')"),
                  {i, 1 + i % deductors, 1 + i % deductees, 1 + i % 4, 10000 + i, 1000 + i / 10});
    t.commit();
}

// The backup's baseline: a fresh copy of the template at `base`, and one
// INSERT ... SELECT of the main database's deductee rows into it, timed;
// the copy removed after.
inline double insertSelectBaselineMs(const QString& key, const QString& base) {
    QFile::copy(tds::settings::blankDatabasePath(), base);
    const double ms = timeMs([&] {
        tds::db::Connection c;
        c.open(base, key);
        c.attach(tds::settings::mainDatabasePath(), key, QStringLiteral("src"));
        c.execute(QStringLiteral("INSERT INTO main.Deductee_Trans SELECT * FROM src.Deductee_Trans"));
        c.detach(QStringLiteral("src"));
    });
    QFile::remove(base);
    return ms;
}

} // namespace tds::bench
