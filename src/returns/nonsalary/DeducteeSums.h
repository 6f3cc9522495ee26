#pragma once
// The sums of the deductee grid's amount columns that the page's totals
// and each challan's annexure cells show, kept as the grid changes.
//
// Each row's own figures are held beside the sums; a cell written moves
// the sums by its row's difference, rows inserted or removed add or take
// away their figures, and a grid loaded or cleared is summed afresh when
// the sums are next asked for. So a committed cell costs what it costs at
// 100 rows whatever the statement holds, and the sums are always those of
// the columns as they stand (amounts are exact: a difference taken away
// and added leaves no drift).
#include <functional>
#include <map>
#include <vector>
#include <QObject>

#include "platform/core/decimal.h"

namespace tds::ui { class FlexGrid; }

namespace tds::nonsalary {

// The statement's sums over the rows that name a challan serial (its cell
// not blank): what the totals captions show.
struct DeducteeStatementSums {
    Decimal amount, deducted, tds, surcharge, cess;
};
// One challan's sums over the rows whose challan serial reads its number
// (not 0): what its annexure cells show.
struct DeducteeChallanSums {
    Decimal deposited, tds, surcharge, cess;
};
using DeducteeSumsByChallan = std::map<Decimal, DeducteeChallanSums>;

// The sums of every row of the grid, in one pass.
DeducteeStatementSums SumDeducteeRows(const tds::ui::FlexGrid& deductees);
DeducteeSumsByChallan SumDeducteeRowsByChallan(const tds::ui::FlexGrid& deductees);

class KeptDeducteeSums : public QObject {
public:
    // Follows `grid` from now on (its cellChanged, rows inserted and
    // removed, cellsReplaced); the grid outlives it or is its parent.
    explicit KeptDeducteeSums(tds::ui::FlexGrid& grid);

    const DeducteeStatementSums& statement();
    const DeducteeSumsByChallan& byChallan();

    // Called whenever the sums may have changed (a summed cell written, rows
    // inserted or removed, the grid loaded or cleared), as it happens: a
    // caller shows them again once the change is done.
    void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }

private:
    struct Figures {
        bool counted = false;   // the challan serial cell is not blank
        Decimal serial;         // its number (0: no challan's)
        Decimal amount, deducted, tds, surcharge, cess, deposited;
    };
    Figures figuresOf(int row) const;
    // Adds the row's figures to the sums, or (taken) takes them away.
    void add(const Figures& f, bool taken);
    static void addTo(DeducteeStatementSums& statement, DeducteeSumsByChallan& byChallan, const Figures& f,
                      bool taken);
    void cellChanged(int row, int col);
    void rowsInserted(int first, int last);
    void rowsRemoved(int first, int last);
    void bringUpToDate();

    tds::ui::FlexGrid& grid_;
    std::vector<Figures> rows_;   // by grid row (row 0, the header, counts nothing)
    DeducteeStatementSums statement_;
    DeducteeSumsByChallan byChallan_;
    bool afresh_ = true;          // summed again when next asked for
    std::function<void()> changed_;
};

} // namespace tds::nonsalary
