#include "returns/etds/statementcheck.h"

#include <unistd.h>
#include <QDate>
#include <QFile>
#include <vector>

#include "masters/BankRecord.h"
#include "platform/core/regularfile.h"
#include "shell/DIZO_Validators.h"

#include "returns/etds/challan.h"
#include "returns/etds/deductee.h"
#include "returns/etds/fields.h"
#include "returns/etds/headers.h"
#include "returns/etds/older24.h"
#include "returns/etds/salary.h"

namespace tds::etds {

namespace F = fields;

namespace {

enum class Kind {
    Number,        // a running number or count: digits only, at most 9
    Amount,        // digits with at most two decimals, at most 13 before the point; never negative
    SignedAmount,  // an amount that may carry a leading "-" (an excess where a shortfall is positive)
    Rate,          // digits with at most four decimals, at most 3 before the point
    Date,          // a real date, ddmmyyyy
    YearPair,      // yyyyyy whose second pair is the year after the first four
    Quarter,       // Q1..Q4
    Flag,          // Y or N
    Fixed,         // one of the texts of `allowed`
    SectionCode,   // a code of the form's section list
    DeducteeCode,  // a code of the form's deductee list
    Pan,           // a PAN: the ten-character form or one of the words of `allowed`;
                   // without `allowed`, what the deductor master takes
    Tan,           // a TAN: the ten-character form or a TAN status word
    Bsr,           // a BSR code (or a Form 24G receipt number): seven digits
    Pin,           // a PIN code: six digits
};

struct Rule {
    int field;
    Kind kind;
    bool required;
    const char* name;
    const char* allowed = nullptr;   // Fixed (Pan): the texts (words) allowed, "|" between
    // Fixed: the texts a correction file allows in its place (nullptr: the
    // same). Such a field (a record's mode) may be empty in a correction.
    const char* correctionAllowed = nullptr;
};

// The words a person's PAN field may hold instead of a PAN.
constexpr const char* kPersonPanWords = "PANNOTAVBL|PANAPPLIED|PANINVALID";

struct Layout {
    const char* type;
    int fields;
    int otherFields;                 // a second field count the layout allows (0: none)
    std::vector<Rule> rules;
};

// The kinds of the fields the import reads and the counts the checks need.
// Fields not named here are free text (no control characters).
//
// The layouts and field rules follow the e-TDS/e-TCS file formats the tax
// department's TIN site (Protean, formerly NSDL e-Gov) publishes for
// statements from the financial year 2010-11: regular statements Form 24Q
// Q1 to Q3 version 6.2, Form 24Q fourth quarter 7.3, Form 26Q 7.5, Form 27Q
// 7.3, Form 27EQ 6.7; correction statements Form 24Q Q1 to Q3 7.2, Form 24Q
// fourth quarter 7.4, Form 26Q 7.7, Form 27Q 7.5, Form 27EQ 7.2. An amount
// field holds a decimal with two places and no sign, but for the salary
// detail's shortfall/excess and income of the other heads (below).
const Layout kFileHeader = {"FH", kFileHeaderFields, 0, {
    {1, Kind::Number, true, "Line Number"},
    {F::fh::FileType, Kind::Fixed, true, "File Type", "NS1|SL1|TC1"},
    {F::fh::UploadType, Kind::Fixed, true, "Upload Type", "R|C"},
    {F::fh::Created, Kind::Date, true, "File Creation Date"},
    {F::fh::Tan, Kind::Tan, false, "TAN of Deductor / Collector"},
    {F::fh::Sequence, Kind::Number, true, "File Sequence No."},
    {F::fh::BatchCount, Kind::Number, true, "Total No. of Batches"},
}};

const Layout kBatchHeader = {"BH", kBatchHeaderFields, 0, {
    {1, Kind::Number, true, "Line Number"},
    {F::bh::BatchNumber, Kind::Number, true, "Batch Number"},
    {F::bh::ChallanCount, Kind::Number, true, "Count of Challan/transfer voucher Records"},
    {F::bh::FormNumber, Kind::Fixed, true, "Form Number", "24Q|26Q|27Q|27EQ"},
    // Empty in a regular statement; in a correction file one of the
    // batch types of the published format.
    {F::bh::CorrectionType, Kind::Fixed, false, "Correction Type", "", "C1|C2|C3|C4|C5|C9|Y"},
    {F::bh::AssessmentYear, Kind::YearPair, true, "Assessment Year"},
    {F::bh::FinancialYear, Kind::YearPair, true, "Financial Year"},
    {F::bh::Period, Kind::Quarter, true, "Period"},
    {F::bh::Tan, Kind::Tan, false, "TAN of Deductor / Collector"},
    {F::bh::Pan, Kind::Pan, false, "PAN of Deductor / Collector"},
    {F::bh::Pin, Kind::Pin, false, "Deductor / Collector PIN Code"},
    {F::bh::ResponsiblePin, Kind::Pin, false, "Responsible Person's PIN"},
    {F::bh::ResponsiblePan, Kind::Pan, false, "PAN of Responsible Person", kPersonPanWords},
    {F::bh::AddressChanged, Kind::Flag, false, "Change of Address of Deductor since last Return"},
    {F::bh::ResponsibleAddressChanged, Kind::Flag, false, "Change of Address of Responsible person since last Return"},
    {F::bh::DepositTotal, Kind::Amount, false, "Batch Total of - Total of Deposit Amount as per Challan"},
    {F::bh::EmployeeCount, Kind::Number, false, "Count of Salary Details Records"},
    {F::bh::GrossIncomeTotal, Kind::Amount, false, "Batch Total of - Gross Total Income as per Salary Detail"},
    {F::bh::AoApproval, Kind::Flag, false, "AO Approval"},
    {F::bh::FiledEarlier, Kind::Flag, false, "Whether regular statement for Form 24Q/26Q/27Q/27EQ filed for earlier period"},
    // The 24Q batch's count and total of the salary details of specified
    // senior citizens (section 194P), from the year 2021-22.
    {F::bh::SeniorCount, Kind::Number, false, "Count of Salary Details Records of specified senior citizens (section 194P)"},
    {F::bh::SeniorGrossTotal, Kind::Amount, false,
     "Batch Total of - Gross Total Income as per Salary Detail of specified senior citizens (section 194P)"},
}};

const Layout kChallan = {"CD", kChallanFields, 0, {
    {1, Kind::Number, true, "Line Number"},
    {F::cd::BatchNumber, Kind::Number, true, "Batch Number"},
    {F::cd::Serial, Kind::Number, true, "Challan-Detail Record Number"},
    {F::cd::DeducteeCount, Kind::Number, true, "Count of Deductee / Party Records"},
    {F::cd::Nil, Kind::Flag, true, "NIL Challan Indicator"},
    {F::cd::BsrCode, Kind::Bsr, false, "Bank-Branch Code / Form 24G Receipt Number"},
    {F::cd::DepositDate, Kind::Date, false, "Date of Bank Challan / Transfer Voucher"},
    {F::cd::SectionCode, Kind::SectionCode, false, "Section"},
    {F::cd::Tax, Kind::Amount, true, "Oltas TDS / TCS - Income Tax"},
    {F::cd::Surcharge, Kind::Amount, true, "Oltas TDS / TCS - Surcharge"},
    {F::cd::Cess, Kind::Amount, true, "Oltas TDS / TCS - Cess"},
    {F::cd::Interest, Kind::Amount, true, "Oltas TDS / TCS - Interest Amount"},
    {F::cd::Others, Kind::Amount, true, "Oltas TDS / TCS - Others (amount)"},
    {F::cd::Total, Kind::Amount, true, "Total of Deposit Amount as per Challan/Transfer Voucher Number"},
    {F::cd::AnnexTotal, Kind::Amount, false, "Total Tax Deposit Amount as per deductee annexure"},
    {F::cd::AnnexTax, Kind::Amount, false, "TDS / TCS - Income Tax"},
    {F::cd::AnnexSurcharge, Kind::Amount, false, "TDS / TCS - Surcharge"},
    {F::cd::AnnexCess, Kind::Amount, false, "TDS / TCS - Cess"},
    {F::cd::AnnexSum, Kind::Amount, false, "Sum of Total Income Tax Deducted at Source"},
    {F::cd::AnnexInterest, Kind::Amount, false, "TDS / TCS - Interest Amount"},
    {F::cd::AnnexOthers, Kind::Amount, false, "TDS / TCS - Others (amount)"},
    {F::cd::BookEntry, Kind::Flag, false, "By Book entry / Cash"},
    {F::cd::Fee, Kind::Amount, false, "Fee"},
    {F::cd::MinorHead, Kind::Number, false, "Minor Head of Challan"},
}};

const Layout kDeductee = {"DD", kDeducteeFields, 0, {
    {1, Kind::Number, true, "Line Number"},
    {F::dd::BatchNumber, Kind::Number, true, "Batch Number"},
    {F::dd::ChallanSerial, Kind::Number, true, "Challan-Detail Record Number"},
    {F::dd::RecordNo, Kind::Number, true, "Deductee / Party Detail Record No"},
    {F::dd::Mode, Kind::Fixed, true, "Mode", "O", "A|U|D|O"},
    {F::dd::DeducteeCode, Kind::DeducteeCode, false, "Deductee / Party Code"},
    {F::dd::Pan, Kind::Pan, false, "PAN of the Deductee / Party", kPersonPanWords},
    {F::dd::Tds, Kind::Amount, true, "TDS / TCS - Income Tax for the period"},
    {F::dd::Surcharge, Kind::Amount, true, "TDS / TCS - Surcharge for the period"},
    {F::dd::Cess, Kind::Amount, true, "TDS / TCS - Cess"},
    {F::dd::TotalDeducted, Kind::Amount, true, "Total Income Tax Deducted at Source"},
    {18, Kind::Amount, false, "Last Total Income Tax Deducted at Source"},
    {F::dd::TotalDeposited, Kind::Amount, true, "Total Tax Deposited"},
    {20, Kind::Amount, false, "Last Total Tax Deposited"},
    {F::dd::Purchases, Kind::Amount, false, "Total Value of Purchase"},
    {F::dd::AmountPaid, Kind::Amount, true, "Amount of Payment / Credit"},
    {F::dd::PaymentDate, Kind::Date, false, "Date on which Amount paid / Credited"},
    {F::dd::DeductionDate, Kind::Date, false, "Date on which tax Deducted / Collected"},
    {F::dd::DepositDate, Kind::Date, false, "Date of Deposit"},
    {F::dd::Rate, Kind::Rate, false, "Rate at which Tax Deducted / Collected"},
    {F::dd::BookEntry, Kind::Flag, false, "Paid by Book Entry or otherwise"},
    {F::dd::SectionCode, Kind::SectionCode, false, "Section Code"},
    {F::dd::CashWithdrawal1, Kind::Amount, false, "Cash withdrawal exceeding 1 crore"},
    {F::dd::CashWithdrawal1 + 1, Kind::Amount, false, "Cash withdrawal over 20 lakh up to 1 crore"},
    {F::dd::CashWithdrawal1 + 2, Kind::Amount, false, "Cash withdrawal exceeding 1 crore (clause ii)"},
    {F::dd::CashWithdrawal1 + 3, Kind::Amount, false, "Cash withdrawal exceeding 3 crore"},
    {F::dd::CashWithdrawal1 + 4, Kind::Amount, false, "Cash withdrawal over 20 lakh up to 3 crore"},
    {F::dd::CashWithdrawal1 + 5, Kind::Amount, false, "Cash withdrawal exceeding 3 crore (clause ii)"},
    {F::dd::OptOut115BAC, Kind::Flag, false, "Opting out of taxation regime u/s 115BAC (1A)"},
}};

const Layout kSalary = {"SD", kSalaryDetailFields, 0, [] {
    using namespace F::sd;
    std::vector<Rule> r = {
        {1, Kind::Number, true, "Line Number"},
        {BatchNumber, Kind::Number, true, "Batch Number"},
        {RecordNo, Kind::Number, true, "Salary Details Record No"},
        {Mode, Kind::Fixed, true, "Mode", "A", "A|D|U"},
        {Pan, Kind::Pan, false, "PAN of the Employee", kPersonPanWords},
        {From, Kind::Date, true, "Date from which employed with current employer"},
        {To, Kind::Date, true, "Date to which employed with current employer"},
        {Section16Count, Kind::Number, true, "Count of Salary Details - Section 16 Detail Records"},
        {ChapterVIACount, Kind::Number, true, "Count of Salary Details - Chapter VIA Detail Records"},
        {HigherRate, Kind::Flag, false, "Whether tax deducted at higher rate"},
        {RentAboveLakh, Kind::Flag, false, "Whether aggregate rent payment exceeds one lakh"},
        {LandlordCount, Kind::Number, false, "Count of PAN of the landlord"},
        {LenderInterest, Kind::Flag, false, "Whether interest paid to the lender"},
        {LenderCount, Kind::Number, false, "Count of PAN of the lender"},
        {Superannuation, Kind::Flag, false, "Whether contributions paid to superannuation fund"},
        {FundFrom, Kind::Date, false, "Date from of the superannuation fund"},
        {FundTo, Kind::Date, false, "Date to of the superannuation fund"},
        {FundAverageRate, Kind::Rate, false, "Average rate of deduction of tax during the preceding three years"},
        {Regime, Kind::Flag, false, "Whether opting out of taxation u/s 115BAC"},
    };
    const std::pair<int, const char*> amounts[] = {
        {TotalSalary, "Total amount of salary"},
        {Section16Total, "Gross total of deduction under section 16"},
        {IncomeSalaries, "Income chargeable under the head Salaries"},
        {GrossTotal, "Gross total income"},
        {ChapterVIATotal, "Aggregate amount of deductions under Chapter VI-A"},
        {TaxableIncome, "Total taxable income"},
        {IncomeTax, "Income tax on total income"},
        {Surcharge, "Surcharge"},
        {Cess, "Health and education cess"},
        {Relief89, "Income tax relief under section 89"},
        {NetTax, "Net income tax payable"},
        {TotalTds, "Total amount of tax deducted at source for the whole year"},
        {Aggregate80C, "Aggregate amount of deductions under sections 80C, 80CCC and 80CCD(1)"},
        {CurrentEmployerTaxable, "Taxable amount on which tax is deducted by the current employer"},
        {PreviousEmployerTaxable, "Taxable amount reported by the previous employer(s)"},
        {TdsFourQuarters, "Tax deducted by the current employer for the four quarters"},
        {PreviousEmployerTds, "Tax deducted by the previous employer(s)"},
        {FundRepaid, "Amount repaid from the superannuation fund"},
        {FundTax, "Tax deducted on the repayment from the superannuation fund"},
        {GrossWithRepayment, "Gross total income including the repayment from the superannuation fund"},
        {Salary17_1, "Salary under section 17(1)"},
        {Perquisites17_2, "Value of perquisites under section 17(2)"},
        {Profits17_3, "Profits in lieu of salary under section 17(3)"},
        {Travel10_5, "Travel concession under section 10(5)"},
        {Gratuity10_10, "Gratuity under section 10(10)"},
        {Pension10_10A, "Commuted pension under section 10(10A)"},
        {Leave10_10AA, "Leave salary encashment under section 10(10AA)"},
        {Hra10_13A, "House rent allowance under section 10(13A)"},
        {Other10, "Other exemptions under section 10"},
        {Total10, "Total exemption under section 10"},
        {IncomeOtherSources, "Income under the head other sources offered for TDS"},
        {Rebate87A, "Rebate under section 87A"},
        {Special10_14, "Other special allowances under section 10(14)"},
        {LastField, "Amount"},
    };
    for (const auto& [f, name] : amounts) r.push_back({f, Kind::Amount, false, name});
    // The amounts that carry a sign: the shortfall (+) or the excess (-)
    // of the tax deducted over the tax payable, and the income of the other
    // heads, which an admissible loss from house property makes negative.
    r.push_back({Shortfall, Kind::SignedAmount, false, "Shortfall in tax deduction (+) / Excess tax deduction (-)"});
    r.push_back({IncomeOtherHeads, Kind::SignedAmount, false, "Income under any head other than Salaries"});
    for (int i = 0; i < 4; ++i) {
        r.push_back({Landlord1 + 2 * i, Kind::Pan, false, "PAN of the landlord", kPersonPanWords});
        r.push_back({Lender1 + 2 * i, Kind::Pan, false, "PAN of the lender", kPersonPanWords});
    }
    return r;
}()};

const Layout kSection16 = {"S16", kSection16Fields, 0, {
    {1, Kind::Number, true, "Line Number"},
    {F::s16::BatchNumber, Kind::Number, true, "Batch Number"},
    {F::s16::SdRecordNo, Kind::Number, true, "Salary Details Record No"},
    {F::s16::Serial, Kind::Number, true, "Section 16 Detail Record No"},
    {F::s16::Amount, Kind::Amount, true, "Total Deduction under section 16"},
}};

const Layout kChapterVIA = {"C6A", kChapterVIAFields, kChapterVIA80CCEFields, {
    {1, Kind::Number, true, "Line Number"},
    {F::c6a::BatchNumber, Kind::Number, true, "Batch Number"},
    {F::c6a::SdRecordNo, Kind::Number, true, "Salary Details Record No"},
    {F::c6a::Serial, Kind::Number, true, "Chapter VI-A Detail Record No"},
    {F::c6a::Deductible, Kind::Amount, true, "Total deductible amount under Chapter VI-A"},
    {F::c6a::Gross, Kind::Amount, false, "Gross amount under Chapter VI-A"},
    {F::c6a::Qualifying, Kind::Amount, false, "Qualifying amount under Chapter VI-A"},
}};

// The older 24Q layout (a file header of 16 fields): the records of the
// newer layout cut to their older lengths, the fields in the same places,
// and an older salary block whose sub-records (S16, S10, C6A, S88) carry
// the number of their SD record.
Layout cut(const Layout& l, int fields) {
    Layout c{l.type, fields, 0, {}};
    for (const Rule& r : l.rules)
        if (r.field <= fields) c.rules.push_back(r);
    return c;
}
const Layout kOlderFileHeader = cut(kFileHeader, older24::kFileHeaderFields);
const Layout kOlderBatchHeader = cut(kBatchHeader, older24::kBatchHeaderFields);
const Layout kOlderChallan = cut(kChallan, older24::kChallanFields);
const Layout kOlderDeductee = cut(kDeductee, older24::kDeducteeFields);
const Layout kOlderSalary = {"SD", older24::kSalaryDetailFields, 0, {
    {1, Kind::Number, true, "Line Number"},
    {F::sd::BatchNumber, Kind::Number, true, "Batch Number"},
    {F::sd::RecordNo, Kind::Number, true, "Salary Details Record No"},
    {F::sd::Mode, Kind::Fixed, true, "Mode", "A", "A|D|U"},
    {F::sd::Pan, Kind::Pan, false, "PAN of the Employee", kPersonPanWords},
}};
Layout olderSub(const char* type, int fields) {
    return {type, fields, 0, {
        {1, Kind::Number, true, "Line Number"},
        {F::s16::BatchNumber, Kind::Number, true, "Batch Number"},
        {F::s16::SdRecordNo, Kind::Number, true, "Salary Details Record No"},
    }};
}
const Layout kOlderSection16 = olderSub("S16", older24::kSection16Fields);
const Layout kOlderSection10 = olderSub("S10", older24::kSection10Fields);
const Layout kOlderChapterVIA = olderSub("C6A", older24::kChapterVIAFields);
const Layout kOlderRebate = olderSub("S88", older24::kRebateFields);

const Layout* layoutOf(QStringView type, bool older) {
    if (older) {
        for (const Layout* l : {&kOlderFileHeader, &kOlderBatchHeader, &kOlderChallan, &kOlderDeductee, &kOlderSalary,
                                &kOlderSection16, &kOlderSection10, &kOlderChapterVIA, &kOlderRebate})
            if (type == QLatin1String(l->type)) return l;
        return nullptr;
    }
    for (const Layout* l : {&kFileHeader, &kBatchHeader, &kChallan, &kDeductee, &kSalary, &kSection16, &kChapterVIA})
        if (type == QLatin1String(l->type)) return l;
    return nullptr;
}

// An amount the field check has passed, in paise.
qint64 paiseOf(QStringView v) {
    const qsizetype point = v.indexOf(u'.');
    const QStringView whole = point < 0 ? v : v.first(point);
    const QStringView part = point < 0 ? QStringView() : v.sliced(point + 1);
    qint64 p = whole.toLongLong() * 100;
    if (!part.isEmpty()) p += part.size() == 1 ? part.toInt() * 10 : part.toInt();
    return p;
}
QString amountText(qint64 paise) {
    return QStringLiteral("%1.%2").arg(paise / 100).arg(paise % 100, 2, 10, QChar(u'0'));
}

bool digits(QStringView v, qsizetype from, qsizetype to) {
    if (from >= to) return false;
    for (qsizetype i = from; i < to; ++i)
        if (v[i] < u'0' || v[i] > u'9') return false;
    return true;
}

// A plain decimal: 1..`whole` digits, optionally a point and 1..`decimals`
// digits. No sign: the layouts have no amount or rate below zero.
bool decimalText(QStringView v, int whole, int decimals) {
    const qsizetype point = v.indexOf(u'.');
    const qsizetype end = point < 0 ? v.size() : point;
    if (!digits(v, 0, end) || end > whole) return false;
    if (point < 0) return true;
    return digits(v, point + 1, v.size()) && v.size() - point - 1 <= decimals;
}

bool realDate(QStringView v) {
    if (v.size() != 8 || !digits(v, 0, 8)) return false;
    return QDate(v.mid(4, 4).toInt(), v.mid(2, 2).toInt(), v.mid(0, 2).toInt()).isValid();
}

bool yearPair(QStringView v) {
    if (v.size() != 6 || !digits(v, 0, 6)) return false;
    return (v.mid(0, 4).toInt() + 1) % 100 == v.mid(4, 2).toInt();
}

bool oneOf(QStringView v, const char* allowed) {
    const QLatin1StringView all(allowed);
    qsizetype start = 0;
    for (;;) {
        qsizetype bar = all.indexOf(u'|', start);
        if (bar < 0) bar = all.size();
        if (v == all.sliced(start, bar - start)) return true;
        if (bar == all.size()) return false;
        start = bar + 1;
    }
}

// Field 8 of a deductee (party) record: a code of the form's list, the
// same in every year the program serves.
//  - 26Q: "01" companies, "02" others, as every published 26Q format shows
//    them; so did the 27Q and 27EQ formats of the validation utility's
//    3.x versions (3.6 among them), whose files other preparation
//    utilities still write.
//  - 27Q and 27EQ: the list "01" to "10" of the later formats (company,
//    individual, Hindu undivided family, the two kinds of association of
//    persons, co-operative society, firm, body of individuals, artificial
//    juridical person, others); "01" and "02" of the earlier list fall in
//    it too.
// The record is "^"-delimited with no padding: the formats' general note
// (Form 27Q regular, version 6.7 of 22 March 2021, note 9) asks for no
// leading zero on a number, and the formats show the codes with one; both
// widths are taken, no other ("001", "0", "11").
// A 24Q deduction row carries none.
bool deducteeCodeOf(const QString& form, QStringView v) {
    if (form == QLatin1String("24Q")) return false;
    if (v.size() == 2 && v[0] == u'0') v = v.sliced(1);   // "01".."09"
    if (!digits(v, 0, v.size()) || v.startsWith(u'0') || v.size() > 2) return false;
    const int n = v.toInt();
    return n >= 1 && n <= (form == QLatin1String("26Q") ? 2 : 10);
}

QString kindText(Kind k) {
    switch (k) {
    case Kind::Number: return QStringLiteral("is not a number of at most 9 digits");
    case Kind::Amount: return QStringLiteral("is not an amount (digits, at most 13 before the point and 2 after it)");
    case Kind::SignedAmount:
        return QStringLiteral("is not an amount (an optional \"-\", digits, at most 13 before the point and 2 after it)");
    case Kind::Rate: return QStringLiteral("is not a rate (digits, at most 3 before the point and 4 after it)");
    case Kind::Date: return QStringLiteral("is not a date of the form ddmmyyyy");
    case Kind::YearPair: return QStringLiteral("is not a year pair of the form yyyyyy (for example 202526)");
    case Kind::Quarter: return QStringLiteral("is not a quarter Q1, Q2, Q3 or Q4");
    case Kind::Flag: return QStringLiteral("is neither Y nor N");
    case Kind::Fixed: return QStringLiteral("is not a value this record allows");
    case Kind::SectionCode: return QStringLiteral("is not a section code of the form");
    case Kind::DeducteeCode: return QStringLiteral("is not a deductee code of the form");
    case Kind::Pan: return QStringLiteral("is not a PAN (five letters, four digits and a letter) or a word the field allows");
    case Kind::Tan: return QStringLiteral("is not a TAN (four letters, five digits and a letter)");
    case Kind::Bsr: return QStringLiteral("is not a BSR code of seven digits");
    case Kind::Pin: return QStringLiteral("is not a PIN code of six digits");
    }
    return QString();
}

QString fileTypeOf(const QString& form) {
    if (form == QLatin1String("24Q")) return QStringLiteral("SL1");
    if (form == QLatin1String("27EQ")) return QStringLiteral("TC1");
    return QStringLiteral("NS1");
}

} // namespace

QString StatementFault::describe(const QString& path) const {
    QString where = path;
    if (line > 0) {
        where += QStringLiteral(": ");
        where += QStringLiteral("line %1").arg(line);
        if (!recordType.isEmpty()) where += QStringLiteral(" (%1 record)").arg(recordType);
    }
    if (field > 0) {
        where += QStringLiteral(", field %1").arg(field);
        if (!fieldName.isEmpty()) where += QStringLiteral(" (%1)").arg(fieldName);
    }
    return where + QStringLiteral(": ") + what;
}

// ---------------------------------------------------------------- checker

struct StatementChecker::State {
    SectionKnown known;
    std::optional<StatementFault> fault;
    StatementFacts facts;
    std::vector<QStringView> fields;
    QString type;
    qint64 lineNo = 0;

