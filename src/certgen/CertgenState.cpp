#include "certgen/CertgenState.h"

#include "platform/core/settings.h"
#include "platform/db/dbutil.h"

namespace tds::certgen {

namespace {
Run*& innermost() {
    static Run* r = nullptr;
    return r;
}
} // namespace

Run::Run() : outer_(innermost()) { innermost() = this; }

Run::~Run() {
    try {
        CloseConnection();
    } catch (...) {
    }
    if (innermost() == this) innermost() = outer_;
}

Run* Run::current() { return innermost(); }

void Run::OpenDataPath(const QString& path) {
    CloseConnection();
    state.DatabasePath = path;
    connection_.open(path, tds::settings::databasePassword());
}

void Run::CloseConnection() {
    recordset_ = tds::db::Recordset();
    connection_.close();
}

RunScope::RunScope(Run& run)
    : scope_(DIZO_Main::ComponentContext{&run.Connection(), &run.Recordset(), kTitle, run.state.OSHigherXP}) {}

ModuleState& State() {
    if (Run* r = Run::current()) return r->state;
    static ModuleState none;
    return none;
}

tds::db::Connection& Connection() {
    if (Run* r = Run::current()) return r->Connection();
    return DIZO_Main::Connection();
}

tds::db::Recordset& Recordset() {
    if (Run* r = Run::current()) return r->Recordset();
    return DIZO_Main::Recordset();
}

void OpenRecordset(const QString& sql, const tds::db::Params& params) {
    Recordset() = tds::db::Recordset();
    Recordset() = Connection().query(sql, params);
}

QString GetNextNo(const QString& field, const QString& table) { return tds::db::getNextNo(Connection(), field, table); }

} // namespace tds::certgen
