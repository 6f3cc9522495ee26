#pragma once
// The salary certificate's computation (Form 16, Part B) of one employee's
// salary row: every figure the certificate states, worked out once. The
// annual row the salary save stores, the quarterly worksheet of the 24Q
// editor and the worksheet of a 24Q correction all take their figures from
// here, so an employee reads the same gross salary, deductions, income and
// tax on each of them.
#include "platform/core/decimal.h"
#include "returns/salary/SalaryDetailsData.h"

namespace tds::salary {

struct SalaryPartB {
    // 1(a)-(d) and 1(e): salary u/s 17(1), perquisites u/s 17(2), profits in
    // lieu of salary u/s 17(3), their total, and the salary reported from
    // other employers.
    Decimal salary17_1, perquisites17_2, profits17_3, gross, otherEmployers;
    // 2: the allowances exempt u/s 10 the certificate takes off (from 2019
    // the whole of section 10, before only the other exemptions).
    Decimal exemptions;
    // 4(a)-(c) and 5: standard deduction, entertainment allowance, tax on
    // employment, and their total.
    Decimal standardDeduction, entertainment, taxOnEmployment, deductions16;
    // 6: income chargeable under the head "Salaries".
    Decimal incomeSalaries;
    // 7 and 8: other income reported by the employee (from 2019 house
    // property and other sources, before the first alone), its total; 9:
    // gross total income.
    Decimal houseProperty, otherSources, otherIncome, grossTotal;
    // 10(j) and 11: the deductible amount under section 80G, and the
    // aggregate of chapter VI-A.
    Decimal ded80G, chapterVIA;
    // 12: total taxable income (9 - 11, never below 0).
    Decimal taxable;
    // 13-19: tax on total income, rebate u/s 87A, surcharge, health and
    // education cess, tax payable (13 + 15 + 16 - 14), relief u/s 89, and
    // the net tax payable (17 - 18) in whole rupees.
    Decimal tax, rebate87A, surcharge, cess, taxPayable, relief89, netTaxPayable;
};

// The figures of a salary row (SD:: columns, as the salary page and the
// salary save hold them) for the year end.
SalaryPartB PartBOf(const SalaryRow& row, int yearEnd);

} // namespace tds::salary
