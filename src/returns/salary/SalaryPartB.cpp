#include "returns/salary/SalaryPartB.h"

#include "platform/core/values.h"

namespace tds::salary {

namespace {
Decimal round2(Decimal d) { return d.roundHalfAway(2); }
} // namespace

SalaryPartB PartBOf(const SalaryRow& entered, int year) {
    // What the employee's regime does not allow is no part of the figures.
    const SalaryRow row = CountedCells(entered, year);
    auto n = [&](int col) { return cellValue(row, col); };
    SalaryPartB b;
    b.salary17_1 = n(SD::Sal17_1);
    b.perquisites17_2 = n(SD::Perq17_2);
    b.profits17_3 = n(SD::Profit17_3);
    b.gross = b.salary17_1 + b.perquisites17_2 + b.profits17_3;
    b.otherEmployers = n(SD::PrevEmplrSal);
    b.standardDeduction = n(SD::Ded16_ia);
    b.entertainment = n(SD::Ded16_2);
    b.taxOnEmployment = n(SD::Ded16_3);
    b.deductions16 = b.standardDeduction + b.entertainment + b.taxOnEmployment;

    // The deductible amounts the certificate's chapter VI-A lines show
    // (80C, 80CCC and 80CCD(1) within their joint limit), added.
    const ChapterVIA v = PrepareChapterVIA(row);
    if (year >= 2019) {
        b.exemptions = n(SD::Sec10Total);
        b.houseProperty = n(SD::IncomeOther);
        b.otherSources = n(SD::IncomeOtherSrc);
        b.ded80G = round2(v.g80);
        b.chapterVIA = round2(v.c80) + round2(v.ccc80) + round2(v.ccd80) + round2(v.ccd1b80) + round2(v.ccd2_80) +
                       round2(v.ccg80) + round2(v.d80) + round2(v.e80) + b.ded80G + round2(v.tta80) +
                       round2(n(SD::VIA));
    } else {
        b.exemptions = n(SD::Other10);
        b.houseProperty = n(SD::IncomeOther);
        b.chapterVIA = round2(v.c80) + round2(v.ccc80) + round2(v.ccd80) + round2(n(SD::VIA));
    }
    b.otherIncome = b.houseProperty + b.otherSources;
    b.incomeSalaries = b.gross + b.otherEmployers - b.exemptions - b.deductions16;
    b.grossTotal = b.incomeSalaries + b.otherIncome;
    b.taxable = b.grossTotal > b.chapterVIA ? b.grossTotal - b.chapterVIA : Decimal();

    b.tax = round2(n(SD::IncomeTax));
    b.rebate87A = round2(n(SD::Rebate87A));
    b.surcharge = n(SD::Surcharge);
    b.cess = n(SD::Cess);
    b.taxPayable = b.tax + b.surcharge + b.cess - b.rebate87A;
    b.relief89 = n(SD::Relief89);
    b.netTaxPayable = tds::values::roundRupees(b.taxPayable - b.relief89);

    return b;
}

} // namespace tds::salary
