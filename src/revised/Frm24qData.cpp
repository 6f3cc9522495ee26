// The older 24Q correction window's rows: layouts, loads, saves, totals,
// Form 16 correction rows and deletes over its own column numbers.
#include "revised/Frm24qData.h"

#include <QColor>
#include <algorithm>

#include "platform/core/values.h"
#include "platform/db/dbutil.h"
#include "platform/ui/grid.h"
#include "returns/salary/Grid24Older.h"
#include "revised/CorrWindowParts.h"
#include "revised/StoredCellTexts.h"
#include "platform/db/datafolder.h"

namespace tds::revised::frm24q {

using db::DbError;
using db::Params;
using db::Value;
using tds::values::formatAmount;
using tds::values::numericValue;
namespace older = tds::salary::older;

namespace {

constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

const QString kDedTable = QStringLiteral("[24_Deductee_Trans_CORR]");
// The placeholders are positional and match the order in which keyParams gives its values:
// deductor code, year, quarter. Changing the order in one means changing it in the other.
const QString kKeyWhere = QStringLiteral("DrCode = ? AND Prev_Year = ? AND FQUARTER = ?");

// The older editor's Form 16 writer finds this window's salary figures one
// column right of its own (the update mode comes first here); line 16 is
// the relief under section 89, "351".
const older::Form16Tables kForm16Tables{QStringLiteral("FORM_16_CORR"), QStringLiteral("FORM_16_REB_CORR")};
const older::Form16Columns kForm16Columns{kEditorShift, older::Ded::C351};

using corrwin::whole;
// A cell of spaces counts as blank, so SetTotals stops at such a challan serial just as it does at
// an empty one.
bool blank(const QString& t) { return t.trimmed().isEmpty(); }

Params keyParams(const Key& k) { return {Value(k.drCode), Value(k.prevYear), Value(k.fQuarter)}; }

// "#0.00" of a stored amount; NULL empty; a stored text that is no number as it is.
QString shownAmount(const Value& v) {
    switch (v.type()) {
    case Value::Type::Null: return QString();
    case Value::Type::Integer:
    case Value::Type::Real: return formatAmount(v.toDecimal());
    default: return tds::salary::grid24::amountText(v.toText());
    }
}

using Field = older::DedField;
using Kind = older::FieldKind;
// The columns a correction row and a filed row share: the older editor's,
// in this window's grid.
const std::vector<Field>& sharedFields() {
    // Built once, on first use, by copying the older editor's list and moving only the grid
    // column; database name and kind stay as they are. The list's order is also the order of the
    // selected columns and of the saved values.
    static const std::vector<Field> fields = [] {
        std::vector<Field> f;
        for (Field e : older::DeducteeFields()) {
            e.col = fromEditor(e.col);
            f.push_back(e);
        }
        return f;
    }();
    return fields;
}
// Correction rows only: the mode, the key and the values filed before.
const Field kCorrFields[] = {
    {"Updt_Code", Ded::Mode, Kind::Text},          {"SRNO", Ded::InternalSrNo, Kind::Text},
    {"LastPAN", Ded::LastPAN, Kind::Text},         {"LasttotDed", Ded::LastTotDed, Kind::Amount},
    {"LasttotDep", Ded::LastTotDep, Kind::Amount}, {"LastTDSITax", Ded::LastTDS, Kind::Amount},
    {"LastTDSSChg", Ded::LastSurcharge, Kind::Amount}, {"LastEducationCess", Ded::LastCess, Kind::Amount},
};

QString shown(const Field& f, const Value& v) {
    switch (f.kind) {
    case Kind::Amount: return shownAmount(v);
    case Kind::Date: return corrwin::shownDate(v);
    case Kind::Text: break;
    }
    // Text columns end here: a NULL becomes an empty cell, anything else its stored text.
    return v.isNull() ? QString() : v.toText();
}
// The same cell from the row's stored field, its texts shared with
// earlier rows where they repeat.
QString shown(const Field& f, const db::RowView::Field& v, AmountTexts& amounts, RepeatedCells& repeats,
              size_t column) {
    // Numeric amounts go through the amount cache. NULLs, dates, texts and amounts stored as text
    // go through the repeat cache, where `column` is the field's position in the SELECT, not its
    // grid column.
    if (f.kind == Kind::Amount && (v.type == Value::Type::Integer || v.type == Value::Type::Real)) return amounts.of(v);
    return repeats.of(column, v, [&f](const db::RowView::Field& x) { return shown(f, x.value()); });
}
Value stored(const Field& f, const QString& text) { return older::StoredValue(f.kind, text); }
Value storedAmount(const QString& text) { return older::StoredValue(Kind::Amount, text); }

void reset(FlexGrid& g, int cols) {
    g.clear();
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setCols(cols);
    g.setRows(kFreshRows);
    g.setHeaderWordWrap(true);
}

// A column of a layout: its width (0 hides it) and whether it holds
// amounts (aligned right; others left, every caption centred).
struct Column {
    int width;
    bool amount;
};
// The deductee and challan grids' layout: captions 1000 twips high.
void layOut(FlexGrid& g, const char* const* captions, int count, const std::function<Column(int)>& column) {
    // The reset comes first because it empties and resizes the grid; captions and widths set
    // before it would be lost. `captions` must hold at least `count` entries.
    reset(g, count);
    g.setRowHeight(0, 1000);
    for (int c = 0; c < count; ++c) {
        g.setTextMatrix(0, c, QString::fromLatin1(captions[c]));
        const Column k = column(c);
        g.setColWidth(c, k.width);
        g.setColAlignment(c, k.amount ? kRight : kLeft);
        g.setFixedAlignment(c, kCentre);
    }
}

} // namespace

tds::salary::grid24::Statement Key::statement() const {
    tds::salary::grid24::Statement s;
    s.drCode = drCode;
    s.prevYear = prevYear;
    s.quarter = fQuarter;
    s.formTag = QStringLiteral("24");
    return s;
}

CorrStatementKey Key::challanKey() const {
    CorrStatementKey k;
    k.drCode = drCode;
    k.prevYear = prevYear;
    k.formTag = QStringLiteral("24");
    k.fQuarter = fQuarter;
    return k;
}

// ---------------------------------------------------------------------------
// Layouts

void SetGrdCols(FlexGrid& g) {
    // Position in this list is the column number, so it must follow the order of Ded. A surplus
    // caption fails to compile, but a missing one does not: it leaves a null entry at the end and
    // moves the later captions one column left.
    static const char* const captions[Ded::Count] = {
        "Updation Mode for deductee (Add /Delete /Update /Pan Update)", "Challan SrNo", "Employee Reference Number",
        "Employee PAN Number", "Employee Name", "Date of Payment / credit", "Amount Paid / Credit", "TDS", "Surcharge",
        "Education Cess", "Total Tax Deducted (TDS + Surcharge +Ed. Cess)", "Total Tax Deposited", "Date of Deduction",
        "Reason for Non-Deduction / Lower Deduction", "330", "330(1)", "331", "332", "333", "334", "335", "336(1)",
        "336(2)", "336(3)", "336", "337", "Flag O I", "338", "339", "340", "341", "342", "343", "344", "345", "346",
        "347", "348", "349", "350", "350(1)", "350(2)", "350(3)", "351", "352", "Flag Tax Pay/Refund",
        "Net Tax Payable / Refundable", "Hidden Decode", "InternalSrNo", "Last PAN of Deductee",
        "Last Total Tax Deducted", "Last Total Tax Deposited", "Last TDS", "Last Surcharge", "Last EducationCess"};
    layOut(g, captions, Ded::Count, [](int c) {
        // Hidden columns have width 0 but still hold data: SaveDeducteeRows reads HiddenDecode to
        // decide whether a row is stored and InternalSrNo to choose between insert and update.
        const bool hidden = c == Ded::FlgOI || c == Ded::FlgTaxPay || c == Ded::HiddenDecode || c == Ded::InternalSrNo;
        // The ranges rely on the order of the Ded columns. The two flag columns lie inside the
        // second range and are taken out by name; the last PAN lies just before LastTotDed and so
        // stays left aligned.
        const bool amount = (c >= Ded::AmtPaid && c <= Ded::TotDeposited) ||
                            (c >= Ded::AmtSal && c <= Ded::TaxPayRef && c != Ded::FlgOI && c != Ded::FlgTaxPay) ||
                            c >= Ded::LastTotDed;
        return Column{hidden ? 0 : c == Ded::Mode || c == Ded::Name ? 2500 : 1450, amount};
    });
    g.setColComboList(Ded::Mode, QStringLiteral("Add|Update|Delete|PAN Update"));
}

void SetChlCols(FlexGrid& g) {
    static const char* const captions[Chl::Count] = {
        "Updation Mode for Challan (Add/Update)", "Sr. No.", "Section Code", "TDS Rs", "SurCharge Rs", "Education Cess",
        "Interest", "Others", "Total Tax Deposit", "Cheque / DD No.", "BSR Code", "Date on which Tax Deposited",
        "Challan No.", "TDS deposited by Book Entry", "TDS Interest Amount", "TDS Others Amount",
        "Total Tax Deposit Amount as per Deductee Annexure", "TDS Income Tax", "TDS Surcharge", "TDS Cess",
        "Internal SerialNo", "Last Total Tax Deposited", "Last Bank-Branch Code",
        "Last Date of Bank Challan / Transfer Voucher", "Last Transfer Voucher No",
        "Total Tax Deposit Amount as per Deductee Annexure in Correction", "TDS Income Tax in Correction",
        "TDS Surcharge in Correction", "TDS Cess in Correction"};
    layOut(g, captions, Chl::Count, [](int c) {
        const bool hidden = c == Chl::DedInterest || c == Chl::DedOthers || c == Chl::InternalSrNo;
        // DedInterest and DedOthers fall in the second range although they are hidden. The last
        // bank code, date and voucher number sit between LastTotTaxDep and CorrTotTaxDep and so
        // count as text.
        const bool amount = (c >= Chl::TDS && c <= Chl::TotDeposit) || (c >= Chl::DedInterest && c <= Chl::DedCess) ||
                            c == Chl::LastTotTaxDep || c >= Chl::CorrTotTaxDep;
        return Column{hidden ? 0 : c == Chl::Mode ? 2000 : 1300, amount};
    });
    g.setColComboList(Chl::Mode, QStringLiteral("Add|Update"));
}

void SetPerqCols(FlexGrid& g) {
    reset(g, Perq::Count);
    g.setRowHeight(0, 500);
    g.setTextMatrix(0, Perq::ChSrNo, QStringLiteral("Challan Sr. No"));
    g.setTextMatrix(0, Perq::EmpSrNo, QStringLiteral("Employee's SrNo"));
    g.setTextMatrix(0, Perq::Name, QStringLiteral("Name of Employee"));
    // Each caption is the column number plus a fixed offset, so a column inserted within this
    // range renumbers every caption after it.
    for (int c = Perq::FirstValue; c <= Perq::LastValue; ++c) g.setTextMatrix(0, c, QString::number(c + Perq::kLineOffset));
    for (int c = 0; c < Perq::Count; ++c) {
        const bool hidden = c == Perq::Hidden1 || c == Perq::Hidden2;
        g.setColWidth(c, hidden ? 0 : c == Perq::Name ? 2500 : 1100);
        g.setColAlignment(c, c >= Perq::FirstValue ? kRight : kLeft);
        g.setFixedAlignment(c, kCentre);
    }
}

void SetGrdColor(FlexGrid* flx, FlexGrid* flx1) {
    if (flx)
        ShadeCorrColumns(*flx, {Ded::TotDeducted, Ded::Tot, Ded::TotDed, Ded::IncChg, Ded::GrInc, Ded::TotAmtDed,
                                Ded::TotTaxInc, Ded::TotIncPay, Ded::IncTotal, Ded::NetTax, Ded::TaxPayRef});
    if (flx1)
        ShadeCorrColumns(*flx1, {Chl::TotDeposit, Chl::DedTotTaxDep, Chl::DedIncomeTax, Chl::DedSurcharge, Chl::DedCess,
                                 Chl::CorrTotTaxDep, Chl::CorrIncomeTax, Chl::CorrSurcharge, Chl::CorrCess});
}

// ---------------------------------------------------------------------------
// Deductee rows

DeducteeRows ReadDeducteeRows(db::Connection& c, const Key& key) {
    // Only the columns the grid shows, by position: the shared fields, the
    // correction's own, then TotIncDed and the master's PAN and name.
    auto read = [&](const QString& table, const QString& order, bool corr, DeducteeRows& out) {
        // Pointers are enough here, since both field lists are static and outlive the read. The
        // position in this vector is the position in the SELECT list and in each row read.
        std::vector<const Field*> fields;
        QStringList names;
        for (const Field& f : sharedFields()) fields.push_back(&f);
        if (corr)
            for (const Field& f : kCorrFields) fields.push_back(&f);
        for (const Field* f : fields) names << QStringLiteral("d.") + QString::fromLatin1(f->column);
        const int n = int(fields.size());
        // The three extra columns follow the n fields in the order the SELECT names them:
        // TotIncDed, PAN, name. A column added to the query before them moves these indexes.
        const int iTotInc = n, iPan = n + 1, iName = n + 2;
        // Finds where the TDS field stands in the SELECT by its grid column. The field has to be
        // in the shared list: a failed search would give n, which is the position of TotIncDed.
        const int iTds = int(std::find_if(fields.begin(), fields.end(), [](const Field* f) { return f->col == Ded::TDS; }) -
                             fields.begin());
        const int iSur = int(std::find_if(fields.begin(), fields.end(),
                                          [](const Field* f) { return f->col == Ded::Surcharge; }) -
                             fields.begin());
        // Each stored amount formatted once, a date or text repeated from
        // the row before not made again.
        AmountTexts amounts;
        // One slot for each selected field, and a new set for each read, so texts of the
        // correction table are not carried over to the filed table.
        RepeatedCells repeats{size_t(n)};
        // The left join keeps a deductee whose DeCode has no master record; an inner join would
        // drop the row from the grid and from its totals.
        c.forEachRow(QStringLiteral("SELECT %1, d.TotIncDed, m.PAN, m.DNAME FROM %2 d LEFT JOIN DEDUCTEE_MASTER m ON "
                                    "m.DECODE = d.DeCode WHERE d.DrCode = ? AND d.Prev_Year = ? AND d.FQUARTER = ? "
                                    "ORDER BY %3")
                         .arg(names.join(QStringLiteral(", ")), table, order),
                     keyParams(key), [&](const db::RowView& v) {
                         // The row starts with a cell for every grid column, so the assignments by
                         // column number below stay in range and columns without a field remain
                         // empty.
                         QStringList r(Ded::Count, QString());
                         for (int i = 0; i < n; ++i) {
                             const Field& f = *fields[size_t(i)];
                             r[f.col] = shown(f, v.field(i), amounts, repeats, size_t(i));
                         }
                         const QString pan = v.field(iPan).text();
                         r[Ded::PAN] = pan;
                         r[Ded::Name] = v.field(iName).text();
                         if (!corr) {
                             // The filed values become the values filed before.
                             r[Ded::LastPAN] = pan;
                             // Summed from the stored numbers, not from the cell texts. With TDS
                             // 1000, surcharge 100 and TotIncDed 33 the cell shows 1133.00.
                             // TotIncDed is used here, while LastCess below takes the Education
                             // Cess cell.
                             r[Ded::LastTotDed] = amounts.of(v.toDecimal(iSur) + v.toDecimal(iTds) + v.toDecimal(iTotInc));
                             // These copies take texts that the field loop has already put into
                             // the row, so they have to stay after it.
                             r[Ded::LastTotDep] = r[Ded::TotDeposited];
                             r[Ded::LastTDS] = r[Ded::TDS];
                             r[Ded::LastSurcharge] = r[Ded::Surcharge];
                             r[Ded::LastCess] = r[Ded::Cess];
                         }
                         out.rows.push_back(std::move(r));
                     });
    };
    DeducteeRows out;
    // The two sources are not mixed. A single correction row is enough to keep the filed rows out,
    // so a statement with 1 correction row and 40 filed ones loads 1 row.
    read(kDedTable, QStringLiteral("d.SRNO"), true, out);
    out.fromCorrection = !out.rows.empty();
    // Seeded rows come without an InternalSrNo, which makes SaveDeducteeRows insert them into the
    // correction table and leave the filed rows untouched.
    if (!out.fromCorrection) read(QStringLiteral("[24_DEDUCTEE_TRANS]"), QStringLiteral("d.ChSrNo, d.RowNo, d.SRNO"), false, out);
    return out;
}

void WriteForm16Corr(db::Connection& c, const Key& key, const FlexGrid& flx, int row) {
    older::WriteQuarterForm16(c, key.statement(), flx, row, kForm16Tables, kForm16Columns);
}

// One list of column names serves both statements, and each row's values are pushed in that same
// order. The grid is only read until the commit; the new keys are written to it afterwards.
void SaveDeducteeRows(db::Connection& c, const Key& key, FlexGrid& flx, const std::function<void(int, int)>& progress) {
    const int rows = flx.Rows();
    if (progress) progress(0, std::max(0, rows - 1));
    // The order here is fixed by the row loop below: key, shared fields, correction fields,
    // TotIncDed. A name added in one place needs its value at the same place in the other.
    QStringList names{QStringLiteral("DrCode"), QStringLiteral("Prev_Year"), QStringLiteral("FQUARTER")};
    for (const Field& f : sharedFields()) names << QString::fromLatin1(f.column);
    // SRNO is left out because it is handled apart: first value of an insert, condition of an
    // update.
    for (const Field& f : kCorrFields)
        if (f.col != Ded::InternalSrNo) names << QString::fromLatin1(f.column);
    names << QStringLiteral("TotIncDed");
    QStringList sets;
    for (const QString& n : names) sets << n + QStringLiteral(" = ?");
    // SRNO has its own placeholder and each name adds one more, so 40 names give 41 values.
    const QString insertSql = QStringLiteral("INSERT INTO %1 (SRNO, %2) VALUES (?%3)")
                                  .arg(kDedTable, names.join(QStringLiteral(", ")),
                                       QStringLiteral(", ?").repeated(int(names.size())));
    const QString updateSql =
        QStringLiteral("UPDATE %1 SET %2 WHERE SRNO = ? AND %3").arg(kDedTable, sets.join(QStringLiteral(", ")), kKeyWhere);

    // New keys wait here until the commit. If a later row fails, the grid still shows these rows
    // without a key, and the next save inserts them again instead of updating rows that were never
    // stored.
    std::vector<std::pair<int, QString>> assigned;
    const tds::db::JobMark jobMark(QStringLiteral("correction save"));
    db::Transaction t(c);
    // Zero means that no number has been drawn from the table yet.
    qint64 next = 0;
    int done = 0;
    for (int r = 1; r < rows; ++r) {
        // A row without an employee code is passed over, not taken as the end, so stored rows may
        // follow gaps. Progress counts stored rows only and can therefore end below its maximum.
        if (whole(flx.TextMatrix(r, Ded::HiddenDecode)) == 0) continue;
        if (progress) progress(++done, rows - 1);
        Params values = keyParams(key);
        // Room for the longer case, the update, which adds four values to the named ones: SRNO and
        // the three of the key.
        values.reserve(names.size() + 4);
        for (const Field& f : sharedFields()) values.push_back(stored(f, flx.TextMatrix(r, f.col)));
        for (const Field& f : kCorrFields)
            if (f.col != Ded::InternalSrNo) values.push_back(stored(f, flx.TextMatrix(r, f.col)));
        // The total income deducted is the cess, as the window keeps it.
        values.push_back(storedAmount(flx.TextMatrix(r, Ded::Cess)));
        const qint64 srno = whole(flx.TextMatrix(r, Ded::InternalSrNo));
        if (srno == 0) {
            // The table is asked once, for the first new row; later ones count on from there. If
            // the first gets 57, the next two get 58 and 59, even with updated rows in between.
            next = next == 0 ? db::getNextNo(c, QStringLiteral("SRNO"), kDedTable).toLongLong() : next + 1;
            // SRNO is the first column of the INSERT, so its value goes in front of those already
            // gathered.
            values.insert(values.begin(), Value(next));
            c.execute(insertSql, values);
            assigned.emplace_back(r, QString::number(next));
        } else {
            values.push_back(Value(srno));
            const Params k = keyParams(key);
            values.insert(values.end(), k.begin(), k.end());
            // The condition includes the statement's key, so a number belonging to another
            // statement matches nothing. Throwing here abandons the whole save rather than leaving
            // one row silently unsaved.
            if (c.execute(updateSql, values) != 1)
                throw DbError(QStringLiteral("The deductee of row %1 (row %2 of 24_Deductee_Trans_CORR) is not one of this "
                                             "statement's stored rows; reload the statement.")
                                  .arg(r)
                                  .arg(srno));
        }
        // Runs inside the same transaction, so a failure here also undoes the deductee rows stored
        // so far.
        WriteForm16Corr(c, key, flx, r);
    }
    t.commit();
    for (const auto& [r, s] : assigned) flx.setTextMatrix(r, Ded::InternalSrNo, s);
}

// ---------------------------------------------------------------------------
// Totals

Decimal SetTotals(FlexGrid& flx) {
    Decimal total;
    for (int r = 1; r < flx.Rows(); ++r) {
        // The first blank challan serial ends the pass: rows below it are neither recalculated nor
        // added, even when they are filled.
        if (blank(flx.TextMatrix(r, Ded::ChSrNo))) break;
        // A row marked for deletion still gets its derived cells; only the sum leaves it out. Rows
        // of 500, 300 (marked) and 200 return 700.
        const Decimal row = older::SetRowTotals(flx, r, kForm16Columns.shift);
        if (!MarkedDelete(flx.TextMatrix(r, Ded::Mode))) total += row;
    }
    return total;
}

void SetTotals_Perq(FlexGrid& g) {
    auto n = [&g](int r, int c) { return numericValue(g.TextMatrix(r, c)); };
    auto put = [&g](int r, int c, const Decimal& v) {
        const QString t = formatAmount(v);
        // Writes a cell only when its text changes, so a repeated pass over settled figures leaves
        // the grid alone.
        if (g.TextMatrix(r, c) != t) g.setTextMatrix(r, c, t);
    };
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, Perq::Name).isEmpty()) break;
        // Any text in C356, even a zero, clears C357 and C358. This must come before the lines
        // below, which calculate from those two cells.
        if (!g.TextMatrix(r, Perq::C356).isEmpty()) {
            put(r, Perq::C357, Decimal());
            put(r, Perq::C358, Decimal());
        }
        // Ten per cent of C358. With C357 12000 and C358 50000, C359 becomes 5000 and C360 17000;
        // the next lines read these cells back, so the order matters.
        put(r, Perq::C359, n(r, Perq::C358) * Decimal(10) / Decimal(100));
        put(r, Perq::C360, n(r, Perq::C357) + n(r, Perq::C359));
        // C356 is the base only when above zero, otherwise C360. With C360 17000 and C361 2000,
        // C362 is 15000; with C356 8000 instead, it is 6000.
        const Decimal base = n(r, Perq::C356) > Decimal() ? n(r, Perq::C356) : n(r, Perq::C360);
        put(r, Perq::C362, base - n(r, Perq::C361));
    }
}

