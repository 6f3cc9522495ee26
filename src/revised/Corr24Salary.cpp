// The salary details of a 24Q correction: load, save, Form 16 rows, tax.
#include "revised/Corr24Salary.h"
#include "returns/common/StoredRowUpdate.h"

#include <algorithm>
#include <set>
#include "platform/core/values.h"
#include "platform/db/dbutil.h"
#include "platform/ui/grid.h"
#include "returns/salary/DerivedForm16.h"
#include "platform/db/datafolder.h"

namespace tds::revised {

using db::Params;
using db::Value;
using tds::values::formatAmount;
using tds::values::numericValue;
namespace S = Corr24Sal;
namespace SD = tds::salary::SD;

namespace {

// The load tries the correction table first, then the filed one, then the deduction rows. The save
// writes salary rows only to the correction table, so the filed rows stay as they were.
const QString kCorrTable = QStringLiteral("[24_Salary_Trans_CORR]");
const QString kFiledTable = QStringLiteral("[24_Salary_Trans]");
const QString kDeductionTable = QStringLiteral("[24_DEDUCTEE_TRANS]");
const QString kWhere = QStringLiteral(" WHERE DrCode = ? AND Prev_Year = ? AND FQUARTER = ?");

// The order is that of the placeholders in kWhere: DrCode, Prev_Year, FQUARTER. A change in one
// needs the same change in the other, as values are bound by position.
Params keyParams(const Corr24Key& k) { return {Value(k.drCode), Value(k.prevYear), Value(k.fQuarter)}; }
tds::salary::StatementKey statementOf(const Corr24Key& k) { return {k.drCode, k.prevYear, k.fQuarter}; }

// Rounds to a whole number, a half going to the even side, so "2.5" gives 2 and "3.5" gives 4. The
// save takes a result of 0 to mean that a cell holds no code or key yet.
qint64 wholeOf(const QString& text) { return numericValue(text).roundHalfEven(0).units() / Decimal::kUnit; }

// A null or blank value stays an empty text instead of becoming a formatted zero, so an amount
// that was never stored can be told from a stored 0.
QString amountOf(const Value& v) {
    if (v.isNull() || v.toText().trimmed().isEmpty()) return {};
    return formatAmount(v.toDecimal());
}
// A null record number becomes "0", which the save takes as "none yet" and replaces with the next
// number of the statement.
QString recNoOf(const Value& v) { return v.isNull() ? QStringLiteral("0") : v.toText(); }

// A field of a result by name, case ignored; -1 when the result lacks it.
struct Fields {
    explicit Fields(const QStringList& names) : names_(names) {}
    int operator()(const char* name) const {
        // Scans in field order, so the first of two names that differ only in case wins. Callers
        // look an index up once before their row loop and not once a row.
        for (qsizetype i = 0; i < names_.size(); ++i)
            if (names_[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return int(i);
        return -1;
    }
    // Held by reference, not copied: the list handed to the constructor must live as long as this
    // object is used.
    const QStringList& names_;
};
// Takes the -1 that Fields gives for a missing column, so callers need no test of their own: such
// an index, or one past the row's end, yields one shared null value. Otherwise the result refers
// into `v` and lasts only as long as it does.
const Value& at(const std::vector<Value>& v, int i) {
    static const Value null;
    return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : null;
}

// Filed rows only: a gross (and qualifying) cell of 0 takes the text of its
// deduction cell, so that the filed deduction is not corrected to nothing.
void fillGrossFromDeductions(QStringList& r) {
    // Each pair is the cell to fill, then the cell it is filled from. 80G, 80TTA and the VIA
    // amount come twice because they have a qualifying cell besides the gross one. A gross of 0
    // beside a deduction of 150000 becomes 150000; a gross of 200000 is left alone.
    const std::pair<int, int> pairs[] = {
        {S::Ded_80C_GrossAmt, S::Ded_80C},         {S::Ded_80CCC_GrossAmt, S::Ded_80CCC},
        {S::Ded_80CCD_GrossAmt, S::Ded_80CCD},     {S::Ded_80CCD_1B_GrossAmt, S::Ded_80CCD_1B},
        {S::Ded_80CCD_2_GrossAmt, S::Ded_80CCD_2}, {S::Ded_80D_GrossAmt, S::Ded_80D},
        {S::Ded_80E_GrossAmt, S::Ded_80E},         {S::AmtDed80G_GrossAmt, S::AmtDed80G},
        {S::AmtDed80G_QualAmt, S::AmtDed80G},      {S::Ded_80TTA_GrossAmt, S::Ded_80TTA},
        {S::Ded_80TTA_QualAmt, S::Ded_80TTA},      {S::AmtDedVIA_GrossAmt, S::AmtDedVIA},
        {S::AmtDedVIA_QualAmt, S::AmtDedVIA},
    };
    for (const auto& [gross, ded] : pairs)
        if (numericValue(r[gross]).isZero()) r[gross] = r[ded];
}

// The seeding takes a deduction row's salary columns but its 16(ia)
// deduction, which the filed statements did not carry.
int seededColumnOf(int sdCol) { return sdCol == SD::Ded16_ia ? -1 : Corr24SalColumnOf(sdCol); }

} // namespace

// Maps a column of the regular salary grid to its column here, or to -1 when there is none. Load,
// save, arithmetic and employee fill all go through this map, so a wrong shift would move figures
// in all of them alike. The tests rely on the order of the SD columns and on each earlier range
// having returned already.
int Corr24SalColumnOf(int sdCol) {
    if (sdCol < 0 || sdCol >= SD::Count) return -1;
    if (sdCol <= SD::PAN) return sdCol + 1;                    // 313, serial, name, regime, PAN
    if (sdCol <= SD::HRA10_13A) return sdCol + 2;              // past "Last PAN of Employee"
    // This column has no place here, and leaving one source column out lowers the shift of those
    // after it from 2 to 1.
    if (sdCol == SD::Special10_14) return -1;
    if (sdCol <= SD::GrossTotal) return sdCol + 1;
    if (sdCol <= SD::CCD80) return sdCol + 2;                  // past "Last Gross Total Income"
    if (sdCol <= SD::CCH1_80) return -1;                       // no 80CCH in the correction
    return sdCol - 2;
}

// Takes the list by value because it sorts and thins its own copy; the caller's codes keep their
// row order. A code without a master gets no entry in the result, so callers must use find and
// handle the miss.
std::map<qint64, EmployeeMaster> ReadEmployeeMasters(db::Connection& c, std::vector<qint64> list) {
    std::map<qint64, EmployeeMaster> masters;
    // The sort serves both unique, which drops only neighbouring duplicates, and the binary search
    // made for each row read.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    // A pass over a range of codes also meets employees no row asked for.
    db::forEachRowOfKeys(c, QStringLiteral("SELECT DECODE, DNAME, PAN, Ded_Category, DeRefNo FROM DEDUCTEE_MASTER"),
                         QStringLiteral("DECODE"), std::vector<std::int64_t>(list.begin(), list.end()), [&](const tds::db::RowView& v) {
                             const qint64 code = v.toInt64(0);
                             if (std::binary_search(list.begin(), list.end(), code))
                                 masters.emplace(code, EmployeeMaster{v.text(1), v.text(2), v.text(3), v.text(4)});
                         });
    return masters;
}

// Uses the same set of words that FillCorr24Employee asks for, so a loaded row and a newly picked
// employee show their category alike. The save turns the words back into a code.
QString Corr24CategoryText(const QString& code) {
    return tds::masters::categoryWords(code, tds::masters::CategoryWords::CorrSalary);
}

namespace {

// Each row's employee from the master of its code: PAN, name and category.
// A seeded row also takes the PAN as the one filed before and keeps its
// category when the master is missing; another row's category is then
// the text of none. A correction's row keeps the PAN it holds (a PAN
// Update's new PAN) unless that is no whole PAN.
void putMasters(db::Connection& c, std::vector<QStringList>& rows, const std::vector<qint64>& codes, bool seeded,
                bool keepRowsPan = false) {
    // One read covers all the rows, however many of them share an employee.
    const auto masters = ReadEmployeeMasters(c, codes);
    // `codes` runs parallel to `rows`: codes[i] must be the employee of rows[i]. The loader
    // therefore grows, compacts and appends to both together.
    for (size_t i = 0; i < rows.size(); ++i) {
        QStringList& r = rows[i];
        const auto m = masters.find(codes[i]);
        if (m != masters.end()) {
            // With keepRowsPan, a PAN of ten or more characters after trimming stays, while an
            // empty or shorter one gives way to the master's. Without it the master's PAN replaces
            // whatever the row held.
            if (!keepRowsPan || r[S::PAN].trimmed().size() < 10) r[S::PAN] = m->second.pan;
            if (seeded) r[S::LastPAN] = m->second.pan;
            r[S::DNAME] = m->second.name;
        }
        if (m != masters.end() || !seeded)
            r[S::Ded_Category] = Corr24CategoryText(m != masters.end() ? m->second.category : QString());
    }
}

} // namespace

// Returns the rows of the first source that has any, and names that source in `out.source`. Rows
// from the correction or filed table keep the order of SDRecNo and RowNo; seeded rows follow the
// challan order. `progress` may be empty and is tested before each call.
Corr24SalaryRows ReadCorr24SalaryRows(db::Connection& c, const Corr24Key& key, const std::function<void(int, int)>& progress) {
    Corr24SalaryRows out;
    const Params p = keyParams(key);
    std::vector<qint64> codes;

    // The correction's rows, else the filed ones, each handed on as it is
    // read into one reused row of values: a statement's rows held whole as
    // values would take far more memory than the grid's texts they become.
    // Their order is worked out over their keys alone, and each row read
    // goes straight to its place; both reads see one state of the file.
    db::ReadTransaction snapshot(c);
    db::RowPlaces places;
    auto order = [&](const QString& table) {
        // Only row ids are sorted here. The full read further down has no ORDER BY of its own, so
        // the order of the result rests entirely on these places.
        places.read(c, QStringLiteral("SELECT rowid FROM ") + table + kWhere + QStringLiteral(" ORDER BY SDRecNo, RowNo"), p);
    };
    const QString* table = &kCorrTable;
    out.source = Corr24SalarySource::Correction;
    order(kCorrTable);
    // A single correction row is enough to leave the filed table unread; the two are never merged.
    if (places.count() == 0) {
        table = &kFiledTable;
        out.source = Corr24SalarySource::Filed;
        order(kFiledTable);
    }
    const int total = int(places.count());
    if (total > 0) {
        const bool corr = out.source == Corr24SalarySource::Correction;
        // Only the columns the rows take are selected: of the names "SELECT
        // *" gives, those the cells fill from and those read here.
        const QStringList all = c.columnNames(*table);
        // One flag for each column of the table, set first for what the cells fill from and then
        // for the names read directly. A name the table lacks gives -1 and sets no flag, so an
        // absent column is simply not selected.
        std::vector<bool> wanted(size_t(all.size()), false);
        for (int i : tds::salary::StoredSalaryCells(tds::salary::StoredSalaryCells::Source::SalaryRow, all,
                                                    Corr24SalColumnOf)
                         .fields())
            wanted[size_t(i)] = true;
        const Fields fa(all);
        for (const char* name : {"DeCode", "EmpSrNo", "SDRecNo", "Updt_Code", "SRNO", "LastPAN", "LastGrInc", "PAN", "GrInc"})
            if (const int i = fa(name); i >= 0) wanted[size_t(i)] = true;
        QStringList names, selected;
        for (qsizetype i = 0; i < all.size(); ++i) {
            // `names` and `selected` grow together and keep the table's order, so an index in
            // `names` is also the position of that column in the SELECT.
            if (!wanted[size_t(i)]) continue;
            names << all[i];
            selected << u'[' + all[i] + u']';
        }
        selected << QStringLiteral("rowid");   // past the names the cells know
        // The row id is selected last, so its index equals the count of names: with 40 names at 0
        // to 39, it is value 40.
        const int iRowId = int(names.size());
        const Fields f(names);
        const int iDeCode = f("DeCode"), iEmpSrNo = f("EmpSrNo"), iSd = f("SDRecNo"), iMode = f("Updt_Code"),
                  iSrNo = f("SRNO"), iLastPan = f("LastPAN"), iLastGr = f("LastGrInc"), iPan = f("PAN"),
                  iGr = f("GrInc");
        const tds::salary::StoredSalaryCells cells(tds::salary::StoredSalaryCells::Source::SalaryRow, names,
                                                   Corr24SalColumnOf);
        out.rows.reserve(size_t(total) + 1);   // and the empty row the grid adds
        out.rows.resize(size_t(total));
        codes.resize(size_t(total));
        int loaded = 0;
        tds::salary::StoredSalaryCells::Repeats repeats;
        c.forEachRow(QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + *table +
                         kWhere,
                     p, [&](const tds::db::RowView& row) {
                         // The row's place in the sorted order. Inside this lambda `at` is that
                         // number and hides the helper function of the same name.
                         const size_t at = places.placeOf(row.toInt64(iRowId));
                         // A place beyond the expected count enlarges both lists at once, which
                         // keeps `codes` in step with the rows.
                         if (at >= out.rows.size()) {
                             out.rows.resize(at + 1);
                             codes.resize(at + 1);
                         }
                         // Each value read where it is used, straight from the row.
                         auto text = [&](int i) { return i >= 0 ? row.text(i) : QString(); };
                         auto value = [&](int i) { return i >= 0 ? row.value(i) : Value(); };
                         QStringList& r = out.rows[at];
                         // Gives the row all its cells, blank, so that each S index below is in
                         // range. It also marks the place as read: the compaction after the loop
                         // drops the rows that are still empty lists.
                         r.resize(S::Count);
                         r[S::DeCode] = text(iDeCode);
                         r[S::EmpSrNo] = text(iEmpSrNo);
                         cells.fill(row, r, &repeats);
                         // Has to follow the fill, because it copies the year's TDS cell as
                         // loaded.
                         r[S::HiddenYearTDS] = r[S::TDS_WholeYear];
                         r[S::SDRecNo] = recNoOf(value(iSd));
                         if (corr) {
                             r[S::Updt_Code] = text(iMode);
                             r[S::SRNO] = text(iSrNo);
                             r[S::LastPAN] = text(iLastPan);
                             // Reached only when the fill left the PAN blank. It comes before
                             // putMasters, which would otherwise find no PAN here to keep and put
                             // the master's in its place.
                             if (r[S::PAN].isEmpty()) r[S::PAN] = text(iPan);   // a PAN Update's new PAN
                             r[S::LastGrInc] = amountOf(value(iLastGr));
                         } else {
                             // For a filed row the PAN and gross income now stored are themselves
                             // the values filed before, so they become the "last" ones. A
                             // correction row carries its own LastPAN and LastGrInc instead.
                             r[S::LastPAN] = text(iPan);
                             r[S::LastGrInc] = amountOf(value(iGr));
                             fillGrossFromDeductions(r);
                         }
                         codes[at] = wholeOf(r[S::DeCode]);
                         ++loaded;
                         if (progress) progress(loaded, total);
                     });
        // Rows ordered but not read: none either; were there any, they
        // would not show.
        if (size_t(loaded) < out.rows.size()) {
            // Closes the gaps in place and keeps the order: with places 0 and 2 read and 1 empty,
            // row 2 moves to 1 and the lists shrink to two. The codes must move along, or
            // putMasters would give rows the wrong employee.
            size_t kept = 0;
            for (size_t i = 0; i < out.rows.size(); ++i) {
                if (out.rows[i].isEmpty()) continue;
                out.rows[kept] = std::move(out.rows[i]);
                codes[kept++] = codes[i];
            }
            out.rows.resize(kept);
            codes.resize(kept);
        }
        // Runs before the snapshot ends, so the masters come from the same state of the file as
        // the rows. A filed row takes the master's present PAN while its LastPAN stays as filed,
        // so a change of PAN since then shows as a difference between the two.
        putMasters(c, out.rows, codes, false, out.source == Corr24SalarySource::Correction);
        snapshot.end();
        return out;
    }
    snapshot.end();

    // Neither a correction nor a filed salary row: the deduction rows that
    // carry a salary, in challan order.
    const db::Recordset rs =
        c.query(QStringLiteral("SELECT * FROM ") + kDeductionTable + kWhere + QStringLiteral(" ORDER BY CHSRNO"), p);
    // Decided by the deduction rows found, before those without salary are passed over. A
    // statement whose deduction rows all have an AmtSal of 0 thus returns Seeded with no rows.
    out.source = rs.recordCount() > 0 ? Corr24SalarySource::Seeded : Corr24SalarySource::None;
    const Fields f(rs.fieldNames());
    const int iDeCode = f("DeCode"), iAmtSal = f("AmtSal"), iGr = f("GrInc"), iDd = f("DDRecNo");
    const tds::salary::StoredSalaryCells cells(tds::salary::StoredSalaryCells::Source::DeductionRow, rs.fieldNames(),
                                               seededColumnOf);
    const int deductionRows = rs.recordCount();
    int n = 0;
    for (const auto& v : rs.rows()) {
        // Counts every deduction row, also those skipped next, so that the count reaches the
        // total.
        if (progress) progress(++n, deductionRows);
        // A null, missing or zero salary amount means the deduction row carries no salary and
        // seeds nothing.
        if (numericValue(at(v, iAmtSal).toText()).isZero()) continue;
        QStringList r(S::Count, QString());
        r[S::DeCode] = at(v, iDeCode).toText();
        cells.fill(v, r);
        r[S::LastGrInc] = amountOf(at(v, iGr));
        // The record number of the deduction row becomes that of the salary row. SRNO and the mode
        // stay blank, since the seeded row is not yet stored in the correction table.
        r[S::SDRecNo] = recNoOf(at(v, iDd));
        codes.push_back(wholeOf(r[S::DeCode]));
        out.rows.push_back(std::move(r));
    }
    putMasters(c, out.rows, codes, true);
    // One lookup for each employee, not for each row: an employee with three deduction rows has
    // the year's TDS worked out once and the text reused twice.
    std::map<qint64, QString> yearTds;
    const tds::salary::StatementKey sk = statementOf(key);
    for (size_t i = 0; i < out.rows.size(); ++i) {
        QStringList& r = out.rows[i];
        auto t = yearTds.find(codes[i]);
        if (t == yearTds.end())
            t = yearTds.emplace(codes[i], tds::salary::plainNumber(tds::salary::GetYearTDS(c, sk, codes[i]))).first;
        r[S::HiddenYearTDS] = t->second;
    }
    return out;
}

namespace {

// The employee's FORM_16_CORR row of the statement from one salary row:
// its columns laid out once a save, its values set row by row.
class CorrForm16 {
public:
    // Sets what is the same for every row of the save. Method `of` then fills the rest by
    // position: key[1] is DECODE, insertOnly[6] and [7] are PERFROM and PERTO. Inserting or
    // reordering entries here without changing those indexes would put values into the wrong
    // columns.
    explicit CorrForm16(const Corr24Key& key) {
        f_.table = QStringLiteral("FORM_16_CORR");
        f_.key = {{QStringLiteral("DRCODE"), Value(key.drCode)},
                  {QStringLiteral("DECODE"), Value()},
                  {QStringLiteral("PREV_YEAR"), Value(key.prevYear.trimmed())},
                  {QStringLiteral("FQUARTER"), Value(key.fQuarter)}};
        f_.insertOnly = {{QStringLiteral("f80C"), Value(QStringLiteral("(a) Section 80C"))},
                         {QStringLiteral("f80CCC"), Value(QStringLiteral("(b) Section 80CCC"))},
                         {QStringLiteral("f80CCD"), Value(QStringLiteral("(c) Section 80CCD"))},
                         {QStringLiteral("SEX"), Value(QStringLiteral("-1"))},
                         {QStringLiteral("RETRN"), Value(QStringLiteral("-1"))},
                         {QStringLiteral("TDSCIRC"), Value(QString())},
                         {QStringLiteral("PERFROM"), Value()},
                         {QStringLiteral("PERTO"), Value()}};
        // The cess within the tax deducted is the row's cess on insert and
        // update alike; f1a, last, is the one figure they store apart.
        for (const char* column : {"f80C3", "f80CCC3", "f80CCD3", "f80Other3", "f12", "Surchrg", "IncSChg", "IncEdCess",
                                   "IncTot", "TDSEDCESS", "f1a"})
            f_.onInsert.push_back({QString::fromLatin1(column), Value()});
        // Both lists hold the same columns in the same order, so one index serves both when the
        // figures are set.
        f_.onUpdate = f_.onInsert;
    }

