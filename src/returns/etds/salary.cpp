#include "returns/etds/salary.h"

#include "masters/DeducteeCategories.h"
#include "platform/core/values.h"
#include "returns/etds/fields.h"
#include "returns/etds/forms.h"

namespace tds::etds {

namespace F = fields;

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

// Fields 14 to 17 of an employee's deduction row: income tax, surcharge,
// cess, and the total deducted as the format defines it, the three as
// written, so a challan's annexure (its field 33, their sum) adds up to its
// rows' totals.
void setDeducted(Record& r, const SalaryDeducteeCells& c) {
    const QString tds = amountField(c.tds), surcharge = amountField(c.surcharge), cess = amountField(c.cess);
    r.set(F::dd::Tds, tds);
    r.set(F::dd::Surcharge, surcharge);
    r.set(F::dd::Cess, cess);
    r.set(F::dd::TotalDeducted, amountField(tds::values::numericValue(tds) + tds::values::numericValue(surcharge) +
                                            tds::values::numericValue(cess)));
}

} // namespace

Record buildSalaryDeducteeRecord(const SalaryDeducteeCells& c, const SalaryDeducteeContext& ctx) {
    Record r(QStringLiteral("DD"), kSalaryDeducteeFields);
    r.set(F::dd::BatchNumber, ctx.batchNumber);
    r.set(F::dd::ChallanSerial, plainNumberField(ctx.challanSerial));
    r.set(F::dd::RecordNo, plainNumberField(c.ddRecNo));
    r.set(F::dd::Mode, QStringLiteral("O"));
    r.set(F::dd::RefNoSalary, c.refNo, QStringLiteral("Employee Reference Number"));
    r.set(F::dd::Pan, c.pan, QStringLiteral("Employee PAN Number"));
    r.set(F::dd::Name, c.name, QStringLiteral("Employee Name"));
    setDeducted(r, c);
    r.set(F::dd::TotalDeposited, amountField(c.totalDeposited));
    r.set(F::dd::AmountPaid, amountField(c.amountPaid));
    r.set(F::dd::PaymentDate, cellDateField(c.paymentDate), QStringLiteral("Date of Payment / credit"));
    r.set(F::dd::DeductionDate, cellDateField(c.deductionDate), QStringLiteral("Date of Deduction"));
    r.set(F::dd::DepositDate, cellDateField(ctx.challanDepositDate), QStringLiteral("Date on which Tax Deposited (challan)"));
    r.set(F::dd::Remark, c.remarks, QStringLiteral("Remarks"));
    if (ctx.yearEnd >= 2014) {
        r.set(F::dd::SectionCode, c.sectionCode, QStringLiteral("Section  Code"));
        r.set(F::dd::Cert197, c.certNo197, QStringLiteral("Certificate No. issued by the Assessing Officer u/s 197"));
    }
    return r;
}

Record buildSalaryCorrectionDeducteeRecord(const SalaryCorrectionCells& cc, const SalaryDeducteeContext& ctx,
                                           CorrectionDeducteeKind kind) {
    const SalaryDeducteeCells& c = cc.cells;
    const bool addedChallan = kind == CorrectionDeducteeKind::AddedChallan;
    const QString m = addedChallan ? QStringLiteral("A") : cc.mode.left(1).toUpper();
    const bool add = m == QLatin1String("A"), del = m == QLatin1String("D");
    Record r(QStringLiteral("DD"), kSalaryDeducteeFields);
    if (originsKept())
        r.setSource(QStringLiteral("Employee %1 of challan %2").arg(c.name.trimmed(), ctx.challanSerial.trimmed()));
    r.set(F::dd::BatchNumber, ctx.batchNumber);
    r.set(F::dd::ChallanSerial, plainNumberField(ctx.challanSerial));
    r.set(F::dd::RecordNo, plainNumberField(c.ddRecNo));
    if (kind == CorrectionDeducteeKind::PanUpdate) {
        // The filed row, named by its numbers, under its new PAN.
        r.set(F::dd::Pan, c.pan, QStringLiteral("Employee PAN Number"));
        r.set(18, amountField(cc.lastTotalDeducted));
        r.set(20, amountField(cc.lastTotalDeposited));
        return r;
    }
    r.set(F::dd::Mode, addedChallan ? QStringLiteral("O") : m);
    if (!del) r.set(F::dd::RefNoSalary, c.refNo, QStringLiteral("Employee Reference Number"));
    if (!add) r.set(9, cc.lastPan, QStringLiteral("Last PAN of Deductee"));
    r.set(F::dd::Pan, c.pan, QStringLiteral("Employee PAN Number"));
    if (!add) r.set(11, cc.lastPanRefNo, QStringLiteral("Last PAN Reference No."));
    r.set(F::dd::RefNo, cc.panRefNo, QStringLiteral("PAN Ref Number"));
    if (!del) r.set(F::dd::Name, c.name, QStringLiteral("Employee Name"));
    setDeducted(r, c);
    if (!add) r.set(18, amountField(cc.lastTotalDeducted));
    r.set(F::dd::TotalDeposited, amountField(c.totalDeposited));
    if (!add) r.set(20, amountField(cc.lastTotalDeposited));
    if (!del) {
        r.set(F::dd::AmountPaid, amountField(c.amountPaid));
        r.set(F::dd::PaymentDate, cellDateField(c.paymentDate), QStringLiteral("Date of Payment / credit"));
        r.set(F::dd::DeductionDate, cellDateField(c.deductionDate), QStringLiteral("Date of Deduction"));
        r.set(F::dd::DepositDate, cellDateField(ctx.challanDepositDate),
              QStringLiteral("Date on which Tax Deposited (challan)"));
    }
    r.set(F::dd::Remark, c.remarks, QStringLiteral("Remarks"));
    if (!del && ctx.yearEnd >= 2014) {
        r.set(F::dd::SectionCode, c.sectionCode, QStringLiteral("Section  Code"));
        r.set(F::dd::Cert197, c.certNo197, QStringLiteral("Certificate No. issued by the Assessing Officer u/s 197"));
    }
    return r;
}

