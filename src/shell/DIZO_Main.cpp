#include "shell/DIZO_Main.h"

#include "platform/core/product.h"
#include "platform/core/settings.h"
#include "platform/db/damage.h"
#include "platform/db/dbutil.h"
#include "platform/ui/dialogs.h"
#include "shell/modError.h"

namespace DIZO_Main {

QString DatabasePath;
QString ProductName = tds::kProductName;
QString ThemeColor;
bool TCSEnabled = false;
bool OSHigherXP = false;
bool ZelEdition = false;
QString PrevEnd;
bool ClientApp = false;
QString FormNo;
bool FromSalaryReturn = false;

namespace {
tds::db::Connection* g_connection = nullptr;   // a component's, while it runs
tds::db::Recordset* g_recordset = nullptr;
} // namespace

tds::db::Connection& Connection() {
    static tds::db::Connection c;
    return g_connection ? *g_connection : c;
}

tds::db::Recordset& Recordset() {
    static tds::db::Recordset rs;
    return g_recordset ? *g_recordset : rs;
}

ComponentScope::ComponentScope(const ComponentContext& context)
    : connection_(g_connection), recordset_(g_recordset), title_(modError::Title()), uiTitle_(tds::ui::applicationTitle()),
      osHigherXP_(OSHigherXP) {
    g_connection = context.connection;
    g_recordset = context.recordset;
    if (!context.logTitle.isEmpty()) {
        modError::SetTitle(context.logTitle);
        tds::ui::setApplicationTitle(context.logTitle);
    }
    OSHigherXP = context.osHigherXP;
}

ComponentScope::~ComponentScope() {
    g_connection = connection_;
    g_recordset = recordset_;
    modError::SetTitle(title_);
    tds::ui::setApplicationTitle(uiTitle_);
    OSHigherXP = osHigherXP_;
}

void OpenConnection(int flag) {
    Connection().close();
    if (flag == 0) return;
    if (DatabasePath.isEmpty()) DatabasePath = tds::settings::mainDatabasePath();
    // A fault of installation.ini, or a damaged file, is told as such (not
    // as a wrong password).
    tds::db::openDataFile(Connection(), DatabasePath, tds::settings::databasePassword());
}

void OpenRecordset(const QString& sql, const tds::db::Params& params) {
    Recordset() = tds::db::Recordset();
    Recordset() = Connection().query(sql, params);
}

QString GetNextNo(const QString& field, const QString& table) {
    return tds::db::getNextNo(Connection(), field, table);
}

QString GetNextNoWhere(const QString& field, const QString& table, const QString& condition,
                       const tds::db::Params& params) {
    return tds::db::getNextNoWhere(Connection(), field, table, condition, params);
}

QString SqlQuote(const QString& text) { return tds::db::sqlQuote(text); }

QString GetParameter(const QString& code) {
    try {
        return tds::db::getParameter(Connection(), code);
    } catch (const tds::db::DbError& e) {
        modError::LogError(QString::number(e.code()) + QStringLiteral("  ") + e.message(),
                           QStringLiteral("Funtn : GetParameter"), 0);
        return QString();
    }
}

void SetParameter(const QString& code, const QString& value, const QString& description) {
    tds::db::setParameter(Connection(), code, value, description);
}

} // namespace DIZO_Main
