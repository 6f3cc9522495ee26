// The older 24Q editor's grids: layouts and shading.
#include "returns/salary/Grid24Older.h"
#include "returns/salary/DerivedForm16.h"

#include <algorithm>
#include <iterator>
#include <QColor>
#include <map>
#include <vector>
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/dbutil.h"
#include "platform/ui/grid.h"
#include "returns/salary/RowStatements.h"

namespace tds::salary::older {

using db::Connection;
using db::Params;
using db::Recordset;
using db::Value;
using tds::values::formatAmount;

namespace {

Decimal num(const QString& t) { return tds::values::numericValue(t); }
Decimal cellNum(const FlexGrid& g, int r, int c) { return num(g.TextMatrix(r, c)); }
// The value is rounded to a whole number first, so the division drops no fraction. Halves go to
// the even neighbour: 2.5 gives 2 and 3.5 gives 4.
long long whole(Decimal d) { return d.roundHalfEven(0).units() / Decimal::kUnit; }
bool blank(const QString& t) { return t.trimmed().isEmpty(); }

using grid24::emptyRow;
using grid24::putRows;
using grid24::shownAmount;
using grid24::shownDate;
using grid24::storedDate;

// An amount cell: NULL when blank, else its number.
Value storedAmount(const QString& text) { return blank(text) ? Value() : Value(num(text)); }

// The order is that of the conditions "DrCode = ? AND TRIM(Prev_Year) = ? AND FQUARTER = ?" in the
// queries here, so the two must change together. The year is trimmed because the column side is
// trimmed too.
Params statementParams(const Statement& s) { return {Value(s.drCode), Value(s.prevYear.trimmed()), Value(s.quarter)}; }
// The same key with the form in front, for CHALLAN_TRANS, whose condition starts with FMNO. A
// challan's serial, where needed, is added by the caller as the last parameter.
Params challanParams(const Statement& s) {
    return {Value(s.formTag.trimmed()), Value(s.drCode), Value(s.prevYear.trimmed()), Value(s.quarter)};
}

using Kind = FieldKind;
// This table ties each stored column to its grid column and kind, and drives both directions:
// LoadDeducteeDetails() reads by it, and SaveDeducteeDetails() builds its column names and its
// parameters from it in the same order. An entry added here is therefore loaded and saved without
// further change, but its column must exist, or loading throws.
const DedField kDedFields[] = {
    {"DeCode", Ded::DeCode, Kind::Text},          {"EmpSrNo", Ded::EmpRefNo, Kind::Text},
    {"DtEmpFrom", Ded::C330, Kind::Date},         {"DtEmpTo", Ded::C330_1, Kind::Date},
    {"AmtSal", Ded::C331, Kind::Amount},          {"AmtHRA", Ded::C332, Kind::Amount},
    {"ValPerq", Ded::C333, Kind::Amount},         {"AmtAllow", Ded::C334, Kind::Amount},
    {"Tot", Ded::C335, Kind::Amount},             {"TotDed", Ded::C336, Kind::Amount},
    {"IncChg", Ded::C337, Kind::Amount},          {"IncHP", Ded::C338, Kind::Amount},
    {"GrInc", Ded::C339, Kind::Amount},           {"AmtDed80G", Ded::C340, Kind::Amount},
    {"AmtDed80GG", Ded::C341, Kind::Amount},      {"AmtDedVIA", Ded::C342, Kind::Amount},
    {"TotAmtDed", Ded::C343, Kind::Amount},       {"TotTaxInc", Ded::C344, Kind::Amount},
    {"IncTaxonTot", Ded::C345, Kind::Amount},     {"IncReb88", Ded::C346, Kind::Amount},
    {"IncReb88B", Ded::C347, Kind::Amount},       {"IncReb88C", Ded::C348, Kind::Amount},
    {"TotIncPay", Ded::C350, Kind::Amount},       {"IncRel89", Ded::C351, Kind::Amount},
    {"NetTax", Ded::C352, Kind::Amount},          {"TDSITax", Ded::TDS, Kind::Amount},
    {"TDSSChg", Ded::Surcharge, Kind::Amount},    {"TaxPayRef", Ded::NetTax, Kind::Amount},
    {"Remark", Ded::Reason, Kind::Text},          {"IncReb88D", Ded::C349, Kind::Amount},
    {"EducationCess", Ded::EdCess, Kind::Amount}, {"DtPayCredit", Ded::PayDate, Kind::Date},
    {"TotTaxDep", Ded::TotTaxDep, Kind::Amount},  {"DtDeduct", Ded::DedDate, Kind::Date},
    {"IncSChg", Ded::C350_1, Kind::Amount},       {"IncEdCess", Ded::C350_2, Kind::Amount},
    {"IncTotal", Ded::C350_3, Kind::Amount},      {"Ded16_1", Ded::C336_1, Kind::Amount},
    {"Ded16_2", Ded::C336_2, Kind::Amount},       {"Ded16_3", Ded::C336_3, Kind::Amount},
    {"ChSrNo", Ded::ChSrNo, Kind::Text},          {"AmtPayCredit", Ded::AmtPaid, Kind::Amount},
    {"FlgOI", Ded::FlagOI, Kind::Text},           {"FlgTaxPay", Ded::FlagTax, Kind::Text},
};

Value stored(const DedField& f, const QString& text) { return StoredValue(f.kind, text); }

const QColor kTint(224, 224, 224);
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

} // namespace

std::span<const DedField> DeducteeFields() { return kDedFields; }

// A blank amount becomes NULL while a typed 0 is stored as a number, so the two stay distinct in
// the table. Text leaves the switch and is stored trimmed.
Value StoredValue(FieldKind kind, const QString& text) {
    switch (kind) {
    case Kind::Date: return storedDate(text);
    case Kind::Amount: return storedAmount(text);
    case Kind::Text: break;
    }
    return Value(text.trimmed());
}

void SetGrdCols(FlexGrid& g) {
    grid24::resetGrid(g, Ded::Count, 1000);
    // The captions stand in the order of the Ded column numbers. A column inserted in Ded needs
    // its caption at the same place, or each later heading moves to the wrong column; one too few
    // would leave a null pointer at the end.
    static const char* const captions[Ded::Count] = {
        "Challan SrNo", "Employee Reference Number", "Employee PAN Number", "Employee Name",
        "Date of Payment / credit", "Amount Paid / Credit", "TDS", "Surcharge", "Education Cess",
        "Total Tax Deducted (TDS + Surcharge +Ed. Cess)", "Total Tax Deposited", "Date of Deduction",
        "Reason for Non-Deduction / Lower Deduction", "330", "330(1)", "331", "332", "333", "334", "335", "336(1)",
        "336(2)", "336(3)", "336", "337", "Flag O I", "338", "339", "340", "341", "342", "343", "344", "345", "346",
        "347", "348", "349", "350", "350(1)", "350(2)", "350(3)", "351", "352", "Flag Tax Pay/Refund",
        "Net Tax Payable / Refundable", "Hidden Decode", "InternalSrNo"};
    for (int c = 0; c < Ded::Count; ++c) {
        g.setTextMatrix(0, c, QString::fromLatin1(captions[c]));
        // Columns after Reason get no width, yet they hold the salary figures, the employee's code
        // and the row's key, which loading fills and saving reads.
        g.setColWidth(c, c <= Ded::Reason ? 1500 : 0);
        g.setColAlignment(c, kCentre);
        g.setFixedAlignment(c, kCentre);
    }
    // Set after the loop, which has just given this column the common 1500.
    g.setColWidth(Ded::Name, 2500);
    // The totals the program works out take no typing: Tab passes them by.
    g.setTypedCells([](int, int col) { return DedCellRule(col).entry != Entry::None; });
}

void SetChlCols(FlexGrid& g) {
    grid24::resetGrid(g, Chl::Count, 700);
    // The entries follow the Chl column numbers, as the captions of the other grid follow Ded. The
    // columns of width 0 still carry data: challanMap() ties the interest and others amounts to
    // stored columns and names the last one as the row's internal serial.
    static const grid24::ColumnLayout cols[Chl::Count] = {
        {"Sr. No.", 1000, kCentre},
        {"Section Code", 1200, kCentre},
        {"TDS Rs", 1200, kRight},
        {"SurCharge Rs", 1200, kRight},
        {"Education Cess", 1300, kRight},
        {"Interest", 1000, kRight},
        {"Others", 1000, kRight},
        {"Total Tax Deposit", 1500, kRight},
        {"Cheque / DD No.", 1000, kLeft},
        {"BSR Code", 1000, kLeft},
        {"Date on which Tax Deposited", 1300, kLeft},
        {"Challan No.", 1000, kLeft},
        {"TDS deposited by Book Entry", 1500, kCentre},
        {"TDS Interest Amount", 0, kRight},
        {"TDS Others Amount", 0, kRight},
        {"Total Tax Deposit Amount as per Deductee Annexure", 1800, kRight},
        {"TDS Income Tax", 1800, kRight},
        {"TDS Surcharge", 1400, kRight},
        {"TDS Cess", 1500, kRight},
        {"Internal SerialNo", 0, kLeft},
    };
    grid24::layColumns(g, cols, Chl::Count);
    g.setTypedCells([](int, int col) { return ChlCellRule(col).entry != Entry::None; });
}

// Either grid may be null and is then passed by, which lets each load shade its own grid alone.
// The colour covers the rows present at the call, so it has to come after the rows are put in.
void SetGrdColor(FlexGrid* flx, FlexGrid* flx1) {
    auto tint = [](FlexGrid* g, std::initializer_list<int> cols) {
        // With captions alone there is no data row, and the range from row 1 to Rows() - 1 would
        // run backwards.
        if (!g || g->Rows() < 2) return;
        for (int c : cols)
            if (c < g->Cols()) g->setCellBackColor(1, c, g->Rows() - 1, c, kTint);
    };
    // These are the columns SetRowTotals() writes, so a total added there belongs in this list
    // too.
    tint(flx, {Ded::TotTaxDed, Ded::C335, Ded::C336, Ded::C337, Ded::C339, Ded::C343, Ded::C344, Ded::C350, Ded::C352,
               Ded::C350_3, Ded::NetTax});
    tint(flx1, {Chl::TotDeposit, Chl::DedTotDep, Chl::DedIncomeTax, Chl::DedSurcharge, Chl::DedCess});
}

// ---------------------------------------------------------------- entry rules

namespace {

using grid24::EditKeys;

bool oneOf(int col, std::initializer_list<int> cols) { return std::find(cols.begin(), cols.end(), col) != cols.end(); }

// The salary figures typed as amounts; the others of 330 to 352 are
// worked out by the totals.
bool typedSalaryAmount(int col) {
    namespace D = Ded;
    return oneOf(col, {D::C331, D::C332, D::C333, D::C334, D::C336_1, D::C336_2, D::C336_3, D::C336, D::C338, D::C340,
                       D::C341, D::C342, D::C345, D::C346, D::C347, D::C348, D::C349, D::C351, D::C350_1, D::C350_2});
}

// Gives the column after `col`, starting again at order[0] past the end, or -1 when `col` is not
// in the order. `wrapped` is written only when the column is found, so callers set it to false
// beforehand. In an order of 13 columns the one at index 12 gives order[0] and sets `wrapped`.
int nextIn(const int* order, int n, int col, bool* wrapped) {
    for (int i = 0; i < n; ++i) {
        if (order[i] != col) continue;
        const bool wrap = i + 1 == n;
        if (wrapped) *wrapped = wrap;
        return wrap ? order[0] : order[i + 1];
    }
    return -1;
}

} // namespace

// Says how a cell of the deductions grid is entered. SetGrdCols() asks the same rule which cells
// take typing, so a change here moves the Tab stops as well.
CellRule DedCellRule(int col) {
    namespace D = Ded;
    const CellRule amount{Entry::Editor, true, EditKeys::Amount, 15, Commit::Amount};
    switch (col) {
    case D::ChSrNo: return {Entry::ChallanList};
    case D::Name: return {Entry::EmployeeList};
    case D::EmpRefNo: return {Entry::Editor, false, EditKeys::Free, 10, Commit::AsTyped};
    // The date of payment has a commit of its own, while the other dates below are taken as typed.
    case D::PayDate: return {Entry::Editor, false, EditKeys::Date, 10, Commit::PayDate};
    case D::AmtPaid:
    case D::TDS:
    case D::Surcharge:
    case D::EdCess:
    case D::TotTaxDep: return amount;
    case D::DedDate:
    case D::C330:
    case D::C330_1: return {Entry::Editor, false, EditKeys::Date, 10, Commit::AsTyped};
    case D::Reason: return {Entry::Editor, false, EditKeys::Upper, 1, Commit::AsTyped};
    // Columns neither listed above nor typed salary amounts get the empty rule. TotTaxDed is one,
    // being worked out by SetRowTotals(), and PAN another, being loaded from the employee master.
    default: return typedSalaryAmount(col) ? amount : CellRule{};
    }
}

// The challan grid's counterpart of DedCellRule(), used by SetChlCols() in the same way.
// TotDeposit and the sums taken from the deductions are not listed and so get the empty rule.
CellRule ChlCellRule(int col) {
    namespace C = Chl;
    switch (col) {
    case C::SrNo: return {Entry::Editor, false, EditKeys::Whole, 0, Commit::AsTyped};
    case C::Section: return {Entry::SectionList};
    case C::TDS:
    case C::Surcharge:
    case C::EdCess:
    case C::Interest:
    case C::Others: return {Entry::Editor, true, EditKeys::Amount, 15, Commit::Amount};
    case C::ChqNo: return {Entry::Editor, false, EditKeys::Free, 15, Commit::AsTyped};
    case C::BSR: return {Entry::Editor, false, EditKeys::Free, 7, Commit::AsTyped};
    case C::DepDate: return {Entry::Editor, false, EditKeys::Date, 10, Commit::Date};
    case C::ChallanNo: return {Entry::Editor, false, EditKeys::Free, 9, Commit::AsTyped};
    case C::BookEntry: return {Entry::Editor, false, EditKeys::Upper, 1, Commit::YesNo};
    default: return {};
    }
}

// Gives the column Enter moves to from `col`. The visible columns and the salary columns are two
// separate orders, tried one after the other. A column in neither, such as the flags, gives -1 and
// leaves `wrapped` false.
int DedEnterNext(int col, bool* wrapped) {
    namespace D = Ded;
    static constexpr int kShown[] = {D::ChSrNo,    D::EmpRefNo, D::Name,      D::PayDate,   D::AmtPaid, D::TDS,
                                     D::Surcharge, D::EdCess,   D::TotTaxDed, D::TotTaxDep, D::DedDate, D::Reason};
    static constexpr int kSalary[] = {D::C330,   D::C330_1, D::C331,   D::C332,   D::C333, D::C334,   D::C335,
                                      D::C336_1, D::C336_2, D::C336_3, D::C336,   D::C337, D::C338,   D::C339,
                                      D::C340,   D::C341,   D::C342,   D::C343,   D::C344, D::C345,   D::C346,
                                      D::C347,   D::C348,   D::C349,   D::C350,   D::C351, D::C352,   D::C350_1,
                                      D::C350_2, D::C350_3, D::NetTax};
    if (wrapped) *wrapped = false;
    // PAN stands in neither order, so without this answer Enter would find no next column there.
    // From Reason the visible order wraps to ChSrNo.
    if (col == D::PAN) return D::Name;
    const int shown = nextIn(kShown, int(std::size(kShown)), col, wrapped);
    if (shown >= 0) return shown;
    // The salary columns' order too starts again at the row's challan.
    const int salary = nextIn(kSalary, int(std::size(kSalary)), col, wrapped);
    return wrapped && *wrapped ? D::ChSrNo : salary;
}

// BookEntry is last and leads back to SrNo with `wrapped` set. The columns summed from the
// deductions are not in the order and give -1.
int ChlEnterNext(int col, bool* wrapped) {
    namespace C = Chl;
    static constexpr int kOrder[] = {C::SrNo,   C::Section,    C::TDS, C::Surcharge, C::EdCess,    C::Interest,
                                     C::Others, C::TotDeposit, C::ChqNo, C::BSR,     C::DepDate, C::ChallanNo,
                                     C::BookEntry};
    if (wrapped) *wrapped = false;
    return nextIn(kOrder, int(std::size(kOrder)), col, wrapped);
}

} // namespace tds::salary::older

