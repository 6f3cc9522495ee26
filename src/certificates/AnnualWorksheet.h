#pragma once
// The annual Form 16 worksheet of the certificate generator as parameters
// of the one worksheet engine: its 67 lines in three year classes (from
// 2019, 2011 to 2018, before 2011), their arithmetic, the FORM_16_Annual
// column behind every cell, the ten tax-deposited columns, and the limits
// of chapter VI-A that seeding and typing apply.
#include <array>
#include <vector>

#include "certificates/Form16Worksheet.h"
#include "platform/core/decimal.h"

namespace tds::certificates::annual {

// The worksheet's lines by name (rows 0 to 66; the same in every year).
enum Row : int {
    RowTop = 0, RowGrossSalary, RowSec17_1, RowSec17_2, RowSec17_3, RowSalaryTotal, RowOtherEmployerSalary, RowSec10Head,
    RowSec10_5, RowSec10_10, RowSec10_10A, RowSec10_10AA, RowSec10_13A, RowSec10OtherExempt, RowSec10OtherExemptTotal,
    RowSec10ExemptTotal, RowSalaryBalance, RowSec16Head, RowSec16_ia, RowSec16_ii, RowSec16_iii, RowSec16Total,
    RowIncomeSalaries, RowOtherIncomeHead, RowHousePropertyIncome, RowOtherSourcesIncome, RowOtherIncomeTotal,
    RowGrossTotalIncome, RowChapVIAHead, RowSec80CHead, RowSec80C, RowSec80CCC, RowSec80CCD1, RowSec80CTotal,
    RowSec80CCD1B, RowSec80CCD2, RowSec80CCF, RowSec80CCG, RowSec80D, RowSec80E, RowSec80GHead, RowSec80G, RowSec80TTA,
    RowChapVIAOthers, RowChapVIAOthersTotal, RowChapVIATotal, RowTotalIncome, RowTaxOnIncome,
    RowRebateTotal = 57, RowRebate87A, RowSurcharge, RowEducationCess, RowTaxPayable, RowRelief89, RowNetTaxPayable,
    RowTDS192_1, RowTax192_1A, RowBalanceTaxPayable, RowCount
};
enum Col : int { ColCaption = 0, ColAmount1, ColAmount2, ColAmount3, ColTotal };

enum class YearClass { Before2011, From2011, From2019 };
YearClass yearClass(int yearEnd);

// The line layout, arithmetic and stored columns of a year end.
form16::Layout annualLayout(int yearEnd);
// The ten columns of the tax-deposited grid (F16_GRD1_ANNUAL).
std::vector<form16::DepositColumn> annualDeposits();
// The rows shown for a year end, in order (row 0 excluded).
std::vector<int> shownRows(int yearEnd);

// The ceilings of chapter VI-A that the worksheet applies where amounts
// come in (seeding from the salary details, typing a deductible amount).
struct ChapterVIALimits {
    Decimal joint = Decimal(150000);    // 80C, 80CCC and 80CCD(1) together
    Decimal sec80CCC = Decimal(10000);  // a typed 80CCC deductible amount
    Decimal sec80CCF = Decimal(20000);
    Decimal sec80TTA = Decimal(10000);
};
const ChapterVIALimits& limits();

// The joint limit shared in the order 80C, 80CCC, 80CCD(1): each takes the
// smaller of its own amount and what is left (never below 0).
std::array<Decimal, 3> shareJointLimit(Decimal c80, Decimal c80CCC, Decimal c80CCD);
// A deductible amount typed into one of the three lines, `others` the
// deductible amounts of the other two: the part that fits under the joint
// limit, never negative.
Decimal withinJointLimit(Decimal typed, Decimal others);
Decimal capped(Decimal v, Decimal limit);

} // namespace tds::certificates::annual
