#pragma once
// The same cells of a salary row entered in several orders: the regime
// first, the regime last, the regime switched away and back, a cell cleared
// and typed again. Whatever the order, the row ends with the same cells
// typed, so every figure the program works out must be the same: that of
// the row worked out from scratch, and the hand figure.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>
#include <QString>
#include <QStringList>
#include "returns/salary/SalaryDetailsData.h"
#include "support/salary_tax_cases.h"

namespace tds::test {

// One thing done to the row: an amount typed, the regime chosen from its
// list ("" clears it with Delete), or a cell cleared with Delete.
struct RowEntry {
    enum Kind { Type, Regime, Clear } kind;
    int col;   // SD::
    QString text;
};

struct EntryOrder {
    std::string name;
    std::vector<RowEntry> entries;
};

inline std::vector<EntryOrder> entryOrders(const SalaryTaxEmployee& e) {
    const QString regime = QString::fromLatin1(e.regime);
    const QString other = regime == QLatin1String("Yes") ? QStringLiteral("No") : QStringLiteral("Yes");
    auto choose = [](const QString& r) { return RowEntry{RowEntry::Regime, tds::salary::SD::Regime, r}; };
    auto type = [](const SalaryTaxStep& s) { return RowEntry{RowEntry::Type, s.col, QString::fromLatin1(s.typed)}; };
    std::vector<RowEntry> amounts;
    for (const SalaryTaxStep& s : e.steps) amounts.push_back(type(s));

    std::vector<EntryOrder> orders;
    auto add = [&](const char* name, std::vector<RowEntry> entries) { orders.push_back({name, std::move(entries)}); };
    std::vector<RowEntry> v{choose(regime)};
    v.insert(v.end(), amounts.begin(), amounts.end());
    add("regime first", v);

    v = amounts;
    v.push_back(choose(regime));
    add("regime last", v);

    // Half the amounts under the other regime, the rest under the row's,
    // then away and back once more.
    const size_t half = (amounts.size() + 1) / 2;
    v = {choose(other)};
    v.insert(v.end(), amounts.begin(), amounts.begin() + std::ptrdiff_t(half));
    v.push_back(choose(regime));
    v.insert(v.end(), amounts.begin() + std::ptrdiff_t(half), amounts.end());
    v.push_back(choose(other));
    v.push_back(choose(regime));
    add("regime switched there and back", v);

    v = {choose(regime)};
    v.insert(v.end(), amounts.begin(), amounts.end());
    for (const RowEntry& a : {amounts.back(), amounts.front()}) {
        v.push_back({RowEntry::Clear, a.col, QString()});
        v.push_back(a);
    }
    add("a cell cleared and typed again", v);

    return orders;
}

// The hand-worked employees the orders run over, each with its year end:
// the shared cases of 2026 and their new-regime claims, the old regime's
// standard deduction, the standard deduction above the salary, those of
// 2023, those who leave the standard deduction and the deductible amounts
// blank (2018, 2019, 2024, 2025, 2026), and again with the regime left blank
// those whose "No" decides what counts and one of 2023.
struct EntryOrderCase {
    int yearEnd;
    SalaryTaxEmployee employee;
};
inline std::vector<EntryOrderCase> entryOrderCases() {
    std::vector<EntryOrderCase> cases;
    auto add = [&](int yearEnd, const std::vector<SalaryTaxEmployee>& employees, bool blankToo) {
        for (const SalaryTaxEmployee& e : employees) cases.push_back({yearEnd, e});
        if (!blankToo) return;
        for (const SalaryTaxEmployee& e : leftBlank(employees))
            if (std::any_of(e.steps.begin(), e.steps.end(), [](const SalaryTaxStep& s) { return !s.counted; }) ||
                yearEnd < 2024)
                cases.push_back({yearEnd, e});
    };
    add(2026, employeesOf2026(), true);
    add(2026, oldRegimeStandardDeductionOf2026(), false);
    add(2026, standardDeductionAboveSalaryOf2026(), true);
    add(2023, employeesOf2023(), true);
    for (int yearEnd : {2018, 2019, 2024, 2025, 2026}) add(yearEnd, blankDeductionsOf(yearEnd), true);
    return cases;
}
// A case's name for a test: year, employee and regime ("Blank" for none).
inline std::string entryOrderCaseName(const EntryOrderCase& c) {
    std::string name = std::to_string(c.yearEnd) + "_" + c.employee.name + "_" +
                       (*c.employee.regime ? c.employee.regime : "Blank");
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

// The cells the row's arithmetic and its tax write.
inline std::vector<int> workedOutCells(const tds::salary::SalaryArithmetic& a, const tds::salary::SalaryTaxColumns& t,
                                       const QString& yearEnd) {
    std::vector<int> cells{a.currEmplrSal, a.sec10Total, a.totalSalary, a.ded16Total, a.incomeSalary, a.grossTotal,
                           a.cce80,        a.c80Family,  a.viaTotal,    a.taxableIncome, a.taxPayable, a.netTax,
                           a.totalTDS,     a.shortfall,  a.grossInclSAF};
    for (int c : tds::salary::TaxCells(yearEnd, t)) cells.push_back(c);
    return cells;
}

// The row worked out from scratch: every cell the program writes emptied,
// then the totals, the tax and the totals again, as the data layer does
// for a row that has all its entries at once.
inline QStringList fromScratch(QStringList row, int yearEnd, const tds::salary::SalaryArithmetic& a,
                               const tds::salary::SalaryTaxColumns& t) {
    const QString year = QString::number(yearEnd);
    for (int c : workedOutCells(a, t, year))
        if (c >= 0) row[c] = QString();
    tds::salary::SetTotal_SalaryDetails(row, yearEnd, a);
    tds::salary::CalculateTax(row, year, t);
    tds::salary::SetTotal_SalaryDetails(row, yearEnd, a);
    return row;
}

} // namespace tds::test