Decimal SetTotals_Challan(FlexGrid& flx1) { return SetChallanDepositTotals(flx1, ChallanColumns(), ChallanOptions()); }

void SetChallanTotalsByMode(const FlexGrid& flx, FlexGrid& flx1) {
    tds::revised::SetChallanTotalsByMode(flx, ModeColumns(), flx1, ChallanColumns());
}

// ---------------------------------------------------------------------------
// Challan rows

CorrChallanColumns ChallanColumns() {
    // Gives the shared challan code this window's column numbers. A column moved in Chl needs no
    // change here, but a new one that the shared code should handle does.
    CorrChallanColumns c;
    c.mode = Chl::Mode;
    c.srNo = Chl::SrNo;
    c.secCode = Chl::SecCode;
    c.tds = Chl::TDS;
    c.surcharge = Chl::Surcharge;
    c.cess = Chl::Cess;
    c.interest = Chl::Interest;
    c.others = Chl::Others;
    c.totDeposit = Chl::TotDeposit;
    c.chqNo = Chl::ChqNo;
    c.bsr = Chl::BSR;
    c.dtTrans = Chl::DtTrans;
    c.chNo = Chl::ChNo;
    c.bookEntry = Chl::BookEntry;
    c.dedInterest = Chl::DedInterest;
    c.dedOthers = Chl::DedOthers;
    c.dedTotTaxDep = Chl::DedTotTaxDep;
    c.dedIncomeTax = Chl::DedIncomeTax;
    c.dedSurcharge = Chl::DedSurcharge;
    c.dedCess = Chl::DedCess;
    c.internalSrNo = Chl::InternalSrNo;
    c.lastTotTaxDep = Chl::LastTotTaxDep;
    c.lastBsr = Chl::LastBSR;
    c.lastDtTrans = Chl::LastDtTrans;
    c.lastChNo = Chl::LastChNo;
    c.corrTotTaxDep = Chl::CorrTotTaxDep;
    c.corrIncomeTax = Chl::CorrIncomeTax;
    c.corrSurcharge = Chl::CorrSurcharge;
    c.corrCess = Chl::CorrCess;
    c.count = Chl::Count;
    return c;
}

