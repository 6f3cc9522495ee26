#include "certgen/CertgenState.h"

template class tds::shell::ComponentRunState<tds::certgen::Run, tds::certgen::ModuleState>;

namespace tds::certgen {

namespace {
using Module = tds::shell::ComponentModule<Run>;
} // namespace

ModuleState& State() { return Module::State(); }
tds::db::Connection& Connection() { return Module::Connection(); }
tds::db::Recordset& Recordset() { return Module::Recordset(); }
void OpenRecordset(const QString& sql, const tds::db::Params& params) { Module::OpenRecordset(sql, params); }
QString GetNextNo(const QString& field, const QString& table) { return Module::GetNextNo(field, table); }

} // namespace tds::certgen
