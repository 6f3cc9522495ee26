#pragma once
// What the in-process components (the revised returns' clsDIZO and the
// certificate generator's clsCertgen) share, written once:
//
//   ComponentRunState<Run, State>  the base of a component's run: its state,
//                                  its shared recordset, its title and the
//                                  innermost-run stack (Run::current());
//   ComponentRunScope              the shell's services in a run's context;
//   ComponentModule<Run>           the module's procedures on the current
//                                  run (State(), Connection(), ...);
//   ComponentRunFor<Run>           the main program's way in (the
//                                  properties in their order, the start).
//
// A component's run adds its own connection (a plain one, or one shared
// with a data-access object) and says which window a form name opens.
#include <exception>
#include <functional>
#include <QString>

#include "platform/db/connection.h"
#include "platform/db/dbutil.h"
#include "shell/DIZO_Main.h"
#include "shell/Dispatcher.h"
#include "shell/modError.h"

namespace tds::shell {

// Opens the run's data (`run.OpenDataPath(path)`); a failure's message
// (naming the file, never the password) is kept in `failure` and the
// failure thrown on.
template <class Run>
void OpenDataPathRemembering(Run& run, const QString& path, QString& failure) {
    failure.clear();
    try {
        run.OpenDataPath(path);
    } catch (const tds::db::DbError& e) {
        failure = e.message();
        throw;
    }
}

// Tells, once, why a component's window does not open: the failure kept by
// OpenDataPathRemembering, else that no database file was given; a critical
// box titled `title`.
void TellUnopenedData(const QString& failure, const QString& title);

// "True" or "False" (any case, blanks around dropped) or a number (0 is
// False); another word throws std::invalid_argument.
bool ParseOSHigherXP(const QString& text);

// The run's connection as most components keep it: one connection of its
// own, opened on the database file with the installation's password. A
// component with other needs (the revised returns share theirs with a
// data-access object) gives a link of its own with the same four members.
class PasswordLink {
public:
    // Throws tds::db::DbError (the message names the file, never the
    // password); the connection then stays closed.
    void open(const QString& path);
    void close() { connection_.close(); }
    bool isOpen() const { return connection_.isOpen(); }
    tds::db::Connection& connection() { return connection_; }

private:
    tds::db::Connection connection_;
};

// The base of a component's run (`class Run : public ComponentRunState<Run,
// ModuleState, Link>`): its state, its connection (through `Link`), its
// shared recordset and its title. Runs nest: the one made last and still
// alive is Run::current(), the run the component's windows work in.
//
// The stack lives in the component's library: its header declares
// `extern template class ComponentRunState<Run, ModuleState, Link>;` and one
// of its files instantiates it.
template <class RunT, class StateT, class LinkT = PasswordLink>
class ComponentRunState {
public:
    using State = StateT;

    ComponentRunState(const ComponentRunState&) = delete;
    ComponentRunState& operator=(const ComponentRunState&) = delete;

    StateT state;

    // Closes the run's connection, then opens it on the database file
    // (state.DatabasePath). Throws tds::db::DbError (the message names the
    // file, never the password); the connection then stays closed.
    void OpenDataPath(const QString& path);
    void CloseConnection();
    bool IsOpen() const { return link_.isOpen(); }

    tds::db::Connection& Connection() { return link_.connection(); }
    tds::db::Recordset& Recordset() { return recordset_; }
    // The component's title: its boxes and its log lines.
    const QString& title() const { return title_; }

    // The innermost run alive (nullptr when there is none).
    static RunT* current();

protected:
    explicit ComponentRunState(const QString& title);
    ~ComponentRunState();

