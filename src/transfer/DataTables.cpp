#include "transfer/DataTables.h"

#include <algorithm>
#include <vector>

namespace tds::transfer {

namespace {

struct Entry {
    const char* name;
    unsigned roles;
    const char* keys;    // comma-separated
    const char* later = "";   // see DataTable::later
};

constexpr unsigned C = Converted;
constexpr unsigned E = InEveryFile | InEveryCurrentFile;
constexpr unsigned N = InEveryCurrentFile;

const Entry kEntries[] = {
    // Carried over by the conversion, in its order.
    {"GroupMaster", C | BackupMaster, "", "GADDRESS1.."},
    {"Deductor_Master", C | E | BackupMaster, "DrCode,DName,PAN,GCode", "DedType.."},
    {"Deductee_Master", C | BackupMaster, "", "Designation.."},
    {"Deductor_Trans", C | E, "SrNo,DrCode", "OthInfo.."},
    {"Challan_Trans", C | E, "SrNo,DrCode", "TDSINTERESTAMT.."},
    {"Deductee_Trans", C | E, "SrNo,DrCode,DeCode", "TOTVALPUR.."},
    {"16AA_Manul_Dedun_Trans", C, ""},
    {"16AA_Manul_Empr_Master", C, ""},
    {"16AA_Manul_Emyee_Master", C, ""},
    {"16AA_Manul_Rebate_Trans", C, ""},
    {"16AA_Manul_TaxDeposit_Trans", C, ""},
    {"16AA_Manul_Trans", C, ""},
    {"24_Deductee_Trans", C | N, "SrNo,DrCode,DeCode", "DeRefNo,DDRecNo,RowNo,CertNoIssuedAssngOffc,ChFee"},
    {"24_Deductee_Trans_CORR", C | N, "SrNo,DrCode,DeCode", "LastPAN.."},
    {"24_Salary_Trans", C, "", "RowNo.."},
    {"24_Salary_Trans_CORR", C, "", "RowNo.."},
    {"24_Perq_Trans", C, "", "FQuarter.."},
    {"24_Perq_Trans_CORR", C, "", "FQUARTER.."},
    {"26QA", C, ""},
    {"ChallanDets", C, ""},
    {"Challan_Trans_Corr", C | N, "SrNo,DrCode", "TDSINTERESTAMT.."},
    {"ChalMan", C, ""},
    {"ChalMan1", C, ""},
    {"Collection_Code", C, ""},
    {"Deductee_Trans_Corr", C | N, "SrNo,DrCode,DeCode", "LastPAN.."},
    {"Deductor_Trans_Annual", C, "", "OthInfo.."},
    {"Deductor_Trans_Corr", C | N, "SrNo,DrCode", "OthInfo.."},
    {"SysParam", C, ""},
    {"Form_12BA", C | BackupMaster, ""},
    {"F12BA_Grd", C, ""},
    {"F16AA_Grd", C, "", "FQUARTER.."},
    {"F16AA_Grd_Annual", C, "", "FQUARTER.."},
    {"F16AA_Grd_CORR", C, "", "FQUARTER.."},
    {"F16_Grd1", C, "", "Fquarter.."},
    {"F16_Grd1_Annual", C, "", "Fquarter.."},
    {"F16_Grd1_CORR", C, "", "Fquarter.."},
    {"FileLog", C, ""},
    {"Form_16", C, "", "Surchrg.."},
    {"Form_16A", C, "", "FQUARTER.."},
    {"Form_16A_Annual", C, "", "FQuarter.."},
    {"Form_16A_CORR", C, "", "FQuarter.."},
    {"Form_16_Annual", C, "", "PrevEmplyrReprtdTaxAmtSal..AnyOthrExemptAllowance,Ded16_4_ia,Ded_80CCD_1B_Gross..TotalTaxableIncome,RebateSec_87A,EmpSrNo"},
    {"Form_16_CORR", C, "", "Surchrg.."},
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
    {"Z_16_Annual_Dep", 0, ""},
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
            t.later = QString::fromLatin1(e.later).split(u',', Qt::SkipEmptyParts);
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

bool AddedLater(const DataTable& t, const QStringList& layout, const QString& column) {
    const int at = int(std::find_if(layout.begin(), layout.end(), [&](const QString& c) {
                           return c.compare(column, Qt::CaseInsensitive) == 0;
                       }) - layout.begin());
    auto place = [&](const QString& name) {
        for (int i = 0; i < layout.size(); ++i)
            if (layout[i].compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    for (const QString& l : t.later) {
        const int dots = int(l.indexOf(QLatin1String("..")));
        if (dots < 0) {
            if (l.compare(column, Qt::CaseInsensitive) == 0) return true;
            continue;
        }
        const int from = place(l.left(dots));
        const QString last = l.mid(dots + 2);
        const int to = last.isEmpty() ? int(layout.size()) - 1 : place(last);
        if (from >= 0 && at >= from && at <= to) return true;
    }
    return false;
}

const DataTable* FindDataTable(const QString& table) {
    for (const DataTable& t : DataTables())
        if (t.name.compare(table, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

db::ValueKind CheckedKind(const QString& table, const QString& column, const QString& declared) {
    const db::ValueKind kind = db::declaredKind(declared);
    if (kind != db::ValueKind::Number || declared.contains(QLatin1String("INT"), Qt::CaseInsensitive)) return kind;
    // Every number of these tables is an amount the statement file writes
    // in its amount fields.
    static const QStringList amountTables = {
        QStringLiteral("CHALLAN_TRANS"),        QStringLiteral("DEDUCTEE_TRANS"),
        QStringLiteral("24_DEDUCTEE_TRANS"),    QStringLiteral("24_SALARY_TRANS"),
        QStringLiteral("CHALLAN_TRANS_CORR"),   QStringLiteral("DEDUCTEE_TRANS_CORR"),
        QStringLiteral("24_DEDUCTEE_TRANS_CORR"), QStringLiteral("24_SALARY_TRANS_CORR")};
    // The rates: a percentage, with the decimals it was given.
    static const QStringList rates = {QStringLiteral("TaxDed"), QStringLiteral("AvrgRateSAFPrc3yrs")};
    // Income under the head salaries, from house property (a loss) and
    // other sources, the gross and taxable totals built on them, the net
    // tax and the tax still due (+) or refunded (-).
    static const QStringList signedAmounts = {
        QStringLiteral("IncChg"),    QStringLiteral("IncHP"),          QStringLiteral("IncOtherSrcsSec192_2B"),
        QStringLiteral("GrInc"),     QStringLiteral("LastGrInc"),      QStringLiteral("GrsTotalInclSAF"),
        QStringLiteral("TotTaxInc"), QStringLiteral("NetTax"),         QStringLiteral("TaxPayRef")};
    if (!amountTables.contains(table, Qt::CaseInsensitive) || rates.contains(column, Qt::CaseInsensitive)) return kind;
    return signedAmounts.contains(column, Qt::CaseInsensitive) ? db::ValueKind::SignedAmount : db::ValueKind::Amount;
}

} // namespace tds::transfer
