// The salary statement's own records: the 24Q deductee record, the salary
// detail record's rules that change with the year end and the regime, and
// the S16 and C6A sub-records with their limits and order.
#include <gtest/gtest.h>

#include "../etds_support.h"
#include "returns/etds/salary.h"

using namespace tds::etds;
using etdstest::line;

namespace {

QStringList texts(const std::vector<Record>& records) {
    QStringList out;
    for (const Record& r : records) out << r.text();
    return out;
}

QStringList sections(const std::vector<Record>& records, const QString& type) {
    QStringList out;
    for (const Record& r : records)
        if (r.type() == type) out << r.value(6);
    return out;
}

// A row in which every deduction cell holds an amount.
SalaryCells everyDeduction() {
    SalaryCells c;
    c.sdRecNo = "3";
    c.grossTotal = "900000";
    c.ded16_ii = "1000";
    c.ded16_iii = "2500";
    c.ded16_ia = "50000";
    c.c80Gross = "90000";   c.c80 = "80000";
    c.ccc80Gross = "11000"; c.ccc80 = "10000";
    c.ccd1Gross = "6000";   c.ccd1 = "5000";
    c.cch80Gross = "4000";  c.cch80 = "3000";
    c.cch1Gross = "2500";   c.cch1 = "2000";
    c.cce80 = "100000";
    c.aggregate80C = "100000";
    c.ccd1bGross = "50000"; c.ccd1b = "50000";
    c.ccd2Gross = "40000";  c.ccd2 = "40000";
    c.ccf80 = "20000";
    c.ccg80 = "25000";
    c.d80Gross = "30000";   c.d80 = "25000";
    c.e80Gross = "15000";   c.e80 = "15000";
    c.g80Gross = "8000";    c.g80Qualifying = "4000"; c.g80 = "4000";
    c.tta80Gross = "9000";  c.tta80Qualifying = "9000"; c.tta80 = "9000";
    c.otherVIAGross = "7000"; c.otherVIAQualifying = "6000"; c.otherVIA = "5000";
    return c;
}

std::vector<Record> subRecords(const SalaryCells& c, int yearEnd) {
    SalaryContext ctx;
    ctx.yearEnd = yearEnd;
    return buildSalarySubRecords(c, ctx);
}

Record detail(const SalaryCells& c, int yearEnd, const QString& category = "W") {
    SalaryContext ctx;
    ctx.yearEnd = yearEnd;
    ctx.category = category;
    return buildSalaryDetailRecord(c, ctx, buildSalarySubRecords(c, ctx));
}

} // namespace

TEST(EmployeeCategory, StoredCodesGiveTheirLetters) {
    const std::pair<const char*, const char*> cases[] = {
        {"WS", "S"}, {"MS", "S"}, {"W", "W"}, {"M", "G"}, {"G", "G"}, {"ABV80", "G"}, {"", "G"},
        {"O", "G"},  {"OTH", "G"}, {"ws", "S"}, {"X9", "G"}, {" w ", "W"}};
    for (const auto& [stored, letter] : cases)
        EXPECT_EQ(employeeCategoryLetter(stored), letter) << stored;
}

TEST(SalarySubRecords, SectionsAndOrderFollowTheYearEnd) {
    const SalaryCells c = everyDeduction();
    const QStringList modern = {"80CCG", "OTHERS", "80C", "80CCC", "80CCD(1)", "80CCD(1B)", "80CCD(2)", "80D",
                                "80E",   "80G",    "80TTA"};
    QStringList from2024 = modern;
    from2024.insert(5, "80CCH(1)");
    from2024.insert(5, "80CCH");
    const std::pair<int, QStringList> cases[] = {
        {2010, {"80CCE", "OTHERS"}},          {2011, {"80CCE", "80CCF", "OTHERS"}},
        {2012, {"80CCE", "80CCF", "OTHERS"}}, {2013, {"80CCE", "80CCG", "OTHERS"}},
        {2018, {"80CCE", "80CCG", "OTHERS"}}, {2019, modern},
        {2023, modern},                       {2024, from2024}};
    for (const auto& [year, expected] : cases) {
        const std::vector<Record> subs = subRecords(c, year);
        EXPECT_EQ(sections(subs, "S16"), QStringList({"16(ii)", "16(iii)", "16(ia)"})) << year;
        EXPECT_EQ(sections(subs, "C6A"), expected) << year;
        // S16 lines first, then C6A; serials run from 1 within each kind.
        int s16 = 0, c6a = 0;
        bool seenC6A = false;
        for (const Record& r : subs) {
            if (r.type() == "S16") {
                EXPECT_FALSE(seenC6A) << year;
                EXPECT_EQ(r.value(5), QString::number(++s16));
            } else {
                seenC6A = true;
                EXPECT_EQ(r.value(5), QString::number(++c6a));
                EXPECT_EQ(r.fieldCount(), r.value(6) == "80CCE" ? 8 : 10) << year;
            }
        }
        // The SD record counts exactly these lines.
        const Record sd = detail(c, year);
        EXPECT_EQ(sd.value(15), "3") << year;
        EXPECT_EQ(sd.value(21), QString::number(expected.size())) << year;
    }
}

