#include "revised/RevisedState.h"

#include <optional>
#include "platform/db/dbutil.h"
#include "shell/DIZO_Lookups.h"

namespace tds::revised {

namespace {
Run*& innermost() {
    static Run* r = nullptr;
    return r;
}

// The connection text handed to the data-access object: the file alone, so
// that it opens with the installation's password, which never appears in a
// text of the component.
QString connectText(const QString& path) { return QStringLiteral("Data Source=") + path; }
} // namespace

Run::Run() : dataAccess_(std::make_unique<DatagateLib::CDataAccess>()), outer_(innermost()) {
    innermost() = this;
}

Run::~Run() {
    try {
        dataAccess_.reset();
        CloseConnection();
    } catch (...) {
    }
    if (innermost() == this) innermost() = outer_;
}

Run* Run::current() { return innermost(); }

void Run::OpenDataPath(const QString& path) {
    CloseConnection();
    state.DatabasePath = path;
    connection_ = DatagateLib::CDataAccess::OpenShared(connectText(path));
    dataAccess_->ShareConnection(connection_);
}

void Run::CloseConnection() {
    recordset_ = tds::db::Recordset();
    if (dataAccess_) dataAccess_->ShareConnection(nullptr);
    if (connection_) connection_->db.close();
    connection_.reset();
}

bool Run::IsOpen() const { return connection_ && connection_->db.isOpen(); }

tds::db::Connection& Run::Connection() {
    // An unopened connection until DataPath is assigned: every statement on
    // it fails with a message.
    if (!connection_) connection_ = std::make_shared<DatagateLib::DaConnection>();
    return connection_->db;
}

tds::db::Recordset& Run::Recordset() { return recordset_; }

DatagateLib::CDataAccess& Run::DataAccess() { return *dataAccess_; }

RunScope::RunScope(Run& run)
    : scope_(DIZO_Main::ComponentContext{&run.Connection(), &run.Recordset(), kTitle, run.state.OSHigherXP}) {}

// ---------------------------------------------------------------- module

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

DatagateLib::CDataAccess& DataAccess() {
    if (Run* r = Run::current()) return r->DataAccess();
    static DatagateLib::CDataAccess none;
    return none;
}

void OpenRecordset(const QString& sql, const tds::db::Params& params) {
    Recordset() = tds::db::Recordset();
    Recordset() = Connection().query(sql, params);
}

QString GetNextNo(const QString& field, const QString& table) { return tds::db::getNextNo(Connection(), field, table); }

QString GetNextNoWhere(const QString& field, const QString& table, const QString& condition,
                       const tds::db::Params& params) {
    return tds::db::getNextNoWhere(Connection(), field, table, condition, params);
}

void SetDeductorCategory(int drCode) {
    // The program's look-up, on the run's connection.
    Run* run = Run::current();
    std::optional<RunScope> scope;
    if (run) scope.emplace(*run);
    DIZO_Main::SetDeductorCategory(drCode);
    ModuleState& s = State();
    s.IsOtherDeductor = DIZO_Main::IsOtherDeductor;
    s.DeductorTypeCode = DIZO_Main::DeductorTypeCode;
    s.DeductorCategory = DIZO_Main::DeductorCategory;
}

} // namespace tds::revised
