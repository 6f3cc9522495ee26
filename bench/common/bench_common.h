#pragma once
// What the benchmarks share: the clock, a new main database in a temporary
// folder, and the baselines timed beside the work measured (a plain select
// of every column as text, the same number of bytes written to a file).
// A folder without a CMakeLists.txt, so no benchmark of its own.
#include <sqlite3.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "platform/db/connection.h"
#include "platform/db/schema.h"

namespace tds::bench {

using Clock = std::chrono::steady_clock;
inline double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// A new main database "bench.mdb" in dir, opened on c.
inline void openBenchDatabase(const QTemporaryDir& dir, tds::db::Connection& c, const QString& key) {
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    tds::db::schema::createDatabase(path, key, tds::db::schema::Kind::Main);
    c.open(path, key);
}

// Every column of the rows sql selects, read as text; says so when it
// reads other than expectedRows rows.
inline double plainSelectMs(tds::db::Connection& c, const char* sql, int expectedRows) {
    const auto t0 = Clock::now();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(c.handle(), sql, -1, &st, nullptr);
    long long chars = 0;
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++n;
        for (int col = 0; col < sqlite3_column_count(st); ++col) {
            const unsigned char* t = sqlite3_column_text(st, col);
            if (t) chars += QString::fromUtf8(reinterpret_cast<const char*>(t)).size();
        }
    }
    sqlite3_finalize(st);
    const double ms = msSince(t0);
    if (n != expectedRows) std::printf("  (plain select read %d rows)\n", n);
    (void)chars;
    return ms;
}

// The binds a 24Q deduction row's bulk insert shares whichever table it
// goes to, from bind k + 1 on: Remark, EducationCess, DtPayCredit, ChNo,
// TotTaxDep, DtDeduct, DtDeposit, FQUARTER, ChSrNo, BSRCode, SecCode,
// ChInterest, ChOthers and AmtPayCredit of row i.
inline void bindDeductionRowPayment(sqlite3_stmt* st, int& k, int i, int perChallan) {
    sqlite3_bind_text(st, ++k, "", -1, SQLITE_STATIC);
    sqlite3_bind_int(st, ++k, 200);
    sqlite3_bind_text(st, ++k, "2024-07-15", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, ++k, "CH1", -1, SQLITE_STATIC);
    sqlite3_bind_double(st, ++k, 5200 + i % 100);
    sqlite3_bind_text(st, ++k, "2024-07-15", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, ++k, "2024-08-07", -1, SQLITE_STATIC);
    sqlite3_bind_int(st, ++k, 2);
    sqlite3_bind_int(st, ++k, 1 + i / perChallan);
    sqlite3_bind_text(st, ++k, "0510308", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, ++k, "92B", -1, SQLITE_STATIC);
    sqlite3_bind_int(st, ++k, 0);
    sqlite3_bind_int(st, ++k, 0);
    sqlite3_bind_double(st, ++k, 50000 + i);
}

// Writes bytes bytes to path in lines of the average length of a file of
// lines lines, as a file writer's least cost.
inline double writeSameBytesMs(const QString& path, qint64 bytes, qint64 lines) {
    const auto t0 = Clock::now();
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        const qint64 lineLen = bytes / lines;
        const QByteArray line = QByteArray(lineLen - 2, 'x') + "\r\n";
        for (qint64 left = bytes; left > 0; left -= line.size())
            f.write(line.constData(), std::min<qint64>(left, line.size()));
        f.close();
    }
    return msSince(t0);
}

// Deductor 7 with employees 1 to employees (PAN "ABCDE0001F" on) and
// challans 1 to challans of section 92B, second quarter of 2025, in
// challanTable (CHALLAN_TRANS or CHALLAN_TRANS_CORR). Inside the caller's
// transaction.
inline void insertDeductorEmployeesAndChallans(tds::db::Connection& c, int employees, int challans,
                                               const QString& challanTable) {
    using tds::db::Value;
    c.execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME) VALUES (7, 'Deductor')"));
    for (int e = 1; e <= employees; ++e)
        c.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, Ded_Category) "
                                 "VALUES (?, ?, ?, 7, 'M')"),
                  {Value(e), Value(QStringLiteral("Employee %1").arg(e)),
                   Value(QStringLiteral("ABCDE%1F").arg(e, 4, 10, QLatin1Char('0')))});
    const QString insertChallan = QStringLiteral("INSERT INTO %1 (SRNO, CHSRNO, SecCode, FMNO, DRCODE, PREV_YEAR, "
                                                 "FQUARTER, ChNo, DtTrans, BBC, Interest, Others, Fee) VALUES "
                                                 "(?, ?, '92B', '24', 7, '2025', 2, ?, '2024-08-07', '0510308', 0, 0, 0)")
                                      .arg(challanTable);
    for (int ch = 1; ch <= challans; ++ch)
        c.execute(insertChallan, {Value(ch), Value(ch), Value(QStringLiteral("CH%1").arg(ch))});
}

} // namespace tds::bench
