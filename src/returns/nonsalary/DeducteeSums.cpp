/*
 * Adds up the amount columns of the deductee grid, once for the whole statement and once per
 * challan serial. It does so either in one pass on demand or as running sums that follow the
 * grid's signals. The running form holds each row's last known figures, so an edit subtracts the
 * old figures and adds the new without visiting other rows. A change it cannot follow sets a flag,
 * and the next request for the sums rereads the whole grid. Both forms must apply the same tests
 * to a row, or the one-pass and the kept sums would disagree.
 */
#include "returns/nonsalary/DeducteeSums.h"

#include <QAbstractItemModel>

#include "platform/ui/grid.h"
#include "returns/nonsalary/CellValues.h"
#include "returns/nonsalary/DeducteeColumns.h"

namespace tds::nonsalary {

using tds::ui::FlexGrid;

namespace {

// These are exactly the columns that figuresOf reads. A column summed there but left out here
// would be edited without the kept sums moving.
bool summedColumn(int col) {
    switch (col) {
    case ColChallanSrNo: case ColAmountPaid: case ColTotalTaxDeducted: case ColTds: case ColSurcharge: case ColCess:
    case ColTotalTaxDeposited:
        return true;
    default:
        return false;
    }
}

// Whether a cell holds nothing but blanks, read in place.
bool blankCell(const FlexGrid& d, int r, int c) { return QStringView(d.cellText(r, c)).trimmed().isEmpty(); }

} // namespace

// Tests the serial cell for text, not for a number: a row whose serial reads "abc" counts here,
// though it belongs to no challan in SumDeducteeRowsByChallan.
DeducteeStatementSums SumDeducteeRows(const FlexGrid& d) {
    DeducteeStatementSums s;
    const int rows = d.Rows();
    // Every row counts: a blank row (inserted, emptied, pasted between) is
    // passed over, never the end of the entries.
    for (int r = 1; r < rows; ++r) {
        if (blankCell(d, r, ColChallanSrNo)) continue;
        s.amount += CellNumber(d, r, ColAmountPaid);
        s.deducted += CellNumber(d, r, ColTotalTaxDeducted);
        s.tds += CellNumber(d, r, ColTds);
        s.surcharge += CellNumber(d, r, ColSurcharge);
        s.cess += CellNumber(d, r, ColCess);
    }
    return s;
}

DeducteeSumsByChallan SumDeducteeRowsByChallan(const FlexGrid& d) {
    DeducteeSumsByChallan by;
    const int rows = d.Rows();
    for (int r = 1; r < rows; ++r) {
        // The key is the number read, not the text, so serials "1" and "01" add to the same
        // challan.
        const Decimal serial = CellNumber(d, r, ColChallanSrNo);
        if (serial.isZero()) continue;
        DeducteeChallanSums& s = by[serial];
        s.deposited += CellNumber(d, r, ColTotalTaxDeposited);
        s.tds += CellNumber(d, r, ColTds);
        s.surcharge += CellNumber(d, r, ColSurcharge);
        s.cess += CellNumber(d, r, ColCess);
    }
    return by;
}

// The grid becomes the parent, so it deletes this object with itself. Nothing is summed here;
// afresh_ starts true and the first request does the work.
KeptDeducteeSums::KeptDeducteeSums(FlexGrid& grid) : QObject(&grid), grid_(grid) {
    connect(&grid, &FlexGrid::cellChanged, this, &KeptDeducteeSums::cellChanged);
    connect(&grid, &FlexGrid::cellsReplaced, this, [this] {
        afresh_ = true;
        if (changed_) changed_();
    });
    // The model's rows are the grid's data rows (the header row is not one
    // of them when the grid has fixed rows).
    QAbstractItemModel* m = grid.model();
    // Captured by value in the two slots below, because they outlive this constructor. With a
    // header row, model row 0 is grid row 1; without one the numbers are the same.
    const auto gridRow = [this](int modelRow) { return modelRow + (grid_.FixedRows() > 0 ? 1 : 0); };
    connect(m, &QAbstractItemModel::rowsInserted, this,
            [this, gridRow](const QModelIndex&, int first, int last) { rowsInserted(gridRow(first), gridRow(last)); });
    connect(m, &QAbstractItemModel::rowsRemoved, this,
            [this, gridRow](const QModelIndex&, int first, int last) { rowsRemoved(gridRow(first), gridRow(last)); });
    connect(m, &QAbstractItemModel::modelReset, this, [this] {
        afresh_ = true;
        if (changed_) changed_();
    });
}

// Rows outside the data, the header among them, give empty figures that add nothing.
KeptDeducteeSums::Figures KeptDeducteeSums::figuresOf(int r) const {
    Figures f;
    if (r < 1 || r >= grid_.Rows()) return f;
    f.serial = CellNumber(grid_, r, ColChallanSrNo);
    f.counted = !blankCell(grid_, r, ColChallanSrNo);
    // A row left out of both sums keeps zero amounts even if its amount cells are filled. That is
    // enough, since writing its serial later makes cellChanged read the whole row again.
    if (!f.counted && f.serial.isZero()) return f;
    f.amount = CellNumber(grid_, r, ColAmountPaid);
    f.deducted = CellNumber(grid_, r, ColTotalTaxDeducted);
    f.tds = CellNumber(grid_, r, ColTds);
    f.surcharge = CellNumber(grid_, r, ColSurcharge);
    f.cess = CellNumber(grid_, r, ColCess);
    f.deposited = CellNumber(grid_, r, ColTotalTaxDeposited);
    return f;
}

void KeptDeducteeSums::add(const Figures& f, bool taken) { addTo(statement_, byChallan_, f, taken); }

// Works on the sums passed in rather than on the members, so that bringUpToDate can run it on a
// chunk's own sums. The two tests are separate: a serial cell that is filled but reads 0 moves the
// statement's sums only.
void KeptDeducteeSums::addTo(DeducteeStatementSums& statement, DeducteeSumsByChallan& byChallan, const Figures& f,
                             bool taken) {
    const auto move = [taken](Decimal& sum, Decimal v) {
        if (taken) sum -= v;
        else sum += v;
    };
    if (f.counted) {
        move(statement.amount, f.amount);
        move(statement.deducted, f.deducted);
        move(statement.tds, f.tds);
        move(statement.surcharge, f.surcharge);
        move(statement.cess, f.cess);
    }
    if (!f.serial.isZero()) {
        // Creates the entry on first use. Taking away a challan's last row leaves an entry of
        // zeros until the next full summing, so an entry does not prove that the challan has rows.
        DeducteeChallanSums& s = byChallan[f.serial];
        move(s.deposited, f.deposited);
        move(s.tds, f.tds);
        move(s.surcharge, f.surcharge);
        move(s.cess, f.cess);
    }
}

void KeptDeducteeSums::cellChanged(int row, int col) {
    if (!summedColumn(col) || row < 1) return;
    if (!afresh_ && size_t(row) < rows_.size()) {
        Figures& was = rows_[size_t(row)];
        // The held figures must go before they are overwritten, since the grid already shows the
        // new value. An amount changed from 1000 to 1500 takes away 1000 and adds 1500; a serial
        // changed from 1 to 2 moves the whole row from one challan to the other.
        add(was, true);
        was = figuresOf(row);
        add(was, false);
    } else {
        afresh_ = true;
    }
    if (changed_) changed_();
}

void KeptDeducteeSums::rowsInserted(int first, int last) {
    // An insertion right after the last held row is still followed; one further down means the
    // held rows no longer match the grid. While a full summing is due the held figures are not
    // maintained.
    if (afresh_ || first < 1 || size_t(first) > rows_.size()) {
        afresh_ = true;
    } else {
        std::vector<Figures> added;
        added.reserve(size_t(last - first + 1));
        for (int r = first; r <= last; ++r) added.push_back(figuresOf(r));
        for (const Figures& f : added) add(f, false);
        // Shifts the figures of the rows below, so that the index in rows_ stays the grid row.
        rows_.insert(rows_.begin() + first, added.begin(), added.end());
    }
    if (changed_) changed_();
}

void KeptDeducteeSums::rowsRemoved(int first, int last) {
    if (afresh_ || first < 1 || size_t(last) >= rows_.size()) {
        afresh_ = true;
    } else {
        // Uses the held figures, because the removed rows can no longer be read from the grid.
        for (int r = first; r <= last; ++r) add(rows_[size_t(r)], true);
        rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
    }
    if (changed_) changed_();
}

void KeptDeducteeSums::bringUpToDate() {
    // The size test also catches a row count that differs from the held rows although the flag was
    // not set.
    if (!afresh_ && rows_.size() == size_t(grid_.Rows())) return;
    statement_ = {};
    byChallan_.clear();
    // Sized before the chunks run: each writes only the elements of its own rows, and the vector
    // must not grow meanwhile.
    rows_.assign(size_t(std::max(grid_.Rows(), 0)), Figures{});
    // The rows are read in chunks at once, each chunk summed on its own;
    // the chunks' sums added in row order are the rows' sums (exact
    // amounts: no order of adding gives another figure).
    struct Part {
        DeducteeStatementSums statement;
        DeducteeSumsByChallan byChallan;
    };
    const std::vector<Part> parts = grid_.readRowsAside<Part>(1, grid_.Rows() - 1, [this](int first, int last) {
        Part p;
        for (int r = first; r <= last; ++r) {
            rows_[size_t(r)] = figuresOf(r);
            addTo(p.statement, p.byChallan, rows_[size_t(r)], false);
        }
        return p;
    });
    for (const Part& p : parts) {
        statement_.amount += p.statement.amount;
        statement_.deducted += p.statement.deducted;
        statement_.tds += p.statement.tds;
        statement_.surcharge += p.statement.surcharge;
        statement_.cess += p.statement.cess;
        for (const auto& [serial, sums] : p.byChallan) {
            DeducteeChallanSums& s = byChallan_[serial];
            s.deposited += sums.deposited;
            s.tds += sums.tds;
            s.surcharge += sums.surcharge;
            s.cess += sums.cess;
        }
    }
    afresh_ = false;
}

// The reference is to the kept member, so later edits change what it shows; copy the figures to
// hold on to them.
const DeducteeStatementSums& KeptDeducteeSums::statement() {
    bringUpToDate();
    return statement_;
}

const DeducteeSumsByChallan& KeptDeducteeSums::byChallan() {
    bringUpToDate();
    return byChallan_;
}

} // namespace tds::nonsalary