    // What the headers declared, with the line and field that declared it.
    struct Declared {
        qint64 count = -1;     // -1: nothing open
        qint64 line = 0;
        int field = 0;
        QString type, name;
        qint64 seen = 0;
    };
    Declared batchesDeclared, challansDeclared, deducteesDeclared, salariesDeclared, s16Declared, c6aDeclared;
    QString fileType, form, batch;
    int quarter = 0;
    int yearEnd = 0;             // the batch's year end: the first year of its assessment year
    qint64 challanSerial = 0;
    qint64 challanWritten = 0;   // field 4 of the challan record before
    qint64 salaryNo = 0;
    qint64 salaryWritten = 0;    // field 4 of the salary details record before
    bool inSalaries = false;     // an SD met: no challan or deduction row may follow in the batch
    bool c6aMet = false;         // a C6A of the current SD met: no S16 may follow
    bool correction = false;     // upload type "C": batches of the correction types
    bool older = false;          // the older 24Q layout (a file header of 16 fields)
    QString corrType;            // the batch's correction type ("" in a regular statement)
    // The batch header's totals, compared with the sums of its records when
    // the batch closes (a regular statement's: a correction batch carries
    // only the records it corrects).
    struct Totals {
        qint64 line = 0;
        QString deposit, gross;  // fields 47 and 50 as written ("" when empty)
        qint64 depositSum = 0, grossSum = 0;
        bool open = false;
    } totals;

