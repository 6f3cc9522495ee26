#pragma once
// Column numbers of the salary statement editor's employee deduction grid
// (`flx`), challan grid (`Flx1`) and perquisite grid (`Flx2`), as their
// layouts lay them out. Row 0 holds the captions; data rows start at row 1.
// Every procedure of the grids addresses a cell through these numbers.
#include "returns/salary/Frm24Columns.h"

namespace tds::salary::grid24 {

// Employee deduction grid: 60 columns; 0 to 15 and 59 are shown, 16 to 58
// have width 0 (the salary figures of the older layout and the keys).
namespace Ded {
// The window's own numbers (DedCol): the shown columns, the category and
// the keys; the names below are the pages' own.
using namespace tds::salary::DedCol;
inline constexpr int TotDeducted = DedCol::TotTaxDeducted;
inline constexpr int TotDeposited = DedCol::TotTaxDeposited;
inline constexpr int EmpFrom = 17;         // "331"
inline constexpr int EmpTo = 18;           // "331(1)"
inline constexpr int Ded80C = 32;          // "337(1)"
inline constexpr int Ded80CCC = 33;        // "337(2)"
inline constexpr int Ded80CCD = 34;        // "337(3)"
inline constexpr int Ded80CCE = 35;        // "337(4)"
inline constexpr int Ded80Total = 36;      // "337"
inline constexpr int NetTax = 52;          // "345"
inline constexpr int WholeYearTDS = 53;    // "346"
inline constexpr int ShortFall = 55;       // "347"
inline constexpr int FirstHidden = 16;
inline constexpr int LastHidden = 58;
} // namespace Ded

// Challan grid: the window's own column numbers (29 columns; 22, 23 and
// 28 have width 0).
namespace Chl = tds::salary::ChlCol;

// Perquisite grid: the columns of 24_PERQ_TRANS that the older salary
// editor wrote, the two keys last and hidden.
namespace Perq {
inline constexpr int ChSrNo = 0;
inline constexpr int EmpSrNo = 1;
inline constexpr int FirstValue = 2;       // ValFurn ... TotCol, 14 columns
inline constexpr int LastValue = 15;
inline constexpr int DeCode = 16;          // hidden
inline constexpr int SrNo = 17;            // hidden: SrNo of the stored row
inline constexpr int Count = 18;
} // namespace Perq

// The salary details grid's columns that the shading of computed columns
// tints (the grid itself belongs to the salary page).
inline constexpr int kSalaryShadedColumns[] = {4,  20, 30, 34, 39, 40, 44, 78, 79, 85,
                                               91, 88, 96, 14, 22, 55, 56, 94, 128};

} // namespace tds::salary::grid24
