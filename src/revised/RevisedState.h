#pragma once
// The revised-returns component's shared module: the state every window of
// one run reads (handed over by the main program through clsDIZO, or set by
// the windows themselves), the run's one database connection with its
// shared recordset and data-access object, and the module's procedures that
// run on that connection.
//
// A run (tds::revised::Run) is made fresh for every correction command.
// While StartDIZO shows a window (or a test holds a RunScope), the shared
// services of the shell and the masters (DIZO_Main::Connection(), the pick
// lists, the deductor master, the look-ups, the logger, the input helpers)
// run in the run's context: on its connection, with the title "DIZO" and
// with its OSHigherXP. So a window's save, the pick list that follows and
// the data-access object's reads all see the same rows, and none waits on
// another connection's lock of the same file.
#include <memory>
#include <QString>
#include "dataaccess/CDataAccess.h"
#include "platform/db/connection.h"
#include "shell/ComponentRunParts.h"

namespace tds::revised {

// The application title of the component: its boxes and its log lines.
inline const QString kTitle = QStringLiteral("DIZO");

struct ModuleState {
    QString DatabasePath;        // DataPath as assigned
    QString FormName;            // which window StartDIZO opens
    QString PrevEnd;             // year end, four digits ("" until assigned)
    QString CorrType;            // "C1".."C9", "Y" or "" (set by the correction-file writers)
    QString FormNo;              // "26", "27", "27E": the non-salary correction window's form
    bool FromSalaryReturn = false;
    int IsOtherDeductor = 0;     // 0 government deductor (type "S" or "A"), else 1
    QString DeductorTypeCode;    // the current deductor's type letter
    QString DeductorCategory;    // "C" government, "O" other
    QString MainBgColor;         // theme colour, decimal text of r + 256 g + 65536 b
    bool OSHigherXP = false;     // select-all on focus and date typing off
    QString QuoteChar;           // the double quote, once ClientApp is assigned
    bool ClientApp = false;
    bool F16EntryLocked = false;
};

// The run's connection: opened with the installation's password and
// shared with the run's data-access object, so the object's reads see the
// windows' rows. Unopened (every statement fails with a message) until
// DataPath is assigned.
class DataAccessLink {
public:
    DataAccessLink();
    void open(const QString& path);
    void close();
    bool isOpen() const;
    tds::db::Connection& connection();
    DatagateLib::CDataAccess& dataAccess() { return *dataAccess_; }

private:
    std::shared_ptr<DatagateLib::DaConnection> connection_;
    std::unique_ptr<DatagateLib::CDataAccess> dataAccess_;
};

// A run: its state, its connection shared with its data-access object, its
// shared recordset, innermost first (Run::current()).
class Run : public tds::shell::ComponentRunState<Run, ModuleState, DataAccessLink> {
public:
    Run() : ComponentRunState(kTitle) {}
    DatagateLib::CDataAccess& DataAccess() { return link_.dataAccess(); }
    // The way in's log place and the window registered for a form name
    // (clsDIZO.cpp).
    static QString startPlace();
    static std::function<void()> windowFor(const QString& formName);
};

// The shared services in a run's context for the scope's life (see above).
using RunScope = tds::shell::ComponentRunScope;

// ---- the module (tds::shell::ComponentModule), for the windows of the
// current run. The state, with no run alive a state of its own that nothing
// reads; the connection, the data-access object and the shared recordset,
// outside a run the program's (the data-access object one of its own, with
// nothing cached).
ModuleState& State();
DatagateLib::CDataAccess& DataAccess();
tds::db::Connection& Connection();
tds::db::Recordset& Recordset();
// Reopens the shared recordset on a query (values bound). Throws.
void OpenRecordset(const QString& sql, const tds::db::Params& params = {});
// The column's maximum plus one, "1" on an empty table; the names are the
// code's own, values of a condition are bound. Throw on a failure.
QString GetNextNo(const QString& field, const QString& table);
QString GetNextNoWhere(const QString& field, const QString& table, const QString& condition,
                       const tds::db::Params& params = {});
// Sets the state's deductor category (IsOtherDeductor, DeductorTypeCode,
// DeductorCategory) for a deductor, by the program's rule: a deductor
// without a type (or none at all) gets "", "O" and 1, never the category of
// the deductor before it, which would go into its correction file.
void SetDeductorCategory(int drCode);

} // namespace tds::revised

namespace tds::shell {
extern template class ComponentRunState<revised::Run, revised::ModuleState, revised::DataAccessLink>;
} // namespace tds::shell