TEST(SalarySubRecords, LimitsAndTheRemainingOtherDeduction) {
    struct Case {
        int year;
        SalaryCells cells;
        QStringList lines;
    };
    auto row = [](std::initializer_list<std::pair<QString SalaryCells::*, const char*>> set) {
        SalaryCells c;
        c.sdRecNo = "7";
        for (const auto& [member, v] : set) c.*member = v;
        return c;
    };
    using C = SalaryCells;
    const Case cases[] = {
        // 80CCE: the gross total income when it is lower than the limited amount.
        {2018, row({{&C::cce80, "120000"}, {&C::grossTotal, "90000"}}), {"^C6A^1^7^1^80CCE^90000.00^"}},
        {2018, row({{&C::cce80, "200000"}, {&C::grossTotal, "500000"}}), {"^C6A^1^7^1^80CCE^150000.00^"}},
        {2012, row({{&C::ccf80, "25000"}}), {"^C6A^1^7^1^80CCF^20000.00^^^"}},
        {2013, row({{&C::ccg80, "30000"}}), {"^C6A^1^7^1^80CCG^25000.00^^^"}},
        {2019, row({{&C::tta80, "12000"}, {&C::tta80Gross, "12500"}, {&C::tta80Qualifying, "12000.5"}}),
         {"^C6A^1^7^1^80TTA^10000.00^12500.00^12000.50^"}},
        {2019, row({{&C::g80, "500"}}), {"^C6A^1^7^1^80G^500.00^0.00^0.00^"}},
        {2019, row({{&C::d80, "-100"}}), {"^C6A^1^7^1^80D^-100.00^0.00^^"}},
        // OTHERS: other deductions 80000 beside an 80C group limited to 150000.
        {2019, row({{&C::otherVIA, "80000"}, {&C::aggregate80C, "150000"}, {&C::grossTotal, "100000"}}),
         {"^C6A^1^7^1^OTHERS^0.00^0.00^0.00^"}},
        {2019, row({{&C::otherVIA, "80000"}, {&C::aggregate80C, "150000"}, {&C::grossTotal, "200000"}}),
         {"^C6A^1^7^1^OTHERS^50000.00^0.00^0.00^"}},
        {2019, row({{&C::otherVIA, "80000"}, {&C::aggregate80C, "150000"}, {&C::grossTotal, "300000"}}),
         {"^C6A^1^7^1^OTHERS^80000.00^0.00^0.00^"}},
        {2019, row({{&C::otherVIA, "80000"}, {&C::aggregate80C, "150000"}, {&C::grossTotal, "230000"}}),
         {"^C6A^1^7^1^OTHERS^80000.00^0.00^0.00^"}},
        // Before 2019 the gross and qualifying amounts are not written.
        {2018,
         row({{&C::otherVIA, "5000"}, {&C::otherVIAGross, "7000"}, {&C::otherVIAQualifying, "6000"},
              {&C::grossTotal, "400000"}, {&C::aggregate80C, "150000"}}),
         {"^C6A^1^7^1^OTHERS^5000.00^^^"}},
        // A negative section 16 deduction is written; a zero one is not.
        {2020, row({{&C::ded16_ii, "0"}, {&C::ded16_iii, "-100"}, {&C::ded16_ia, "50000"}}),
         {"^S16^1^7^1^16(iii)^-100.00^", "^S16^1^7^2^16(ia)^50000.00^"}},
    };
    for (const Case& c : cases) EXPECT_EQ(texts(subRecords(c.cells, c.year)), c.lines) << qPrintable(c.lines.join(" | "));
}

TEST(SalaryDetailRecord, RegimeLeavesOutTheZeroExemptionsItCannotClaim) {
    struct Case {
        int year;
        const char* regime;
        const char* travel;
        const char* f70;
        const char* f74;
    };
    const Case cases[] = {
        {2024, "No", "0", "", ""},        {2024, "Yes", "0", "0.00", "0.00"}, {2024, "", "0", "", ""},
        {2022, "Yes", "0", "", ""},       {2022, "No", "0", "0.00", "0.00"},  {2020, "Yes", "0", "0.00", "0.00"},
        {2024, "No", "1500", "1500.00", ""}, {2019, "Yes", "0", "0.00", "0.00"}};
    for (const Case& c : cases) {
        SalaryCells cells;
        cells.regime = c.regime;
        cells.travel10_5 = c.travel;
        const Record sd = detail(cells, c.year);
        EXPECT_EQ(sd.value(70), c.f70) << c.year << c.regime;
        EXPECT_EQ(sd.value(74), c.f74) << c.year << c.regime;
        EXPECT_EQ(sd.value(79), c.year >= 2020 ? QString(c.regime).left(1) : QString()) << c.year;
    }
}

