#pragma once
// Income tax of one employee for the salary annexure: the slab ladder of the
// year end and the employee's category, surcharge with marginal relief, and
// education cess; from 2026 the rebate under section 87A. Pure functions; a
// year end outside "2008" to "2026" gives 0.
#include <QString>

namespace modTax {

// One slab of a ladder: incomes above `from` up to and including `upTo`
// (the last slab has no upper bound) pay base + rate * (income - from).
struct Slab {
    double from;
    double upTo;   // < 0: no upper bound
    double base;
    double rate;
};

// Ladder number (1 to 30) of a year end and category; 0 for a year end the
// program has no ladder for. The first flag looked at in that year wins: the
// regime flag, then senior, above 80, woman; no flag picks the general ladder.
// For 2021 to 2023 the regime flag means the employee chose the new regime;
// from 2024 the new regime is the default and the flag means the employee
// stayed with the old one (then the old-regime ladders by age apply).
int LadderFor(const QString& year, int woman, int senior, int above80, int regime);

// Exemption limit of a ladder; -1 for an unknown ladder number.
double ExemptionLimit(int ladder);

// Tax of an income on a ladder, before rounding (0 up to the exemption limit
// and for an unknown ladder).
double LadderTax(int ladder, double income);

// The ladder's tax on the income, rounded by RoundToTen.
double CalcIncomeTax(const QString& year, double income, int woman, int senior, int above80, int regime);

// Surcharge on `tax` for the income, not rounded, by the bands of the year
// and regime. Marginal relief: tax plus surcharge exceed what the band's
// threshold income pays (its ladder tax with the surcharge of the band
// below) by no more than the income above the threshold; never below 0.
double CalcSurcharge(const QString& year, double tax, double income, int senior, int woman, int above80,
                     int regime);

// Whether the year's tables give the rebate under section 87A (2026 on);
// for the other years it is typed.
bool HasRebateTable(const QString& year);

// The rebate under section 87A on `tax` for the total income and regime:
// the tax, up to the year's most, of an income up to the limit; just above
// it, where the regime has marginal relief, what keeps the tax down to the
// income above the limit. 0 where the year's tables give none.
double CalcRebate87A(const QString& year, double tax, double income, int regime);

// 3% (2008 to 2018) or 4% (2019 to 2026) of the amount (tax and surcharge,
// less the rebate where the tables give it), not rounded.
double CalcEducationCess(const QString& year, double amount, int regime);

// Whether an employee is taxed under the new regime of section 115BAC in
// the year end, by the regime flag as CalcIncomeTax takes it: in 2021 to
// 2023 by choosing it (the flag set), from 2024 by not opting out of it.
bool OnNewRegime(const QString& year, int regime);

// The most the standard deduction under section 16(ia) may be in the year
// end for the regime flag (as CalcIncomeTax takes it): 0 where the regime
// allows none, -1 where the program sets no limit (before 2019, a year end
// without tables).
double StandardDeductionLimit(const QString& year, int regime);

// What a salary row claims against the salary and the gross total income,
// for the new regime's rule. Chapter VI-A sections other than 80CCD(2) and
// 80CCH are `OtherChapterVIA`.
enum class Claim {
    Travel10_5, Gratuity10_10, Pension10_10A, Leave10_10AA, HouseRent10_13A, Special10_14, OtherExemption10,
    Standard16_ia, Entertainment16_ii, EmploymentTax16_iii, HouseProperty, Ded80CCD2, Ded80CCH, OtherChapterVIA,
};

// Whether the new regime of the year end lets the claim of this amount
// count (a house property amount counts unless it is a loss). True for a
// year end without the new regime.
bool NewRegimeAllows(const QString& year, Claim claim, double amount);

// Why the new regime of the year end does not count the claim ("" where it
// does), for the salary grids' tips and the statement check's refusal.
QString NewRegimeRefusal(const QString& year, Claim claim);

// To a whole multiple of ten: the fraction is dropped (towards minus
// infinity), then a last digit of 5 or more rounds up. Below 5 gives 0; a
// negative value is returned whole, unrounded to ten.
double RoundToTen(double value);

} // namespace modTax
