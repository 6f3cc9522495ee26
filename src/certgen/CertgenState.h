#pragma once
// The certificate generator component's shared module: the state every
// window of one run reads (handed over by the main program through
// clsCertgen), the run's one database connection with its shared
// recordset, and the module's procedures on that connection.
//
// A run (tds::certgen::Run) is made fresh for every certificate command.
// While StartF16 shows the generator (or a test holds a RunScope), the
// shared services of the shell and the masters (DIZO_Main::Connection(),
// the pick lists, the logger titled "Certgen", the input helpers) run on
// the run's connection with its OSHigherXP, so the pick list, the
// worksheet and the fill all see the same rows.
#include <QString>
#include "platform/db/connection.h"
#include "shell/DIZO_Main.h"

namespace tds::certgen {

// The application title of the component: its boxes and its log lines.
inline const QString kTitle = QStringLiteral("Certgen");

struct ModuleState {
    QString DatabasePath;       // DataPath as assigned
    QString FormName;           // "16" or "16AA"
    QString PrevEnd;            // year end, four digits
    int ClientApp = 0;
    QString MainBgColor;        // theme colour, decimal text of r + 256 g + 65536 b
    bool OSHigherXP = false;    // no select-all on focus
    QString QuoteChar;          // the double quote, once ClientApp is assigned
};

class Run {
public:
    Run();
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    ModuleState state;

    // Closes the run's connection, then opens it on the database file with
    // the installation's password. Throws tds::db::DbError (the message
    // names the file, never the password); the connection stays closed.
    void OpenDataPath(const QString& path);
    void CloseConnection();
    bool IsOpen() const { return connection_.isOpen(); }

    tds::db::Connection& Connection() { return connection_; }
    tds::db::Recordset& Recordset() { return recordset_; }

    // The innermost run alive (nullptr when there is none).
    static Run* current();

private:
    tds::db::Connection connection_;
    tds::db::Recordset recordset_;
    Run* outer_ = nullptr;
};

// The shared services in a run's context for the scope's life.
class RunScope {
public:
    explicit RunScope(Run& run);
private:
    DIZO_Main::ComponentScope scope_;
};

// ---- the module, for the windows of the current run
// The current run's state; with no run alive, a state of its own.
ModuleState& State();
// The current run's connection and shared recordset; outside a run the
// program's.
tds::db::Connection& Connection();
tds::db::Recordset& Recordset();
// Reopens the shared recordset on a query (values bound). Throws.
void OpenRecordset(const QString& sql, const tds::db::Params& params = {});
// The column's maximum plus one, "1" on an empty table. Throws.
QString GetNextNo(const QString& field, const QString& table);

} // namespace tds::certgen