    bool fail(int field, const QString& what, const QString& name = {}) {
        StatementFault f;
        f.line = lineNo;
        f.field = field;
        f.recordType = type;
        f.fieldName = name;
        f.what = what;
        fault = f;
        return false;
    }
    bool failDeclared(const Declared& d, const QString& what) {
        StatementFault f;
        f.line = d.line;
        f.field = d.field;
        f.recordType = d.type;
        f.fieldName = d.name;
        f.what = what;
        fault = f;
        return false;
    }
    qint64 number(int field) const { return fields[std::size_t(field - 1)].toLongLong(); }
    QStringView at(int field) const { return fields[std::size_t(field - 1)]; }

    void open(Declared& d, int field, const char* name) {
        d = Declared{number(field), lineNo, field, type, QString::fromLatin1(name), 0};
    }
    // The records counted under `d` must be as many as it declared.
    bool close(Declared& d, const char* records) {
        if (d.count < 0) return true;
        if (d.seen != d.count) {
            return failDeclared(d, QStringLiteral("declares %1 %2, the file has %3 of them")
                                       .arg(d.count).arg(QString::fromLatin1(records)).arg(d.seen));
        }
        d.count = -1;
        return true;
    }
    bool count(Declared& d, const char* records) {
        ++d.seen;
        if (d.count >= 0 && d.seen > d.count)
            return fail(0, QStringLiteral("one %1 more than line %2 declares (%3)")
                               .arg(QString::fromLatin1(records)).arg(d.line).arg(d.count));
        return true;
    }
    // Field `field` must be `expected`: a running number or the number of the record it belongs to.
    bool expect(int field, qint64 expected, const char* what) {
        if (number(field) == expected) return true;
        return fail(field, QStringLiteral("is %1 where %2 %3 is expected")
                               .arg(at(field).toString(), QString::fromLatin1(what)).arg(expected));
    }

