#pragma once
// The main program's shared module: its globals (alive for the whole run)
// and the connection, recordset and settings helpers every window uses.
#include <QString>
#include "platform/db/connection.h"

namespace DIZO_Main {

// ---- globals set at start-up
extern QString DatabasePath;     // program folder + /Data/VDB.mdb
extern QString ProductName;      // "Velmar e-TDS"
extern QString ThemeColor;       // decimal text of a Windows RGB value (r + 256 g + 65536 b)
extern bool TCSEnabled;          // "/tcs"
extern bool OSHigherXP;          // "/GrtrWinXP"
extern bool ZelEdition;          // "/zel"
extern QString PrevEnd;          // selected year end, "" until chosen
extern bool ClientApp;           // always false in the main program
extern QString FormNo;           // form code the non-salary editor reads ("26", "27", "27E")
// Set by the workspace's "&New" as it opens the older 24Q editor; cleared by
// the close button of either 24Q editor. The quarterly Form 16 worksheet
// reads it.
extern bool FromSalaryReturn;

// ---- the shared connection and recordset
tds::db::Connection& Connection();
// The one shared result set, replaced by every OpenRecordset.
tds::db::Recordset& Recordset();
// flag != 0: (re)opens the connection on DatabasePath with the installation's
// password; 0: closes it. Throws tds::db::DbError.
void OpenConnection(int flag);
// Reopens the shared recordset on a query. Throws tds::db::DbError.
void OpenRecordset(const QString& sql, const tds::db::Params& params = {});

QString GetNextNo(const QString& field, const QString& table);
QString GetNextNoWhere(const QString& field, const QString& table, const QString& condition,
                       const tds::db::Params& params = {});
QString SqlQuote(const QString& text);
// Reports its own failures through the logger and returns "".
QString GetParameter(const QString& code);
// Throws tds::db::DbError; the old value stays when it fails.
void SetParameter(const QString& code, const QString& value, const QString& description);

// ---- a component run in process (the revised returns)
// While a scope lives, the shared services run in the component's context:
// Connection() and Recordset() are the component's own, the logger's boxes
// carry its title and the input helpers follow its OSHigherXP. The
// program's values come back when the scope ends; scopes nest. Boxes that
// give no title of their own carry the log title too.
struct ComponentContext {
    tds::db::Connection* connection = nullptr;
    tds::db::Recordset* recordset = nullptr;
    QString logTitle;
    bool osHigherXP = false;
};
class ComponentScope {
public:
    explicit ComponentScope(const ComponentContext& context);
    ~ComponentScope();
    ComponentScope(const ComponentScope&) = delete;
    ComponentScope& operator=(const ComponentScope&) = delete;

private:
    tds::db::Connection* connection_;
    tds::db::Recordset* recordset_;
    QString title_;
    QString uiTitle_;
    bool osHigherXP_;
};

} // namespace DIZO_Main
