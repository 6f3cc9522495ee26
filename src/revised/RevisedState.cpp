/*
 * Keeps a run's database link and gives the windows free functions that reach the current run's
 * state, connection and recordset. One shared connection object serves both the link and its
 * data-access object, so opening and closing must change both together. Most of the free functions
 * pass straight to the shell's component module; the deductor category is worked out by the
 * program and copied into the state.
 */
#include "revised/RevisedState.h"

#include <optional>
#include "platform/db/dbutil.h"
#include "shell/DIZO_Lookups.h"

// The header declares this instantiation extern, so the template's members are generated here;
// without this line the users of the header would fail to link.
template class tds::shell::ComponentRunState<tds::revised::Run, tds::revised::ModuleState, tds::revised::DataAccessLink>;

namespace tds::revised {

namespace {
// The connection text handed to the data-access object: the file alone, so
// that it opens with the installation's password, which never appears in a
// text of the component.
QString connectText(const QString& path) { return QStringLiteral("Data Source=") + path; }
} // namespace

DataAccessLink::DataAccessLink() : dataAccess_(std::make_unique<DatagateLib::CDataAccess>()) {}

void DataAccessLink::open(const QString& path) {
    connection_ = DatagateLib::CDataAccess::OpenShared(connectText(path));
    dataAccess_->ShareConnection(connection_);
}

// The data-access object lets go first, so it never holds a closed connection. The database is
// closed explicitly because dropping this pointer alone would leave it open while another holder
// remains.
void DataAccessLink::close() {
    dataAccess_->ShareConnection(nullptr);
    if (connection_) connection_->db.close();
    connection_.reset();
}

bool DataAccessLink::isOpen() const { return connection_ && connection_->db.isOpen(); }

tds::db::Connection& DataAccessLink::connection() {
    // Makes an unopened connection on first use, so callers always get a valid reference. Do not
    // keep that reference across open() or close(), which replace or release the object.
    if (!connection_) connection_ = std::make_shared<DatagateLib::DaConnection>();
    return connection_->db;
}

// ---------------------------------------------------------------- module

using Module = tds::shell::ComponentModule<Run>;

ModuleState& State() { return Module::State(); }

DatagateLib::CDataAccess& DataAccess() {
    if (Run* r = Run::current()) return r->DataAccess();
    static DatagateLib::CDataAccess none;
    return none;
}

tds::db::Connection& Connection() { return Module::Connection(); }
tds::db::Recordset& Recordset() { return Module::Recordset(); }
void OpenRecordset(const QString& sql, const tds::db::Params& params) { Module::OpenRecordset(sql, params); }
QString GetNextNo(const QString& field, const QString& table) { return Module::GetNextNo(field, table); }

QString GetNextNoWhere(const QString& field, const QString& table, const QString& condition,
                       const tds::db::Params& params) {
    return tds::db::getNextNoWhere(Connection(), field, table, condition, params);
}

void SetDeductorCategory(int drCode) {
    // The program's look-up, on the run's connection.
    Run* run = Run::current();
    // Held in an optional so that the scope lasts until the function returns; declared inside the
    // if, it would end before the look-up ran.
    std::optional<RunScope> scope;
    if (run) scope.emplace(*run);
    // The look-up leaves its answer in DIZO_Main's own variables, so they must be copied after it
    // and before another look-up overwrites them.
    DIZO_Main::SetDeductorCategory(drCode);
    ModuleState& s = State();
    s.IsOtherDeductor = DIZO_Main::IsOtherDeductor;
    s.DeductorTypeCode = DIZO_Main::DeductorTypeCode;
    s.DeductorCategory = DIZO_Main::DeductorCategory;
}

} // namespace tds::revised