CorrChallanOptions ChallanOptions() {
    CorrChallanOptions o;
    o.storedWhenFilled = Chl::SrNo;
    o.storedSumsInCorrColumns = false;   // the "in Correction" columns are the totals by mode alone
    o.loadsDedInterestOthers = false;
    // The challan pass is given the TDS column to stop at, whereas SetTotals stops at the challan
    // serial of the deductee grid.
    o.totalsStopColumn = Chl::TDS;
    o.totalsStopExact = true;
    return o;
}

CorrModeColumns ModeColumns() {
    CorrModeColumns m;
    m.mode = Ded::Mode;
    m.chSrNo = Ded::ChSrNo;
    // The deposited total is taken here, not the deducted one; the two are separate columns of the
    // deductee grid.
    m.totTaxDep = Ded::TotDeposited;
    m.tds = Ded::TDS;
    m.surcharge = Ded::Surcharge;
    m.cess = Ded::Cess;
    return m;
}

// ---------------------------------------------------------------------------
// The statement header

HeaderRow ReadHeaderRow(db::Connection& c, const Key& key) {
    // The year comes before the deductor code here, unlike in keyParams, so the two lists cannot
    // be exchanged.
    const Params p{Value(key.prevYear), Value(key.drCode), Value(QStringLiteral("24")), Value(key.fQuarter)};
    const QString where = QStringLiteral(" WHERE PREV_YEAR = ? AND DRCODE = ? AND FMNO = ? AND FQUARTER = ? ORDER BY SRNO");
    HeaderRow h;
    h.rs = c.query(QStringLiteral("SELECT * FROM DEDUCTOR_TRANS_CORR") + where, p);
    h.fromCorrection = !h.rs.eof();
    // The filed row's SRNO belongs to DEDUCTOR_TRANS. When fromCorrection is false the header has
    // to be stored with srno 0, because StoreHeaderRow looks up numbers in the correction table.
    if (!h.fromCorrection) h.rs = c.query(QStringLiteral("SELECT * FROM DEDUCTOR_TRANS") + where, p);
    return h;
}