    // Returns a reference to the one row held by this object, and the next call overwrites it. The
    // save therefore writes each result before it asks for another.
    const tds::salary::DerivedForm16Row& of(const QStringList& r) {
        auto n = [&](int col) { return numericValue(r.value(col)); };
        auto amount = [&](int col) { return Value(n(col).roundHalfAway(2)); };
        const qint64 deCode = wholeOf(r.value(S::DeCode));
        f_.key[1].value = Value(deCode);
        f_.insertOnly[6].value = Value(r.value(S::DtEmpFrom));
        f_.insertOnly[7].value = Value(r.value(S::DtEmpTo));
        // Ten figures, in the order of the first ten columns listed in the constructor. The first
        // five are rounded to two places, the others go in as read. IncTot is tax plus surcharge
        // plus cess: 100000, 0 and 4000 give 104000. Surcharge and cess appear twice because each
        // fills two columns.
        const Value figures[] = {amount(S::Ded_80C),     amount(S::Ded_80CCC),
                                 amount(S::Ded_80CCD),   amount(S::Ded_80CCE),
                                 amount(S::IncTaxonTot), Value(n(S::IncSChg)),
                                 Value(n(S::IncSChg)),   Value(n(S::IncEdCess)),
                                 Value(n(S::IncTaxonTot) + n(S::IncSChg) + n(S::IncEdCess)),
                                 Value(n(S::IncEdCess))};
        for (size_t i = 0; i < std::size(figures); ++i) {
            f_.onInsert[i].value = figures[i];
            f_.onUpdate[i].value = figures[i];
        }
        // The eleventh column, f1a, lies outside the loop because its two values differ: an insert
        // takes the amount rounded to two places, an update the number as read.
        f_.onInsert.back().value = amount(S::TaxableCurrEmplr);
        f_.onUpdate.back().value = Value(n(S::TaxableCurrEmplr));
        // Without an employee code there is nobody a new certificate could belong to, so the row
        // is barred from being inserted.
        f_.mayInsert = deCode != 0;
        return f_;
    }

private:
    tds::salary::DerivedForm16Row f_;
};

} // namespace

// Returns -1 when the rows are stored, else the number of the first grid row that has a name but
// no employee code, so that the caller can point to it. Rows without a name are passed over, which
// covers the grid's empty last row. Row 0 is not looked at.
int SaveCorr24SalaryRows(db::Connection& c, const Corr24Key& key, tds::ui::FlexGrid& g,
                         const std::function<void(int, int)>& progress) {
    const int last = g.Rows() - 1;
    auto named = [&](int r) { return !g.TextMatrix(r, S::DNAME).trimmed().isEmpty(); };
    // A named row needs its employee: nothing is stored while one lacks it.
    for (int r = 1; r <= last; ++r)
        if (named(r) && wholeOf(g.TextMatrix(r, S::DeCode)) == 0) return r;

    using Column = tds::salary::StoredSalaryColumn;
    // This one list gives the column names, the placeholders and the values of each statement.
    // They match by position, so a column is added here and nowhere else.
    std::vector<Column> cols = tds::salary::StoredSalaryColumns(Corr24SalColumnOf);
    cols.push_back({QStringLiteral("LastPAN"), Column::Form::Text, S::LastPAN});
    cols.push_back({QStringLiteral("LastGrInc"), Column::Form::Number, S::LastGrInc});
    cols.push_back({QStringLiteral("Updt_Code"), Column::Form::Text, S::Updt_Code});
    QStringList names, marks, sets;
    for (const Column& m : cols) {
        names << m.column;
        marks << QStringLiteral("?");
        // Insert-only columns are left out of the update. The loop that collects an update's
        // values makes the same test, and the two must agree or the values would shift against
        // their columns.
        if (!m.insertOnly()) sets << m.column;
    }
    const QString insert = QStringLiteral("INSERT INTO ") + kCorrTable + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                           QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')';

    // New numbers are gathered here and reach the grid only after the commit. If the block below
    // throws, the grid is left without keys that were never stored.
    struct CellWrite {
        int row, col;
        QString text;
    };
    std::vector<CellWrite> writes;
    const tds::salary::StatementKey sk = statementOf(key);
    if (progress) progress(0, std::max(0, last));
    {
        const tds::db::JobMark jobMark(QStringLiteral("correction save"));
        db::Transaction t(c);
        tds::returns::StoredRowUpdate update(c, kCorrTable, sets,
                                             QStringLiteral("SRNO = ? AND DrCode = ? AND Prev_Year = ? AND FQUARTER = ?"));
        // SRNO is counted over the whole correction table, while SDRecNo below is counted within
        // this statement. Both are read once and then counted on in memory as rows are added.
        qint64 nextSrNo = wholeOf(db::getNextNo(c, QStringLiteral("SRNO"), kCorrTable));
        tds::salary::DerivedForm16Writer form16(c);
        qint64 nextSd = wholeOf(db::getNextNoWhere(c, QStringLiteral("SDRecNo"), kCorrTable,
                                                   QStringLiteral("DrCode = ? AND Prev_Year = ? AND FQUARTER = ?"),
                                                   keyParams(key)));
        CorrForm16 form16Row(key);
        // One row of cells and one of values for every row, set in place.
        QStringList cells;
        cells.resize(S::Count);
        Params p;
        p.reserve(cols.size());
        // The first value is a place for the row's SRNO, set anew for each update; the statement's
        // key after it stays the same throughout.
        Params where{Value()};
        const Params kp = keyParams(key);
        where.insert(where.end(), kp.begin(), kp.end());
        int done = 0;
        for (int r = 1; r <= last; ++r) {
            if (!named(r)) continue;
            if (progress) progress(++done, last);
            for (int col = 0; col < S::Count; ++col) cells[col] = g.TextMatrix(r, col);

            qint64 sd = wholeOf(cells[S::SDRecNo]);
            if (sd == 0) sd = nextSd;
            // Keeps the counter above each number met so far. With nextSd at 4, a row holding 7
            // moves it to 8; a following row without a number gets 8, and one holding 2 keeps its
            // 2 and leaves the counter at 9.
            nextSd = std::max(nextSd, sd + 1);
            const QString sdText = QString::number(sd);
            if (cells[S::SDRecNo] != sdText) writes.push_back({r, S::SDRecNo, sdText});
            // The cell copy must hold the final number before the values are built from it below.
            cells[S::SDRecNo] = sdText;
            const QString category = tds::salary::categoryCode(cells[S::Ded_Category]);

            qint64 srNo = wholeOf(cells[S::SRNO]);
            bool stored = false;
            // A row with a key is updated first, and the count of rows changed tells whether it
            // still exists. The condition includes the statement's key, so a number belonging to
            // another statement changes nothing and leads to an insert.
            if (srNo != 0) {
                p.clear();
                for (const Column& m : cols)
                    if (!m.insertOnly()) p.push_back(tds::salary::StoredSalaryValue(m, cells, sk, srNo, r, category));
                where[0] = Value(srNo);
                stored = update.update(p, where) > 0;
            }
            // A key that names no row of the statement (its row deleted
            // meanwhile) is stored anew rather than lost.
            if (!stored) {
                // The new key replaces the old one in the row, also where the grid held a key that
                // matched nothing, and is noted for the grid.
                srNo = nextSrNo++;
                p.clear();
                for (const Column& m : cols) p.push_back(tds::salary::StoredSalaryValue(m, cells, sk, srNo, r, category));
                c.execute(insert, p);
                writes.push_back({r, S::SRNO, QString::number(srNo)});
            }
            // The certificate's figures are what the employee's regime counts.
            form16.write(form16Row.of(tds::salary::CountedCells(cells, sk.yearNumber(), Corr24SalColumnOf)));
        }
        // Salary rows and certificates are committed together, so neither is stored without the
        // other.
        t.commit();
    }
    for (const CellWrite& w : writes) g.setTextMatrix(w.row, w.col, w.text);
    return -1;
}

tds::salary::SalaryTaxColumns Corr24TaxColumns() {
    return {S::Ded_Category, S::WhthrOptTx_1115BAC, S::TotTaxInc, S::IncTaxonTot, S::IncSChg, S::IncEdCess,
            S::RebateSec_87A};
}

// Works on a copy of the row and writes back only tax, surcharge, cess and rebate; a total that
// depends on them is not refreshed here. When the row is out of range or the calculation declines,
// it returns false and the grid is unchanged.
bool CalculateCorr24Tax(tds::ui::FlexGrid& g, int row, const QString& yearEnd) {
    if (row < 1 || row >= g.Rows()) return false;
    QStringList cells;
    cells.reserve(S::Count);
    for (int col = 0; col < S::Count; ++col) cells << g.TextMatrix(row, col);
    if (!tds::salary::CalculateTax(cells, yearEnd, Corr24TaxColumns())) return false;
    for (int col : {S::IncTaxonTot, S::IncSChg, S::IncEdCess, S::RebateSec_87A}) g.setTextMatrix(row, col, cells[col]);
    return true;
}

// Hands the shared fill this layout's column map, so the employee's values land in the cells that
// load and save use. It changes the given row of texts, not the grid.
bool FillCorr24Employee(db::Connection& c, const Corr24Key& key, QStringList& row, long long deCode) {
    tds::salary::EmployeeFill fill;
    fill.target = Corr24SalColumnOf;
    fill.serialTables = {kCorrTable, kFiledTable};
    fill.categoryWords = tds::masters::CategoryWords::CorrSalary;
    fill.amountPaid = false;
    return tds::salary::FillEmployee(c, statementOf(key), row, deCode, fill);
}

namespace {

using tds::salary::SalaryCommit;
using tds::salary::SalaryEntry;
using tds::salary::SalaryEntryRule;
using tds::salary::SalaryKeys;
constexpr auto rule = tds::salary::SalaryRule;

bool in(int c, std::initializer_list<int> cols) { return std::find(cols.begin(), cols.end(), c) != cols.end(); }
// Both ends are included.
bool between(int c, int from, int to) { return c >= from && c <= to; }

// The plain numbers here, in the walks and in corrRule are column positions in S. A column
// inserted into S shifts all after it, and these three places then have to be renumbered by hand.
// A column in no list, such as 22, 24 or 126, takes no entry.
SalaryEntry corrEntry(int c) {
    if (c == S::DNAME) return SalaryEntry::Lookup;
    if (in(c, {0, 4, 95, 99, 109, 119})) return SalaryEntry::List;
    if (in(c, {1, 5, 6, 7, 14, 15, 17, 18, 120, 121, 122, 127}) || between(c, 101, 108) || between(c, 111, 118))
        return SalaryEntry::Text;
    if (in(c, {13, 23, 43, 44, 78, 84, 85, 87, 88, 90, 91, 100, 110}) || between(c, 8, 11) || between(c, 19, 21) ||
        between(c, 25, 30) || between(c, 32, 34) || between(c, 36, 39) || between(c, 47, 52) || between(c, 55, 75) ||
        between(c, 79, 82) || between(c, 123, 125))
        return SalaryEntry::Amount;
    return SalaryEntry::None;
}

// A stretch of an Enter walk: Enter in columns `from` to `to` goes on to
// `next`, or to the column after it where `next` is kFollowing.
constexpr int kFollowing = 0;
struct Walk {
    int from, to, next;
};
// The first stretch that holds the column decides, and -1 means that none does. For {17, 20,
// kFollowing}, column 18 gives 19; for {30, 31, 37}, both 30 and 31 give 37.
template <std::size_t N> int walk(const Walk (&walks)[N], int c) {
    for (const Walk& w : walks)
        if (c >= w.from && c <= w.to) return w.next == kFollowing ? c + 1 : w.next;
    return -1;
}

// Follows the entry cells across the grid and jumps the columns between them: 21 goes to 23, 23 to
// 25, 30 to 37, 39 to 43. The last stretch ends at 124, which leads to 125; from there on the
// result is -1, and the layout lists 125 to 127 as nextRowCols.
int corrGridNext(int c) {
    static const Walk walks[] = {
        {1, 3, kFollowing},   {17, 20, kFollowing}, {25, 29, kFollowing}, {37, 38, kFollowing}, {47, 51, kFollowing},
        {55, 57, kFollowing}, {60, 69, kFollowing}, {73, 74, kFollowing}, {99, 124, kFollowing}, {4, 4, 17},
        {6, 6, 17},           {5, 5, 6},            {21, 22, 23},         {23, 24, 25},         {30, 31, 37},
        {39, 41, 43},         {43, 43, 44},         {44, 45, 47},         {52, 54, 55},         {58, 59, 60},
        {70, 70, 73},         {75, 77, 78},         {78, 78, 84},         {84, 84, 85},         {85, 86, 87},
        {87, 87, 88},         {88, 89, 90},         {90, 90, 91},         {91, 91, 95},         {95, 95, 99},
    };
    return walk(walks, c);
}

// The editor's own order, which differs from the grid's in places: 5 goes to 3 and not to 6, 75 to
// 76 and not to 78, and 127 returns to 3. Column 4 has no stretch here, while the grid leads it to
// 17.
int corrEditorNext(int c) {
    static const Walk walks[] = {
        {1, 1, 2},            {5, 5, 3},            {6, 6, 17},           {15, 15, 17},         {7, 11, kFollowing},
        {13, 14, kFollowing}, {17, 20, kFollowing}, {25, 29, kFollowing}, {32, 34, kFollowing}, {37, 38, kFollowing},
        {47, 51, kFollowing}, {55, 57, kFollowing}, {60, 69, kFollowing}, {78, 82, kFollowing}, {100, 108, kFollowing},
        {110, 118, kFollowing}, {120, 125, kFollowing}, {21, 21, 23},     {23, 23, 25},         {30, 30, 37},
        {36, 36, 37},         {39, 39, 43},         {43, 43, 44},         {44, 44, 47},         {52, 52, 55},
        {58, 59, 60},         {70, 70, 73},         {71, 71, 72},         {72, 72, 75},         {74, 74, 75},
        {73, 73, 74},         {75, 75, 76},         {84, 84, 85},         {85, 85, 87},         {87, 87, 88},
        {88, 88, 90},         {90, 90, 91},         {91, 91, 95},         {127, 127, 3},
    };
    return walk(walks, c);
}

SalaryEntryRule corrRule(int c) {
    using K = SalaryKeys;
    using C = SalaryCommit;
    if (c == 60) return rule(K::Amount, 15, C::Cap80CCG);
    if (c == 124) return rule(K::Amount, 7, C::Formatted);
    if (c == 1) return rule(K::Amount, 5, C::AsTyped);
    if (c == 127) return rule(K::Whole, 10, C::AsTyped);
    if (in(c, {100, 110})) return rule(K::Whole, 1, C::AsTyped);
    // The period of employment is checked as the regular statement's is.
    if (in(c, {7, 121, 122, 17, 18})) return rule(K::Date, 10, C::DateCheck);
    if (c == 14) return rule(K::Date, 10, C::AsTyped);
    // These two PAN columns get the strict check and a message of their own. The PAN columns from
    // 101 on use OptionalPan instead.
    if (in(c, {5, 6})) {
        SalaryEntryRule r = rule(K::Upper, 10, C::PanCheck);
        r.refusal = QStringLiteral("Enter ValID PAN FORMAT XXXXX9999X");
        r.refusalIcon = false;
        return r;
    }
    if (in(c, {101, 103, 105, 107, 111, 113, 115, 117})) return rule(K::Upper, 10, C::OptionalPan);
    if (in(c, {102, 104, 106, 108, 112, 114, 116, 118, 120})) return rule(K::Upper, 75, C::AsTyped);
    if (c == 15) return rule(K::Upper, 1, C::AsTyped);
    // Typed freely, unlike the other amounts, but still formatted as an amount when the entry is
    // taken.
    if (in(c, {11, 84, 85, 90})) return rule(K::Free, 0, C::Formatted);
    if (in(c, {8, 9, 10, 13, 23, 43, 44, 87, 88, 91, 123, 125}) || between(c, 19, 21) || between(c, 25, 30) ||
        between(c, 32, 34) || between(c, 36, 39) || between(c, 47, 52) || between(c, 55, 59) || between(c, 61, 75) ||
        between(c, 78, 82))
        return rule(K::Amount, 15, C::Formatted);
    // What no test above names is taken as typed, for instance the list columns 0, 4 and 95.
    return rule(K::Free, 0, C::AsTyped);
}

} // namespace

// Tells the shared arithmetic which column plays each part. The value -1 marks a part this layout
// has no column for: section 10(14), both 80CCH figures and `saf`. The first three match the gaps
// in Corr24SalColumnOf. Pairs are not always alike in name, for example ded16_ia with Ded16_4 and
// incomeOther with IncHP, so check both sides before changing one.
tds::salary::SalaryArithmetic Corr24SalaryArithmetic() {
    tds::salary::SalaryArithmetic a;
    a.regime = S::WhthrOptTx_1115BAC;
    a.target = Corr24SalColumnOf;
    a.sal17_1 = S::AmtSal; a.perq17_2 = S::ValPerq; a.profit17_3 = S::ProftLieuSalSec17_3;
    a.currEmplrSal = S::TaxableCurrEmplr; a.prevEmplrSal = S::PrevEmplyrAmtSal; a.totalSalary = S::TaxSal;
    a.travel10_5 = S::TrvlConcSec10_5; a.gratuity10_10 = S::GratuitySec10_10; a.pension10_10A = S::ComutdPensnSec10_10A;
    a.leave10_10AA = S::LeaveSalEncashmntSec10_10AA; a.hra10_13A = S::AmtHRA; a.special10_14 = -1;
    a.other10 = S::Exemptus10; a.sec10Total = S::Sec10_Total; a.ded16_2 = S::Ded16_2; a.ded16_3 = S::Ded16_3;
    a.ded16_ia = S::Ded16_4; a.ded16Total = S::TotDed; a.incomeSalary = S::IncChg; a.incomeOther = S::IncHP;
    a.incomeOtherSrc = S::IncOtherSrcsSec192_2B; a.grossTotal = S::GrInc; a.c80 = S::Ded_80C; a.ccc80 = S::Ded_80CCC;
    a.ccd80 = S::Ded_80CCD; a.cch80 = -1; a.cch1_80 = -1; a.cce80 = S::Ded_80CCE; a.c80Family = S::Ded80_Total;
    a.ccf80 = S::Ded_80CCF; a.ccg80 = S::Ded_80CCG; a.ccd1b80 = S::Ded_80CCD_1B; a.ccd2_80 = S::Ded_80CCD_2;
    a.d80 = S::Ded_80D; a.e80 = S::Ded_80E; a.g80 = S::AmtDed80G; a.tta80 = S::Ded_80TTA; a.via = S::AmtDedVIA;
    a.viaTotal = S::TotAmtDed; a.taxableIncome = S::TotTaxInc; a.incomeTax = S::IncTaxonTot; a.surcharge = S::IncSChg;
    a.cess = S::IncEdCess; a.taxPayable = S::IncTotal; a.rebate87A = S::RebateSec_87A; a.relief89 = S::IncRel89;
    a.netTax = S::NetTax; a.tdsYear = S::TDS_WholeYear; a.prevEmplrTDS = S::PrevEmplyr_TDS_WholeYear;
    a.safTax = S::AmtTaxDedSAF; a.totalTDS = S::TotTDSCurr_PrevEmplyr_WholeYear; a.shortfall = S::TaxPayRef;
    a.saf = -1; a.safRepaid = S::AmntRepdSAF; a.grossInclSAF = S::GrsTotalInclSAF;
    return a;
}

// Gathers the tables and functions above into the one description the shared salary entry works
// from. The lambdas receive the grid, connection and statement key as arguments and hold no
// reference to anything local, so the layout can be returned and kept.
tds::salary::SalaryEntryLayout Corr24SalaryEntryLayout() {
    tds::salary::SalaryEntryLayout l;
    l.columns = S::Count;
    l.arithmetic = Corr24SalaryArithmetic();
    l.tax = Corr24TaxColumns();
    l.entry = corrEntry;
    l.gridNext = corrGridNext;
    l.leaveWhenEmpty = {1, 2, 3};
    l.nextRowCols = {125, 126, 127};
    l.nextRowCol = S::DNAME;
    l.editorNext = corrEditorNext;
    l.rule = corrRule;
    // F3 / F4: the whole row, the employee with every entry and figure of
    // it, but for what belongs to the row it goes into: its mode, its key,
    // the values filed before and its SD record number.
    for (int c = 0; c < S::Count; ++c)
        if (!in(c, {S::Updt_Code, S::LastPAN, S::LastGrInc, S::SRNO, S::SDRecNo})) l.copiedColumns.push_back(c);
    l.noSelectOnFocus = {7, 17, 18};
    l.family80C = {S::Ded_80C, S::Ded_80CCC, S::Ded_80CCD};
    l.dateFrom = S::Stat317;
    l.dateTo = S::Stat324;
    l.salaryTotalAfter = S::Exemptus10;
    l.salaryTotal = S::TaxSal;
    l.salaryCurrent = S::TaxableCurrEmplr;
    l.salaryPrevious = S::PrevEmplyrAmtSal;
    l.rowStepCols = {S::TDS_WholeYear, S::AmtTaxDedSAF, S::SDRecNo};
    l.modeCol = S::Updt_Code;
    l.keptCols = {S::LastPAN, S::LastGrInc};
    l.pasteMode = QStringLiteral("ADD");
    l.pasteKeepsEmptyRow = true;
    // A row of the filed statement is corrected or deleted; a new row added.
    l.filedModes = QStringLiteral("PAN Update|Delete");
    // Takes its own copy of the mode list, since `l` itself is gone from this scope after the
    // return. An empty LastPAN marks a row that was never filed, which can only be added; any
    // other row is offered the filed modes.
    l.beforeListEdit = [filed = l.filedModes](tds::ui::FlexGrid& g, int row, int col) {
        if (col != S::Updt_Code) return;
        g.setColComboList(S::Updt_Code, g.TextMatrix(row, S::LastPAN).isEmpty() ? QStringLiteral("Add") : filed);
    };
    l.fillEmployee = [](db::Connection& c, const tds::salary::StatementKey& k, QStringList& row, long long deCode) {
        return FillCorr24Employee(c, Corr24Key{k.drCode, k.prevYear, k.quarter}, row, deCode);
    };
    // Only a row of the statement in hand goes, whatever key the grid holds.
    l.deleteStored = [](db::Connection& c, const tds::salary::StatementKey& k, const QStringList& row) {
        // The row is named by its SRNO, and the statement's three key values are bound in the
        // order of the placeholders in the condition.
        DeleteCorrRow(c, kCorrTable, row.value(S::SRNO), QStringLiteral("DrCode = ? AND Prev_Year = ? AND FQUARTER = ?"),
                      {Value(k.drCode), Value(k.prevYear), Value(k.quarter)});
    };
    l.renumberAfterDelete = false;
    l.tipShown = [](int col) { return col == S::IncTaxonTot || col == S::WhthrOptTx_1115BAC; };
    l.tipText = [](int col) {
        return col == S::IncTaxonTot ? QStringLiteral("Income-tax on total income\rPress Ctrl + F1 to Calculate Tax")
                                     : QString();
    };
    return l;
}

} // namespace tds::revised
