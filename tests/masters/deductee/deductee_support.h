#pragma once
// Shared by the deductee master tests: a program folder with a fresh
// database opened as the program's shared connection, scripted dialogs that
// fail the test on any box not expected, and small row makers.
#include <gtest/gtest.h>
#include <QString>
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "shell/DIZO_Main.h"
#include "platform/core/settings.h"
#include "support/program_session.h"
#include "support/testsupport.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace deductee_test {

class DeducteeDb : public ::testing::Test {
protected:
    void SetUp() override {
        database_ = std::make_unique<tds::test::ProgramDatabase>();
        dir_ = &database_->dir();
    }
    void TearDown() override { database_.reset(); }
    tds::db::Connection& db() { return DIZO_Main::Connection(); }

    void addDeductor(long long drCode, const QString& name, const tds::db::Value& group = {}) {
        db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, GCODE) VALUES (?,?,?)"),
                     {drCode, name, group});
    }
    // A deductee row with the columns the tests look at.
    void addDeductee(long long code, const QString& name, long long drCode, const QString& state = QStringLiteral("33"),
                     const QString& country = QStringLiteral("113")) {
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, STATE, DrCode, GCODE, "
                                    "DeducteeType, Ded_Category, CntryCode, PIN) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                     {code, name, QStringLiteral("ABCPD1234E"), state, drCode, 0, QStringLiteral("1"),
                      QStringLiteral("M"), country, QStringLiteral("600001")});
    }
    // A row of a statement or certificate table carrying the codes.
    void addRow(const QString& table, long long deCode, long long drCode) {
        db().execute(QStringLiteral("INSERT INTO %1 (DECODE, DrCode) VALUES (?,?)").arg(tds::db::quoteName(table)),
                     {deCode, drCode});
    }
    int count(const QString& table, const QString& where = QString(), const tds::db::Params& p = {}) {
        return db().scalar(QStringLiteral("SELECT count(*) FROM %1%2")
                               .arg(tds::db::quoteName(table), where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                           p)
            .toInt();
    }

    std::unique_ptr<tds::test::ProgramDatabase> database_;
    tds::test::TempProgramDir* dir_ = nullptr;
};

// Scripted dialogs that fail the test on any box that was not queued.
struct Dialogs {
    tds::ui::ScriptedDialogs scripted{[](const QString& t) { ADD_FAILURE() << t.toStdString(); }};
    void answer(tds::ui::MsgResult r = tds::ui::MsgResult::OK) { tds::ui::DialogScript::answerMessage(r); }
    QStringList messages() const { return tds::ui::DialogScript::messages(); }
    QString lastTitle() const {
        const auto& log = tds::ui::DialogScript::log();
        return log.isEmpty() ? QString() : log.back().title;
    }
};

} // namespace deductee_test
