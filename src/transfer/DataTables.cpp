#include "transfer/DataTables.h"

#include <vector>

namespace tds::transfer {

namespace {

struct Entry {
    const char* name;
    unsigned roles;
    const char* keys;   // comma-separated
};

constexpr unsigned C = Converted;
constexpr unsigned E = InEveryFile | InEveryCurrentFile;
constexpr unsigned N = InEveryCurrentFile;

const Entry kEntries[] = {
    // Carried over by the conversion, in its order.
    {"GroupMaster", C | BackupMaster, ""},
    {"Deductor_Master", C | E | BackupMaster, "DrCode,DName,PAN,GCode"},
    {"Deductee_Master", C | BackupMaster, ""},
    {"Deductor_Trans", C | E, "SrNo,DrCode"},
    {"Challan_Trans", C | E, "SrNo,DrCode"},
    {"Deductee_Trans", C | E, "SrNo,DrCode,DeCode"},
    {"16AA_Manul_Dedun_Trans", C, ""},
    {"16AA_Manul_Empr_Master", C, ""},
    {"16AA_Manul_Emyee_Master", C, ""},
    {"16AA_Manul_Rebate_Trans", C, ""},
    {"16AA_Manul_TaxDeposit_Trans", C, ""},
    {"16AA_Manul_Trans", C, ""},
    {"24_Deductee_Trans", C | N, "SrNo,DrCode,DeCode"},
    {"24_Deductee_Trans_CORR", C | N, "SrNo,DrCode,DeCode"},
    {"24_Salary_Trans", C, ""},
    {"24_Salary_Trans_CORR", C, ""},
    {"24_Perq_Trans", C, ""},
    {"24_Perq_Trans_CORR", C, ""},
    {"26QA", C, ""},
    {"ChallanDets", C, ""},
    {"Challan_Trans_Corr", C | N, "SrNo,DrCode"},
    {"ChalMan", C, ""},
    {"ChalMan1", C, ""},
    {"Collection_Code", C, ""},
    {"Deductee_Trans_Corr", C | N, "SrNo,DrCode,DeCode"},
    {"Deductor_Trans_Annual", C, ""},
    {"Deductor_Trans_Corr", C | N, "SrNo,DrCode"},
    {"SysParam", C, ""},
    {"Form_12BA", C | BackupMaster, ""},
    {"F12BA_Grd", C, ""},
    {"F16AA_Grd", C, ""},
    {"F16AA_Grd_Annual", C, ""},
    {"F16AA_Grd_CORR", C, ""},
    {"F16_Grd1", C, ""},
    {"F16_Grd1_Annual", C, ""},
    {"F16_Grd1_CORR", C, ""},
    {"FileLog", C, ""},
    {"Form_16", C, ""},
    {"Form_16A", C, ""},
    {"Form_16A_Annual", C, ""},
    {"Form_16A_CORR", C, ""},
    {"Form_16_Annual", C, ""},
    {"Form_16_CORR", C, ""},
    {"Form_16_Deduct_Annual", C, ""},
    {"Form_16_Deduct_Others_Annual", C, ""},
    {"Form_16_GridDet_Annual", C, ""},
    {"Form_16_Reb", C, ""},
    {"Form_16_Reb_Annual", C, ""},
    {"Form_16_Reb_CORR", C, ""},
    {"ITNS281", C, ""},
    // The user's rates: the backup takes them whole, before the masters.
    {"Rates_Master", C | BackupMaster, ""},
    {"SalaryDet", C, ""},
    {"transaction_26QA", C, ""},
    {"XLInfo", C, ""},
    // Tables of the current layout alone.
    {"NTR_PAY_Master", TemplateRows, ""},
    {"DeductorMinistry_Master", TemplateRows, ""},
    {"DeductorType_Master", TemplateRows, ""},
    {"MASTER_STATE", 0, ""},
    {"Master_Country", 0, ""},
    {"NTR_REMITTANCES_Master", 0, ""},
    {"ReasonMaster_Low_High_No_Deduction", 0, ""},
    {"FORM_15I", 0, ""},
    {"cl_master", 0, ""},
    {"status_master", 0, ""},
    {"ITNS281_NON", 0, ""},
    {"Z_16A", 0, ""},
    {"Z_16_Annual", 0, ""},
    {"Z_26Details", 0, ""},
    {"MYTESTTABLE", 0, ""},
};

} // namespace

const std::vector<DataTable>& DataTables() {
    static const std::vector<DataTable> tables = [] {
        std::vector<DataTable> out;
        for (const Entry& e : kEntries) {
            DataTable t;
            t.name = QString::fromLatin1(e.name);
            t.roles = e.roles;
            t.keys = QString::fromLatin1(e.keys).split(u',', Qt::SkipEmptyParts);
            out.push_back(std::move(t));
        }
        return out;
    }();
    return tables;
}

QStringList TablesWith(unsigned roles) {
    QStringList out;
    for (const DataTable& t : DataTables())
        if (t.roles & roles) out << t.name;
    return out;
}

const DataTable* FindDataTable(const QString& table) {
    for (const DataTable& t : DataTables())
        if (t.name.compare(table, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

} // namespace tds::transfer
