#pragma once
// Four employees of the year ending 31 March 2026 whose tax was worked by
// hand, entry by entry, for the salary grids of the statement editor and of
// the correction: the figures the row must show after each entry typed.
// Columns are the statement editor's (SD::); the correction maps them.
//
// The year's figures (Finance Act 2025): new regime, section 115BAC(1A):
// nil to 4 lakh, 5% to 8 lakh, 10% to 12 lakh, 15% to 16 lakh, 20% to 20
// lakh, 25% to 24 lakh, 30% above; rebate under section 87A up to 60,000
// for a total income up to 12 lakh, and above it the tax cut down to the
// income above 12 lakh where that is less. Old regime (below 60): nil to
// 2.5 lakh, 5% to 5 lakh, 20% to 10 lakh, 30% above; its rebate stops at 5
// lakh. Surcharge 10% above 50 lakh, with marginal relief: tax and
// surcharge exceed the tax on 50 lakh by no more than the income above it.
// Health and education cess 4% of the tax and surcharge less the rebate.
#include <string>
#include <vector>
#include "returns/salary/SalaryDetailsColumns.h"

namespace tds::test {

// One entry and the row after it: the taxable income, income tax, rebate,
// surcharge and cess as the page shows every figure (two decimals), the
// net tax payable; and
// whether the row's regime counts the entry.
struct SalaryTaxStep {
    int col;   // SD::
    const char* typed;
    const char *taxable, *tax, *rebate, *surcharge, *cess, *net;
    bool counted = true;
};

struct SalaryTaxEmployee {
    const char* name;
    const char* category;   // the master's code
    const char* regime;     // the answer: "Yes", "No" or "" (left blank)
    std::vector<SalaryTaxStep> steps;
};

inline std::vector<SalaryTaxEmployee> fourEmployeesOf2026() {
    namespace SD = tds::salary::SD;
    return {
        // New regime, the rebate and its marginal relief.
        // 12,50,000: 20,000 + 40,000 + 15% of 50,000 = 67,500; the income
        // above 12 lakh is 50,000, so the rebate is 67,500 - 50,000 =
        // 17,500; cess 4% of 50,000 = 2,000; net 67,500 + 2,000 - 17,500 =
        // 52,000.
        // Less the standard deduction of 75,000: 11,75,000: 20,000 + 10% of
        // 3,75,000 = 57,500, all rebated: nil. The standard deduction is
        // the law's before it is typed: the salary alone gives that already.
        {"ANIL KUMAR", "M", "No",
         {{SD::Sal17_1, "1250000", "1175000.00", "57500.00", "57500.00", "0.00", "0.00", "0.00"},
          {SD::Ded16_ia, "75000", "1175000.00", "57500.00", "57500.00", "0.00", "0.00", "0.00"}}},
        // New regime, marginal relief.
        // 13,00,000: 60,000 + 15% of 1,00,000 = 75,000; the income above 12
        // lakh (1,00,000) is more than the tax: no rebate; cess 3,000: 78,000.
        // 12,25,000: 60,000 + 15% of 25,000 = 63,750; the tax is cut to the
        // 25,000 above 12 lakh (rebate 38,750); cess 1,000: 26,000. The
        // salary alone, its standard deduction blank, counts the 75,000.
        {"BINA DAS", "W", "No",
         {{SD::Sal17_1, "1300000", "1225000.00", "63750.00", "38750.00", "0.00", "1000.00", "26000.00"},
          {SD::Ded16_ia, "75000", "1225000.00", "63750.00", "38750.00", "0.00", "1000.00", "26000.00"}}},
        // Old regime with HRA, 80C and 80D: 1,12,500 up to 10 lakh, then 30%.
        // 15,00,000 less the old regime's standard deduction of 50,000, which
        // a blank cell counts as well as the cell typed: 14,50,000: 2,47,500
        // + 9,900 = 2,57,400.
        // Tax on employment 2,500: 14,47,500: 2,46,750 + 9,870 = 2,56,620.
        // HRA 1,00,000: 13,47,500: 2,16,750 + 8,670 = 2,25,420.
        // 80C 1,50,000: 11,97,500: 1,71,750 + 6,870 = 1,78,620.
        // 80D 25,000: 11,72,500: 1,12,500 + 51,750 = 1,64,250; cess 6,570:
        // 1,70,820.
        {"CHANDRA RAO", "M", "Yes",
         {{SD::Sal17_1, "1500000", "1450000.00", "247500.00", "0.00", "0.00", "9900.00", "257400.00"},
          {SD::Ded16_ia, "50000", "1450000.00", "247500.00", "0.00", "0.00", "9900.00", "257400.00"},
          {SD::Ded16_3, "2500", "1447500.00", "246750.00", "0.00", "0.00", "9870.00", "256620.00"},
          {SD::HRA10_13A, "100000", "1347500.00", "216750.00", "0.00", "0.00", "8670.00", "225420.00"},
          {SD::C80, "150000", "1197500.00", "171750.00", "0.00", "0.00", "6870.00", "178620.00"},
          {SD::D80, "25000", "1172500.00", "164250.00", "0.00", "0.00", "6570.00", "170820.00"}}},
        // New regime above 50 lakh, the surcharge's marginal relief. The tax
        // on 50 lakh: 3,00,000 + 30% of 26 lakh = 10,80,000.
        // 51,25,000: 3,00,000 + 30% of 27,25,000 = 11,17,500; with 10% it
        // would be 12,29,250, but the cap is 10,80,000 + 1,25,000 =
        // 12,05,000: surcharge 87,500; cess 48,200: 12,53,200.
        // 50,50,000: 10,95,000; cap 10,80,000 + 50,000 = 11,30,000:
        // surcharge 35,000; cess 45,200: 11,75,200. The salary alone counts
        // the standard deduction already.
        {"DEVI SINGH", "M", "No",
         {{SD::Sal17_1, "5125000", "5050000.00", "1095000.00", "0.00", "35000.00", "45200.00", "1175200.00"},
          {SD::Ded16_ia, "75000", "5050000.00", "1095000.00", "0.00", "35000.00", "45200.00", "1175200.00"}}},
    };
}

// New-regime employees of the same year who enter what the regime does
// not allow (section 115BAC(1A)): house rent (10(13A)), tax on employment
// (16(iii)), 80C and 80D change nothing; the standard deduction and 80CCD(2)
// count.
inline std::vector<SalaryTaxEmployee> newRegimeClaimsOf2026() {
    namespace SD = tds::salary::SD;
    return {
        // 13,00,000 less 75,000 (blank or typed): 12,25,000, the tax 63,750
        // cut to the 25,000 above 12 lakh; cess 1,000: 26,000 whatever else
        // is entered.
        {"EKTA JAIN", "W", "No",
         {{SD::Sal17_1, "1300000", "1225000.00", "63750.00", "38750.00", "0.00", "1000.00", "26000.00"},
          {SD::Ded16_ia, "75000", "1225000.00", "63750.00", "38750.00", "0.00", "1000.00", "26000.00"},
          {SD::C80, "50000", "1225000.00", "63750.00", "38750.00", "0.00", "1000.00", "26000.00", false},
          {SD::D80, "25000", "1225000.00", "63750.00", "38750.00", "0.00", "1000.00", "26000.00", false},
          {SD::HRA10_13A, "100000", "1225000.00", "63750.00", "38750.00", "0.00", "1000.00", "26000.00", false},
          {SD::Ded16_3, "2500", "1225000.00", "63750.00", "38750.00", "0.00", "1000.00", "26000.00", false}}},
        // 18,00,000 less 75,000 (blank or typed): 17,25,000: 1,20,000 + 20%
        // of 1,25,000 = 1,45,000; cess 5,800. Less the employer's pension
        // contribution under
        // 80CCD(2) of 1,00,000: 16,25,000: 1,25,000; cess 5,000: 1,30,000.
        // The 80C, 80D, house rent and tax on employment after it leave it so.
        {"FARHAN ALI", "M", "No",
         {{SD::Sal17_1, "1800000", "1725000.00", "145000.00", "0.00", "0.00", "5800.00", "150800.00"},
          {SD::Ded16_ia, "75000", "1725000.00", "145000.00", "0.00", "0.00", "5800.00", "150800.00"},
          {SD::CCD2_80, "100000", "1625000.00", "125000.00", "0.00", "0.00", "5000.00", "130000.00"},
          {SD::C80, "150000", "1625000.00", "125000.00", "0.00", "0.00", "5000.00", "130000.00", false},
          {SD::D80, "25000", "1625000.00", "125000.00", "0.00", "0.00", "5000.00", "130000.00", false},
          {SD::HRA10_13A, "200000", "1625000.00", "125000.00", "0.00", "0.00", "5000.00", "130000.00", false},
          {SD::Ded16_3, "2500", "1625000.00", "125000.00", "0.00", "0.00", "5000.00", "130000.00", false}}},
    };
}

// Both of them: the four, then the new-regime claims.
inline std::vector<SalaryTaxEmployee> employeesOf2026() {
    std::vector<SalaryTaxEmployee> all = fourEmployeesOf2026();
    for (SalaryTaxEmployee& e : newRegimeClaimsOf2026()) all.push_back(std::move(e));
    return all;
}

// An employee of the same year under the old regime who enters the new
// regime's standard deduction: the old regime counts 50,000 of it, as it
// counts for the cell left blank. 12,50,000 less 50,000 (not 75,000):
// 12,00,000: 1,12,500 + 30% of 2,00,000 = 1,72,500; cess 6,900: 1,79,400.
inline std::vector<SalaryTaxEmployee> oldRegimeStandardDeductionOf2026() {
    namespace SD = tds::salary::SD;
    return {
        {"ARUN MEHTA", "M", "Yes",
         {{SD::Sal17_1, "1250000", "1200000.00", "172500.00", "0.00", "0.00", "6900.00", "179400.00"},
          {SD::Ded16_ia, "75000", "1200000.00", "172500.00", "0.00", "0.00", "6900.00", "179400.00", false}}},
    };
}

// Employees of the same year whose salary is below the standard deduction
// typed: it counts at most the salary (section 16(ia)), whatever the regime
// allows. Each also has income from other sources.
inline std::vector<SalaryTaxEmployee> standardDeductionAboveSalaryOf2026() {
    namespace SD = tds::salary::SD;
    return {
        // New regime. A salary of 60,000 alone: the standard deduction,
        // blank, counts the whole salary: nothing taxable (0.00, the nil
        // figure worked). 13,50,000 of
        // other sources: 13,50,000: 20,000 + 40,000 + 15% of 1,50,000 =
        // 82,500, the 1,50,000 above 12 lakh allowing no rebate; cess 3,300:
        // 85,800. The 75,000 typed counts 60,000 too.
        {"JAYA NAIR", "W", "No",
         {{SD::Sal17_1, "60000", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
          {SD::IncomeOtherSrc, "1350000", "1350000.00", "82500.00", "0.00", "0.00", "3300.00", "85800.00"},
          {SD::Ded16_ia, "75000", "1350000.00", "82500.00", "0.00", "0.00", "3300.00", "85800.00", false}}},
        // Old regime. A salary of 30,000 alone: the blank standard deduction
        // counts all of it. 8,00,000 of other sources: 12,500 + 20% of
        // 3,00,000 = 72,500; cess 2,900: 75,400. The 50,000 typed counts
        // 30,000 too.
        {"KARAN SETHI", "M", "Yes",
         {{SD::Sal17_1, "30000", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
          {SD::IncomeOtherSrc, "800000", "800000.00", "72500.00", "0.00", "0.00", "2900.00", "75400.00"},
          {SD::Ded16_ia, "50000", "800000.00", "72500.00", "0.00", "0.00", "2900.00", "75400.00", false}}},
    };
}

// Two employees of the year ending 31 March 2023 (Finance Act 2022), when
// "Yes" chose the new regime of section 115BAC and the old one was the
// default; the tables give no rebate (it is typed), so the cell stays blank.
// Old regime: nil to 2.5 lakh, 5% to 5 lakh, 20% to 10 lakh, 30% above.
// New regime: nil to 2.5 lakh, then 5% a step of 2.5 lakh more up to 30%
// above 15 lakh; no standard deduction, house rent or 80C. Cess 4%.
inline std::vector<SalaryTaxEmployee> employeesOf2023() {
    namespace SD = tds::salary::SD;
    return {
        // 10,00,000 less 50,000 (blank or typed): 9,50,000: 12,500 + 90,000
        // = 1,02,500; cess 4,100: 1,06,600.
        // House rent 1,00,000: 8,50,000: 82,500; cess 3,300: 85,800.
        // 80C 1,50,000: 7,00,000: 52,500; cess 2,100: 54,600.
        {"GITA MENON", "W", "No",
         {{SD::Sal17_1, "1000000", "950000.00", "102500.00", "", "0.00", "4100.00", "106600.00"},
          {SD::Ded16_ia, "50000", "950000.00", "102500.00", "", "0.00", "4100.00", "106600.00"},
          {SD::HRA10_13A, "100000", "850000.00", "82500.00", "", "0.00", "3300.00", "85800.00"},
          {SD::C80, "150000", "700000.00", "52500.00", "", "0.00", "2100.00", "54600.00"}}},
        // 10,00,000: 12,500 + 25,000 + 15% of 2,50,000 = 75,000; cess 3,000:
        // 78,000, whatever else is entered.
        {"HARI PRASAD", "M", "Yes",
         {{SD::Sal17_1, "1000000", "1000000.00", "75000.00", "", "0.00", "3000.00", "78000.00"},
          {SD::Ded16_ia, "50000", "1000000.00", "75000.00", "", "0.00", "3000.00", "78000.00", false},
          {SD::HRA10_13A, "100000", "1000000.00", "75000.00", "", "0.00", "3000.00", "78000.00", false},
          {SD::C80, "150000", "1000000.00", "75000.00", "", "0.00", "3000.00", "78000.00", false}}},
    };
}

// Employees who leave the standard deduction and the chapter VI-A
// deductible amounts to the program, worked by hand under the law of each
// year end: a blank standard deduction (section 16(ia)) counts the year's,
// never more than the salary; a blank deductible amount counts its gross
// amount within the limit the Act fixes in figures (80CCE 1,50,000,
// 80CCD(1B) 50,000, 80TTA 10,000, 80E none) and nothing where the limit
// hangs on what the row does not hold (80D); before 2019 there is no
// standard deduction to count. The old regime's slabs: nil to
// 2.5 lakh, 5% to 5 lakh, 20% to 10 lakh, 30% above; cess 4%. The rebate
// under section 87A is typed before 2026 (the cell stays blank).
inline std::vector<SalaryTaxEmployee> blankDeductionsOf(int yearEnd) {
    namespace SD = tds::salary::SD;
    switch (yearEnd) {
    case 2018:
        // Before the Finance Act 2018 there is no standard deduction: a blank
        // cell counts nothing. Cess 3%.
        return {
            // 6,00,000: 12,500 + 20,000 = 32,500; cess 975, 980: 33,480.
            // 80C 1,50,000 (80CCE): 4,50,000: 5% of 2,00,000 = 10,000; cess
            // 300: 10,300.
            {"SITA RAM", "M", "",
             {{SD::Sal17_1, "600000", "600000.00", "32500.00", "", "0.00", "980.00", "33480.00"},
              {SD::C80Gross, "150000", "450000.00", "10000.00", "", "0.00", "300.00", "10300.00"}}},
        };
    case 2019:
        // Finance Act 2018: standard deduction 40,000; no new regime.
        return {
            // 8,00,000 - 40,000 = 7,60,000: 12,500 + 52,000 = 64,500; cess
            // 2,580. 80C 1,50,000: 6,10,000: 34,500; cess 1,380. 80TTA
            // 15,000 counts 10,000: 6,00,000: 32,500; cess 1,300: 33,800.
            {"LATA IYER", "W", "",
             {{SD::Sal17_1, "800000", "760000.00", "64500.00", "", "0.00", "2580.00", "67080.00"},
              {SD::C80Gross, "150000", "610000.00", "34500.00", "", "0.00", "1380.00", "35880.00"},
              {SD::TTA80Gross, "15000", "600000.00", "32500.00", "", "0.00", "1300.00", "33800.00"}}},
            // 5,50,000 of other sources: 12,500 + 10,000 = 22,500; cess 900.
            // A salary of 30,000 below the standard deduction: it counts
            // 30,000, the taxable income stays 5,50,000.
            {"MOHAN LAL", "M", "",
             {{SD::IncomeOtherSrc, "550000", "550000.00", "22500.00", "", "0.00", "900.00", "23400.00"},
              {SD::Sal17_1, "30000", "550000.00", "22500.00", "", "0.00", "900.00", "23400.00"}}},
        };
    case 2024:
        // Finance Act 2023: the new regime (the default) has a standard
        // deduction of 50,000; its slabs nil to 3 lakh, 5% to 6, 10% to 9,
        // 15% to 12, 20% to 15, 30% above.
        return {
            // 10,00,000 - 50,000 = 9,50,000: 15,000 + 30,000 + 7,500 =
            // 52,500; cess 2,100: 54,600. The new regime counts no 80C.
            {"NEHA GUPTA", "W", "No",
             {{SD::Sal17_1, "1000000", "950000.00", "52500.00", "", "0.00", "2100.00", "54600.00"},
              {SD::C80Gross, "150000", "950000.00", "52500.00", "", "0.00", "2100.00", "54600.00", false}}},
            // Old regime: 9,50,000: 12,500 + 90,000 = 1,02,500; cess 4,100.
            // 80C 1,50,000: 8,00,000: 72,500; cess 2,900. 80CCD(1B) 60,000
            // counts 50,000: 7,50,000: 62,500; cess 2,500: 65,000.
            {"OM PRAKASH", "M", "Yes",
             {{SD::Sal17_1, "1000000", "950000.00", "102500.00", "", "0.00", "4100.00", "106600.00"},
              {SD::C80Gross, "150000", "800000.00", "72500.00", "", "0.00", "2900.00", "75400.00"},
              {SD::CCD1B80Gross, "60000", "750000.00", "62500.00", "", "0.00", "2500.00", "65000.00"}}},
        };
    case 2025:
        // Finance (No. 2) Act 2024: the new regime's standard deduction
        // 75,000; slabs nil to 3 lakh, 5% to 7, 10% to 10, 15% to 12, 20% to
        // 15, 30% above.
        return {
            // 12,00,000 - 75,000 = 11,25,000: 20,000 + 30,000 + 18,750 =
            // 68,750; cess 2,750: 71,500. The new regime counts no 80D.
            {"PRIYA DAS", "W", "No",
             {{SD::Sal17_1, "1200000", "1125000.00", "68750.00", "", "0.00", "2750.00", "71500.00"},
              {SD::D80Gross, "25000", "1125000.00", "68750.00", "", "0.00", "2750.00", "71500.00", false}}},
            // Old regime: 9,00,000 - 50,000 = 8,50,000: 82,500; cess 3,300.
            // 80C 2,00,000 counts 1,50,000: 7,00,000: 52,500; cess 2,100.
            // 80E 40,000, no limit: 6,60,000: 44,500; cess 1,780: 46,280.
            // 80D 25,000 with its deductible blank counts nothing.
            {"RAJ MALHOTRA", "M", "Yes",
             {{SD::Sal17_1, "900000", "850000.00", "82500.00", "", "0.00", "3300.00", "85800.00"},
              {SD::C80Gross, "200000", "700000.00", "52500.00", "", "0.00", "2100.00", "54600.00"},
              {SD::E80Gross, "40000", "660000.00", "44500.00", "", "0.00", "1780.00", "46280.00"},
              {SD::D80Gross, "25000", "660000.00", "44500.00", "", "0.00", "1780.00", "46280.00"}}},
        };
    case 2026:
        // Finance Act 2025 (the slabs of fourEmployeesOf2026): employee A,
        // a gross salary of 12,75,000, house rent exempt 1,20,000, tax on
        // employment 2,400 and 80C of 1,50,000, each regime.
        return {
            // New regime: 12,75,000 - 75,000 = 12,00,000: 60,000, all of it
            // rebated: nil. House rent, tax on employment and 80C count not.
            {"AMIT SHARMA", "M", "No",
             {{SD::Sal17_1, "1275000", "1200000.00", "60000.00", "60000.00", "0.00", "0.00", "0.00"},
              {SD::HRA10_13A, "120000", "1200000.00", "60000.00", "60000.00", "0.00", "0.00", "0.00", false},
              {SD::Ded16_3, "2400", "1200000.00", "60000.00", "60000.00", "0.00", "0.00", "0.00", false},
              {SD::C80Gross, "150000", "1200000.00", "60000.00", "60000.00", "0.00", "0.00", "0.00", false}}},
            // Old regime: 12,75,000 - 50,000 = 12,25,000: 1,12,500 + 67,500 =
            // 1,80,000; cess 7,200. House rent: 11,05,000: 1,44,000; cess
            // 5,760. Tax on employment: 11,02,600: 1,43,280; cess 5,731.20,
            // 5,730. 80C 1,50,000: 9,52,600: 12,500 + 90,520 = 1,03,020;
            // cess 4,120.80, 4,120: 1,07,140.
            {"AMIT SHARMA", "M", "Yes",
             {{SD::Sal17_1, "1275000", "1225000.00", "180000.00", "0.00", "0.00", "7200.00", "187200.00"},
              {SD::HRA10_13A, "120000", "1105000.00", "144000.00", "0.00", "0.00", "5760.00", "149760.00"},
              {SD::Ded16_3, "2400", "1102600.00", "143280.00", "0.00", "0.00", "5730.00", "149010.00"},
              {SD::C80Gross, "150000", "952600.00", "103020.00", "0.00", "0.00", "4120.00", "107140.00"}}},
            // New regime, a salary of 50,000 below the standard deduction:
            // 13,50,000 of other sources: 82,500 (the 1,50,000 above 12 lakh
            // allows no rebate); cess 3,300: 85,800; the salary adds nothing.
            {"SUNIL ROY", "M", "No",
             {{SD::IncomeOtherSrc, "1350000", "1350000.00", "82500.00", "0.00", "0.00", "3300.00", "85800.00"},
              {SD::Sal17_1, "50000", "1350000.00", "82500.00", "0.00", "0.00", "3300.00", "85800.00"}}},
        };
    default:
        return {};
    }
}

// Those of `employees` who answer "No" again with the regime cell left
// blank: the year's default regime, so the same figures as "No" where the
// default is the one "No" names.
inline std::vector<SalaryTaxEmployee> leftBlank(const std::vector<SalaryTaxEmployee>& employees) {
    std::vector<SalaryTaxEmployee> blank;
    for (const SalaryTaxEmployee& e : employees)
        if (std::string(e.regime) == "No") {
            blank.push_back(e);
            blank.back().regime = "";
        }
    return blank;
}

} // namespace tds::test
