#pragma once
// The certificate generator's one way in: the main program makes a
// clsCertgen for each of its two certificate commands (4019 "Form &16
// Certificate", 5007 "Form &16AA Certificate"), sets DataPath, ClientApp,
// PrevEnd, FormName, MainBgColor and OSHigherXP in that order, calls
// StartF16, reads PrevEnd back and lets the object go. Each object is a
// fresh run (tds::certgen::Run): its own state and its own connection.
#include "certgen/CertgenState.h"
#include "shell/Dispatcher.h"

namespace tds::certgen {

class clsCertgen : public tds::shell::ComponentRun {
public:
    clsCertgen() = default;

    // Opens the run's connection on the database file with the
    // installation's password. A file that cannot be opened is remembered
    // and told by StartF16, which then opens no window.
    void setDataPath(const QString& path) override;
    QString dataPath() const { return run_.state.DatabasePath; }
    // Kept; also sets the quote character.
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

    // For FormName exactly "16" or "16AA": the generator window, modally;
    // returns when it is closed. Any other name opens nothing.
    void start() override { StartF16(); }
    void StartF16();

    Run& run() { return run_; }

private:
    Run run_;
    QString openFailure_;
};

} // namespace tds::certgen
