#pragma once
// Shared by the masters' tests: a program folder with both databases, the
// shared connection open on the main one, and scripted dialogs that fail
// the test on any box that was not expected.
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include "masters/PickListWindow.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "shell/DIZO_Main.h"
#include "support/program_session.h"
#include "support/testsupport.h"

namespace masters_test {

class MastersTest : public ::testing::Test {
protected:
    void SetUp() override {
        database_ = std::make_unique<tds::test::ProgramDatabase>();
        dir_ = &database_->dir();
    }
    void TearDown() override { database_.reset(); }
    tds::db::Connection& db() { return DIZO_Main::Connection(); }
    int count(const QString& sql, const tds::db::Params& p = {}) { return db().scalar(sql, p).toInt(); }

    // Rows a test needs, with just the columns that matter.
    void addGroup(int code, const QString& name) {
        db().execute(QStringLiteral("INSERT INTO GroupMaster (GCODE, GNAME) VALUES (?, ?)"), {code, name});
    }
    void addDeductor(int code, const QString& name, int group = 0, const QString& state = QStringLiteral("2")) {
        db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, GCODE, STATE, DedType, TAN, PAN) "
                                    "VALUES (?, ?, ?, ?, 9, ?, ?)"),
                     {code, name, group, state, QStringLiteral("TANX%1").arg(code), QStringLiteral("PANX%1").arg(code)});
    }
    void addDeductee(int code, int drCode, int group, const QString& name = QString(), const QString& pan = QString()) {
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DrCode, GCODE, DNAME, PAN) VALUES (?, ?, ?, ?, ?)"),
                     {code, drCode, group, name.isEmpty() ? QStringLiteral("DEDUCTEE %1").arg(code) : name, pan});
    }

    std::unique_ptr<tds::test::ProgramDatabase> database_;
    tds::test::TempProgramDir* dir_ = nullptr;
};

// Scripted dialogs for one test; unexpected boxes fail it.
struct Dialogs {
    tds::ui::ScriptedDialogs scripted{[](const QString& t) { ADD_FAILURE() << "dialog: " << t.toStdString(); }};
    void ok() { tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK); }
    void yes() { tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::Yes); }
    void no() { tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::No); }
    QStringList messages() const { return tds::ui::DialogScript::messages(); }
    QString lastTitle() const {
        const auto& log = tds::ui::DialogScript::log();
        return log.isEmpty() ? QString() : log.back().title;
    }
};

// Answers the next modal window, which must be a pick list, with `drive`.
inline void pick(std::function<void(tds::masters::PickListWindow&)> drive) {
    tds::ui::DialogScript::answerModal([drive](QDialog& d) {
        auto* w = dynamic_cast<tds::masters::PickListWindow*>(&d);
        ASSERT_NE(w, nullptr) << "not a pick list: " << d.windowTitle().toStdString();
        drive(*w);
    });
}

// Types the text into the pick list's find box and chooses with Enter.
inline void typeAndChoose(tds::masters::PickListWindow& w, const QString& text) {
    QTest::keyClicks(w.findBox(), text);
    QTest::keyClick(w.findBox(), Qt::Key_Return);
}

// The texts of the list's column `c`, top to bottom.
inline QStringList column(const tds::masters::PickListWindow& w, int c) {
    QStringList out;
    for (int i = 0; i < w.list()->topLevelItemCount(); ++i) out << w.list()->topLevelItem(i)->text(c);
    return out;
}

} // namespace masters_test