QString employeeCategoryLetter(const QString& stored) { return tds::masters::categoryLetter(stored); }

std::vector<Record> buildSalarySubRecords(const SalaryCells& c, const SalaryContext& ctx) {
    const int ye = ctx.yearEnd;
    const QString sdRecNo = plainNumberField(c.sdRecNo);
    std::vector<Record> out;

    int s16 = 0;
    auto section16 = [&](const char* section, const QString& cell) {
        if (value(cell).isZero()) return;
        Record r(QStringLiteral("S16"), kSection16Fields);
        r.set(F::s16::BatchNumber, ctx.batchNumber);
        r.set(F::s16::SdRecordNo, sdRecNo);
        r.set(F::s16::Serial, QString::number(++s16));
        r.set(F::s16::Section, QString::fromLatin1(section));
        r.set(F::s16::Amount, amountField(cell));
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
        r.set(F::c6a::BatchNumber, ctx.batchNumber);
        r.set(F::c6a::SdRecordNo, sdRecNo);
        r.set(F::c6a::Serial, QString::number(++c6a));
        r.set(F::c6a::Section, QString::fromLatin1(section));
        r.set(F::c6a::Deductible, amountField(deductible));
        r.set(F::c6a::Gross, gross);
        if (fields > F::c6a::Gross) r.set(F::c6a::Qualifying, qualifying);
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
    r.set(F::sd::BatchNumber, ctx.batchNumber);
    r.set(F::sd::RecordNo, plainNumberField(c.sdRecNo));
    if (ctx.kind == SalaryDetailKind::Deleted) {
        r.set(F::sd::Mode, QStringLiteral("D"));
        r.set(F::sd::GrossTotal, amountField(c.grossTotal));
        r.set(20, amountField(c.lastGrossTotal));
        return r;
    }
    if (ctx.kind == SalaryDetailKind::PanUpdate) {
        r.set(F::sd::Pan, upperField(c.pan).left(10), QStringLiteral("PAN"));
        r.set(20, amountField(c.lastGrossTotal));
        return r;
    }
    r.set(F::sd::Mode, QStringLiteral("A"));
    r.set(F::sd::Pan, upperField(c.pan).left(10), QStringLiteral("PAN"));
    r.set(F::sd::Name, c.name.left(75), QStringLiteral("Name of Employee"));
    r.set(F::sd::Category, ctx.category, QStringLiteral("Category of the deductee master"));
    r.set(F::sd::From, cellDateField(c.employedFrom), QStringLiteral("Employment From Date"));
    r.set(F::sd::To, cellDateField(c.employedTo), QStringLiteral("Employment To Date"));
    r.set(F::sd::TotalSalary, amountField(c.totalSalary));
    r.set(F::sd::Section16Count, QString::number(s16));
    r.set(F::sd::Section16Total, amountField(c.section16Total));
    r.set(F::sd::IncomeSalaries, amountField(c.incomeSalaries));
    r.set(F::sd::IncomeOtherHeads, amountField(c.incomeOtherHeads));
    r.set(F::sd::GrossTotal, amountField(c.grossTotal));
    r.set(F::sd::ChapterVIACount, QString::number(c6a));
    r.set(F::sd::ChapterVIATotal, amountField(std::min(value(c.grossTotal), value(c.totalVIA))));
    r.set(F::sd::TaxableIncome, amountField(c.taxableIncome));
    r.set(F::sd::IncomeTax, amountField(c.incomeTax));
    r.set(F::sd::Surcharge, amountField(c.surcharge));
    r.set(F::sd::Cess, amountField(c.cess));
    r.set(F::sd::Relief89, amountField(c.relief89));
    r.set(F::sd::NetTax, amountField(c.netTax));
    r.set(F::sd::TotalTds, amountField(c.totalTds));
    r.set(F::sd::Shortfall, amountField(c.shortfall));
    if (ye >= 2019) {
        r.set(F::sd::Aggregate80C, amountField(c.aggregate80C));
        r.set(F::sd::CurrentEmployerTaxable, amountField(c.currentEmployerTaxable));
    } else if (ye >= 2014) {
        r.set(F::sd::CurrentEmployerTaxable, amountField(value(c.currentEmployerTaxable) - value(c.other10)));
    }
    if (ye >= 2014) {
        r.set(F::sd::PreviousEmployerTaxable, amountField(c.previousEmployerTaxable));
        r.set(F::sd::TdsFourQuarters, amountField(c.tdsFourQuarters));
        r.set(F::sd::PreviousEmployerTds, amountField(c.previousEmployerTds));
        r.set(F::sd::HigherRate, flagLetter(c.higherRate),
              QStringLiteral("Whether tax deducted at Higher rate due to non furnishing of PAN by deductee"));
    }
    if (ye >= 2017) {
        r.set(F::sd::RentAboveLakh, flagLetter(c.rentAboveLakh),
              QStringLiteral("Whether aggregate rent payment exceeds rupees one lakh during previous year"));
        r.set(F::sd::LandlordCount, plainNumberField(c.landlordCount));
        for (int i = 0; i < 8; ++i) r.set(F::sd::Landlord1 + i, c.landlords[std::size_t(i)], landlordCaptions()[std::size_t(i)]);
        r.set(F::sd::LenderInterest, flagLetter(c.lenderInterest),
              QStringLiteral("Whether Interest paid  to the lender under the head 'Income from house property'."));
        r.set(F::sd::LenderCount, plainNumberField(c.lenderCount));
        for (int i = 0; i < 8; ++i) r.set(F::sd::Lender1 + i, c.lenders[std::size_t(i)], lenderCaptions()[std::size_t(i)]);
    }
    if (ye >= 2014) {
        r.set(F::sd::Superannuation, flagLetter(c.superannuation),
              QStringLiteral("Whether contributions paid by the trustees of an approved superannuation fund"));
        if (r.value(F::sd::Superannuation) == QLatin1String("Y")) {
            r.set(F::sd::FundName, c.fundName, QStringLiteral("Name of the superannuation fund"));
            const SuperannuationForms& forms = ctx.fundForms;
            auto date = [&](const QString& cell) { return forms.datesWithoutSlashes ? cellDateField(cell) : cell; };
            auto amount = [&](const QString& cell) {
                return forms.amountsWithPaise ? amountField(cell) : plainNumberField(cell);
            };
            r.set(F::sd::FundFrom, date(c.fundFrom),
                  QStringLiteral("Date from which the employee has contributed to the superannuation fund"));
            r.set(F::sd::FundTo, date(c.fundTo),
                  QStringLiteral("Date to which the employee has contributed to the superannuation fund"));
            r.set(F::sd::FundRepaid, amount(c.fundRepaid));
            r.set(F::sd::FundAverageRate, plainNumberField(c.fundAverageRate));
            r.set(F::sd::FundTax, amount(c.fundTax));
            r.set(F::sd::GrossWithRepayment, amount(c.grossWithRepayment));
        }
    }
    if (ye >= 2019) {
        r.set(F::sd::Salary17_1, amountField(c.salary17_1));
        r.set(F::sd::Perquisites17_2, amountField(c.perquisites17_2));
        r.set(F::sd::Profits17_3, amountField(c.profits17_3));
        r.set(F::sd::Travel10_5, amountField(c.travel10_5));
        r.set(F::sd::Gratuity10_10, amountField(c.gratuity10_10));
        r.set(F::sd::Pension10_10A, amountField(c.pension10_10A));
        r.set(F::sd::Leave10_10AA, amountField(c.leave10_10AA));
        r.set(F::sd::Hra10_13A, amountField(c.hra10_13A));
        r.set(F::sd::Other10, amountField(c.other10));
        r.set(F::sd::Total10, amountField(c.total10));
        r.set(F::sd::IncomeOtherSources, amountField(c.incomeOtherSources));
        r.set(F::sd::Rebate87A, amountField(c.rebate87A));
        if (ye >= 2020) r.set(F::sd::Regime, flagLetter(c.regime), kRegimeCaption);
        // The regime that cannot claim travel concession and house rent
        // allowance leaves their zero amounts out.
        const bool oldRegime = r.value(F::sd::Regime) == QLatin1String("Y");
        if ((oldRegime && ye >= 2021 && ye <= 2023) || (!oldRegime && ye >= 2024)) {
            if (value(c.travel10_5).isZero()) r.set(F::sd::Travel10_5, QString());
            if (value(c.hra10_13A).isZero()) r.set(F::sd::Hra10_13A, QString());
        }
    }
    if (ye >= 2024) r.set(F::sd::Special10_14, amountField(c.special10_14));
    if (ye >= ctx.lastFieldFromYear) r.set(F::sd::LastField, QStringLiteral("0.00"));
    return r;
}

} // namespace tds::etds
