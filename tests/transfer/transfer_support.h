#pragma once
// Shared by the transfer tests: a program folder with the main database
// (the shared connection open on it) and the backup template, a second data
// file of this installation, and a dump of a file's rows to compare.
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/ui/dialogs.h"
#include "shell/DIZO_Main.h"
#include "support/child_process.h"
#include "support/program_session.h"
#include "support/testsupport.h"

namespace transfer_test {

class TransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        database_ = std::make_unique<tds::test::ProgramDatabase>();
        dir_ = &database_->dir();
        key_ = tds::settings::databasePassword();
        tds::db::schema::createDatabase(tds::settings::blankDatabasePath(), key_, tds::db::schema::Kind::Main);
    }
    void TearDown() override { database_.reset(); }
    tds::db::Connection& db() { return DIZO_Main::Connection(); }
    QString path(const QString& rel) const { return dir_->file(rel); }
    // Another data file of this installation (or keyed with `key`).
    QString makeDataFile(tds::db::Connection& c, const QString& name, const QString& key = QString()) {
        const QString p = dir_->file(name);
        tds::db::schema::createDatabase(p, key.isEmpty() ? key_ : key, tds::db::schema::Kind::Main);
        c.open(p, key.isEmpty() ? key_ : key);
        return p;
    }
    static void addGroup(tds::db::Connection& c, int code, const QString& name) {
        c.execute("INSERT INTO GroupMaster (GCode, GName, GAddress) VALUES (?, ?, ?)", {code, name, "Addr " + name});
    }
    static void addDeductor(tds::db::Connection& c, int code, const QString& name, const QString& pan, int group = 0) {
        c.execute("INSERT INTO DEDUCTOR_MASTER (DrCode, DName, PAN, TAN, GCode, Add1, UID, UPass, TRNumber) "
                  "VALUES (?, ?, ?, ?, ?, ?, 'user', 'secret', 'TR1')",
                  {code, name, pan, QStringLiteral("TAN%1").arg(code), group, QStringLiteral("  road %1  ").arg(code)});
    }
    static void addDeductee(tds::db::Connection& c, int code, int dr, int group, const QString& name, const QString& pan) {
        c.execute("INSERT INTO DEDUCTEE_MASTER (DeCode, DrCode, GCode, DName, PAN) VALUES (?, ?, ?, ?, ?)", {code, dr, group, name, pan});
    }
    static void addChallan(tds::db::Connection& c, int srNo, int dr, const QString& year, int quarter, const tds::db::Value& chqNo = "  77  ") {
        c.execute("INSERT INTO CHALLAN_TRANS (SrNo, DrCode, Prev_Year, FQuarter, ChSrNo, ChqNo, BankName, TotDeposit, Fee) "
                  "VALUES (?, ?, ?, ?, ?, ?, ' Bank ''A'' ', 100.25, 5)",
                  {srNo, dr, year, quarter, srNo * 10, chqNo});
    }
    static void addHeader(tds::db::Connection& c, int srNo, int dr, const QString& year, int quarter) {
        c.execute("INSERT INTO DEDUCTOR_TRANS (SrNo, DrCode, Prev_Year, FQuarter, FMNo, PerName, CITAddr, NoMedia, RRRNum, RespPerPAN) "
                  "VALUES (?, ?, ?, ?, '26', '  Ravi  ', '  cit  ', 2.5, 123456789012345, 'ABCDE1234F')",
                  {srNo, dr, year, quarter});
    }
    // Every row of every table, as text, for "exactly as before".
    static QStringList dump(tds::db::Connection& c) { return tds::test::everyRow(c); }
    static QByteArray bytes(const QString& p) {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    std::unique_ptr<tds::test::ProgramDatabase> database_;
    tds::test::TempProgramDir* dir_ = nullptr;
    QString key_;
};

// A child run by test::runChild: the program folder its parent gave it
// under `setting`, opened as the program opens it (the shared connection
// on its main database); false when the test runs on its own.
inline bool openChildProgramFolder(const char* setting) {
    const QString dir = tds::test::childSetting(setting);
    if (dir.isEmpty()) return false;
    tds::settings::setProgramDir(dir);
    DIZO_Main::DatabasePath = tds::settings::mainDatabasePath();
    DIZO_Main::OpenConnection(1);
    return true;
}

// The statements run on a connection while one lives.
class Statements {
public:
    explicit Statements(tds::db::Connection& c) : db_(c.handle()) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, [](unsigned, void* n, void*, void*) { return ++*static_cast<int*>(n), 0; }, &count_);
    }
    ~Statements() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    Statements(const Statements&) = delete;
    Statements& operator=(const Statements&) = delete;
    int count() const { return count_; }

private:
    sqlite3* db_;
    int count_ = 0;
};

struct Dialogs {
    tds::ui::ScriptedDialogs scripted{[](const QString& t) { ADD_FAILURE() << "dialog: " << t.toStdString(); }};
    QStringList messages() const { return tds::ui::DialogScript::messages(); }
};

} // namespace transfer_test
