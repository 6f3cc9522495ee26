#pragma once
// The program as a window test finds it: a clean program folder with its
// databases, the shared connection open on the main database, the year end
// given, and dialogs scripted (one no test expects fails the test), for the
// life of the object. At its end the dialogs go, then the main window, then
// the connection and the folder. Header only: the tests that use it link
// the shell already, the support library does not.
#include <gtest/gtest.h>
#include <QString>
#include <functional>
#include <memory>

#include "platform/core/settings.h"
#include "platform/ui/dialogs.h"
#include "shell/DIZO_Main.h"
#include "shell/frmMain.h"
#include "support/testsupport.h"

namespace tds::test {

// The part without windows: a clean program folder with its databases and
// the shared connection open on the main database, for the life of the
// object; at its end the connection closes and the folder goes.
class ProgramDatabase {
public:
    ProgramDatabase() {
        dir_ = std::make_unique<TempProgramDir>();
        dir_->makeDatabases();
        DIZO_Main::DatabasePath = tds::settings::mainDatabasePath();
        DIZO_Main::OpenConnection(1);
    }
    ~ProgramDatabase() {
        DIZO_Main::OpenConnection(0);
        DIZO_Main::DatabasePath.clear();
        dir_.reset();
    }
    ProgramDatabase(const ProgramDatabase&) = delete;
    ProgramDatabase& operator=(const ProgramDatabase&) = delete;

    TempProgramDir& dir() { return *dir_; }

private:
    std::unique_ptr<TempProgramDir> dir_;
};

class ProgramSession {
public:
    explicit ProgramSession(const QString& prevEnd,
                            std::function<void(const QString&)> unexpected = [](const QString& t) {
                                ADD_FAILURE() << "dialog: " << t.toStdString();
                            }) {
        DIZO_Main::PrevEnd = prevEnd;
        dialogs_ = std::make_unique<tds::ui::ScriptedDialogs>(std::move(unexpected));
    }
    ~ProgramSession() {
        dialogs_.reset();
        frmMain::destroyInstance();
    }
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    TempProgramDir& dir() { return database_.dir(); }

private:
    ProgramDatabase database_;   // made first, gone last
    std::unique_ptr<tds::ui::ScriptedDialogs> dialogs_;
};

} // namespace tds::test
