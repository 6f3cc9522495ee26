#pragma once
// The revised-returns component's one way in: the main program makes a
// clsDIZO for every Correction command, sets DataPath, ClientApp, PrevEnd,
// FormName, MainBgColor and OSHigherXP in that order, calls StartDIZO,
// reads PrevEnd back and lets the object go. Each object is a fresh run
// (tds::revised::Run): its own state and its own connection.
#include "revised/RevisedState.h"
#include "shell/Dispatcher.h"

namespace tds::revised {

class clsDIZO : public tds::shell::ComponentRun {
public:
    clsDIZO() = default;

    // Opens the run's connection on the database file with the
    // installation's password. A file that cannot be opened is remembered
    // and told by StartDIZO, which then opens no window.
    void setDataPath(const QString& path) override;
    QString dataPath() const { return run_.state.DatabasePath; }
    // Kept; also sets the quote character of the command lines.
    void setClientApp(int clientApp) override;
    void setPrevEnd(const QString& yearEnd) override { run_.state.PrevEnd = yearEnd; }
    QString prevEnd() const override { return run_.state.PrevEnd; }
    void setFormName(const QString& formName) override { run_.state.FormName = formName; }
    QString formName() const { return run_.state.FormName; }
    void setMainBgColor(const QString& decimalRgb) override { run_.state.MainBgColor = decimalRgb; }
    QString mainBgColor() const { return run_.state.MainBgColor; }
    // "True" or "False" (any case, or a number: 0 is False); another word
    // throws std::invalid_argument and the value stays.
    void setOSHigherXP(const QString& trueOrFalse) override;
    QString osHigherXP() const { return run_.state.OSHigherXP ? QStringLiteral("True") : QStringLiteral("False"); }

    // Opens the window registered for FormName (CorrectionWindows.h) and
    // returns when it is closed; a name without a window opens nothing.
    void start() override { StartDIZO(); }
    void StartDIZO();

    Run& run() { return run_; }

private:
    Run run_;
    QString openFailure_;   // why DataPath could not be opened
};

} // namespace tds::revised
