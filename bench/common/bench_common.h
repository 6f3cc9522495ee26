#pragma once
// What the benchmarks share: the clock and the medians of alternated
// runs (timing.h), a new database (in a temporary folder, or as the program
// folder's main database), the frame of the bulk insert baselines, the
// baselines timed beside the work measured (a plain select of every column
// as text, the same number of bytes written to a file), grid rows built
// from their filled cells, the printed line of a time beside its
// baseline, and the process's resident memory.
// A folder without a CMakeLists.txt, so no benchmark of its own.
#include <sqlite3.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "common/timing.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"

namespace tds::bench {

// A new main database at path, opened on c.
inline void openNewDatabase(const QString& path, tds::db::Connection& c, const QString& key) {
    tds::db::schema::createDatabase(path, key, tds::db::schema::Kind::Main);
    c.open(path, key);
}

// A new main database fileName in dir, opened on c.
inline void openBenchDatabase(const QTemporaryDir& dir, tds::db::Connection& c, const QString& key,
                              const QString& fileName = QStringLiteral("bench.mdb")) {
    openNewDatabase(dir.filePath(fileName), c, key);
}

// dir as the program folder (its Data folder and installation settings)
// with a new main database Data/VDB.mdb; gives the database password.
inline QString programFolderWithDatabase(const QString& dir) {
    QDir(dir).mkpath(QStringLiteral("Data"));
    tds::settings::setProgramDir(dir);
    tds::settings::ensureInstallation();
    const QString key = tds::settings::databasePassword();
    tds::db::schema::createDatabase(tds::settings::mainDatabasePath(), key, tds::db::schema::Kind::Main);
    return key;
}

// Says on stderr what failed and why; the benchmark's exit code.
inline int failed(const char* what, const QString& message) {
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(message));
    return 1;
}

// A grid row of n cells, the ones given filled, the others empty.
inline QStringList gridRow(int n, std::initializer_list<std::pair<int, QString>> cells) {
    QStringList r;
    r.reserve(n);
    for (int i = 0; i < n; ++i) r << QString();
    for (const auto& [c, v] : cells) r[c] = v;
    return r;
}

// The report layout file from layoutDir (the sources' resources/Report) in
// programDir's Report folder, with the shared parts layouts place
// (layoutDir/parts).
inline void copyReportLayout(const QString& layoutDir, const QString& programDir, const QString& file) {
    const QDir from(layoutDir), to(programDir + QStringLiteral("/Report"));
    to.mkpath(QStringLiteral("parts"));
    QFile::copy(from.filePath(file), to.filePath(file));
    for (const QString& p : QDir(from.filePath(QStringLiteral("parts"))).entryList(QDir::Files))
        QFile::copy(from.filePath(QStringLiteral("parts/") + p), to.filePath(QStringLiteral("parts/") + p));
}

// "INSERT INTO table (columns) VALUES (?,...)" with n marks; n < 0 counts
// the columns.
inline QByteArray insertSql(const char* table, const char* columns, int n = -1) {
    if (n < 0) {
        n = 1;
        for (const char* s = columns; *s; ++s) n += *s == ',';
    }
    QByteArray sql = QByteArray("INSERT INTO ") + table + " (" + columns + ") VALUES (?";
    for (int i = 1; i < n; ++i) sql += ",?";
    sql += ")";
    return sql;
}

// The frame of the bulk insert baselines, timed: the clock started, one
// transaction begun (here), prepared inserts the caller binds and steps row
// by row, the statements finalized and the transaction committed
// (commitMs(), which gives the time since the clock started).
class BulkInsert {
public:
    explicit BulkInsert(tds::db::Connection& c) : t0_(Clock::now()), db_(c.handle()) {
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
        statements_[size_t(count_++)] = st;
        return st;
    }
    static void step(sqlite3_stmt* st) {
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    // Finalizes the statements in the order they were prepared, commits.
    double commitMs() {
        for (int i = 0; i < count_; ++i) sqlite3_finalize(statements_[size_t(i)]);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        return msSince(t0_);
    }

private:
    Clock::time_point t0_;
    sqlite3* db_;
    std::array<sqlite3_stmt*, 4> statements_{};
    int count_ = 0;
};

// "  <what> <ms> ms   <baseline> <ms> ms   x<ratio>": the medians of the two
// series and the ratio of the medians, what padded to whatWidth, the
// baseline's time right-aligned to end baselineWidth characters after the
// baseline's name begins; then the spread of the ratio (timing.h).
inline void printBesideBaseline(int whatWidth, const char* what, const Series& job, int baselineWidth,
                                const char* baseline, const Series& base) {
    const int msWidth = baselineWidth - int(std::strlen(baseline)) - 1;
    const Ratio r = ratioOf(job, base);
    std::printf("  %-*s %8.1f ms   %s %*.1f ms   x%.1f   (spread x%.2f-%.2f over %d runs)\n", whatWidth, what, job.ms(),
                baseline, msWidth, base.ms(), r.ofMedians, r.lowest, r.highest, r.runs);
}

// The process's resident memory, in MB.
inline double residentMb() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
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

// The first binds of a 24Q deduction row's bulk insert, whichever table it
// goes to: SRNO (++srno), DeCode and EmpSrNo (employee), Prev_Year 2025,
// DrCode, TDSITax and TDSSChg of row i.
inline void bindDeductionRowKey(sqlite3_stmt* st, int& k, sqlite3_int64& srno, int employee, int drCode, int i) {
    sqlite3_bind_int64(st, ++k, ++srno);
    sqlite3_bind_int(st, ++k, employee);
    sqlite3_bind_text(st, ++k, "2025", -1, SQLITE_STATIC);
    sqlite3_bind_int(st, ++k, drCode);
    const QByteArray ref = QByteArray::number(employee);
    sqlite3_bind_text(st, ++k, ref.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(st, ++k, 5000 + i % 100);
    sqlite3_bind_null(st, ++k);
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

// A writer's baseline as the file writers time it: read(), then the
// file's bytes written plainly to path (writeSameBytesMs); each part kept
// in its series and their sum in `baseline`.
template <class Read>
void keepReadAndWrite(Series& read, Series& write, Series& baseline, Read&& readRows, const QString& path,
                      qint64 bytes, qint64 lines) {
    const double readMs = timeMs(readRows);
    const double writeMs = writeSameBytesMs(path, bytes, lines);
    read.keep(readMs);
    write.keep(writeMs);
    baseline.keep(readMs + writeMs);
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