TEST(SalaryDetailRecord, FieldsThatChangeWithTheYearEnd) {
    SalaryCells c;
    c.name = QString(80, u'N');
    c.pan = " abcde1234f";
    c.currentEmployerTaxable = "120000";
    c.other10 = "20000";
    c.grossTotal = "500000";
    c.totalVIA = "650000";
    c.landlordCount = "";
    c.superannuation = "Yes";
    c.fundName = "Staff Fund";
    c.fundFrom = "01/04/2015";
    c.fundTo = "31/03/2016";
    c.fundRepaid = "12500.50";
    c.fundAverageRate = "10.250";
    c.fundTax = "1250";
    c.grossWithRepayment = "512500.50";
    c.special10_14 = "300";
    struct Case {
        int year;
        std::map<int, QString> fields;
    };
    const QString name75(75, u'N');
    const Case cases[] = {
        {2013, {{7, " ABCDE1234"}, {9, name75}, {22, "500000.00"}, {34, ""}, {40, ""}, {59, ""}, {60, ""}, {80, ""}}},
        {2016, {{34, "100000.00"}, {40, ""}, {59, "Y"}, {60, "Staff Fund"}, {61, "01042015"}, {62, "31032016"},
                {63, "12500.50"}, {64, "10.25"}, {65, "1250.00"}, {66, "512500.50"}}},
        {2017, {{39, ""}, {40, "0"}, {50, "0"}}},
        {2018, {{31, ""}, {34, "100000.00"}, {67, ""}, {81, "0.00"}}},
        {2019, {{31, "0.00"}, {34, "120000.00"}, {67, "0.00"}, {79, ""}}},
        {2023, {{80, ""}}},
        {2024, {{80, "300.00"}, {81, "0.00"}, {88, ""}}},
    };
    for (const Case& k : cases) {
        const Record sd = detail(c, k.year);
        EXPECT_EQ(sd.fieldCount(), 88);
        for (const auto& [f, v] : k.fields) EXPECT_EQ(sd.value(f), v) << k.year << " field " << f;
    }
    // The fund's fields as typed, for a writer that asks for them so.
    {
        SalaryContext ctx;
        ctx.yearEnd = 2016;
        ctx.fundForms.datesWithoutSlashes = false;
        ctx.fundForms.amountsWithPaise = false;
        const Record sd = buildSalaryDetailRecord(c, ctx, buildSalarySubRecords(c, ctx));
        const std::map<int, QString> typed = {{61, "01/04/2015"}, {62, "31/03/2016"}, {63, "12500.5"},
                                              {64, "10.25"},      {65, "1250"},       {66, "512500.5"}};
        for (const auto& [f, v] : typed) EXPECT_EQ(sd.value(f), v) << "as typed, field " << f;
    }
    c.superannuation = "No";
    const Record sd = detail(c, 2016);
    EXPECT_EQ(sd.value(59), "N");
    for (int f = 60; f <= 66; ++f) EXPECT_EQ(sd.value(f), "") << f;
}

TEST(SalaryDeducteeRecord, FieldsOfAnEmployeeDeduction) {
    SalaryDeducteeCells c;
    c.ddRecNo = "";
    c.refNo = "E-17";
    c.pan = "abcpk1234q";
    c.name = "Ravi Kumar";
    c.tds = "500.60";
    c.surcharge = "";
    c.cess = "20.02";
    c.totalDeducted = "520.62";
    c.totalDeposited = "520.62";
    c.amountPaid = "50000";
    c.paymentDate = "30/04/2023";
    c.deductionDate = "30/04/2023";
    c.remarks = "A";
    c.sectionCode = "92A";
    c.certNo197 = "CERT1";
    SalaryDeducteeContext ctx;
    ctx.challanSerial = "01";
    ctx.challanDepositDate = "07/05/2023";
    const std::initializer_list<std::pair<int, QString>> common = {
        {2, "DD"},  {3, "1"},          {4, "1"},         {5, "0"},        {6, "O"},        {7, "E-17"},
        {10, "abcpk1234q"}, {13, "Ravi Kumar"}, {14, "500.60"}, {15, "0.00"}, {16, "20.02"}, {17, "520.62"},
        {19, "520.62"}, {22, "50000.00"}, {23, "30042023"}, {24, "30042023"}, {25, "07052023"}, {30, "A"}};
    ctx.yearEnd = 2013;
    EXPECT_EQ(buildSalaryDeducteeRecord(c, ctx).text(), line(54, common));
    ctx.yearEnd = 2014;
    std::vector<std::pair<int, QString>> later(common);
    later.push_back({33, "92A"});
    later.push_back({34, "CERT1"});
    QStringList f;
    for (int i = 0; i < 54; ++i) f << QString();
    for (const auto& [k, v] : later) f[k - 1] = v;
    EXPECT_EQ(buildSalaryDeducteeRecord(c, ctx).text(), f.join(u'^'));
}