namespace tds::salary::older {

// ---------------------------------------------------------------- deductions

void LoadDeducteeDetails(Connection& c, const Statement& s, FlexGrid& flx, const Progress& progress) {
    // Laid out before the query, so a statement without rows still ends with an empty grid under
    // its captions and nothing of the statement shown before.
    SetGrdCols(flx);
    // The left join keeps a stored row whose employee is no longer in the master; its name and PAN
    // then come back empty. RowNo is the grid row of the last save, so within one challan the rows
    // return in the order they had in the grid.
    const Recordset rs = c.query(QStringLiteral("SELECT d.*, m.PAN AS MasterPAN, m.DNAME AS MasterName FROM "
                                                "[24_DEDUCTEE_TRANS] d LEFT JOIN DEDUCTEE_MASTER m ON m.DECODE = "
                                                "d.DeCode WHERE d.DrCode = ? AND TRIM(d.Prev_Year) = ? AND "
                                                "d.FQUARTER = ? ORDER BY d.ChSrNo, d.RowNo, d.SRNO"),
                                 statementParams(s));
    const int total = rs.recordCount();
    if (total == 0) return;
    // Each entry's place in the record is looked up once, not for each row. A missing column
    // throws here, since a cell loaded blank would be written back over the stored value at the
    // next save.
    std::vector<std::pair<int, size_t>> at;
    for (const DedField& f : kDedFields) {
        const int i = rs.indexOf(QString::fromLatin1(f.column));
        if (i < 0) throw db::DbError(QStringLiteral("24_DEDUCTEE_TRANS has no column %1.").arg(QLatin1String(f.column)));
        at.emplace_back(int(&f - kDedFields), size_t(i));
    }
    const size_t iSrNo = size_t(rs.indexOf(QStringLiteral("SRNO")));
    const size_t iPan = size_t(rs.indexOf(QStringLiteral("MasterPAN")));
    const size_t iName = size_t(rs.indexOf(QStringLiteral("MasterName")));
    std::vector<QStringList> rows;
    int n = 0;
    for (const auto& row : rs.rows()) {
        if (progress) progress(++n, total);
        QStringList r = emptyRow(Ded::Count);
        for (const auto& [k, i] : at) {
            const DedField& f = kDedFields[k];
            const Value& v = row[i];
            // Amounts and dates are turned into the text the grid shows; the rest is taken as it
            // is.
            r[f.col] = f.kind == Kind::Amount ? shownAmount(v) : f.kind == Kind::Date ? shownDate(v) : v.toText();
        }
        r[Ded::PAN] = row[iPan].toText();
        r[Ded::Name] = row[iName].toText();
        // The hidden key of the stored row. SaveDeducteeDetails() updates a row that has it and
        // inserts one that does not.
        r[Ded::SrNo] = row[iSrNo].toText();
        rows.push_back(std::move(r));
    }
    putRows(flx, std::move(rows), Ded::Count);
    // Only the deductions grid is shaded; the null leaves the challans as they are.
    SetGrdColor(&flx, nullptr);
}

// Writes the employee's quarterly Form 16 figures from one grid row. It opens no transaction of
// its own; SaveDeducteeDetails() calls it inside its transaction, so row and form are committed
// together.
void WriteQuarterForm16(Connection& c, const Statement& s, const FlexGrid& g, int r, const Form16Tables& t,
                        const Form16Columns& cols) {
    // The shift serves grids that have the same columns further along. It is added to each Ded
    // number, and to the relief column as well, so `cols.relief` is given unshifted.
    const int k = cols.shift;
    const Decimal deCode = cellNum(g, r, Ded::DeCode + k);
    auto n = [&](int col) { return cellNum(g, r, col + k); };
    const Decimal salary = n(Ded::C331) + n(Ded::C332) + n(Ded::C334);
    const Decimal rebates88 = n(Ded::C347) + n(Ded::C348) + n(Ded::C349);
    DerivedForm16Row f;
    f.table = t.form16;
    // The key names the employee and the quarter but no row, so several rows of one employee all
    // address the same form. DeleteQuarterForm16() builds the same key, and the two must stay
    // alike.
    f.key = {{QStringLiteral("drcode"), Value(s.drCode)},
             {QStringLiteral("dEcode"), Value(deCode)},
             {QStringLiteral("prev_year"), Value(s.prevYear.trimmed()), true},
             {QStringLiteral("FQUARTER"), Value(s.quarter)}};
    // These values are left out of the update list below, which holds the figures alone.
    f.insertOnly = {{QStringLiteral("F9A"), Value(QStringLiteral("u/s 80 G"))},
                    {QStringLiteral("F9B"), Value(QStringLiteral("u/s 80 GG"))},
                    {QStringLiteral("SEX"), Value(QStringLiteral("-1"))},
                    {QStringLiteral("RETRN"), Value(QStringLiteral("-1"))},
                    {QStringLiteral("TDSCIRC"), Value(QString())},
                    {QStringLiteral("PERFROM"), Value(g.TextMatrix(r, Ded::C330 + k))},
                    {QStringLiteral("PERTO"), Value(g.TextMatrix(r, Ded::C330_1 + k))}};
    // Columns given through formatAmount() are handed over as text, the last five as numbers. A
    // new column has to follow the form its table column holds.
    f.onInsert = {
        {QStringLiteral("f1a"), Value(formatAmount(salary))},
        {QStringLiteral("f9a3"), Value(formatAmount(n(Ded::C340)))},
        {QStringLiteral("F9b3"), Value(formatAmount(n(Ded::C341)))},
        {QStringLiteral("f12"), Value(formatAmount(n(Ded::C345)))},
        {QStringLiteral("f13a3"), Value(formatAmount(n(Ded::C346)))},
        {QStringLiteral("f132a"), Value(formatAmount(rebates88))},
        {QStringLiteral("f16"), Value(formatAmount(n(cols.relief)))},
        {QStringLiteral("Surchrg"), Value(n(Ded::C350_1))},
        {QStringLiteral("IncSChg"), Value(n(Ded::Surcharge))},
        {QStringLiteral("IncEdCEss"), Value(n(Ded::C350_2))},
        {QStringLiteral("IncTot"), Value(n(Ded::C350_3))},
        {QStringLiteral("TDSEDCESS"), Value(n(Ded::EdCess))},
    };
    f.onUpdate = f.onInsert;
    // A row without an employee may not create a form, which would belong to nobody.
    f.mayInsert = !deCode.isZero();
    f.rebateTable = t.rebates;
    std::vector<DerivedForm16Column> rebates;
    // Only rebates with an amount get a line. With 347 and 349 at zero and 348 at 5000, the single
    // line is "u/s 88C" with 5000, and f132a above holds the same 5000 as the sum of the three.
    const std::pair<int, const char*> kinds[] = {{Ded::C347, "u/s 88B"}, {Ded::C348, "u/s 88C"}, {Ded::C349, "u/s 88D"}};
    for (const auto& [col, descr] : kinds)
        if (!n(col).isZero()) rebates.push_back({QString::fromLatin1(descr), Value(n(col))});
    f.rebates = std::move(rebates);
    WriteDerivedForm16(c, f);
}

void SaveDeducteeDetails(Connection& c, const Statement& s, FlexGrid& flx, const Progress& progress) {
    const int last = flx.Rows() - 1;
    // A grid without any row gives -1 for the last row, which the progress total must not show.
    if (progress) progress(0, std::max(last, 0));
    // A row naming a challan but no employee would be stored with nobody.
    for (int r = 1; r <= last; ++r) {
        // Rows without a challan serial are passed by here and again in the write loop, so gaps in
        // the grid do no harm.
        if (blank(flx.TextMatrix(r, Ded::ChSrNo))) continue;
        // Tested for the whole grid before the transaction opens, so a refused row stops the save
        // with nothing written. A row that already has a stored key is let through.
        if (cellNum(flx, r, Ded::SrNo).isZero() && cellNum(flx, r, Ded::DeCode).isZero())
            throw db::DbError(QStringLiteral("Row %1 names challan %2 but no employee: choose the employee or clear "
                                             "the challan serial.")
                                  .arg(r)
                                  .arg(flx.TextMatrix(r, Ded::ChSrNo).trimmed()));
    }
    struct Write {
        int row;
        QString key;
    };
    // Collects the new rows' keys until the commit. Put into the grid at once, they would survive
    // a failed save, and the next save would try to update rows that were never stored.
    std::vector<Write> writes;
    db::Transaction t(c);
    // Read once and counted up here: with 41 as the next number, two new rows get 41 and 42.
    long long next = whole(num(db::getNextNo(c, QStringLiteral("SRNO"), QStringLiteral("[24_DEDUCTEE_TRANS]"))));
    // The names must stand in the order in which the loop below pushes the values: year and
    // employer, the entries of kDedFields, then the nine from TotIncDed to RowNo. Moving one side
    // alone would put values in the wrong columns.
    QStringList names{QStringLiteral("Prev_Year"), QStringLiteral("DrCode")};
    for (const DedField& f : kDedFields) names << QString::fromLatin1(f.column);
    names << QStringLiteral("TotIncDed") << QStringLiteral("ChNo") << QStringLiteral("DtDeposit")
          << QStringLiteral("FQUARTER") << QStringLiteral("BSRCode") << QStringLiteral("SecCode")
          << QStringLiteral("ChInterest") << QStringLiteral("ChOthers") << QStringLiteral("RowNo");
    const QString table = QStringLiteral("[24_DEDUCTEE_TRANS]");
    // The insert has SRNO as its first column, the update has it in the condition after all the
    // set columns. That is why the key goes in front of the parameters in one case and behind them
    // in the other.
    const QString insertSql = InsertStatement(table, QStringList{QStringLiteral("SRNO")} + names);
    const QString updateSql =
        UpdateStatement(table, names, QStringLiteral("SRNO = ? AND DrCode = ? AND TRIM(Prev_Year) = ? AND FQUARTER = ?"));
    int done = 0;
    for (int r = 1; r <= last; ++r) {
        const QString ch = flx.TextMatrix(r, Ded::ChSrNo);
        if (blank(ch)) continue;
        if (progress) progress(++done, last);
        Params ck = challanParams(s);
        ck.push_back(Value(num(ch)));
        // The challan's number, date, section, branch code, interest and others are copied into
        // the row from the stored challan, not from the challan grid. Challans changed in the grid
        // therefore have to be saved first for the copies to be current.
        const Recordset chl = c.query(QStringLiteral("SELECT DTTRANS, CHNO, SECCODE, BBC, Interest, Others FROM "
                                                     "CHALLAN_TRANS WHERE FMNO = ? AND DRCODE = ? AND "
                                                     "TRIM(PREV_YEAR) = ? AND FQUARTER = ? AND CHSRNO = ?"),
                                      ck);
        // Without a stored challan for the serial the row is still saved, with empty texts and a
        // NULL deposit date.
        auto ct = [&](const char* f) { return chl.eof() ? QString() : chl.text(QLatin1String(f)); };
        Params p{Value(s.prevYear), Value(s.drCode)};
        for (const DedField& f : kDedFields) p.push_back(stored(f, flx.TextMatrix(r, f.col)));
        // The total deducted (TDS + surcharge + cess), as the quarterly editor keeps it.
        p.push_back(Value(cellNum(flx, r, Ded::TDS) + cellNum(flx, r, Ded::Surcharge) + cellNum(flx, r, Ded::EdCess)));
        p.push_back(Value(ct("CHNO")));
        p.push_back(chl.eof() ? Value() : chl.field(QStringLiteral("DTTRANS")));
        p.push_back(Value(s.quarter));
        p.push_back(Value(ct("BBC")));
        p.push_back(Value(ct("SECCODE")));
        p.push_back(Value(num(ct("Interest"))));
        p.push_back(Value(num(ct("Others"))));
        // The grid row is stored as RowNo, by which loading restores the order.
        p.push_back(Value(r));
        // A zero key marks a row that was never stored; any other is the SRNO of the row to
        // update.
        const long long key = whole(cellNum(flx, r, Ded::SrNo));
        if (key == 0) {
            const long long srno = next++;
            Params ip{Value(srno)};
            ip.insert(ip.end(), p.begin(), p.end());
            c.execute(insertSql, ip);
            writes.push_back({r, QString::number(srno)});
        } else {
            p.push_back(Value(key));
            const Params w = statementParams(s);
            p.insert(p.end(), w.begin(), w.end());
            // An update that touches no row means the key is not in this employer's year and
            // quarter. Throwing before the commit stops the whole save, where going on would lose
            // this row unnoticed.
            if (c.execute(updateSql, p) == 0)
                throw db::DbError(QStringLiteral("Row %1: its stored row %2 is not in this statement.").arg(r).arg(key));
        }
        WriteQuarterForm16(c, s, flx, r);
    }
    t.commit();
    for (const Write& w : writes) flx.setTextMatrix(w.row, Ded::SrNo, w.key);
}

// The row and, if need be, the employee's form go in one transaction, so neither is committed
// without the other. A code of 0 names no employee, and then only the row is deleted.
void DeleteDeducteeRow(Connection& c, const Statement& s, const QString& key, long long deCode, const Form16Tables& t) {
    db::Transaction tx(c);
    grid24::DeleteDeductee(c, s, key);
    if (deCode != 0) {
        Params p = statementParams(s);
        p.push_back(Value(deCode));
        // Counted after the deletion, so the row just removed is not in it. For an employee with
        // two rows the first deletion finds 1 and keeps the form; the second finds 0 and removes
        // it.
        const int left = c.scalar(QStringLiteral("SELECT COUNT(*) FROM [24_DEDUCTEE_TRANS] WHERE DrCode = ? AND "
                                                 "TRIM(Prev_Year) = ? AND FQUARTER = ? AND DeCode = ?"),
                                  p)
                             .toInt();
        if (left == 0) DeleteQuarterForm16(c, s, deCode, t);
    }
    tx.commit();
}

void DeleteQuarterForm16(Connection& c, const Statement& s, long long deCode, const Form16Tables& t) {
    DeleteDerivedForm16(c, t.form16,
                        {{QStringLiteral("drcode"), Value(s.drCode)},
                         {QStringLiteral("dEcode"), Value(deCode)},
                         {QStringLiteral("prev_year"), Value(s.prevYear.trimmed()), true},
                         {QStringLiteral("FQUARTER"), Value(s.quarter)}},
                        t.rebates);
}

// Works out the totals of row `r` in place and returns the total tax deducted; `k` shifts the
// columns as in WriteQuarterForm16(). Each step reads the cells written by the steps before it, so
// their order matters: 337 needs 335 and 336, 339 needs 337, and so on down to the net tax.
Decimal SetRowTotals(FlexGrid& g, int r, int k) {
    auto put = [&g, r, k](int col, Decimal v) {
        const QString text = formatAmount(v);
        // A cell is written only when its text changes. The number returned is read back from that
        // text, so later sums agree with what the grid shows.
        if (g.TextMatrix(r, col + k) != text) g.setTextMatrix(r, col + k, text);
        return num(text);
    };
    auto n = [&](int col) { return cellNum(g, r, col + k); };
    const Decimal totDed = put(Ded::TotTaxDed, n(Ded::TDS) + n(Ded::Surcharge) + n(Ded::EdCess));
    put(Ded::C335, n(Ded::C331) + n(Ded::C332) + n(Ded::C333));
    put(Ded::C336, n(Ded::C336_1) + n(Ded::C336_2) + n(Ded::C336_3));
    put(Ded::C337, n(Ded::C335) - n(Ded::C336));
    put(Ded::C339, n(Ded::C337) + n(Ded::C338));
    put(Ded::C343, n(Ded::C340) + n(Ded::C341) + n(Ded::C342));
    put(Ded::C344, n(Ded::C339) - n(Ded::C343));
    const Decimal tax = n(Ded::C345) - (n(Ded::C346) + n(Ded::C347) + n(Ded::C348) + n(Ded::C349));
    // Rebates cannot push the tax below zero: 1000 of tax less 1200 of rebates gives 0, not -200.
    put(Ded::C350, tax < Decimal() ? Decimal() : tax);
    const Decimal total = n(Ded::C350) + n(Ded::C350_1) + n(Ded::C350_2);
    put(Ded::C350_3, total < Decimal() ? Decimal() : total);
    // From here on a negative result is kept. With a total of 20, relief of 5 and 40 deducted, 352
    // becomes 15 and the net tax -25, which is a refund.
    put(Ded::C352, n(Ded::C350_3) - n(Ded::C351));
    put(Ded::NetTax, n(Ded::C352) - totDed);
    return totDed;
}

grid24::Totals SetTotals(FlexGrid& g, const FlexGrid& flx1) {
    grid24::Totals t;
    for (int r = 1; r < g.Rows(); ++r) {
        // The first row without a challan serial ends the totals; rows after it are neither worked
        // out again nor added.
        if (blank(g.TextMatrix(r, Ded::ChSrNo))) break;
        auto n = [&](int col) { return cellNum(g, r, col); };
        // The row's own totals are brought up to date first, and the sum of deductions uses the
        // returned figure, not the cell's earlier text.
        const Decimal totDed = SetRowTotals(g, r);
        t.amountPaid += n(Ded::AmtPaid);
        t.tds += n(Ded::TDS);
        t.surcharge += n(Ded::Surcharge);
        t.cess += n(Ded::EdCess);
        t.totalDeducted += totDed;
    }
    grid24::SumChallansAndLabel(t, flx1, challanMap());
    return t;
}

// ---------------------------------------------------------------- challans

// The challan grid's map for the procedures both editions share.
const grid24::ChallanGridMap& challanMap() {
    // Built at the first call and shared from then on, so the returned reference stays valid for
    // the callers that pass it along.
    static const grid24::ChallanGridMap m = [] {
        using V = grid24::ChallanValue;
        grid24::ChallanGridMap m;
        m.count = Chl::Count;
        m.srNo = Chl::SrNo;
        m.secCode = Chl::Section;
        m.tds = Chl::TDS;
        m.surcharge = Chl::Surcharge;
        m.cess = Chl::EdCess;
        m.interest = Chl::Interest;
        m.others = Chl::Others;
        m.totDeposit = Chl::TotDeposit;
        m.dedTotTaxDep = Chl::DedTotDep;
        m.dedIncomeTax = Chl::DedIncomeTax;
        m.dedSurcharge = Chl::DedSurcharge;
        m.dedCess = Chl::DedCess;
        m.internalSrNo = Chl::InternalSrNo;
        // The five row columns belong to the deductions grid and hence take Ded numbers; the
        // columns above belong to the challan grid.
        m.rowChSrNo = Ded::ChSrNo;
        m.rowTotDeposited = Ded::TotTaxDep;
        m.rowTds = Ded::TDS;
        m.rowSurcharge = Ded::Surcharge;
        m.rowCess = Ded::EdCess;
        m.fields = {
            {"CHSRNO", Chl::SrNo, V::Serial},
            {"SECCODE", Chl::Section, V::Text},
            {"AMTDED", Chl::TDS, V::Amount},
            {"SurChg", Chl::Surcharge, V::Amount},
            {"Cess", Chl::EdCess, V::Amount},
            {"Interest", Chl::Interest, V::Amount},
            {"Others", Chl::Others, V::Amount},
            {"TotDeposit", Chl::TotDeposit, V::Amount},
            {"ChqNo", Chl::ChqNo, V::Text},
            {"BBC", Chl::BSR, V::Text},
            {"DTTRANS", Chl::DepDate, V::Date},
            {"CHNO", Chl::ChallanNo, V::Text},
            {"BookEntry", Chl::BookEntry, V::Text},
            {"TDSINTERESTAMT", Chl::TDSInterest, V::Amount},
            {"TDSOTHERSAMT", Chl::TDSOthers, V::Amount},
            {"TDSTOTTAXDEPO", Chl::DedTotDep, V::Amount},
            {"TDSINCOMETAX", Chl::DedIncomeTax, V::Amount},
            {"TDSSURCHARGE", Chl::DedSurcharge, V::Amount},
            {"TDSCESS", Chl::DedCess, V::Amount},
        };
        // The totals stop at the first row without "TDS Rs" (those under
        // the grids at the first without a section code); the year end
        // is compared trimmed; columns a table lacks load empty; two rows
        // with one serial are refused; a grid that loaded nothing keeps
        // its layout's colours.
        m.totalsStopAtEmptyTds = true;
        m.challansStopAtEmptySection = true;
        m.yearTrimmed = true;
        // Unlike the deductions, where LoadDeducteeDetails() throws when a column is missing.
        m.missingColumnFails = false;
        m.refuseDuplicates = true;
        m.layout = [](FlexGrid& g) { SetChlCols(g); };
        // SetGrdColor() takes both grids; the null in the first place leaves the deductions
        // unshaded.
        m.tint = [](FlexGrid& g) { SetGrdColor(nullptr, &g); };
        m.tintEmpty = false;
        return m;
    }();
    return m;
}

// This and the four procedures after it that call into grid24 keep no logic here: they pass the
// map, and the behaviour peculiar to this editor is set by its flags.
void LoadChallanDetails(Connection& c, const Statement& s, FlexGrid& flx1, const Progress& progress) {
    grid24::LoadChallanDetails(c, s, flx1, challanMap(), progress);
}

void SaveChallanDetails(Connection& c, const Statement& s, FlexGrid& flx1, const Progress& progress) {
    grid24::SaveChallanDetails(c, s, flx1, challanMap(), progress);
}

QString SetTotals_Challan(FlexGrid& flx1) { return grid24::SetTotals_Challan(flx1, challanMap()); }

// The challan grid comes first and receives the sums; the deductions grid is only read.
void SetChlDedTotals(FlexGrid& flx1, const FlexGrid& flx) { grid24::SetChlDedTotals(flx1, flx, challanMap()); }

// Counts the stored rows, so deductions typed into the grid but not yet saved are not included.
int RowsOfChallan(Connection& c, const Statement& s, Decimal chSrNo) {
    Params p = statementParams(s);
    p.push_back(Value(chSrNo));
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM [24_DEDUCTEE_TRANS] WHERE DrCode = ? AND TRIM(Prev_Year) = ? "
                                   "AND FQUARTER = ? AND ChSrNo = ?"),
                    p)
        .toInt();
}

} // namespace tds::salary::older