    LinkT link_;

private:
    tds::db::Recordset recordset_;
    QString title_;
    RunT* outer_ = nullptr;
    static RunT* innermost_;
};

template <class RunT, class StateT, class LinkT>
RunT* ComponentRunState<RunT, StateT, LinkT>::innermost_ = nullptr;

template <class RunT, class StateT, class LinkT>
ComponentRunState<RunT, StateT, LinkT>::ComponentRunState(const QString& title) : title_(title), outer_(innermost_) {
    innermost_ = static_cast<RunT*>(this);
}

template <class RunT, class StateT, class LinkT>
ComponentRunState<RunT, StateT, LinkT>::~ComponentRunState() {
    try {
        CloseConnection();
    } catch (...) {
    }
    if (innermost_ == static_cast<RunT*>(this)) innermost_ = outer_;
}

template <class RunT, class StateT, class LinkT>
void ComponentRunState<RunT, StateT, LinkT>::OpenDataPath(const QString& path) {
    CloseConnection();
    state.DatabasePath = path;
    link_.open(path);
}

template <class RunT, class StateT, class LinkT>
void ComponentRunState<RunT, StateT, LinkT>::CloseConnection() {
    recordset_ = tds::db::Recordset();
    link_.close();
}

template <class RunT, class StateT, class LinkT>
RunT* ComponentRunState<RunT, StateT, LinkT>::current() {
    return innermost_;
}

// The shared services of the shell and the masters (DIZO_Main::Connection(),
// the pick lists, the logger, the input helpers) in a run's context for the
// scope's life: its connection and recordset, its title, its OSHigherXP.
class ComponentRunScope {
public:
    template <class Run>
    explicit ComponentRunScope(Run& run)
        : scope_(DIZO_Main::ComponentContext{&run.Connection(), &run.Recordset(), run.title(), run.state.OSHigherXP}) {}

private:
    DIZO_Main::ComponentScope scope_;
};

// The module's procedures for the windows of the current run.
template <class Run>
struct ComponentModule {
    // The current run's state; with no run alive, a state of its own that
    // nothing reads.
    static typename Run::State& State() {
        if (Run* r = Run::current()) return r->state;
        static typename Run::State none;
        return none;
    }
    // The current run's connection and shared recordset; outside a run the
    // program's.
    static tds::db::Connection& Connection() {
        if (Run* r = Run::current()) return r->Connection();
        return DIZO_Main::Connection();
    }
    static tds::db::Recordset& Recordset() {
        if (Run* r = Run::current()) return r->Recordset();
        return DIZO_Main::Recordset();
    }
    // Reopens the shared recordset on a query (values bound). Throws.
    static void OpenRecordset(const QString& sql, const tds::db::Params& params) {
        Recordset() = tds::db::Recordset();
        Recordset() = Connection().query(sql, params);
    }
    // The column's maximum plus one, "1" on an empty table. Throws.
    static QString GetNextNo(const QString& field, const QString& table) {
        return tds::db::getNextNo(Connection(), field, table);
    }
};

// The main program's way in to a component: it makes one for a command,
// sets DataPath, ClientApp, PrevEnd, FormName, MainBgColor and OSHigherXP in
// that order, starts it, reads PrevEnd back and lets it go. Each object is a
// fresh run: its own state and its own connection.
//
// A component's Run gives where a failure of the window is logged
// (`Run::startPlace()`, "clsX - StartX") and which window a form name opens
// (`Run::windowFor`: what shows it and returns when it is closed, or nothing
// when the name has no window); the component's object adds only its start
// under the name the main program calls it by.
template <class Run>
class ComponentRunFor : public ComponentRun {
public:
    using WindowFor = std::function<std::function<void()>(const QString& formName)>;

    // Opens the run's connection on the database file with the
    // installation's password. A file that cannot be opened is remembered
    // and told by start(), which then opens no window.
    void setDataPath(const QString& path) override { OpenDataPathRemembering(run_, path, openFailure_); }
    QString dataPath() const { return run_.state.DatabasePath; }
    // Kept (as the state holds it); also sets the quote character of the
    // command lines.
    void setClientApp(int clientApp) override {
        run_.state.ClientApp = static_cast<decltype(run_.state.ClientApp)>(clientApp);
        run_.state.QuoteChar = QStringLiteral("\"");
    }
    void setPrevEnd(const QString& yearEnd) override { run_.state.PrevEnd = yearEnd; }
    QString prevEnd() const override { return run_.state.PrevEnd; }
    void setFormName(const QString& formName) override { run_.state.FormName = formName; }
    QString formName() const { return run_.state.FormName; }
    void setMainBgColor(const QString& decimalRgb) override { run_.state.MainBgColor = decimalRgb; }
    QString mainBgColor() const { return run_.state.MainBgColor; }
    // "True" or "False" (any case, or a number: 0 is False); another word
    // throws std::invalid_argument and the value stays.
    void setOSHigherXP(const QString& text) override { run_.state.OSHigherXP = ParseOSHigherXP(text); }
    QString osHigherXP() const { return run_.state.OSHigherXP ? QStringLiteral("True") : QStringLiteral("False"); }

    // The window for FormName, shown modally in the run's context; returns
    // when it is closed. A name without a window opens nothing; with data
    // that could not be opened, the reason is told once instead. A failure
    // of the window is logged.
    void start() override {
        const std::function<void()> show = windowFor_(run_.state.FormName);
        if (!show) return;
        if (!run_.IsOpen()) {
            // Told once, here: a window would fail at its first read.
            TellUnopenedData(openFailure_, run_.title());
            return;
        }
        ComponentRunScope scope(run_);
        try {
            show();
        } catch (const std::exception& e) {
            modError::LogError(modError::ErrorText(e), logPlace_, 0);
        }
    }

    Run& run() { return run_; }

protected:
    ComponentRunFor() : logPlace_(Run::startPlace()), windowFor_(&Run::windowFor) {}

private:
    Run run_;
    QString openFailure_;   // why DataPath could not be opened
    QString logPlace_;
    WindowFor windowFor_;
};

} // namespace tds::shell