qint64 StoreHeaderRow(db::Connection& c, const Key& key, qint64 srno,
                      const std::vector<std::pair<QString, Value>>& columns) {
    // The names are joined into the SQL text as they stand, so they must be plain column names;
    // the values are bound. On insert they must not repeat SRNO or the key columns, which are
    // already listed.
    QStringList names;
    Params values;
    for (const auto& [n, v] : columns) {
        names << n;
        values.push_back(v);
    }
    const tds::db::JobMark jobMark(QStringLiteral("correction save"));
    db::Transaction t(c);
    qint64 row = srno;
    if (srno == 0) {
        row = db::getNextNo(c, QStringLiteral("SRNO"), QStringLiteral("DEDUCTOR_TRANS_CORR")).toLongLong();
        Params p{Value(row), Value(key.prevYear), Value(key.drCode), Value(QStringLiteral("24")), Value(key.fQuarter)};
        p.insert(p.end(), values.begin(), values.end());
        // With no columns given, both inserted parts are empty and the row is stored with its key
        // alone.
        c.execute(QStringLiteral("INSERT INTO DEDUCTOR_TRANS_CORR (SRNO, PREV_YEAR, DRCODE, FMNO, FQUARTER%1) VALUES "
                                 "(?, ?, ?, ?, ?%2)")
                      .arg(names.isEmpty() ? QString() : QStringLiteral(", ") + names.join(QStringLiteral(", ")),
                           QStringLiteral(", ?").repeated(int(names.size()))),
                  p);
    } else {
        // An UPDATE with nothing to set is not valid SQL. Nothing has been written at this point,
        // so leaving without a commit loses nothing.
        if (names.isEmpty()) return srno;
        values.insert(values.end(), {Value(srno), Value(key.drCode), Value(key.prevYear), Value(key.fQuarter)});
        // The join supplies " = ?" after every name but the last, and the template adds that one:
        // A and B give "A = ?, B = ?".
        if (c.execute(QStringLiteral("UPDATE DEDUCTOR_TRANS_CORR SET %1 = ? WHERE SRNO = ? AND DRCODE = ? AND "
                                     "PREV_YEAR = ? AND FQUARTER = ? AND FMNO = '24'")
                          .arg(names.join(QStringLiteral(" = ?, "))),
                      values) != 1)
            throw DbError(QStringLiteral("The correction header (row %1 of DEDUCTOR_TRANS_CORR) of this statement is no "
                                         "longer stored; choose the deductor again.")
                              .arg(srno));
    }
    t.commit();
    return row;
}

