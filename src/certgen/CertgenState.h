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
#include "shell/ComponentRunParts.h"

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

// A run: its state, its own connection (opened by OpenDataPath with the
// installation's password) and shared recordset, innermost first
// (Run::current()).
class Run : public tds::shell::ComponentRunState<Run, ModuleState> {
public:
    Run() : ComponentRunState(kTitle) {}
    // The way in's log place and the generator for "16" and "16AA"
    // (clsCertgen.cpp).
    static QString startPlace();
    static std::function<void()> windowFor(const QString& formName);
};

// The shared services in a run's context for the scope's life.
using RunScope = tds::shell::ComponentRunScope;

// ---- the module (tds::shell::ComponentModule), for the windows of the
// current run: its state (with no run alive, a state of its own), its
// connection and shared recordset (outside a run the program's), the
// recordset reopened on a query (values bound), the column's maximum plus
// one ("1" on an empty table). Those that query throw on a failure.
ModuleState& State();
tds::db::Connection& Connection();
tds::db::Recordset& Recordset();
void OpenRecordset(const QString& sql, const tds::db::Params& params = {});
QString GetNextNo(const QString& field, const QString& table);

} // namespace tds::certgen

namespace tds::shell {
extern template class ComponentRunState<certgen::Run, certgen::ModuleState>;
} // namespace tds::shell
