#include "returns/etds/salary.h"

#include "platform/core/values.h"
#include "returns/etds/forms.h"

namespace tds::etds {

namespace {

using tds::values::numericValue;

Decimal value(const QString& text) { return numericValue(text); }
// The first character as typed: "Yes" Y, "No" N, "" nothing.
QString flagLetter(const QString& text) { return text.left(1); }
// The value, but `cap` when it is more.
Decimal capped(Decimal v, int cap) { return v > Decimal(cap) ? Decimal(cap) : v; }

const QString kRegimeCaption = QStringLiteral("Tax regime u/s 115BAC (Yes=Old Tax Regime, No=New Tax Regime)");

// The captions of the landlord or lender columns: PAN 1, name 1, ... name 4.
std::array<QString, 8> pairCaptions(const QString& who) {
    std::array<QString, 8> a;
    for (int i = 0; i < 8; ++i)
        a[std::size_t(i)] =
            QStringLiteral("%1 of %2 %3").arg(i % 2 ? QStringLiteral("Name") : QStringLiteral("PAN"), who).arg(i / 2 + 1);
    return a;
}
const std::array<QString, 8>& landlordCaptions() {
    static const std::array<QString, 8> c = pairCaptions(QStringLiteral("landlord"));
    return c;
}
const std::array<QString, 8>& lenderCaptions() {
    static const std::array<QString, 8> c = pairCaptions(QStringLiteral("lender"));
    return c;
}

} // namespace

Record buildSalaryDeducteeRecord(const SalaryDeducteeCells& c, const SalaryDeducteeContext& ctx) {
    Record r(QStringLiteral("DD"), kSalaryDeducteeFields);
    r.set(3, ctx.batchNumber);
    r.set(4, plainNumberField(ctx.challanSerial));
    r.set(5, plainNumberField(c.ddRecNo));
    r.set(6, QStringLiteral("O"));
    r.set(7, c.refNo, QStringLiteral("Employee Reference Number"));
    r.set(10, c.pan, QStringLiteral("Employee PAN Number"));
    r.set(13, c.name, QStringLiteral("Employee Name"));
    r.set(14, amountField(c.tds));
    r.set(15, amountField(c.surcharge));
    r.set(16, amountField(c.cess));
    r.set(17, amountField(c.totalDeducted));
    r.set(19, amountField(c.totalDeposited));
    r.set(22, amountField(c.amountPaid));
    r.set(23, cellDateField(c.paymentDate), QStringLiteral("Date of Payment / credit"));
    r.set(24, cellDateField(c.deductionDate), QStringLiteral("Date of Deduction"));
    r.set(25, cellDateField(ctx.challanDepositDate), QStringLiteral("Date on which Tax Deposited (challan)"));
    r.set(30, c.remarks, QStringLiteral("Remarks"));
    if (ctx.yearEnd >= 2014) {
        r.set(33, c.sectionCode, QStringLiteral("Section  Code"));
        r.set(34, c.certNo197, QStringLiteral("Certificate No Issued by the Assessing Officer u/s 197"));
    }
    return r;
}

QString employeeCategoryLetter(const QString& stored) {
    if (stored.isEmpty() || stored == QLatin1String("M") || stored == QLatin1String("ABV80")) return QStringLiteral("G");
    if (stored == QLatin1String("MS") || stored == QLatin1String("WS")) return QStringLiteral("S");
    const QString first = stored.left(1);
    return first == QLatin1String("O") ? QStringLiteral("G") : first;
}

std::vector<Record> buildSalarySubRecords(const SalaryCells& c, const SalaryContext& ctx) {
    const int ye = ctx.yearEnd;
    const QString sdRecNo = plainNumberField(c.sdRecNo);
    std::vector<Record> out;

    int s16 = 0;
    auto section16 = [&](const char* section, const QString& cell) {
        if (value(cell).isZero()) return;
        Record r(QStringLiteral("S16"), kSection16Fields);
        r.set(3, ctx.batchNumber);
        r.set(4, sdRecNo);
        r.set(5, QString::number(++s16));
        r.set(6, QString::fromLatin1(section));
        r.set(7, amountField(cell));
        out.push_back(std::move(r));
    };
    section16("16(ii)", c.ded16_ii);
    section16("16(iii)", c.ded16_iii);
    section16("16(ia)", c.ded16_ia);

    int c6a = 0;
    // Field 8 and 9 as written ("" for empty); the 80CCE record ends after
    // its field 8.
    auto chapterVIA = [&](const char* section, Decimal deductible, const QString& gross = QString(),
                          const QString& qualifying = QString(), int fields = kChapterVIAFields) {
        Record r(QStringLiteral("C6A"), fields);
        r.set(3, ctx.batchNumber);
        r.set(4, sdRecNo);
        r.set(5, QString::number(++c6a));
        r.set(6, QString::fromLatin1(section));
        r.set(7, amountField(deductible));
        r.set(8, gross);
        if (fields > 8) r.set(9, qualifying);
        out.push_back(std::move(r));
    };
    const Decimal gti = value(c.grossTotal);

    if (ye < 2019 && !value(c.cce80).isZero()) {
        const Decimal cap = capped(value(c.cce80), 150000);
        chapterVIA("80CCE", gti <= cap ? gti : cap, QString(), QString(), kChapterVIA80CCEFields);
    }
    if ((ye == 2011 || ye == 2012) && !value(c.ccf80).isZero()) chapterVIA("80CCF", capped(value(c.ccf80), 20000));
    if (ye > 2012 && !value(c.ccg80).isZero()) chapterVIA("80CCG", capped(value(c.ccg80), 25000));
    if (!value(c.otherVIA).isZero()) {
        // What remains of the gross total income after the 80C group, up
        // to the other deductions.
        const Decimal other = value(c.otherVIA);
        const Decimal aggregate = capped(value(c.aggregate80C), 150000);
        const Decimal remaining = gti <= aggregate ? Decimal() : gti <= other + aggregate ? gti - aggregate : other;
        if (ye >= 2019) chapterVIA("OTHERS", remaining, amountField(c.otherVIAGross), amountField(c.otherVIAQualifying));
        else chapterVIA("OTHERS", remaining);
    }
    if (ye >= 2019) {
        auto section = [&](const char* name, const QString& deductible, const QString& gross,
                           const QString* qualifying = nullptr, int cap = 0) {
            if (value(deductible).isZero()) return;
            chapterVIA(name, cap ? capped(value(deductible), cap) : value(deductible), amountField(gross),
                       qualifying ? amountField(*qualifying) : QString());
        };
        section("80C", c.c80, c.c80Gross);
        section("80CCC", c.ccc80, c.ccc80Gross);
        section("80CCD(1)", c.ccd1, c.ccd1Gross);
        if (ye >= 2024) {
            section("80CCH", c.cch80, c.cch80Gross);
            section("80CCH(1)", c.cch1, c.cch1Gross);
        }
        section("80CCD(1B)", c.ccd1b, c.ccd1bGross);
        section("80CCD(2)", c.ccd2, c.ccd2Gross);
        section("80D", c.d80, c.d80Gross);
        section("80E", c.e80, c.e80Gross);
        section("80G", c.g80, c.g80Gross, &c.g80Qualifying);
        section("80TTA", c.tta80, c.tta80Gross, &c.tta80Qualifying, 10000);
    }
    return out;
}

Record buildSalaryDetailRecord(const SalaryCells& c, const SalaryContext& ctx, const std::vector<Record>& subRecords) {
    const int ye = ctx.yearEnd;
    int s16 = 0, c6a = 0;
    for (const Record& s : subRecords) {
        if (s.type() == QLatin1String("S16")) ++s16;
        else if (s.type() == QLatin1String("C6A")) ++c6a;
    }

    Record r(QStringLiteral("SD"), kSalaryDetailFields);
    r.set(3, ctx.batchNumber);
    r.set(4, plainNumberField(c.sdRecNo));
    r.set(5, QStringLiteral("A"));
    r.set(7, upperField(c.pan).left(10), QStringLiteral("PAN"));
    r.set(9, c.name.left(75), QStringLiteral("Name of Employee"));
    r.set(10, ctx.category, QStringLiteral("Category of the deductee master"));
    r.set(11, cellDateField(c.employedFrom), QStringLiteral("Employment From Date"));
    r.set(12, cellDateField(c.employedTo), QStringLiteral("Employment To Date"));
    r.set(13, amountField(c.totalSalary));
    r.set(15, QString::number(s16));
    r.set(16, amountField(c.section16Total));
    r.set(17, amountField(c.incomeSalaries));
    r.set(18, amountField(c.incomeOtherHeads));
    r.set(19, amountField(c.grossTotal));
    r.set(21, QString::number(c6a));
    r.set(22, amountField(std::min(value(c.grossTotal), value(c.totalVIA))));
    r.set(23, amountField(c.taxableIncome));
    r.set(24, amountField(c.incomeTax));
    r.set(25, amountField(c.surcharge));
    r.set(26, amountField(c.cess));
    r.set(27, amountField(c.relief89));
    r.set(28, amountField(c.netTax));
    r.set(29, amountField(c.totalTds));
    r.set(30, amountField(c.shortfall));
    if (ye >= 2019) {
        r.set(31, amountField(c.aggregate80C));
        r.set(34, amountField(c.currentEmployerTaxable));
    } else if (ye >= 2014) {
        r.set(34, amountField(value(c.currentEmployerTaxable) - value(c.other10)));
    }
    if (ye >= 2014) {
        r.set(35, amountField(c.previousEmployerTaxable));
        r.set(36, amountField(c.tdsFourQuarters));
        r.set(37, amountField(c.previousEmployerTds));
        r.set(38, flagLetter(c.higherRate),
              QStringLiteral("Whether tax deducted at Higher rate due to non furnishing of PAN by deductee"));
    }
    if (ye >= 2017) {
        r.set(39, flagLetter(c.rentAboveLakh),
              QStringLiteral("Whether aggregate rent payment exceeds rupees one lakh during previous year"));
        r.set(40, plainNumberField(c.landlordCount));
        for (int i = 0; i < 8; ++i) r.set(41 + i, c.landlords[std::size_t(i)], landlordCaptions()[std::size_t(i)]);
        r.set(49, flagLetter(c.lenderInterest),
              QStringLiteral("Whether Interest paid  to the lender under the head 'Income from house property'."));
        r.set(50, plainNumberField(c.lenderCount));
        for (int i = 0; i < 8; ++i) r.set(51 + i, c.lenders[std::size_t(i)], lenderCaptions()[std::size_t(i)]);
    }
    if (ye >= 2014) {
        r.set(59, flagLetter(c.superannuation),
              QStringLiteral("Whether contributions paid by the trustees of an approved superannuation fund"));
        if (r.value(59) == QLatin1String("Y")) {
            r.set(60, c.fundName, QStringLiteral("Name of the superannuation fund"));
            const SuperannuationForms& forms = ctx.fundForms;
            auto date = [&](const QString& cell) { return forms.datesWithoutSlashes ? cellDateField(cell) : cell; };
            auto amount = [&](const QString& cell) {
                return forms.amountsWithPaise ? amountField(cell) : plainNumberField(cell);
            };
            r.set(61, date(c.fundFrom),
                  QStringLiteral("Date from which the employee has contributed to the superannuation fund"));
            r.set(62, date(c.fundTo),
                  QStringLiteral("Date to which the employee has contributed to the superannuation fund"));
            r.set(63, amount(c.fundRepaid));
            r.set(64, plainNumberField(c.fundAverageRate));
            r.set(65, amount(c.fundTax));
            r.set(66, amount(c.grossWithRepayment));
        }
    }
    if (ye >= 2019) {
        r.set(67, amountField(c.salary17_1));
        r.set(68, amountField(c.perquisites17_2));
        r.set(69, amountField(c.profits17_3));
        r.set(70, amountField(c.travel10_5));
        r.set(71, amountField(c.gratuity10_10));
        r.set(72, amountField(c.pension10_10A));
        r.set(73, amountField(c.leave10_10AA));
        r.set(74, amountField(c.hra10_13A));
        r.set(75, amountField(c.other10));
        r.set(76, amountField(c.total10));
        r.set(77, amountField(c.incomeOtherSources));
        r.set(78, amountField(c.rebate87A));
        if (ye >= 2020) r.set(79, flagLetter(c.regime), kRegimeCaption);
        // The regime that cannot claim travel concession and house rent
        // allowance leaves their zero amounts out.
        const bool oldRegime = r.value(79) == QLatin1String("Y");
        if ((oldRegime && ye >= 2021 && ye <= 2023) || (!oldRegime && ye >= 2024)) {
            if (value(c.travel10_5).isZero()) r.set(70, QString());
            if (value(c.hra10_13A).isZero()) r.set(74, QString());
        }
    }
    if (ye >= 2024) r.set(80, amountField(c.special10_14));
    r.set(81, QStringLiteral("0.00"));
    return r;
}

} // namespace tds::etds
