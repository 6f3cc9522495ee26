#pragma once
// Shared by the component's tests: a program folder with its databases (the
// program's own connection closed, as the component keeps its own), a
// stand-in correction window, and scripted dialogs that fail the test on
// any box that was not expected.
#include <gtest/gtest.h>
#include <QDialog>
#include <functional>
#include <memory>
#include "platform/core/settings.h"
#include "platform/ui/dialogs.h"
#include "revised/CorrectionWindows.h"
#include "revised/RevisedState.h"
#include "support/testsupport.h"

namespace revised_test {

struct Dialogs {
    tds::ui::ScriptedDialogs scripted{[](const QString& t) { ADD_FAILURE() << "dialog: " << t.toStdString(); }};
    void ok() { tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK); }
    void yes() { tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::Yes); }
    void no() { tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::No); }
    // Answers the next modal window: the drive runs inside it.
    void modal(std::function<void(QDialog&)> drive) { tds::ui::DialogScript::answerModal(std::move(drive)); }
    QStringList messages() const { return tds::ui::DialogScript::messages(); }
    QString lastTitle() const {
        const auto& log = tds::ui::DialogScript::log();
        return log.isEmpty() ? QString() : log.back().title;
    }
};

class RevisedTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::make_unique<tds::test::TempProgramDir>();
        dir_->makeDatabases();
    }
    void TearDown() override {
        for (const QString& n : registered_) tds::revised::unregisterCorrectionWindow(n);
        dir_.reset();
    }
    QString databasePath() const { return tds::settings::mainDatabasePath(); }

    // A plain window standing in for a correction window; `onLoad` runs in
    // its constructor (the window's load).
    void registerStandIn(const QString& formName, std::function<void()> onLoad = {}) {
        registered_ << formName;
        tds::revised::registerCorrectionWindow(formName, [onLoad](QWidget* parent) {
            if (onLoad) onLoad();
            auto w = std::make_unique<QDialog>(parent);
            w->setObjectName(QStringLiteral("StandIn"));
            return w;
        });
    }

    std::unique_ptr<tds::test::TempProgramDir> dir_;
    QStringList registered_;
};

} // namespace revised_test
