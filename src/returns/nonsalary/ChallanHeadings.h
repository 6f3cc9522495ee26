#pragma once
// The headings of the non-salary challan grid as the regular editor and the
// correction window both show them: the columns from the serial to the type
// of tax (ChallanEntryColumns), the deductee sums and the stored row's
// number. Each window gives its own column numbers; the correction's own
// columns (mode, last and corrected values) are the correction window's.
//
// The headings are tables of ColumnHeading; SetColumnHeadings puts any such
// table on a grid (the correction windows' deductee and challan columns too).
#include <span>

#include "returns/nonsalary/ChallanGridEditor.h"

namespace tds::ui { class FlexGrid; }

namespace tds::nonsalary {

// A column's heading in a 26Q/27Q (`tds`) and in a 27EQ (`tcs`: nullptr for
// the same), its width (-1 leaves the grid's own) and its alignment (none
// leaves the grid's own).
struct ColumnHeading {
    int col;
    const char* tds;
    const char* tcs;
    int width;
    Qt::Alignment align;
};
// Heads, sizes and aligns the table's columns, with the 27EQ's headings
// when `tcs`.
void SetColumnHeadings(tds::ui::FlexGrid& grid, std::span<const ColumnHeading> columns, bool tcs);

// The columns after the type of tax.
struct ChallanSumColumns {
    int interestAmt, othersAmt, dedTotal, dedIncomeTax, dedSurcharge, dedCess, rowId;
};

// Where the two windows' headings differ (the defaults are the regular
// editor's).
struct ChallanHeadingStyle {
    const char* section = "Section";
    const char* receipt24G = "Receipt No of  24G";
    int sectionCodeWidth = 1200;   // -1 leaves the grid's own width
    int dedCessWidth = 1550;
};

// Heads the columns (the TCS headings for a 27EQ), sets their widths and
// alignments and the lists of the book entry, the type of tax and the minor
// head.
void SetChallanHeadings(tds::ui::FlexGrid& grid, const ChallanEntryColumns& c, const ChallanSumColumns& sums, bool tcs,
                        const ChallanHeadingStyle& style = {});

} // namespace tds::nonsalary