    bool checkFields(const Layout& l) {
        // The format is ASCII text: a control character, or a byte above
        // 0x7e (a letter of another alphabet, bytes of another encoding),
        // is no value of any field. Lines are read as single bytes, so
        // each character here is one byte of the file.
        for (std::size_t i = 0; i < fields.size(); ++i)
            for (QChar c : fields[i]) {
                if (c.unicode() >= 0x20 && c.unicode() < 0x7f) continue;
                const QString byte = QStringLiteral("0x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
                return fail(int(i) + 1, c.unicode() > 0x7f
                                            ? QStringLiteral("holds the byte %1, which is not ASCII text").arg(byte)
                                            : QStringLiteral("holds the control character %1").arg(byte));
            }
        for (const Rule& r : l.rules) {
            if (r.field > int(fields.size())) continue;   // a shorter form of the record
            const QStringView v = fields[std::size_t(r.field - 1)];
            if (v.isEmpty()) {
                if (r.required && requiredHere(r, l)) return fail(r.field, QStringLiteral("is empty"), QString::fromLatin1(r.name));
                continue;
            }
            bool ok = false;
            switch (r.kind) {
            case Kind::Number: ok = digits(v, 0, v.size()) && v.size() <= 9; break;
            case Kind::Amount: ok = decimalText(v, 13, 2); break;
            case Kind::SignedAmount: ok = decimalText(v.startsWith(u'-') ? v.mid(1) : v, 13, 2); break;
            case Kind::Rate: ok = decimalText(v, 3, 4); break;
            case Kind::Date: ok = realDate(v); break;
            case Kind::YearPair: ok = yearPair(v); break;
            case Kind::Quarter: ok = v == u"Q1" || v == u"Q2" || v == u"Q3" || v == u"Q4"; break;
            case Kind::Flag: ok = v == u"Y" || v == u"N"; break;
            case Kind::Fixed: ok = oneOf(v, correction && r.correctionAllowed ? r.correctionAllowed : r.allowed); break;
            case Kind::SectionCode: ok = !known || known(form, v.toString()); break;
            case Kind::DeducteeCode: ok = deducteeCodeOf(form, v); break;
            case Kind::Pan:
                ok = r.allowed ? DIZO_Main::IsPanForm(v.toString()) || oneOf(v, r.allowed)
                               : DIZO_Main::IsValidPAN(v.toString());
                break;
            case Kind::Tan: ok = DIZO_Main::IsValidTAN(v.toString()); break;
            case Kind::Bsr: ok = tds::masters::IsBsrCodeFormat(v.toString()); break;
            case Kind::Pin: ok = DIZO_Main::IsValidPIN(v.toString()); break;
            }
            if (!ok && (r.kind == Kind::Amount || r.kind == Kind::Rate) && v.startsWith(u'-'))
                return fail(r.field,
                            QStringLiteral("\"%1\" is negative: a statement file holds no %2 below zero")
                                .arg(v.toString(), QLatin1String(r.kind == Kind::Amount ? "amount" : "rate")),
                            QString::fromLatin1(r.name));
            if (!ok) return fail(r.field, QStringLiteral("\"%1\" %2").arg(v.toString(), kindText(r.kind)), QString::fromLatin1(r.name));
        }
        return true;
    }

    // A correction batch carries only what it corrects: of the fields the
    // regular layout requires, it must fill the record's numbers and the
    // batch header's form and period; a record's mode may be empty (a PAN
    // update), and amounts and dates are checked where they are written.
    bool requiredHere(const Rule& r, const Layout& l) const {
        if (!correction) return true;
        if (r.correctionAllowed) return false;
        if (l.type == std::string_view("FH") || l.type == std::string_view("BH"))
            return r.kind != Kind::Amount && r.kind != Kind::Date && r.field != F::bh::ChallanCount;
        return r.kind == Kind::Number && r.field <= 4;
    }

    bool record() {
        if (lineNo == 1 && type == QLatin1String("FH")) older = fields.size() == std::size_t(older24::kFileHeaderFields);
        const Layout* l = layoutOf(QStringView(type), older);
        if (!l) return fail(2, QStringLiteral("\"%1\" is not a record type of a statement").arg(type), QStringLiteral("Record Type"));
        const int n = int(fields.size());
        // A correction batch with no challan to report writes the shorter
        // challan record of 39 fields.
        const bool shortChallan = correction && !older && type == QLatin1String("CD") && n == older24::kChallanFields;
        if (n != l->fields && n != l->otherFields && !shortChallan)
            return fail(0, QStringLiteral("has %1 fields where the %2 record has %3").arg(n).arg(type).arg(l->fields));
        if (type == QLatin1String("FH") ? lineNo != 1 : lineNo == 1)
            return fail(2, QStringLiteral("the file must begin with its file header (FH) and have only one"), QStringLiteral("Record Type"));
        if (!checkFields(*l)) return false;
        if (!expect(1, lineNo, "line number")) return false;

        if (type == QLatin1String("FH")) {
            open(batchesDeclared, F::fh::BatchCount, "Total No. of Batches");
            fileType = at(F::fh::FileType).toString();
            correction = at(F::fh::UploadType) == u"C";
            return true;
        }
        if (type == QLatin1String("BH")) {
            if (!closeBatch()) return false;
            if (!count(batchesDeclared, "batch")) return false;
            if (!expect(F::bh::BatchNumber, batchesDeclared.seen, "batch number")) return false;
            const QString thisForm = at(F::bh::FormNumber).toString();
            if (!form.isEmpty() && thisForm != form)
                return fail(F::bh::FormNumber, QStringLiteral("is %1 under a file of %2").arg(thisForm, form), QStringLiteral("Form Number"));
            if (fileType != fileTypeOf(thisForm))
                return fail(F::bh::FormNumber, QStringLiteral("is %1 in a file of type %2").arg(thisForm, fileType), QStringLiteral("Form Number"));
            corrType = at(F::bh::CorrectionType).toString();
            if (correction && corrType.isEmpty())
                return fail(F::bh::CorrectionType, QStringLiteral("is empty: the upload type C of the file header makes a correction file, whose every batch names its correction type"),
                            QStringLiteral("Correction Type"));
            form = thisForm;
            batch = at(F::bh::BatchNumber).toString();
            quarter = int(at(F::bh::Period).mid(1).toInt());
            yearEnd = int(at(F::bh::AssessmentYear).left(4).toInt());
            totals = Totals{};
            if (!correction) {
                totals.open = true;
                totals.line = lineNo;
                totals.deposit = at(F::bh::DepositTotal).toString();
                if (!older && form == QLatin1String("24Q") && quarter == 4) totals.gross = at(F::bh::GrossIncomeTotal).toString();
            }
            if (facts.formNumber.isEmpty()) {
                facts.formNumber = form;
                facts.quarter = quarter;
            }
            ++facts.batches;
            challanSerial = salaryNo = 0;
            inSalaries = false;
            open(challansDeclared, F::bh::ChallanCount, "Count of Challan/transfer voucher Records");
            // The older layout's salary blocks are not counted in its header.
            const bool salaries = !older && form == QLatin1String("24Q") &&
                                  (correction ? salaryBatch() : quarter == 4);
            if (salaries) {
                if (at(F::bh::EmployeeCount).isEmpty()) {
                    if (!correction || corrType == QLatin1String("C4"))
                        return fail(F::bh::EmployeeCount, QStringLiteral("is empty"), QStringLiteral("Count of Salary Details Records"));
                } else {
                    open(salariesDeclared, F::bh::EmployeeCount, "Count of Salary Details Records");
                }
            }
            return true;
        }
        if (form.isEmpty()) return fail(2, QStringLiteral("comes before the batch header (BH)"), QStringLiteral("Record Type"));
        const int batchField = 3;
        if (at(batchField) != batch)
            return fail(batchField, QStringLiteral("is %1 under batch %2").arg(at(batchField).toString(), batch), QStringLiteral("Batch Number"));

        if (type == QLatin1String("CD")) {
            if (inSalaries) return fail(2, QStringLiteral("a challan record after the salary details"), QStringLiteral("Record Type"));
            if (!close(deducteesDeclared, "deductee records")) return false;
            if (!count(challansDeclared, "challan record")) return false;
            if (!correction && !expect(F::cd::Serial, ++challanSerial, "challan record number")) return false;
            if (correction) ++challanSerial;
            challanWritten = number(F::cd::Serial);
            ++facts.challans;
            if (totals.open) totals.depositSum += paiseOf(at(F::cd::Total));
            open(deducteesDeclared, F::cd::DeducteeCount, "Count of Deductee / Party Records");
            return true;
        }
        if (type == QLatin1String("DD")) {
            if (challanSerial == 0 || inSalaries)
                return fail(2, QStringLiteral("a deductee record outside a challan"), QStringLiteral("Record Type"));
            if (form == QLatin1String("24Q") ? !at(F::dd::DeducteeCode).isEmpty()
                                             : !correction && at(F::dd::DeducteeCode).isEmpty())
                return fail(F::dd::DeducteeCode,
                            form == QLatin1String("24Q") ? QStringLiteral("holds a deductee code: a deductee record of another form under a 24Q batch")
                                                         : QStringLiteral("is empty"),
                            QStringLiteral("Deductee / Party Code"));
            // Every payment to a non-resident names its nature of remittance
            // (the field the 27Q layout adds from the year end 2014); a row a
            // correction deletes carries no more than its filed identity.
            if (form == QLatin1String("27Q") && yearEnd >= 2014 && at(F::dd::Mode) != QLatin1String("D")) {
                const QStringView remittance = at(F::dd::Remittance);
                const QString name = QStringLiteral("Nature of Remittance");
                if (remittance.isEmpty()) return fail(F::dd::Remittance, QStringLiteral("is empty"), name);
                if (!digits(remittance, 0, remittance.size()) || remittance.size() > 2 || remittance.toInt() == 0)
                    return fail(F::dd::Remittance,
                                QStringLiteral("\"%1\" is not a nature of remittance code").arg(remittance.toString()), name);
            }
            // A correction names each challan by its serial in the filed
            // statement, so its deductee records follow that serial.
            if (!expect(F::dd::ChallanSerial, correction ? challanWritten : challanSerial,
                        "challan record number"))
                return false;
            if (!count(deducteesDeclared, "deductee record")) return false;
            // (A correction names its rows by their numbers in the filed statement.)
            if (!correction && !expect(F::dd::RecordNo, deducteesDeclared.seen, "deductee record number")) return false;
            ++facts.deductees;
            return true;
        }
        if (type == QLatin1String("SD")) {
            if (form != QLatin1String("24Q") || (correction ? !salaryBatch() : !older && quarter != 4))
                return fail(2, correction ? QStringLiteral("a salary details record in a %1 batch (only C4 and C5 batches carry them)").arg(corrType)
                                          : QStringLiteral("a salary details record outside a 24Q statement of the fourth quarter"),
                            QStringLiteral("Record Type"));
            if (!inSalaries && !(close(deducteesDeclared, "deductee records") && close(challansDeclared, "challan records")))
                return false;
            if (!closeSalary()) return false;
            inSalaries = true;
            if (!count(salariesDeclared, "salary details record")) return false;
            ++salaryNo;
            if (!correction && !expect(F::sd::RecordNo, salaryNo, "salary details record number")) return false;
            salaryWritten = number(F::sd::RecordNo);
            ++facts.salaries;
            if (totals.open && !totals.gross.isEmpty()) totals.grossSum += paiseOf(at(F::sd::GrossTotal));
            if (!older) {
                open(s16Declared, F::sd::Section16Count, "Count of Salary Details - Section 16 Detail Records");
                open(c6aDeclared, F::sd::ChapterVIACount, "Count of Salary Details - Chapter VIA Detail Records");
            }
            c6aMet = false;
            return true;
        }
        // A sub-record: under the salary details record before it.
        const bool s16 = type == QLatin1String("S16");
        if (!inSalaries) return fail(2, QStringLiteral("a %1 record outside a salary details record").arg(type), QStringLiteral("Record Type"));
        if (older) {
            ++facts.others;
            return expect(F::s16::SdRecordNo, salaryWritten, "salary details record number");
        }
        if (s16 && c6aMet) return fail(2, QStringLiteral("a section 16 record after the chapter VI-A records"), QStringLiteral("Record Type"));
        if (!expect(F::s16::SdRecordNo, salaryWritten, "salary details record number")) return false;
        Declared& d = s16 ? s16Declared : c6aDeclared;
        if (!count(d, s16 ? "section 16 record" : "chapter VI-A record")) return false;
        if (!expect(F::s16::Serial, d.seen, "detail record number")) return false;
        if (!s16) c6aMet = true;
        ++facts.others;
        return true;
    }

    bool closeSalary() {
        return close(s16Declared, "section 16 records") && close(c6aDeclared, "chapter VI-A records");
    }
    // The batches of a correction that carry salary details: added or
    // deleted employees (C4) and their PAN updates (C5).
    bool salaryBatch() const { return corrType == QLatin1String("C4") || corrType == QLatin1String("C5"); }

    bool closeBatch() {
        return close(deducteesDeclared, "deductee records") && close(challansDeclared, "challan records") &&
               closeSalary() && close(salariesDeclared, "salary details records") && closeTotals();
    }
    // A batch total is the sum of its records' amounts, to the paisa.
    bool closeTotals() {
        if (!totals.open) return true;
        totals.open = false;
        auto differs = [&](const QString& declared, qint64 sum, int field, const char* name, const char* records) {
            if (declared.isEmpty() || paiseOf(declared) == sum) return false;
            StatementFault f;
            f.line = totals.line;
            f.field = field;
            f.recordType = QStringLiteral("BH");
            f.fieldName = QString::fromLatin1(name);
            f.what = QStringLiteral("is %1 where the %2 add up to %3").arg(declared, QString::fromLatin1(records), amountText(sum));
            fault = f;
            return true;
        };
        return !differs(totals.deposit, totals.depositSum, F::bh::DepositTotal,
                        "Batch Total of - Total of Deposit Amount as per Challan", "challan records' totals of deposit") &&
               !differs(totals.gross, totals.grossSum, F::bh::GrossIncomeTotal,
                        "Batch Total of - Gross Total Income as per Salary Detail", "salary details' gross total incomes");
    }
};

StatementChecker::StatementChecker(SectionKnown known) : s_(std::make_unique<State>()) { s_->known = std::move(known); }
StatementChecker::~StatementChecker() = default;

bool StatementChecker::line(QStringView text) {
    State& s = *s_;
    if (s.fault) return false;
    ++s.lineNo;
    s.facts.lines = s.lineNo;
    s.fields.clear();
    qsizetype start = 0;
    for (;;) {
        const qsizetype caret = text.indexOf(u'^', start);
        if (caret < 0) {
            s.fields.push_back(text.mid(start));
            break;
        }
        s.fields.push_back(text.mid(start, caret - start));
        start = caret + 1;
    }
    s.type = s.fields.size() >= 2 ? s.fields[1].toString() : QString();
    if (text.isEmpty()) return s.fail(0, QStringLiteral("is empty"));
    if (s.fields.size() < 2) return s.fail(0, QStringLiteral("has no record type"));
    return s.record();
}

void StatementChecker::tooLong(qint64 length) {
    State& s = *s_;
    if (s.fault) return;
    ++s.lineNo;
    s.type.clear();
    s.fail(0, QStringLiteral("is %1 characters long, longer than any record of a statement (%2)")
                  .arg(length).arg(kMaxStatementLine));
}

bool StatementChecker::finish() {
    State& s = *s_;
    if (s.fault) return false;
    if (s.lineNo == 0) {
        s.type.clear();
        return s.fail(0, QStringLiteral("the file is empty"));
    }
    if (s.form.isEmpty()) {
        ++s.lineNo;
        s.type.clear();
        return s.fail(0, QStringLiteral("the file ends before its batch header (BH)"));
    }
    if (!s.closeBatch() || !s.close(s.batchesDeclared, "batches")) return false;
    return true;
}

const std::optional<StatementFault>& StatementChecker::fault() const { return s_->fault; }
const StatementFacts& StatementChecker::facts() const { return s_->facts; }

// ---------------------------------------------------------------- lines

StatementLines::StatementLines(const QString& path) : file_(std::make_unique<QFile>(path)) {}
StatementLines::~StatementLines() = default;

bool StatementLines::open() {
    // Only a regular file: a named pipe or a device picked as the statement
    // would hang the read.
    const int fd = tds::openRegularFile(file_->fileName(), &error_);
    if (fd < 0) return false;
    if (file_->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
    error_ = file_->errorString();
    ::close(fd);
    return false;
}

qint64 StatementLines::size() const { return file_->size(); }

bool StatementLines::fill() {
    if (eof_) return false;
    buffer_.remove(0, at_);
    at_ = 0;
    const qsizetype have = buffer_.size();
    constexpr qsizetype chunk = 1 << 16;
    buffer_.resize(have + chunk);
    const qint64 got = file_->read(buffer_.data() + have, chunk);
    if (got < 0) {
        error_ = file_->errorString();
        buffer_.resize(have);
        eof_ = true;
        return false;
    }
    buffer_.resize(have + qsizetype(got));
    if (got == 0) eof_ = true;
    return got > 0;
}

bool StatementLines::next(QString& line, qint64* tooLong) {
    if (tooLong) *tooLong = 0;
    qint64 skipped = 0;   // bytes of an over-long line already dropped
    for (;;) {
        const qsizetype nl = buffer_.indexOf('\n', at_);
        if (nl >= 0 || (eof_ && at_ < buffer_.size())) {
            const qsizetype end = nl >= 0 ? nl : buffer_.size();
            qsizetype stop = end;
            if (stop > at_ && buffer_[stop - 1] == '\r') --stop;
            const qint64 length = skipped + (stop - at_);
            if (length > kMaxStatementLine) {
                line = QString::fromLatin1(buffer_.constData() + at_, std::min<qsizetype>(stop - at_, kMaxStatementLine));
                if (tooLong) *tooLong = length;
            } else {
                line = QString::fromLatin1(buffer_.constData() + at_, stop - at_);
            }
            at_ = nl >= 0 ? nl + 1 : buffer_.size();
            return true;
        }
        if (eof_) return false;
        // No line end in what is held: an over-long line is dropped as it
        // is read, keeping only a little more than the longest record.
        if (buffer_.size() - at_ > kMaxStatementLine * 2) {
            const qsizetype drop = buffer_.size() - at_ - kMaxStatementLine;
            skipped += drop;
            buffer_.remove(at_ + kMaxStatementLine, drop);
        }
        if (!fill() && !error_.isEmpty()) return false;
    }
}

std::optional<StatementFault> checkStatementFile(const QString& path, const StatementChecker::SectionKnown& known,
                                                 StatementFacts* facts,
                                                 const std::function<void(qint64, const QString&)>& perLine) {
    StatementLines lines(path);
    StatementFault unreadable;
    unreadable.unreadable = true;
    if (!lines.open()) {
        unreadable.what = QStringLiteral("the file cannot be read: %1").arg(lines.error());
        return unreadable;
    }
    StatementChecker checker(known);
    QString text;
    qint64 longLength = 0;
    qint64 number = 0;
    while (lines.next(text, &longLength)) {
        if (perLine) perLine(++number, text);
        if (longLength > 0) {
            checker.tooLong(longLength);
            break;
        }
        if (!checker.line(text)) break;
    }
    if (!lines.error().isEmpty() && !checker.fault()) {
        unreadable.line = checker.facts().lines + 1;
        unreadable.what = QStringLiteral("the file cannot be read: %1").arg(lines.error());
        return unreadable;
    }
    checker.finish();
    if (facts) *facts = checker.facts();
    return checker.fault();
}

} // namespace tds::etds