// ---------------------------------------------------------------------------
// Helpers

QString GetQtrEndDate(const QString& yearEnd, int quarterIndex) {
    // The first three quarters end in the calendar year before the year end: for "2008", index 0
    // gives 30/06/2007 and index 3 gives 31/03/2008. An index of -1, a list without a selection,
    // gives an empty text.
    const qint64 y = whole(yearEnd);
    if (y <= 0) return QString();
    switch (quarterIndex) {
    case 0: return QStringLiteral("30/06/") + QString::number(y - 1);
    case 1: return QStringLiteral("30/09/") + QString::number(y - 1);
    case 2: return QStringLiteral("31/12/") + QString::number(y - 1);
    case 3: return QStringLiteral("31/03/") + QString::number(y);
    default: return QString();
    }
}

int FindDuplicateChSrNo(const FlexGrid& flx1) { return tds::salary::grid24::FindDuplicateChSrNo(flx1, Chl::SrNo); }

int DeleteDeducteeCorr(db::Connection& c, const Key& key, const QString& srno, long long deCode) {
    const qint64 s = whole(srno);
    // A row never stored has no key, so there is nothing to delete and no transaction is opened.
    if (s == 0) return 0;
    const tds::db::JobMark jobMark(QStringLiteral("correction save"));
    db::Transaction t(c);
    Params p{Value(s)};
    const Params k = keyParams(key);
    p.insert(p.end(), k.begin(), k.end());
    const int n = c.execute(QStringLiteral("DELETE FROM %1 WHERE SRNO = ? AND %2").arg(kDedTable, kKeyWhere), p);
    // The Form 16 row is considered only if a deductee row really went and the employee's code is
    // known.
    if (n > 0 && deCode != 0) {
        Params e = keyParams(key);
        e.push_back(Value(qint64(deCode)));
        // Counted after the delete and in the same transaction, so the deleted row is not
        // included. An employee with rows 12 and 15 keeps his Form 16 row when 12 goes and loses
        // it when 15 follows.
        const int left =
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND DeCode = ?").arg(kDedTable, kKeyWhere), e).toInt();
        if (left == 0) older::DeleteQuarterForm16(c, key.statement(), deCode, kForm16Tables);
    }
    t.commit();
    return n;
}

int DeleteChallanCorr(db::Connection& c, const Key& key, const QString& srno) {
    // The form number is written into the condition, which leaves three placeholders for keyParams
    // to fill. The perquisite delete below has no form number in its condition.
    return DeleteCorrRow(c, QStringLiteral("CHALLAN_TRANS_CORR"), srno,
                         QStringLiteral("DRCODE = ? AND PREV_YEAR = ? AND FQUARTER = ? AND FMNO = '24'"), keyParams(key));
}

int DeletePerqCorr(db::Connection& c, const Key& key, const QString& srno) {
    return DeleteCorrRow(c, QStringLiteral("[24_Perq_Trans_CORR]"), srno,
                         QStringLiteral("DRCODE = ? AND Prev_Year = ? AND FQUARTER = ?"), keyParams(key));
}

} // namespace tds::revised::frm24q
