// Loading, seeding, arithmetic, tax and saving of the salary detail rows.
#include "returns/salary/SalaryDetailsData.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>
#include "platform/core/values.h"
#include "platform/core/workaside.h"
#include "platform/db/dbutil.h"
#include "returns/salary/RowStatements.h"
#include "returns/salary/SalaryPartB.h"
#include "shell/modTax.h"

namespace tds::salary {

using db::Params;
using db::Value;
namespace V = tds::values;

namespace {

const QString kSalaryTable = QStringLiteral("[24_Salary_Trans]");
const QString kDeductionTable = QStringLiteral("[24_DEDUCTEE_TRANS]");
const QString kOthersTable = QStringLiteral("Form_16_Deduct_Others_Annual");
constexpr int kFamilyLimit = 150000;   // section 80CCE

Decimal num(const SalaryRow& row, int col) { return V::numericValue(row.value(col)); }

// A number rounded to a whole one (halves to the even neighbour).
long long whole(Decimal d) { return d.roundHalfEven(0).units() / Decimal::kUnit; }

Decimal minOf(Decimal a, Decimal b) { return a < b ? a : b; }

Decimal round2(Decimal d) { return d.roundHalfAway(2); }

// Grid row `r` (1-based) exists and is followed by at least one more row.
void ensureRowAfter(SalaryRows& rows, int r) {
    while (int(rows.size()) < r + 1) rows.push_back(emptySalaryRow());
}

// Empty rows for a load of many stored rows, made on a thread of their own
// while the load's query runs: a row's cells are fresh memory, and the
// system handing out that memory (a page fault every row or so) costs
// nearly half as much as reading the rows (5,000 rows: 10 ms). The load
// takes them in order; past the rows made (or without a thread) it makes
// its own.
class EmptyRowsAside {
public:
    explicit EmptyRowsAside(size_t count) {
        // Below this many rows a thread costs more than it saves.
        constexpr size_t kRowsForThread = 512;
        if (count < kRowsForThread) return;
        rows_.resize(count);
        try {
            worker_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            rows_.clear();   // the load makes its own
        }
    }
    ~EmptyRowsAside() {
        stop_.store(true, std::memory_order_relaxed);
        if (worker_.joinable()) worker_.join();
    }
    EmptyRowsAside(const EmptyRowsAside&) = delete;
    EmptyRowsAside& operator=(const EmptyRowsAside&) = delete;

    SalaryRow take() {
        if (next_ >= rows_.size()) return emptySalaryRow();
        if (next_ >= ready_) {
            std::unique_lock lock(m_);
            madeCv_.wait(lock, [&] { return made_ > next_ || ended_; });
            ready_ = made_;
            if (next_ >= ready_) return emptySalaryRow();   // the thread gave up
        }
        return std::move(rows_[next_++]);
    }

private:
    void run() {
        constexpr size_t kBatch = 64;   // rows made between two reports
        size_t i = 0;
        try {
            for (; i < rows_.size() && !stop_.load(std::memory_order_relaxed); ++i) {
                rows_[i] = emptySalaryRow();
                if ((i + 1) % kBatch == 0) report(i + 1, false);
            }
        } catch (const std::bad_alloc&) {
            // The load makes the rest itself (and meets the failure there).
        }
        report(i, true);
    }
    void report(size_t made, bool ended) {
        {
            std::lock_guard lock(m_);
            made_ = made;
            ended_ = ended;
        }
        madeCv_.notify_one();
    }

    std::vector<SalaryRow> rows_;
    size_t next_ = 0;    // the next row the load takes
    size_t ready_ = 0;   // rows made as last seen by the load
    std::mutex m_;
    std::condition_variable madeCv_;
    size_t made_ = 0;      // under m_
    bool ended_ = false;   // under m_
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

// The caller's work on each stored row of a large load (its totals and
// looks, about a third as long as reading the row) is done aside while the
// load reads the rows after it; the load waits for it before the rows can
// move (a push past the room reserved) and before it fills the master cells.
using StoredRowWork = tds::WorkAside<SalaryRow>;

// ---- conversions of stored values into cells

// The whole rupees of a stored number that formats as its own digits: an
// integer within the range of amounts, or a whole real below 9 * 10^14 (as
// Decimal::fromDouble takes it); nullopt for any other value.
std::optional<long long> storedWholeAmount(const Value& v) {
    constexpr long long kLimit = std::numeric_limits<std::int64_t>::max() / Decimal::kUnit;
    if (v.type() == Value::Type::Integer) {
        const long long n = v.toInt64();
        if (n >= -kLimit && n <= kLimit) return n;
    } else if (v.type() == Value::Type::Real) {
        const double d = v.toDouble();
        if (std::fabs(d) < 9e14 && d == std::trunc(d)) return static_cast<long long>(d);
    }
    return std::nullopt;
}

// "#0.00" of whole rupees, what V::formatAmount gives for them, written
// from the digits: a load formats every stored amount of every row.
QString wholeAmountText(long long n) {
    char16_t buf[32];
    char16_t* const end = buf + std::size(buf);
    char16_t* p = end;
    *--p = u'0';
    *--p = u'0';
    *--p = u'.';
    unsigned long long u = n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    do {
        *--p = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u > 0);
    if (n < 0) *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), end - p);
}

// An amount: NULL or an empty text gives an empty cell, a number "#0.00",
// a text that is no number stays as it is.
QString amountCell(const Value& v) {
    if (const auto n = storedWholeAmount(v)) return wholeAmountText(*n);
    switch (v.type()) {
    case Value::Type::Null: return {};
    case Value::Type::Integer:
    case Value::Type::Real: return V::formatAmount(v.toDecimal());
    default: break;
    }
    const QString t = v.toText();
    if (t.trimmed().isEmpty()) return {};
    if (auto d = Decimal::parse(t.trimmed())) return V::formatAmount(*d);
    return t;
}

QString textCell(const Value& v) { return v.toText(); }

bool isNumberCell(const QString& t) { return Decimal::parse(t.trimmed()).has_value(); }

QString recNoCell(const Value& v) { return v.isNull() ? QStringLiteral("0") : v.toText(); }


long long masterKey(const SalaryRow& row) { return whole(num(row, SD::HiddenDecode)); }

// The master rows of the codes (name, PAN and category code), read in one
// pass: by code, the first row of a code kept.
struct MasterCells {
    QString pan, name, category;
};
std::unordered_map<long long, MasterCells> mastersOf(db::Connection& c, std::vector<std::int64_t> codes) {
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    const std::vector<std::int64_t> asked = codes;
    std::unordered_map<long long, MasterCells> found;
    db::forEachRowOfKeys(c, QStringLiteral("SELECT DECODE, PAN, DNAME, Ded_Category FROM DEDUCTEE_MASTER"),
                         QStringLiteral("DECODE"), std::move(codes), [&](const db::RowView& r) {
                             const Decimal code = r.toDecimal(0);
                             const long long k = whole(code);
                             if (code != Decimal(k) || !std::binary_search(asked.begin(), asked.end(), k)) return;
                             found.try_emplace(k, MasterCells{r.text(1), r.text(2), r.text(3)});
                         });
    return found;
}

// A row's master cells from its code's master row; false when the code
// has no master row.
bool fillFromMasters(const std::unordered_map<long long, MasterCells>& masters, SalaryRow& row, long long deCode) {
    const auto m = masters.find(deCode);
    if (m == masters.end()) return false;
    row[SD::PAN] = m->second.pan;
    row[SD::Name] = m->second.name;
    row[SD::Category] = m->second.category;
    return true;
}

Params statementParams(const StatementKey& key) {
    return {Value(key.drCode), Value(key.prevYear), Value(key.quarter)};
}

// Deduction rows of the statement whose salary amount is not 0.
bool hasDeductionSalary(db::Connection& c, const StatementKey& key) {
    db::Recordset rs = c.query(QStringLiteral("SELECT AmtSal FROM ") + kDeductionTable +
                                   QStringLiteral(" WHERE DrCode = ? AND Prev_Year = ? AND FQuarter = ?"),
                               statementParams(key));
    for (; !rs.eof(); rs.moveNext())
        if (!rs.field(QStringLiteral("AmtSal")).toDecimal().isZero()) return true;
    return false;
}

Decimal sumOfDeductionRows(db::Connection& c, const StatementKey& key, long long deCode,
                           std::initializer_list<const char*> columns) {
    if (deCode == 0) return Decimal();
    db::Recordset rs = c.query(QStringLiteral("SELECT * FROM ") + kDeductionTable +
                                   QStringLiteral(" WHERE DrCode = ? AND DeCode = ? AND Prev_Year = ? "
                                                  "AND FQuarter IN (1, 2, 3, 4)"),
                               {Value(key.drCode), Value(deCode), Value(key.prevYear)});
    Decimal sum;
    for (; !rs.eof(); rs.moveNext())
        for (const char* col : columns) sum += rs.field(QString::fromLatin1(col)).toDecimal();   // NULL counts 0
    return sum;
}

// GetYearTDS of every employee of the deductor, in one query: by the
// employee's code, as its own query matches it (a whole number).
std::unordered_map<long long, Decimal> yearTDSByEmployee(db::Connection& c, const StatementKey& key) {
    std::unordered_map<long long, Decimal> sums;
    c.forEachRow(QStringLiteral("SELECT DeCode, TDSITax, TDSSChg, EducationCess FROM ") + kDeductionTable +
                     QStringLiteral(" WHERE DrCode = ? AND Prev_Year = ? AND FQuarter IN (1, 2, 3, 4)"),
                 {Value(key.drCode), Value(key.prevYear)}, [&](const db::RowView& r) {
                     const db::RowView::Field code = r.field(0);
                     long long k = 0;
                     if (code.type == Value::Type::Integer) {
                         k = code.integer;
                     } else if (code.type == Value::Type::Real) {
                         const double d = code.real;
                         if (d != std::floor(d) || std::abs(d) > 9e15) return;
                         k = static_cast<long long>(d);
                     } else {
                         return;   // a text or NULL code equals no whole number
                     }
                     Decimal& sum = sums[k];
                     for (int col = 1; col <= 3; ++col) {
                         const db::RowView::Field amount = r.field(col);
                         if (!amount.isNull()) sum += amount.value().toDecimal();   // NULL counts 0
                     }
                 });
    return sums;
}
Decimal yearTDSOf(const std::unordered_map<long long, Decimal>& sums, long long deCode) {
    if (deCode == 0) return Decimal();
    const auto it = sums.find(deCode);
    return it == sums.end() ? Decimal() : it->second;
}

QString yearStart(const StatementKey& key) {
    return QStringLiteral("01/04/") + QString::number(key.yearNumber() - 1);
}
QString yearEnd(const StatementKey& key) { return QStringLiteral("31/03/") + key.prevYear; }

// ---- stored row -> cells

enum class Conv { Amount, AmountZ, Text, TextZ, None };
struct LoadMap {
    const char* column;
    int col;
    Conv conv;
};

// The salary columns a deduction row can carry, as the deduction-row loader
// places them.
const LoadMap kDeductionRowMap[] = {
    {"EmpSrNo", SD::EmpSrNo, Conv::Text},
    {"DtEmpFrom", SD::EmpFrom, Conv::Text},
    {"DtEmpTo", SD::EmpTo, Conv::Text},
    {"AmtSal", SD::CurrEmplrSal, Conv::Amount},
    {"Ded16_1", SD::Ded16_1, Conv::Amount},
    {"Ded16_2", SD::Ded16_2, Conv::Amount},
    {"Ded16_3", SD::Ded16_3, Conv::Amount},
    {"Ded16_4", SD::Ded16_ia, Conv::Amount},
    {"TotDed", SD::Ded16Total, Conv::Amount},
    {"IncChg", SD::IncomeSalary, Conv::Amount},
    {"FlgOI", SD::FlagOI, Conv::Text},
    {"IncHP", SD::IncomeOther, Conv::Amount},
    {"GrInc", SD::GrossTotal, Conv::Amount},
    {"AmtDedVIA", SD::VIA, Conv::Amount},
    {"TotAmtDed", SD::VIATotal, Conv::Amount},
    {"TotTaxInc", SD::TaxableIncome, Conv::Amount},
    {"IncTaxonTot", SD::IncomeTax, Conv::Amount},
    {"IncRel89", SD::Relief89, Conv::Amount},
    {"NetTax", SD::NetTax, Conv::Amount},
    {"FlgTaxPay", SD::FlagTaxPay, Conv::Text},
    {"TaxPayRef", SD::Shortfall, Conv::Amount},
    {"IncSChg", SD::Surcharge, Conv::Amount},
    {"IncEdCess", SD::Cess, Conv::Amount},
    {"IncTotal", SD::TaxPayable, Conv::Amount},
    {"TDS_WholeYear", SD::TDSYear, Conv::Amount},
    {"Ded_80C", SD::C80, Conv::Amount},
    {"Ded_80CCC", SD::CCC80, Conv::Amount},
    {"Ded_80CCD", SD::CCD80, Conv::Amount},
    {"Ded_80CCE", SD::CCE80, Conv::Amount},
    {"Ded80_Total", SD::C80Family, Conv::Amount},
};

// The cell of a stored value. A zero that shows blank is known as zero
// without its text where the value is a whole number.
QString convertedCell(const Value& v, Conv conv) {
    if (conv == Conv::Amount || conv == Conv::AmountZ) {
        if (const auto n = storedWholeAmount(v)) return conv == Conv::AmountZ && *n == 0 ? QString() : wholeAmountText(*n);
    } else if (conv == Conv::TextZ && v.type() == Value::Type::Integer && v.toInt64() == 0) {
        return {};
    }
    QString t = conv == Conv::Amount || conv == Conv::AmountZ ? amountCell(v) : textCell(v);
    if ((conv == Conv::AmountZ || conv == Conv::TextZ) && V::numericValue(t).isZero()) t.clear();
    return t;
}

// The fields of a load's maps, each column found once for all rows by its
// name (a column the rows lack throws, as a look-up by name does).
class MappedFields {
public:
    void add(const db::Recordset& rs, const LoadMap& m) {
        const int at = rs.indexOf(QString::fromLatin1(m.column));
        if (at < 0) rs.field(QString::fromLatin1(m.column));   // throws: no such column
        maps_.push_back({m, at});
    }
    void apply(const db::Recordset& rs, SalaryRow& row) const {
        for (const auto& [m, at] : maps_) row[m.col] = convertedCell(rs.field(at), m.conv);
    }

private:
    std::vector<std::pair<LoadMap, int>> maps_;
};

// A seeded row completed from the employee's deduction row of the quarter.
void completeFromDeductionRow(db::Connection& c, const StatementKey& key, const db::Recordset& d, SalaryRow& row) {
    auto amount = [&](const char* column, int col) { row[col] = amountCell(d.field(QString::fromLatin1(column))); };
    auto text = [&](const char* column, int col) { row[col] = textCell(d.field(QString::fromLatin1(column))); };
    // A zero or missing figure never replaces a positive one already there.
    auto guarded = [&](const char* column, int col, int guardCol) {
        const QString t = amountCell(d.field(QString::fromLatin1(column)));
        if (V::numericValue(t).isZero() && num(row, guardCol) > Decimal()) return;
        row[col] = t;
    };
    text("EmpSrNo", SD::EmpSrNo);
    guarded("AmtSal", SD::Sal17_1, SD::CurrEmplrSal);
    amount("Ded16_1", SD::Ded16_1);
    amount("Ded16_2", SD::Ded16_2);
    amount("Ded16_3", SD::Ded16_3);
    amount("TotDed", SD::Ded16Total);
    amount("IncChg", SD::IncomeSalary);
    text("FlgOI", SD::FlagOI);
    amount("IncHP", SD::IncomeOther);
    amount("GrInc", SD::GrossTotal);
    amount("AmtDedVIA", SD::VIA);
    amount("TotAmtDed", SD::VIATotal);
    amount("TotTaxInc", SD::TaxableIncome);
    amount("IncTaxonTot", SD::IncomeTax);
    amount("IncRel89", SD::Relief89);
    amount("NetTax", SD::NetTax);
    text("FlgTaxPay", SD::FlagTaxPay);
    amount("TaxPayRef", SD::Shortfall);
    amount("IncSChg", SD::Surcharge);
    amount("IncEdCess", SD::Cess);
    amount("IncTotal", SD::TaxPayable);
    guarded("TDS_WholeYear", SD::TDSYear, SD::TDSYear);
    amount("Ded_80C", SD::C80);
    amount("Ded_80CCC", SD::CCC80);
    amount("Ded_80CCD", SD::CCD80);
    amount("Ded_80CCE", SD::CCE80);
    amount("Ded80_Total", SD::C80Family);
    row[SD::YearTDS] = plainNumber(GetYearTDS(c, key, masterKey(row)));
    amount("Exemptus10", SD::Other10);
    amount("TaxSal", SD::TotalSalary);
    row[SD::SDRecNo] = recNoCell(d.field(QStringLiteral("DDRecNo")));
}

// ---- cells -> 24_Salary_Trans

using Kind = StoredSalaryColumn::Form;
// One stored column: how a save writes it and how a load reads it back.
struct StoreMap {
    const char* column;
    Kind kind;
    int col;                   // grid column of Number, Text and Trimmed, and of the load
    Conv load;                 // None: a load leaves the cell to the key, the master or the deduction rows
};

// In the order of the insert; SRNO, Prev_Year, DrCode and FQUARTER are
// written by the insert only. FlgOI and FlgTaxPay are stored empty, yet a
// load reads them into their flags.
const StoreMap kStore[] = {
    {"SRNO", Kind::SrNo, -1, Conv::None},
    {"DeCode", Kind::Number, SD::HiddenDecode, Conv::None},
    {"Prev_Year", Kind::Year, -1, Conv::None},
    {"DrCode", Kind::DrCode, -1, Conv::None},
    {"EmpSrNo", Kind::Text, SD::EmpSrNo, Conv::None},
    {"DtEmpFrom", Kind::Text, SD::EmpFrom, Conv::Text},
    {"DtEmpTo", Kind::Text, SD::EmpTo, Conv::Text},
    {"AmtSal", Kind::Text, SD::Sal17_1, Conv::Amount},
    {"AmtHRA", Kind::Text, SD::HRA10_13A, Conv::Amount},
    {"ValPerq", Kind::Text, SD::Perq17_2, Conv::Amount},
    {"AmtAllow", Kind::Text, SD::AmtAllow, Conv::None},
    {"Tot", Kind::Text, SD::Tot, Conv::None},
    {"TotDed", Kind::Text, SD::Ded16Total, Conv::Amount},
    {"IncChg", Kind::Text, SD::IncomeSalary, Conv::Amount},
    {"FlgOI", Kind::Empty, SD::FlagOI, Conv::Text},
    {"IncHP", Kind::Text, SD::IncomeOther, Conv::Amount},
    {"GrInc", Kind::Text, SD::GrossTotal, Conv::Amount},
    {"AmtDed80G", Kind::Text, SD::G80, Conv::Amount},
    {"AmtDed80GG", Kind::Text, SD::GG80, Conv::None},
    {"AmtDedVIA", Kind::Text, SD::VIA, Conv::Amount},
    {"TotAmtDed", Kind::Text, SD::VIATotal, Conv::Amount},
    {"TotTaxInc", Kind::Text, SD::TaxableIncome, Conv::Amount},
    {"IncTaxonTot", Kind::Text, SD::IncomeTax, Conv::Amount},
    {"IncReb88", Kind::Text, SD::Reb88, Conv::None},
    {"IncReb88B", Kind::Text, SD::Reb88B, Conv::None},
    {"IncReb88C", Kind::Text, SD::Reb88C, Conv::None},
    {"TotIncPay", Kind::Text, SD::TotIncPay, Conv::None},
    {"IncRel89", Kind::Text, SD::Relief89, Conv::Amount},
    {"NetTax", Kind::Text, SD::NetTax, Conv::Amount},
    {"FlgTaxPay", Kind::Empty, SD::FlagTaxPay, Conv::Text},
    {"TaxPayRef", Kind::Text, SD::Shortfall, Conv::Amount},
    {"IncReb88D", Kind::Text, SD::Reb88D, Conv::None},
    {"FQUARTER", Kind::Quarter, -1, Conv::None},
    {"IncSChg", Kind::Number, SD::Surcharge, Conv::Amount},
    {"IncEdCess", Kind::Number, SD::Cess, Conv::Amount},
    {"IncTotal", Kind::Number, SD::TaxPayable, Conv::Amount},
    {"Ded16_1", Kind::Number, SD::Ded16_1, Conv::Amount},
    {"Ded16_2", Kind::Number, SD::Ded16_2, Conv::Amount},
    {"Ded16_3", Kind::Number, SD::Ded16_3, Conv::Amount},
    {"TDS_WholeYear", Kind::Number, SD::TDSYear, Conv::Amount},
    {"Ded_80C", Kind::Number, SD::C80, Conv::Amount},
    {"Ded_80CCC", Kind::Number, SD::CCC80, Conv::Amount},
    {"Ded_80CCD", Kind::Number, SD::CCD80, Conv::Amount},
    {"Ded_80CCE", Kind::Number, SD::CCE80, Conv::Amount},
    {"Ded80_Total", Kind::Number, SD::C80Family, Conv::Amount},
    {"Exemptus10", Kind::Number, SD::Other10, Conv::Amount},
    {"TaxSal", Kind::Number, SD::TotalSalary, Conv::Amount},
    {"RowNo", Kind::RowNo, -1, Conv::None},
    {"PAN", Kind::Trimmed, SD::PAN, Conv::None},
    {"Ded_Category", Kind::Category, -1, Conv::None},
    {"SDRecNo", Kind::Number, SD::SDRecNo, Conv::None},
    {"Ded_80CCF", Kind::Number, SD::CCF80, Conv::Amount},
    {"Ded_80TTA", Kind::Number, SD::TTA80, Conv::Amount},
    {"Ded_80CCG", Kind::Number, SD::CCG80, Conv::Amount},
    {"PrevEmplyrAmtSal", Kind::Number, SD::PrevEmplrSal, Conv::Amount},
    {"PrevEmplyr_TDS_WholeYear", Kind::Number, SD::PrevEmplrTDS, Conv::Amount},
    {"TDSDeductHighrRate", Kind::Trimmed, SD::HigherRate, Conv::Text},
    {"TotTDSCurr_PrevEmplyr_WholeYear", Kind::Number, SD::TotalTDS, Conv::Amount},
    {"WhthrAggrRentExcd_1Lac", Kind::Text, SD::RentAbove1Lac, Conv::Text},
    {"CntOfPANLanlord", Kind::Number, SD::LandlordCount, Conv::TextZ},
    {"PANOfLandLord1", Kind::Trimmed, 103, Conv::Text},
    {"NameOfLandLord1", Kind::Trimmed, 104, Conv::Text},
    {"PANOfLandLord2", Kind::Trimmed, 105, Conv::Text},
    {"NameOfLandLord2", Kind::Trimmed, 106, Conv::Text},
    {"PANOfLandLord3", Kind::Trimmed, 107, Conv::Text},
    {"NameOfLandLord3", Kind::Trimmed, 108, Conv::Text},
    {"PANOfLandLord4", Kind::Trimmed, 109, Conv::Text},
    {"NameOfLandLord4", Kind::Trimmed, 110, Conv::Text},
    {"WhthrIntrPaidLendrIncFrmHsPrpty", Kind::Text, SD::LenderInterest, Conv::Text},
    {"CntOfPANLender", Kind::Number, SD::LenderCount, Conv::TextZ},
    {"PANOfLender1", Kind::Trimmed, 113, Conv::Text},
    {"NameOfLender1", Kind::Trimmed, 114, Conv::Text},
    {"PANOfLender2", Kind::Trimmed, 115, Conv::Text},
    {"NameOfLender2", Kind::Trimmed, 116, Conv::Text},
    {"PANOfLender3", Kind::Trimmed, 117, Conv::Text},
    {"NameOfLender3", Kind::Trimmed, 118, Conv::Text},
    {"PANOfLender4", Kind::Trimmed, 119, Conv::Text},
    {"NameOfLender4", Kind::Trimmed, 120, Conv::Text},
    {"WhthrContrPaidToTrustSAF", Kind::Text, SD::SAF, Conv::Text},
    {"NameOfSAF", Kind::Trimmed, SD::SAFName, Conv::Text},
    {"DtFromSAF", Kind::Text, SD::SAFFrom, Conv::Text},
    {"DtToSAF", Kind::Text, SD::SAFTo, Conv::Text},
    {"AmntRepdSAF", Kind::Number, SD::SAFRepaid, Conv::AmountZ},
    {"AvrgRateSAFPrc3yrs", Kind::Number, SD::SAFAvgRate, Conv::AmountZ},
    {"AmtTaxDedSAF", Kind::Number, SD::SAFTax, Conv::AmountZ},
    {"GrsTotalInclSAF", Kind::Number, SD::GrossInclSAF, Conv::Amount},
    {"Ded16_4", Kind::Number, SD::Ded16_ia, Conv::Amount},
    {"ProftLieuSalSec17_3", Kind::Number, SD::Profit17_3, Conv::Amount},
    {"TrvlConcSec10_5", Kind::Number, SD::Travel10_5, Conv::Amount},
    {"GratuitySec10_10", Kind::Number, SD::Gratuity10_10, Conv::Amount},
    {"ComutdPensnSec10_10A", Kind::Number, SD::Pension10_10A, Conv::Amount},
    {"LeaveSalEncashmntSec10_10AA", Kind::Number, SD::Leave10_10AA, Conv::Amount},
    {"Sec10_Total", Kind::Number, SD::Sec10Total, Conv::Amount},
    {"IncOtherSrcsSec192_2B", Kind::Number, SD::IncomeOtherSrc, Conv::Amount},
    {"Ded_80CCD_1B", Kind::Number, SD::CCD1B80, Conv::Amount},
    {"Ded_80CCD_2", Kind::Number, SD::CCD2_80, Conv::Amount},
    {"Ded_80D", Kind::Number, SD::D80, Conv::Amount},
    {"Ded_80E", Kind::Number, SD::E80, Conv::Amount},
    {"RebateSec_87A", Kind::Number, SD::Rebate87A, Conv::Amount},
    {"Ded_80C_GrossAmt", Kind::Number, SD::C80Gross, Conv::Amount},
    {"Ded_80CCC_GrossAmt", Kind::Number, SD::CCC80Gross, Conv::Amount},
    {"Ded_80CCD_GrossAmt", Kind::Number, SD::CCD80Gross, Conv::Amount},
    {"Ded_80CCD_1B_GrossAmt", Kind::Number, SD::CCD1B80Gross, Conv::Amount},
    {"Ded_80CCD_2_GrossAmt", Kind::Number, SD::CCD2_80Gross, Conv::Amount},
    {"Ded_80D_GrossAmt", Kind::Number, SD::D80Gross, Conv::Amount},
    {"Ded_80E_GrossAmt", Kind::Number, SD::E80Gross, Conv::Amount},
    {"AmtDed80G_GrossAmt", Kind::Number, SD::G80Gross, Conv::Amount},
    {"AmtDed80G_QualAmt", Kind::Number, SD::G80Qual, Conv::Amount},
    {"Ded_80TTA_GrossAmt", Kind::Number, SD::TTA80Gross, Conv::Amount},
    {"Ded_80TTA_QualAmt", Kind::Number, SD::TTA80Qual, Conv::Amount},
    {"AmtDedVIA_GrossAmt", Kind::Number, SD::VIAGross, Conv::Amount},
    {"AmtDedVIA_QualAmt", Kind::Number, SD::VIAQual, Conv::Amount},
    {"WhthrOptTx_1115BAC", Kind::Text, SD::Regime, Conv::Text},
    {"OtherSpclAll_Sec10_14", Kind::Number, SD::Special10_14, Conv::Amount},
    {"Ded_80CCH_GrossAmt", Kind::Number, SD::CCH80Gross, Conv::Amount},
    {"Ded_80CCH_DedAmt", Kind::Number, SD::CCH80, Conv::Amount},
    {"Ded_80CCH_1_GrossAmt", Kind::Number, SD::CCH1_80Gross, Conv::Amount},
    {"Ded_80CCH_1_DedAmt", Kind::Number, SD::CCH1_80, Conv::Amount},
};

bool insertOnly(Kind k) { return k == Kind::SrNo || k == Kind::Year || k == Kind::DrCode || k == Kind::Quarter; }

Value storedValue(Kind kind, int col, const SalaryRow& row, const StatementKey& key, long long srNo, int gridRow,
                  const QString& category) {
    switch (kind) {
    case Kind::Number: return Value(num(row, col));
    case Kind::Text: return Value(row.value(col));
    case Kind::Trimmed: return Value(row.value(col).trimmed());
    case Kind::SrNo: return Value(srNo);
    case Kind::Year: return Value(key.prevYear);
    case Kind::DrCode: return Value(key.drCode);
    case Kind::Empty: return Value(QString());
    case Kind::Quarter: return Value(key.quarter);
    case Kind::RowNo: return Value(gridRow);
    case Kind::Category: return Value(category);
    }
    return Value();
}

void insertSalaryRow(db::Connection& c, const StatementKey& key, const SalaryRow& row, long long srNo, int gridRow,
                     const QString& category) {
    QStringList names;
    Params params;
    for (const StoreMap& m : kStore) {
        names << QString::fromLatin1(m.column);
        params.push_back(storedValue(m.kind, m.col, row, key, srNo, gridRow, category));
    }
    c.execute(InsertStatement(kSalaryTable, names), params);
}

// The number of rows updated (0 when the stored row is gone).
int updateSalaryRow(db::Connection& c, const StatementKey& key, const SalaryRow& row, long long srNo, int gridRow,
                    const QString& category) {
    QStringList names;
    Params params;
    for (const StoreMap& m : kStore) {
        if (insertOnly(m.kind)) continue;
        names << QString::fromLatin1(m.column);
        params.push_back(storedValue(m.kind, m.col, row, key, srNo, gridRow, category));
    }
    params.push_back(Value(srNo));
    return c.execute(UpdateStatement(kSalaryTable, names, QStringLiteral("SRNO = ?")), params);
}

long long nextNumber(db::Connection& c, const QString& field, const QString& table) {
    return whole(V::numericValue(db::getNextNo(c, field, table)));
}

// ---- the annual Form 16 row

using Field = AnnualForm16Field;

std::vector<Field> annualFields(const StatementKey& key, const SalaryRow& row, const ChapterVIA& v) {
    const long long deCode = masterKey(row);
    const QString year = key.prevYear.trimmed();
    auto n = [&](int col) { return Value(num(row, col)); };
    auto r2 = [](Decimal d) { return Value(round2(d)); };
    // The certificate's figures from the very amounts the row stores, as
    // its lines of the year class add them (items 11 and 12 from 2019).
    const SalaryPartB income = PartBOf(row, key.yearNumber());
    // The same values on insert and update, so that a second save leaves the
    // row as the first one wrote it; only the row's key, its quarter, the
    // certificate's own fields and the new row number stay as inserted.
    const std::vector<Field> fields{
        {"SRNO", Value(), true},
        {"prev_year", Value(year), true},
        {"drcode", Value(key.drCode), true},
        {"dEcode", Value(deCode), true},
        {"TDSCIRC", Value(QString()), true},
        {"PERFROM", Value(row.value(SD::EmpFrom))},
        {"PERTO", Value(row.value(SD::EmpTo))},
        {"f1a", n(SD::Sal17_1)},
        {"f1b", n(SD::Perq17_2)},
        {"f1c", n(SD::Profit17_3)},
        {"PrevEmplyrReprtdTaxAmtSal", n(SD::PrevEmplrSal)},
        {"TrvlConcSec10_5", n(SD::Travel10_5)},
        {"GratuitySec10_10", n(SD::Gratuity10_10)},
        {"ComutdPensnSec10_10A", n(SD::Pension10_10A)},
        {"LeaveSalEncashmntSec10_10AA", n(SD::Leave10_10AA)},
        {"HouseRentAllowSec10_13A", n(SD::HRA10_13A)},
        {"AnyOthrExemptAllowance", n(SD::Other10)},
        {"f2c", n(SD::Sec10Total)},
        {"f4b", n(SD::Ded16_2)},
        {"f4c", n(SD::Ded16_3)},
        {"Ded16_4_ia", n(SD::Ded16_ia)},
        {"f7a", n(SD::IncomeOther)},
        {"f7b", n(SD::IncomeOtherSrc)},
        {"f7c", Value(num(row, SD::IncomeOther) + num(row, SD::IncomeOtherSrc))},
        {"f80C3", r2(v.c80)},
        {"f80CCC3", r2(v.ccc80)},
        {"f80CCD3", r2(v.ccd80)},
        {"Ded_80CCD_1B_Dedctble", r2(v.ccd1b80)},
        {"Ded_80CCD_2_Dedctble", r2(v.ccd2_80)},
        {"f80CCF3", r2(v.ccf80)},
        {"Ded_80CCG_Dedctble", r2(v.ccg80)},
        {"Ded_80D_Dedctble", r2(v.d80)},
        {"Ded_80E_Dedctble", r2(v.e80)},
        {"Ded_80G_Dedctble", r2(v.g80)},
        {"Ded_80TTA_Dedctble", r2(v.tta80)},
        {"f80Other3", r2(num(row, SD::VIA))},
        {"TotalDedChaptrVIA", r2(income.chapterVIA)},
        {"TotalTaxableIncome", r2(income.taxable)},
        {"f12", r2(income.tax)},
        {"RebateSec_87A", r2(income.rebate87A)},
        {"Surchrg", n(SD::Surcharge)},
        {"IncSChg", n(SD::Surcharge)},
        {"IncEdCEss", n(SD::Cess)},
        {"IncTot", Value(num(row, SD::IncomeTax) + num(row, SD::Surcharge) + num(row, SD::Cess))},
        {"FQUARTER", Value(key.quarter), true},
        {"TDSEDCESS", n(SD::Cess)},
        {"SEX", Value(QStringLiteral("-1")), true},
        {"RETRN", Value(QStringLiteral("-1")), true},
        {"EmpSrNo", Value(row.value(SD::EmpSrNo))},
        {"f80C2", n(SD::C80Gross)},
        {"f80CCC2", n(SD::CCC80Gross)},
        {"f80CCD2", n(SD::CCD80Gross)},
        {"Ded_80CCD_1B_Gross", n(SD::CCD1B80Gross)},
        {"Ded_80CCD_2_Gross", n(SD::CCD2_80Gross)},
        {"Ded_80D_Gross", n(SD::D80Gross)},
        {"Ded_80E_Gross", n(SD::E80Gross)},
        {"Ded_80G_Gross", n(SD::G80Gross)},
        {"Ded_80G_Qualfy", n(SD::G80Qual)},
        {"Ded_80TTA_Gross", n(SD::TTA80Gross)},
        {"Ded_80TTA_Qualfy", n(SD::TTA80Qual)},
        {"f80Other1", n(SD::VIAGross)},
        {"f80Other2", n(SD::VIAQual)},
        {"f16", n(SD::Relief89)},
        // The regime answer of the very row these figures come from, which
        // the certificate states beside them.
        {"WhthrOptTx_1115BAC", Value(row.value(SD::Regime).trimmed())},
    };
    return fields;
}

void saveAnnualForm16(db::Connection& c, const StatementKey& key, const SalaryRow& row, const ChapterVIA& v) {
    const long long deCode = masterKey(row);
    const QString year = key.prevYear.trimmed();
    const Params where{Value(key.drCode), Value(deCode), Value(year)};
    const db::Recordset found =
        c.query(QStringLiteral("SELECT SRNO FROM FORM_16_Annual WHERE DRCODE = ? AND DECODE = ? AND prev_year = ?"), where);
    if (found.eof() && deCode == 0) return;
    const std::vector<Field> fields = annualFields(key, row, v);

    const QString table = QStringLiteral("FORM_16_Annual");
    QStringList names;
    Params params;
    if (found.eof()) {
        const long long srNo = nextNumber(c, QStringLiteral("SRNO"), table);
        for (const Field& f : fields) {
            names << QString::fromLatin1(f.column);
            params.push_back(QLatin1String(f.column) == QLatin1String("SRNO") ? Value(srNo) : f.value);
        }
        c.execute(InsertStatement(table, names), params);
        return;
    }
    for (const Field& f : fields) {
        if (f.insertOnly) continue;
        names << QString::fromLatin1(f.column);
        params.push_back(f.value);
    }
    params.insert(params.end(), where.begin(), where.end());
    c.execute(UpdateStatement(table, names, QStringLiteral("DRCODE = ? AND DECODE = ? AND prev_year = ?")), params);
}

// ---- other chapter VI-A rows

void removeOthersOf2019(db::Connection& c, const StatementKey& key, long long deCode) {
    c.execute(QStringLiteral("DELETE FROM ") + kOthersTable +
                  QStringLiteral(" WHERE DrCode = ? AND DeCode = ? AND Prev_Year = ? AND UPPER(Descr) IN "
                                 "('SECTION 80CCF', 'SECTION 80TTA', 'SECTION 80CCG')"),
              {Value(key.drCode), Value(deCode), Value(key.prevYear.trimmed())});
}

void saveOtherDeductions(db::Connection& c, const StatementKey& key, const SalaryRow& row, const ChapterVIA& v) {
    const long long deCode = masterKey(row);
    const QString year = key.prevYear.trimmed();
    struct Section {
        const char* descr;
        Decimal deciding, gross, qual, deduct;
    };
    const Section sections[] = {
        {"Section 80CCF", num(row, SD::CCF80), num(row, SD::CCF80), num(row, SD::CCF80), v.ccf80},
        {"Section 80TTA", num(row, SD::TTA80), num(row, SD::TTA80Gross), num(row, SD::TTA80Qual), v.tta80},
        {"Section 80CCG", num(row, SD::CCG80), num(row, SD::CCG80), num(row, SD::CCG80), v.ccg80},
        {"Section 80G", num(row, SD::G80), num(row, SD::G80Gross), num(row, SD::G80Qual), v.g80},
    };
    for (const Section& s : sections) {
        const QString descr = QString::fromLatin1(s.descr);
        const db::Recordset rs = c.query(QStringLiteral("SELECT Srno FROM ") + kOthersTable +
                                             QStringLiteral(" WHERE DrCode = ? AND DeCode = ? AND Prev_Year = ? "
                                                            "AND UPPER(Descr) = ? ORDER BY Srno"),
                                         {Value(key.drCode), Value(deCode), Value(year), Value(descr.toUpper())});
        if (rs.eof()) {
            if (s.deciding.isZero()) continue;
            const long long rno = nextNumber(c, QStringLiteral("rno"), kOthersTable);
            const long long srNo = nextNumber(c, QStringLiteral("srno"), kOthersTable);
            c.execute(QStringLiteral("INSERT INTO ") + kOthersTable +
                          QStringLiteral(" (Srno, DrCode, DeCode, Prev_Year, rno, Descr, GrossAmt, QualAmt, DeductAmt) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {Value(srNo), Value(key.drCode), Value(deCode), Value(year), Value(rno), Value(descr),
                       Value(s.gross), Value(s.qual), Value(s.deduct)});
            continue;
        }
        const Value srNo = rs.field(QStringLiteral("Srno"));
        if (s.deciding.isZero()) {
            c.execute(QStringLiteral("DELETE FROM ") + kOthersTable + QStringLiteral(" WHERE Srno = ?"), {srNo});
        } else {
            c.execute(QStringLiteral("UPDATE ") + kOthersTable +
                          QStringLiteral(" SET GrossAmt = ?, QualAmt = ?, DeductAmt = ? WHERE Srno = ?"),
                      {Value(s.gross), Value(s.qual), Value(s.deduct), srNo});
        }
    }
}

} // namespace

// ---- basics

SalaryRow emptySalaryRow() { return SalaryRow(SD::Count); }

SalaryRows freshSalaryRows() { return SalaryRows(kFreshDataRows, emptySalaryRow()); }

int StatementKey::yearNumber() const { return int(whole(V::numericValue(prevYear))); }

Decimal cellValue(const SalaryRow& row, int col) { return num(row, col); }

QString plainNumber(Decimal v) { return v.toShortString(); }

QString FigureText(Decimal v) { return V::formatAmount(v); }

QString categoryText(const QString& code) {
    return tds::masters::categoryWords(code, tds::masters::CategoryWords::Salary);
}

QString categoryCode(const QString& text) { return tds::masters::categoryCodeOfWords(text); }

// ---- stored rows into the cells of another layout

StoredSalaryCells::StoredSalaryCells(Source source, const QStringList& fieldNames, const TargetColumn& target) {
    auto add = [&](const LoadMap& m) {
        const int col = target ? target(m.col) : m.col;
        if (col < 0) return;
        const QLatin1String name(m.column);
        qsizetype field = -1;
        for (qsizetype i = 0; i < fieldNames.size() && field < 0; ++i)
            if (fieldNames[i].compare(name, Qt::CaseInsensitive) == 0) field = i;
        if (field < 0) return;
        steps_.push_back({size_t(field), col, int(m.conv)});
    };
    if (source == Source::SalaryRow) {
        for (const StoreMap& m : kStore)
            if (m.load != Conv::None) add({m.column, m.col, m.load});
    } else {
        for (const LoadMap& m : kDeductionRowMap) add(m);
    }
}

std::vector<int> StoredSalaryCells::fields() const {
    std::vector<int> out;
    for (const Step& s : steps_) out.push_back(int(s.field));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void StoredSalaryCells::fill(const std::vector<Value>& values, QStringList& row) const {
    for (const Step& s : steps_)
        if (s.field < values.size() && s.col < row.size()) row[s.col] = convertedCell(values[s.field], Conv(s.conv));
}

namespace {
// Whether the stored text is `held`, compared in place while its bytes are
// ASCII (one UTF-16 unit each); a text of any other character is taken as
// differing.
bool sameStoredText(const db::RowView::Field& value, const QString& held) {
    QByteArray room;
    const QByteArrayView bytes = value.textBytes(room);
    if (bytes.isNull() || held.isNull() || held.size() != bytes.size()) return false;
    const char16_t* u = reinterpret_cast<const char16_t*>(held.utf16());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80 || u[i] != static_cast<unsigned char>(bytes[i])) return false;
    return true;
}
} // namespace

void StoredSalaryCells::fill(const db::RowView& values, QStringList& row, Repeats* repeats) const {
    const size_t count = size_t(values.count());
    if (repeats && repeats->cells.size() < steps_.size()) {
        repeats->cells.resize(steps_.size());
        repeats->wholes.resize(steps_.size());
        repeats->known.resize(steps_.size());
    }
    for (size_t i = 0; i < steps_.size(); ++i) {
        const Step& s = steps_[i];
        if (s.field >= count || s.col >= row.size()) continue;
        // A NULL is an empty cell in every form (most stored columns are
        // NULL: a cell already empty is left as it is); a text cell comes
        // straight from the result, the same text without a value.
        const db::RowView::Field stored = values.field(int(s.field));
        const Conv conv = Conv(s.conv);
        if (stored.isNull()) {
            if (!row.at(s.col).isEmpty()) row[s.col] = QString();
        } else if (conv == Conv::Text) {
            if (!repeats) {
                row[s.col] = stored.text();
                continue;
            }
            QString& last = repeats->cells[i];
            if (!sameStoredText(stored, last)) last = stored.text();
            repeats->known[i] = false;
            row[s.col] = last;
        } else {
            const Value v = stored.value();
            const auto n = repeats && (conv == Conv::Amount || conv == Conv::AmountZ) ? storedWholeAmount(v)
                                                                                        : std::nullopt;
            if (!n) {
                row[s.col] = convertedCell(v, conv);
                if (repeats) repeats->known[i] = false;
                continue;
            }
            QString& last = repeats->cells[i];
            if (!repeats->known[i] || repeats->wholes[i] != *n) {
                last = convertedCell(v, conv);
                repeats->wholes[i] = *n;
                repeats->known[i] = true;
            }
            row[s.col] = last;
        }
    }
}

bool StoredSalaryColumn::insertOnly() const { return tds::salary::insertOnly(form); }

std::vector<StoredSalaryColumn> StoredSalaryColumns(const TargetColumn& target) {
    std::vector<StoredSalaryColumn> out;
    for (const StoreMap& m : kStore) {
        const bool cellForm = m.kind == Kind::Number || m.kind == Kind::Text || m.kind == Kind::Trimmed;
        int col = cellForm ? m.col : -1;
        if (col >= 0 && target) col = target(col);
        if (cellForm && col < 0) continue;
        out.push_back({QString::fromLatin1(m.column), m.kind, col});
    }
    return out;
}

Value StoredSalaryValue(const StoredSalaryColumn& m, const QStringList& row, const StatementKey& key, long long srNo,
                        int gridRow, const QString& category) {
    return storedValue(m.form, m.col, row, key, srNo, gridRow, category);
}

Decimal GetYearTDS(db::Connection& c, const StatementKey& key, long long deCode) {
    return sumOfDeductionRows(c, key, deCode, {"TDSITax", "TDSSChg", "EducationCess"});
}

Decimal GetYearAmtPaid(db::Connection& c, const StatementKey& key, long long deCode) {
    return sumOfDeductionRows(c, key, deCode, {"AmtPayCredit"});
}

// ---- loading

bool LoadSalaryEmployees(db::Connection& c, const StatementKey& key, SalaryRows& rows) {
    const Value stored = c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + kSalaryTable +
                                      QStringLiteral(" WHERE DrCode = ? AND Prev_Year = ? AND FQuarter = ?"),
                                  statementParams(key));
    if (stored.toInt64() > 0) return false;
    if (key.yearNumber() <= 2009 && hasDeductionSalary(c, key)) return false;

    const long long group =
        c.scalar(QStringLiteral("SELECT GCode FROM DEDUCTOR_MASTER WHERE DRCODE = ?"), {Value(key.drCode)}).toInt64();
    const QString categories = QStringLiteral(" AND Ded_Category IN ('W', 'WS', 'M', 'MS', 'ABV80') ORDER BY DNAME");
    db::Recordset rs =
        group != 0
            ? c.query(QStringLiteral("SELECT DECODE, PAN, DNAME, Ded_Category FROM DEDUCTEE_MASTER WHERE GCODE = ?") +
                          categories,
                      {Value(group)})
            : c.query(QStringLiteral("SELECT DECODE, PAN, DNAME, Ded_Category FROM DEDUCTEE_MASTER WHERE DrCode = ?") +
                          categories,
                      {Value(key.drCode)});
    int r = 1;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        ensureRowAfter(rows, r);
        SalaryRow& row = rows[size_t(r - 1)];
        row[SD::HiddenDecode] = rs.text(QStringLiteral("DECODE"));
        row[SD::PAN] = rs.text(QStringLiteral("PAN"));
        row[SD::Name] = rs.text(QStringLiteral("DNAME"));
        row[SD::Category] = categoryText(rs.text(QStringLiteral("Ded_Category")));
        row[SD::EmpFrom] = yearStart(key);
        row[SD::EmpTo] = yearEnd(key);
        const long long deCode = masterKey(row);
        const Decimal tds = GetYearTDS(c, key, deCode);
        row[SD::YearTDS] = plainNumber(tds);
        row[SD::TDSYear] = FigureText(tds);
        row[SD::CurrEmplrSal] = FigureText(GetYearAmtPaid(c, key, deCode));
    }
    return true;
}

namespace {
// Whether a cell holds a figure as FigureText writes it ("-12.50", "0.00":
// no blank, no leading zero, two decimals, never "-0.00"): such a text is
// already what the page shows of its value, zero only as "0.00". A load's
// amounts are nearly all of this form.
bool isFigureText(const QString& t) {
    const qsizetype n = t.size();
    if (n < 4) return false;
    const QChar* p = t.constData();
    qsizetype i = p[0] == u'-' ? 1 : 0;
    const qsizetype point = n - 3;
    // Whole rupees of at most 14 digits, well within what an amount holds
    // (a longer text is read the long way, as before).
    if (point <= i || point - i > 14 || p[point] != u'.') return false;
    if (p[i] == u'0' && point != i + 1) return false;   // a leading zero
    for (qsizetype k = i; k < n; ++k)
        if (k != point && (p[k] < u'0' || p[k] > u'9')) return false;
    return !(i == 1 && t == QLatin1String("-0.00"));
}
} // namespace

PageWrittenCells::PageWrittenCells(const QString& yearEnd) {
    const SalaryTaxColumns t = SalaryTaxColumns::regular();
    // Every loaded figure as the page shows it typed or worked: two
    // decimals. The tax the page works out and the year's tax deducted it
    // reads show a nil one as 0.00, as the page writes them (a row of no
    // figure at all had no tax to work: blank); the file keeps an entry
    // cell left blank as 0, so the other amounts show blank when zero (the
    // page works its own figures again from them).
    worked_ = TaxCells(yearEnd, t);
    worked_.push_back(SD::TDSYear);
    for (const StoreMap& m : kStore)
        if (m.load == Conv::Amount && m.col >= 0 && m.col != SD::YearTDS &&
            std::find(worked_.begin(), worked_.end(), m.col) == worked_.end())
            entries_.push_back(m.col);
    tax_ = TaxCells(yearEnd, t);
}

void PageWrittenCells::apply(SalaryRow& row) const {
    // A row without a figure had no tax to work: its nil tax is blank.
    bool figures = false;
    // Most of a row's cells are empty: passed over before any parsing. A
    // cell already in the figure's form keeps its text (its zero is
    // "0.00"); any other is read and written again.
    for (int col : entries_) {
        if (col >= row.size() || row.at(col).isEmpty()) continue;
        if (isFigureText(row.at(col))) {
            const bool zero = row.at(col) == QLatin1String("0.00");
            figures = figures || !zero;
            if (zero) row[col] = QString();
            continue;
        }
        if (row.at(col).trimmed().isEmpty() || !isNumberCell(row.at(col))) continue;
        const Decimal v = V::numericValue(row.at(col));
        figures = figures || !v.isZero();
        row[col] = v.isZero() ? QString() : FigureText(v);
    }
    for (int col : worked_) {
        if (col >= row.size() || row.at(col).isEmpty()) continue;
        const bool figure = isFigureText(row.at(col));
        if (!figure && (row.at(col).trimmed().isEmpty() || !isNumberCell(row.at(col)))) continue;
        const Decimal v = figure ? Decimal() : V::numericValue(row.at(col));
        const bool zero = figure ? row.at(col) == QLatin1String("0.00") : v.isZero();
        const bool untaxed = zero && !figures && std::find(tax_.begin(), tax_.end(), col) != tax_.end();
        if (untaxed) row[col] = QString();
        else if (!figure) row[col] = FigureText(v);
    }
    // The rebate of a row with a tax reads "0.00" when there is none.
    if (!row.at(SD::IncomeTax).isEmpty() && row.at(SD::Rebate87A).isEmpty()) row[SD::Rebate87A] = QStringLiteral("0.00");
}

void ShowAsThePageWroteThem(SalaryRows& rows, const QString& yearEnd) {
    const PageWrittenCells written(yearEnd);
    for (SalaryRow& row : rows) written.apply(row);
}

SalarySource LoadSalaryDetails(db::Connection& c, const StatementKey& key, SalaryRows& rows, const Progress& progress,
                               const std::function<void(const std::exception&)>& deductionRowFailure,
                               const std::function<void(int index, SalaryRow& row)>& storedRow) {
    // The stored rows are read one at a time straight into their cells (the
    // row's serial, employee serial, code and record number, then every
    // loaded column); the employees' master rows and their year's tax
    // deducted are then read once for all rows.
    static const QStringList columns = [] {
        QStringList names{QStringLiteral("rowid"), QStringLiteral("SRNO"), QStringLiteral("EmpSrNo"),
                          QStringLiteral("DECODE"), QStringLiteral("SDRecNo")};
        for (const StoreMap& m : kStore)
            if (m.load != Conv::None) names << QString::fromLatin1(m.column);
        return names;
    }();
    static const StoredSalaryCells cells(StoredSalaryCells::Source::SalaryRow, columns, {});
    const QString where = QStringLiteral(" FROM ") + kSalaryTable +
                          QStringLiteral(" WHERE DrCode = ? AND Prev_Year = ? AND FQuarter = ?");
    db::ReadTransaction snapshot(c);
    // The rows' order is worked out over their keys alone, and each row
    // read goes straight to its place. The same read gives the employees'
    // codes, so that their master rows and year's tax are at hand when each
    // row is filled.
    db::RowPlaces places;
    std::vector<std::int64_t> codes;
    places.read(c, QStringLiteral("SELECT rowid, DECODE") + where + QStringLiteral(" ORDER BY RowNo IS NULL, RowNo, SDRecNo"),
                statementParams(key), [&](const db::RowView& r) {
                    // The code as masterKey reads it from the row's cell.
                    codes.push_back(whole(V::numericValue(r.text(1))));
                });
    const size_t storedCount = places.count();
    if (storedCount == 0) snapshot.end();
    const auto masters = storedCount > 0 ? mastersOf(c, codes) : std::unordered_map<long long, MasterCells>{};
    const auto yearTDS = storedCount > 0 ? yearTDSByEmployee(c, key) : std::unordered_map<long long, Decimal>{};
    // A row's cells from its stored values, then the caller's work on it,
    // then its master cells and year's tax.
    StoredSalaryCells::Repeats repeats;
    const auto fillRow = [&](int index, SalaryRow& row) {
        if (storedRow) storedRow(index, row);
        const long long deCode = masterKey(row);
        fillFromMasters(masters, row, deCode);
        row[SD::Category] = categoryText(row[SD::Category]);
        row[SD::YearTDS] = plainNumber(yearTDSOf(yearTDS, deCode));
    };
    int loaded = 0;
    // The row after the last stored one too.
    const size_t wanted = storedCount + 1 > rows.size() ? storedCount + 1 - rows.size() : 0;
    rows.reserve(rows.size() + wanted);
    EmptyRowsAside aside(wanted);
    StoredRowWork work([&](int index, SalaryRow& row, int) { fillRow(index, row); }, storedCount);
    c.forEachRow(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + where, statementParams(key),
                 [&](const db::RowView& stored) {
                     ++loaded;
                     if (progress) progress(loaded, int(storedCount));
                     const size_t at = places.placeOf(stored.toInt64(0));
                     while (rows.size() < at + 2) {
                         if (rows.size() == rows.capacity()) work.waitForHanded();   // the rows move
                         rows.push_back(aside.take());
                     }
                     SalaryRow& row = rows[at];
                     row[SD::InternalSrNo] = stored.text(1);
                     row[SD::EmpSrNo] = stored.text(2);
                     row[SD::HiddenDecode] = stored.text(3);
                     cells.fill(stored, row, &repeats);
                     row[SD::SDRecNo] = stored.isNull(4) ? QStringLiteral("0") : stored.text(4);
                     work.hand(int(at), row);
                 });
    snapshot.end();
    work.waitForHanded();
    if (loaded > 0) return SalarySource::Stored;

    if (hasDeductionSalary(c, key)) {
        try {
            LoadDeducteeDetails_Salary(c, key, rows, progress);
        } catch (const std::exception& e) {
            if (!deductionRowFailure) throw;
            deductionRowFailure(e);
        }
        return SalarySource::DeductionRows;
    }

    const int count = int(rows.size());
    for (int i = 0; i < count; ++i) {
        if (progress) progress(std::min(i + 2, count), count);
        SalaryRow& row = rows[size_t(i)];
        const long long deCode = masterKey(row);
        if (deCode == 0) continue;
        db::Recordset d = c.query(QStringLiteral("SELECT * FROM ") + kDeductionTable +
                                      QStringLiteral(" WHERE DrCode = ? AND DeCode = ? AND Prev_Year = ? AND "
                                                     "FQuarter = ? ORDER BY SRNO"),
                                  {Value(key.drCode), Value(deCode), Value(key.prevYear), Value(key.quarter)});
        if (!d.eof()) completeFromDeductionRow(c, key, d, row);
    }
    return SalarySource::Seeded;
}

void LoadDeducteeDetails_Salary(db::Connection& c, const StatementKey& key, SalaryRows& rows, const Progress& progress) {
    rows = freshSalaryRows();
    db::Recordset rs = c.query(QStringLiteral("SELECT * FROM ") + kDeductionTable +
                                   QStringLiteral(" WHERE DrCode = ? AND Prev_Year = ? AND FQuarter = ? ORDER BY ChSrNo"),
                               statementParams(key));
    const int total = rs.recordCount();
    std::vector<std::int64_t> codes;
    const int deCodeAt = rs.indexOf(QStringLiteral("DeCode"));
    for (const auto& stored : rs.rows()) codes.push_back(whole(V::numericValue(stored[size_t(deCodeAt)].toText())));
    const auto masters = mastersOf(c, std::move(codes));
    const auto yearTDS = yearTDSByEmployee(c, key);
    MappedFields mapped;
    if (!rs.eof())
        for (const LoadMap& m : kDeductionRowMap) mapped.add(rs, m);
    int done = 0;
    int r = 1;
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.field(QStringLiteral("AmtSal")).toDecimal().isZero()) continue;
        if (progress) progress(++done, total);
        ensureRowAfter(rows, r);
        SalaryRow& row = rows[size_t(r - 1)];
        row[SD::HiddenDecode] = rs.text(QStringLiteral("DeCode"));
        if (fillFromMasters(masters, row, masterKey(row))) row[SD::Category] = categoryText(row[SD::Category]);
        mapped.apply(rs, row);
        row[SD::YearTDS] = plainNumber(yearTDSOf(yearTDS, masterKey(row)));
        ++r;
    }
}

bool FillEmployee(db::Connection& c, const StatementKey& key, SalaryRow& row, long long deCode) {
    return FillEmployee(c, key, row, deCode, EmployeeFill{});
}

bool FillEmployee(db::Connection& c, const StatementKey& key, QStringList& row, long long deCode,
                  const EmployeeFill& fill) {
    auto col = [&](int sd) { return fill.target ? fill.target(sd) : sd; };
    const Params statement{Value(key.drCode), Value(deCode), Value(key.prevYear), Value(key.quarter)};
    const QString where = QStringLiteral(" WHERE DrCode = ? AND DeCode = ? AND Prev_Year = ? AND FQuarter = ?");
    db::Recordset serial;
    for (const QString& table : fill.serialTables) {
        serial = c.query(QStringLiteral("SELECT EmpSrNo FROM ") + table + where, statement);
        if (!serial.eof()) break;
    }
    if (serial.eof()) serial = c.query(QStringLiteral("SELECT EmpSrNo FROM ") + kDeductionTable + where, statement);
    if (serial.eof())
        serial = c.query(QStringLiteral("SELECT EmpSrNo FROM ") + kDeductionTable +
                             QStringLiteral(" WHERE DrCode = ? AND DeCode = ?"),
                         {Value(key.drCode), Value(deCode)});
    row[col(SD::EmpSrNo)] = serial.eof() ? QString() : serial.text(QStringLiteral("EmpSrNo"));

    db::Recordset m = c.query(QStringLiteral("SELECT PAN, DNAME, Ded_Category FROM DEDUCTEE_MASTER WHERE DECODE = ?"),
                              {Value(deCode)});
    const bool found = !m.eof();
    if (found) {
        row[col(SD::HiddenDecode)] = QString::number(deCode);
        row[col(SD::PAN)] = m.text(QStringLiteral("PAN"));
        row[col(SD::Name)] = m.text(QStringLiteral("DNAME"));
        row[col(SD::Category)] = tds::masters::categoryWords(m.text(QStringLiteral("Ded_Category")), fill.categoryWords);
    }
    row[col(SD::EmpFrom)] = yearStart(key);
    row[col(SD::EmpTo)] = yearEnd(key);
    const long long code = whole(V::numericValue(row.value(col(SD::HiddenDecode))));
    const Decimal tds = GetYearTDS(c, key, code);
    row[col(SD::YearTDS)] = plainNumber(tds);
    row[col(SD::TDSYear)] = FigureText(tds);
    if (fill.amountPaid) row[col(SD::Sal17_1)] = FigureText(GetYearAmtPaid(c, key, code));
    return found;
}

void RefillWholeYear(db::Connection& c, const StatementKey& key, SalaryRows& rows) {
    for (SalaryRow& row : rows) {
        const long long code = masterKey(row);
        row[SD::CurrEmplrSal] = FigureText(GetYearAmtPaid(c, key, code));
        const Decimal tds = GetYearTDS(c, key, code);
        row[SD::YearTDS] = plainNumber(tds);
        row[SD::TDSYear] = FigureText(tds);
    }
}

// ---- arithmetic

namespace {

// The cells a row claims against its income, by the claim the new regime's
// rule knows them as.
struct ClaimCell {
    int col;
    modTax::Claim claim;
};
const std::vector<ClaimCell>& claimCells() {
    using C = modTax::Claim;
    static const std::vector<ClaimCell> cells{
        {SD::Travel10_5, C::Travel10_5},       {SD::Gratuity10_10, C::Gratuity10_10},
        {SD::Pension10_10A, C::Pension10_10A}, {SD::Leave10_10AA, C::Leave10_10AA},
        {SD::HRA10_13A, C::HouseRent10_13A},   {SD::Special10_14, C::Special10_14},
        {SD::Other10, C::OtherExemption10},    {SD::Ded16_2, C::Entertainment16_ii},
        {SD::Ded16_3, C::EmploymentTax16_iii}, {SD::Ded16_ia, C::Standard16_ia},
        {SD::IncomeOther, C::HouseProperty},   {SD::C80Gross, C::OtherChapterVIA},
        {SD::C80, C::OtherChapterVIA},         {SD::CCC80Gross, C::OtherChapterVIA},
        {SD::CCC80, C::OtherChapterVIA},       {SD::CCD80Gross, C::OtherChapterVIA},
        {SD::CCD80, C::OtherChapterVIA},       {SD::CCH80Gross, C::Ded80CCH},
        {SD::CCH80, C::Ded80CCH},              {SD::CCH1_80Gross, C::Ded80CCH},
        {SD::CCH1_80, C::Ded80CCH},            {SD::CCD1B80Gross, C::OtherChapterVIA},
        {SD::CCD1B80, C::OtherChapterVIA},     {SD::CCD2_80Gross, C::Ded80CCD2},
        {SD::CCD2_80, C::Ded80CCD2},           {SD::CCF80, C::OtherChapterVIA},
        {SD::CCG80, C::OtherChapterVIA},       {SD::D80Gross, C::OtherChapterVIA},
        {SD::D80, C::OtherChapterVIA},         {SD::E80Gross, C::OtherChapterVIA},
        {SD::E80, C::OtherChapterVIA},         {SD::G80Gross, C::OtherChapterVIA},
        {SD::G80Qual, C::OtherChapterVIA},     {SD::G80, C::OtherChapterVIA},
        {SD::TTA80Gross, C::OtherChapterVIA},  {SD::TTA80Qual, C::OtherChapterVIA},
        {SD::TTA80, C::OtherChapterVIA},       {SD::VIAGross, C::OtherChapterVIA},
        {SD::VIAQual, C::OtherChapterVIA},     {SD::VIA, C::OtherChapterVIA},
    };
    return cells;
}

int placed(const TargetColumn& target, int sdCol) { return target ? target(sdCol) : sdCol; }

// The tax module's rules of a year end and regime flag that every row of a
// page asks (the regime it is taxed under, the most of its standard
// deduction): rules of the year's table alone, asked once a year.
struct RegimeRules {
    bool onNew = false;
    Decimal standardMost;   // -1: no limit
};
const RegimeRules& regimeRules(int yearEnd, int flag) {
    thread_local int year = std::numeric_limits<int>::min();
    thread_local std::array<std::optional<RegimeRules>, 2> known;
    if (year != yearEnd) {
        year = yearEnd;
        known = {};
    }
    std::optional<RegimeRules>& k = known[flag ? 1 : 0];
    if (!k) {
        const QString y = QString::number(yearEnd);
        const double most = modTax::StandardDeductionLimit(y, flag);
        k = RegimeRules{modTax::OnNewRegime(y, flag), most < 0 ? Decimal(-1) : Decimal::fromDouble(most)};
    }
    return *k;
}

bool onNewRegime(const QStringList& row, int yearEnd, const TargetColumn& target) {
    return regimeRules(yearEnd, RegimeFlag(row, placed(target, SD::Regime))).onNew;
}

// The year's limit of the standard deduction for the row's regime (-1: no
// limit).
Decimal standardDeductionLimit(const QStringList& row, int yearEnd, const TargetColumn& target) {
    return regimeRules(yearEnd, RegimeFlag(row, placed(target, SD::Regime))).standardMost;
}

// The salary of the year the standard deduction is measured against: the
// current employer's salary, perquisites and profits in lieu as typed, and
// the previous employer's salary (from the typed cells, not the total the
// row last worked out).
Decimal salaryOfYear(const QStringList& row, const TargetColumn& target) {
    Decimal salary;
    for (int sdCol : {SD::Sal17_1, SD::Perq17_2, SD::Profit17_3, SD::PrevEmplrSal}) {
        const int col = placed(target, sdCol);
        if (col >= 0) salary += V::numericValue(row.value(col));
    }
    return salary.isNegative() ? Decimal() : salary;
}

// The most the row may count as its standard deduction (section 16(ia)):
// the year's limit or the salary, whichever is less (-1: no limit).
Decimal standardDeductionMost(const QStringList& row, int yearEnd, const TargetColumn& target) {
    const Decimal limit = standardDeductionLimit(row, yearEnd, target);
    if (limit.isNegative()) return limit;
    const Decimal salary = salaryOfYear(row, target);
    return salary < limit ? salary : limit;
}

// A chapter VI-A deductible amount with the gross (and qualifying) amount it
// is drawn from, and what the deductible counts when it is left blank.
struct DeductibleCell {
    int deductible, gross, qualifying;   // SD::; -1 for none
    const char* section;
    enum class Blank { Capped, Whole, Nothing } blank;
    // Capped: the most the Act allows in the year end. Nothing: what the
    // limit hangs on, for the cell's tip.
    int (*most)(int yearEnd);
    const char* hangsOn;
};

// Section 80CCE: the aggregate under sections 80C, 80CCC and 80CCD(1) is at
// most 1,50,000 (1,00,000 until the Finance (No. 2) Act 2014, year end
// 2015); the program keeps 80CCH within the same aggregate.
int limit80CCE(int yearEnd) { return yearEnd < 2015 ? 100000 : kFamilyLimit; }
// Section 80CCD(1B): at most 50,000.
int limit80CCD1B(int) { return 50000; }
// Section 80TTA(1): at most 10,000 of the interest on savings deposits.
int limit80TTA(int) { return 10000; }

const std::vector<DeductibleCell>& deductibleCells() {
    using B = DeductibleCell::Blank;
    static const std::vector<DeductibleCell> cells{
        {SD::C80, SD::C80Gross, -1, "section 80C", B::Capped, limit80CCE, nullptr},
        {SD::CCC80, SD::CCC80Gross, -1, "section 80CCC", B::Capped, limit80CCE, nullptr},
        {SD::CCD80, SD::CCD80Gross, -1, "section 80CCD(1)", B::Capped, limit80CCE, nullptr},
        {SD::CCH80, SD::CCH80Gross, -1, "section 80CCH", B::Capped, limit80CCE, nullptr},
        {SD::CCH1_80, SD::CCH1_80Gross, -1, "section 80CCH(1)", B::Capped, limit80CCE, nullptr},
        {SD::CCD1B80, SD::CCD1B80Gross, -1, "section 80CCD(1B)", B::Capped, limit80CCD1B, nullptr},
        {SD::CCD2_80, SD::CCD2_80Gross, -1, "section 80CCD(2)", B::Nothing, nullptr,
         "its limit is a share of the salary that hangs on the employer's kind (the Central Government or "
         "another employer)"},
        {SD::D80, SD::D80Gross, -1, "section 80D", B::Nothing, nullptr, "its limit hangs on the age of the insured"},
        // Section 80E fixes no limit: the whole interest paid in the year.
        {SD::E80, SD::E80Gross, -1, "section 80E", B::Whole, nullptr, nullptr},
        {SD::G80, SD::G80Gross, SD::G80Qual, "section 80G", B::Nothing, nullptr,
         "its limit hangs on the qualifying amount and the donee"},
        {SD::TTA80, SD::TTA80Gross, SD::TTA80Qual, "section 80TTA", B::Capped, limit80TTA, nullptr},
        {SD::VIA, SD::VIAGross, SD::VIAQual, "another provision of chapter VI-A", B::Nothing, nullptr,
         "the row does not name the section its limit comes from"},
    };
    return cells;
}

const DeductibleCell* deductibleOf(int sdCol) {
    for (const DeductibleCell& d : deductibleCells())
        if (d.deductible == sdCol) return &d;
    return nullptr;
}

modTax::Claim claimOf(int sdCol) {
    for (const ClaimCell& c : claimCells())
        if (c.col == sdCol) return c.claim;
    return modTax::Claim::OtherChapterVIA;
}

Decimal valueAt(const QStringList& row, const TargetColumn& target, int sdCol) {
    const int col = sdCol < 0 ? -1 : placed(target, sdCol);
    return col < 0 ? Decimal() : V::numericValue(row.value(col));
}

// What a blank deductible counts of the row's gross (or qualifying) amount.
Decimal blankDeductible(const QStringList& row, int yearEnd, const TargetColumn& target, const DeductibleCell& d) {
    const Decimal qualifying = valueAt(row, target, d.qualifying);
    const Decimal from = qualifying.isZero() ? valueAt(row, target, d.gross) : qualifying;
    if (from.isNegative() || d.blank == DeductibleCell::Blank::Nothing) return {};
    if (d.blank == DeductibleCell::Blank::Whole) return from;
    return minOf(from, Decimal(d.most(yearEnd)));
}

// What section 16(ia) allows the row, `most` being what it counts: the
// salary where that is less than the year's figure, else the figure.
QString standardDeductionRule(const QStringList& row, int yearEnd, const TargetColumn& target, const Decimal& most) {
    if (most < standardDeductionLimit(row, yearEnd, target))
        return QStringLiteral("section 16(ia) allows a standard deduction of at most the salary of the year, %1.")
            .arg(V::formatAmount(most));
    return QStringLiteral("section 16(ia) allows the %2 tax regime a standard deduction of at most %1 in the year.")
        .arg(V::formatAmount(most), onNewRegime(row, yearEnd, target) ? QStringLiteral("new") : QStringLiteral("old"));
}

} // namespace

int RegimeFlag(const QStringList& row, int regimeCol) {
    return regimeCol >= 0 && row.value(regimeCol).trimmed() == QLatin1String("Yes") ? 1 : 0;
}

namespace {
// Whether the new regime of the year end lets a blank claim count: a rule
// of the year and the claim alone, asked of the tax module once a year
// and claim (every row of a page asks it for each of its claims).
bool blankClaimAllowed(int yearEnd, modTax::Claim claim) {
    constexpr size_t kClaims = size_t(modTax::Claim::OtherChapterVIA) + 1;
    thread_local int year = std::numeric_limits<int>::min();
    thread_local std::array<signed char, kClaims> known{};
    if (year != yearEnd) {
        year = yearEnd;
        known.fill(-1);
    }
    signed char& k = known[size_t(claim)];
    if (k < 0) k = modTax::NewRegimeAllows(QString::number(yearEnd), claim, 1) ? 1 : 0;
    return k == 1;
}
} // namespace

std::vector<LimitedCell> LimitedCells(const QStringList& row, int yearEnd, const TargetColumn& target) {
    std::vector<LimitedCell> cells;
    const QString year = QString::number(yearEnd);
    const bool onNew = onNewRegime(row, yearEnd, target);
    for (const ClaimCell& c : claimCells()) {
        const int col = placed(target, c.col);
        if (col < 0) continue;
        const Decimal v = V::numericValue(row.value(col));
        if (v.isZero()) {
            // Left blank: what the law gives, where the regime allows it.
            if (onNew && !blankClaimAllowed(yearEnd, c.claim)) continue;
            Decimal counted;
            if (c.claim == modTax::Claim::Standard16_ia) {
                const Decimal most = standardDeductionMost(row, yearEnd, target);
                if (!most.isNegative()) counted = most;
            } else if (const DeductibleCell* d = deductibleOf(c.col)) {
                counted = blankDeductible(row, yearEnd, target, *d);
            }
            if (counted > Decimal()) cells.push_back({col, counted, true});
            continue;
        }
        if (onNew && !modTax::NewRegimeAllows(year, c.claim, v.toDouble())) {
            cells.push_back({col, Decimal()});
        } else if (c.claim == modTax::Claim::Standard16_ia) {
            const Decimal most = standardDeductionMost(row, yearEnd, target);
            if (!most.isNegative() && v > most) cells.push_back({col, most});
        }
    }
    return cells;
}

std::vector<int> NotCountedCells(const QStringList& row, int yearEnd, const TargetColumn& target) {
    std::vector<int> cols;
    for (const LimitedCell& c : LimitedCells(row, yearEnd, target))
        if (!c.blank) cols.push_back(c.col);
    return cols;
}

QString BlankCellReason(const QStringList& row, int col, int yearEnd, const TargetColumn& target) {
    if (col < 0 || !V::numericValue(row.value(col)).isZero()) return {};
    for (const LimitedCell& l : LimitedCells(row, yearEnd, target)) {
        if (l.col != col || !l.blank) continue;
        if (col == placed(target, SD::Ded16_ia))
            return QStringLiteral("Left blank, it counts %1: ").arg(V::formatAmount(l.counted)) +
                   standardDeductionRule(row, yearEnd, target, l.counted);
        for (const DeductibleCell& d : deductibleCells()) {
            if (placed(target, d.deductible) != col) continue;
            const QString from = valueAt(row, target, d.qualifying).isZero() ? QStringLiteral("gross")
                                                                             : QStringLiteral("qualifying");
            if (d.blank == DeductibleCell::Blank::Whole)
                return QStringLiteral("Left blank, it counts the %1 amount, %2: %3 fixes no limit.")
                    .arg(from, V::formatAmount(l.counted), QString::fromLatin1(d.section));
            return QStringLiteral("Left blank, it counts the %1 amount within the limit of %2 (%3): %4.")
                .arg(from, d.most == limit80CCE ? QStringLiteral("section 80CCE") : QString::fromLatin1(d.section),
                     V::formatAmount(Decimal(d.most(yearEnd))), V::formatAmount(l.counted));
        }
    }
    for (const DeductibleCell& d : deductibleCells()) {
        if (placed(target, d.deductible) != col || d.blank != DeductibleCell::Blank::Nothing) continue;
        if (valueAt(row, target, d.gross).isZero() && valueAt(row, target, d.qualifying).isZero()) return {};
        if (onNewRegime(row, yearEnd, target) &&
            !modTax::NewRegimeAllows(QString::number(yearEnd), claimOf(d.deductible), 1))
            return {};
        return QStringLiteral("Left blank, the deductible amount counts nothing: for %1 %2, which the row "
                              "does not hold. Please type the deductible amount.")
            .arg(QString::fromLatin1(d.section), QString::fromLatin1(d.hangsOn));
    }
    return {};
}

QString DeductibleAboveGross(const QStringList& row, int col, const TargetColumn& target) {
    for (const DeductibleCell& d : deductibleCells()) {
        const int gross = placed(target, d.gross);
        if (gross < 0) continue;
        for (int part : {d.deductible, d.qualifying}) {
            const int at = part < 0 ? -1 : placed(target, part);
            if (at < 0 || (col != at && col != gross)) continue;
            const Decimal amount = V::numericValue(row.value(at));
            const Decimal of = V::numericValue(row.value(gross));
            // A gross amount left blank is not stated: nothing to hold the
            // deductible against.
            if (of.isZero() || amount <= of) continue;
            return QStringLiteral("The %1 amount under %2, %3, is more than its gross amount, %4.\n"
                                  "A deduction cannot exceed the amount it is drawn from: please enter a %1 amount "
                                  "of at most %4, or a gross amount of at least %3.")
                .arg(part == d.qualifying ? QStringLiteral("qualifying") : QStringLiteral("deductible"),
                     QString::fromLatin1(d.section), V::formatAmount(amount), V::formatAmount(of));
        }
    }
    return {};
}

QString NewRegimeFieldsText(int yearEnd) {
    const QString year = QString::number(yearEnd);
    QStringList fields;
    for (const ClaimCell& c : claimCells()) {
        if (c.claim == modTax::Claim::HouseProperty || c.claim == modTax::Claim::OtherChapterVIA) continue;
        const QString field = SD::heading(c.col, yearEnd).section(u'\r', -3, -3);
        if (!modTax::NewRegimeAllows(year, c.claim, 1) && !field.isEmpty()) fields << field;
    }
    QStringList kept{QStringLiteral("80CCD(2)")};
    if (modTax::NewRegimeAllows(year, modTax::Claim::Ded80CCH, 1)) kept << QStringLiteral("80CCH");
    return QStringLiteral("No value should be specified in field %1 and Chapter VI-A (but %2) If selected 'No'")
        .arg(fields.join(u','), kept.join(QStringLiteral(", ")));
}

std::vector<int> ClaimedCells(const TargetColumn& target) {
    std::vector<int> cols;
    for (const ClaimCell& c : claimCells())
        if (placed(target, c.col) >= 0) cols.push_back(placed(target, c.col));
    return cols;
}

QString NotCountedReason(const QStringList& row, int col, int yearEnd, const TargetColumn& target) {
    for (const LimitedCell& l : LimitedCells(row, yearEnd, target)) {
        if (l.col != col || l.blank) continue;
        for (const ClaimCell& c : claimCells()) {
            if (placed(target, c.col) != col) continue;
            const bool onNew = onNewRegime(row, yearEnd, target);
            if (onNew && !modTax::NewRegimeAllows(QString::number(yearEnd), c.claim, V::numericValue(row.value(col)).toDouble()))
                return modTax::NewRegimeRefusal(QString::number(yearEnd), c.claim);
            return QStringLiteral("The amount above %1: ").arg(V::formatAmount(l.counted)) +
                   standardDeductionRule(row, yearEnd, target, l.counted);
        }
    }
    return {};
}

QStringList CountedCells(QStringList row, int yearEnd, const TargetColumn& target) {
    for (const LimitedCell& c : LimitedCells(row, yearEnd, target))
        row[c.col] = c.counted.isZero() ? QString() : V::formatAmount(c.counted);
    return row;
}

SalaryArithmetic SalaryArithmetic::regular() {
    SalaryArithmetic a;
    a.regime = SD::Regime;
    a.sal17_1 = SD::Sal17_1; a.perq17_2 = SD::Perq17_2; a.profit17_3 = SD::Profit17_3; a.currEmplrSal = SD::CurrEmplrSal;
    a.prevEmplrSal = SD::PrevEmplrSal; a.totalSalary = SD::TotalSalary; a.travel10_5 = SD::Travel10_5;
    a.gratuity10_10 = SD::Gratuity10_10; a.pension10_10A = SD::Pension10_10A; a.leave10_10AA = SD::Leave10_10AA;
    a.hra10_13A = SD::HRA10_13A; a.special10_14 = SD::Special10_14; a.other10 = SD::Other10; a.sec10Total = SD::Sec10Total;
    a.ded16_2 = SD::Ded16_2; a.ded16_3 = SD::Ded16_3; a.ded16_ia = SD::Ded16_ia; a.ded16Total = SD::Ded16Total;
    a.incomeSalary = SD::IncomeSalary; a.incomeOther = SD::IncomeOther; a.incomeOtherSrc = SD::IncomeOtherSrc;
    a.grossTotal = SD::GrossTotal; a.c80 = SD::C80; a.ccc80 = SD::CCC80; a.ccd80 = SD::CCD80; a.cch80 = SD::CCH80;
    a.cch1_80 = SD::CCH1_80; a.cce80 = SD::CCE80; a.c80Family = SD::C80Family; a.ccf80 = SD::CCF80; a.ccg80 = SD::CCG80;
    a.ccd1b80 = SD::CCD1B80; a.ccd2_80 = SD::CCD2_80; a.d80 = SD::D80; a.e80 = SD::E80; a.g80 = SD::G80;
    a.tta80 = SD::TTA80; a.via = SD::VIA; a.viaTotal = SD::VIATotal; a.taxableIncome = SD::TaxableIncome;
    a.incomeTax = SD::IncomeTax; a.surcharge = SD::Surcharge; a.cess = SD::Cess; a.taxPayable = SD::TaxPayable;
    a.rebate87A = SD::Rebate87A; a.relief89 = SD::Relief89; a.netTax = SD::NetTax; a.tdsYear = SD::TDSYear;
    a.prevEmplrTDS = SD::PrevEmplrTDS; a.safTax = SD::SAFTax; a.totalTDS = SD::TotalTDS; a.shortfall = SD::Shortfall;
    a.saf = SD::SAF; a.safRepaid = SD::SAFRepaid; a.grossInclSAF = SD::GrossInclSAF;
    return a;
}

void Set80C_Deduction(SalaryRow& row) { Set80C_Deduction(row, SalaryArithmetic::regular()); }

Decimal Deduction80CCC(const Decimal& typed, int yearEnd) {
    const Decimal ownLimit(10000);
    return yearEnd < 2006 && typed > ownLimit ? ownLimit : typed;
}

namespace {
// Whether a cell's text is empty or blanks only (what trimmed() leaves
// empty), read in place.
bool blankText(const QString& t) {
    for (const QChar c : t)
        if (!c.isSpace()) return false;
    return true;
}

// The cell made to read FigureText(v) (blank where `worked` is false),
// written only where it reads otherwise: a row worked again unchanged keeps
// its cells, and one shared with the grid stays shared.
void putFigure(SalaryRow& row, int col, const Decimal& v, bool worked = true) {
    const QString& cell = row.at(col);
    if (!worked) {
        if (!cell.isEmpty()) row[col] = QString();
        return;
    }
    // Decimal::toString(2), written from the right into a buffer.
    const std::int64_t units = v.roundHalfAway(2).units();
    const bool neg = units < 0;
    std::uint64_t u = neg ? 0ull - std::uint64_t(units) : std::uint64_t(units);
    std::uint64_t whole = u / std::uint64_t(Decimal::kUnit);
    std::uint64_t frac = (u % std::uint64_t(Decimal::kUnit)) / 100;
    char16_t buf[32];
    char16_t* const end = buf + std::size(buf);
    char16_t* p = end;
    *--p = char16_t(u'0' + frac % 10);
    *--p = char16_t(u'0' + frac / 10);
    *--p = u'.';
    do {
        *--p = char16_t(u'0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (neg) *--p = u'-';
    const QStringView text(p, end - p);
    if (cell == text) return;
    row[col] = text.toString();
}

template <typename Amount> void set80CFamily(SalaryRow& row, const SalaryArithmetic& a, const Amount& n) {
    // Worked where one of the family's cells holds an entry or counts what
    // the law gives left blank; blank else.
    bool worked = false;
    for (int col : {a.c80, a.ccc80, a.ccd80, a.cch80, a.cch1_80})
        worked = worked || (col >= 0 && (!blankText(row.at(col)) || !n(col).isZero()));
    const Decimal family = n(a.c80) + n(a.ccc80) + n(a.ccd80) + n(a.cch80) + n(a.cch1_80);
    putFigure(row, a.cce80, family, worked);
    putFigure(row, a.c80Family, family <= Decimal(kFamilyLimit) ? family : Decimal(kFamilyLimit), worked);
}
} // namespace

void Set80C_Deduction(SalaryRow& row, const SalaryArithmetic& a) {
    set80CFamily(row, a, [&](int col) { return col < 0 ? Decimal() : num(row, col); });
}

void SetTotal_SalaryDetails(SalaryRow& row, int y) { SetTotal_SalaryDetails(row, y, SalaryArithmetic::regular()); }

void SetTotal_SalaryDetails(SalaryRow& row, int y, const SalaryArithmetic& a) {
    std::vector<LimitedCell> limited;
    SetTotal_SalaryDetails(row, y, a, limited);
}

void SetTotal_SalaryDetails(SalaryRow& row, int y, const SalaryArithmetic& a, std::vector<LimitedCell>& limited) {
    // A cell the row's regime does not allow stays as entered and counts 0;
    // a standard deduction above the regime's most counts that most.
    limited = a.regime >= 0 ? LimitedCells(row, y, a.target) : std::vector<LimitedCell>{};
    auto n = [&](int col) {
        if (col < 0) return Decimal();
        for (const LimitedCell& l : limited)
            if (l.col == col) return l.counted;
        return num(row, col);
    };
    // A cell the row gives its figure: an entry, typed or worked, or a
    // blank one that counts what the law gives.
    auto given = [&](int col) {
        if (col < 0) return false;
        if (!blankText(row.at(col))) return true;
        for (const LimitedCell& l : limited)
            if (l.col == col) return !l.counted.isZero();
        return false;
    };
    // Each worked figure as the page shows every figure, a nil one 0.00;
    // blank only where none of the cells it is worked from holds anything.
    auto figure = [&](int col, const Decimal& v, std::initializer_list<int> from) {
        if (col < 0) return;
        putFigure(row, col, v, std::any_of(from.begin(), from.end(), given));
    };
    figure(a.currEmplrSal, n(a.sal17_1) + n(a.perq17_2) + n(a.profit17_3), {a.sal17_1, a.perq17_2, a.profit17_3});
    figure(a.sec10Total,
           n(a.travel10_5) + n(a.gratuity10_10) + n(a.pension10_10A) + n(a.leave10_10AA) + n(a.hra10_13A) +
               n(a.special10_14) + n(a.other10),
           {a.travel10_5, a.gratuity10_10, a.pension10_10A, a.leave10_10AA, a.hra10_13A, a.special10_14, a.other10});
    figure(a.totalSalary, n(a.currEmplrSal) + n(a.prevEmplrSal), {a.currEmplrSal, a.prevEmplrSal});
    figure(a.ded16Total, n(a.ded16_2) + n(a.ded16_3) + n(a.ded16_ia), {a.ded16_2, a.ded16_3, a.ded16_ia});
    // From the year end 2019 the section 10 exemptions leave the salary head
    // and the income from other sources joins the gross total.
    if (y >= 2019)
        figure(a.incomeSalary, n(a.totalSalary) - (n(a.ded16Total) + n(a.sec10Total)),
               {a.totalSalary, a.ded16Total, a.sec10Total});
    else
        figure(a.incomeSalary, n(a.totalSalary) - n(a.ded16Total), {a.totalSalary, a.ded16Total});
    if (y >= 2019)
        figure(a.grossTotal, n(a.incomeSalary) + n(a.incomeOther) + n(a.incomeOtherSrc),
               {a.incomeSalary, a.incomeOther, a.incomeOtherSrc});
    else
        figure(a.grossTotal, n(a.incomeSalary) + n(a.incomeOther), {a.incomeSalary, a.incomeOther});
    set80CFamily(row, a, n);

    const Decimal ccf = (y == 2011 || y == 2012) ? minOf(n(a.ccf80), Decimal(20000)) : Decimal();
    const Decimal ccg = y >= 2013 ? minOf(n(a.ccg80), Decimal(25000)) : Decimal();
    Decimal via = n(a.c80Family) + ccf + ccg + n(a.via);
    if (y >= 2019)
        via += n(a.ccd1b80) + n(a.ccd2_80) + n(a.d80) + n(a.e80) + n(a.g80) + minOf(n(a.tta80), Decimal(10000));
    figure(a.viaTotal, via,
           {a.c80Family, (y == 2011 || y == 2012) ? a.ccf80 : -1, y >= 2013 ? a.ccg80 : -1, a.via,
            y >= 2019 ? a.ccd1b80 : -1, y >= 2019 ? a.ccd2_80 : -1, y >= 2019 ? a.d80 : -1, y >= 2019 ? a.e80 : -1,
            y >= 2019 ? a.g80 : -1, y >= 2019 ? a.tta80 : -1});

    // The taxable income: the gross total less chapter VI-A, never below 0.
    const Decimal gross = n(a.grossTotal);
    const Decimal taxable = gross > Decimal() ? (gross >= n(a.viaTotal) ? gross - n(a.viaTotal) : Decimal()) : gross;
    figure(a.taxableIncome, taxable, {a.grossTotal});

    // The tax payable in whole rupees, as the form states it; never below 0.
    const Decimal tax = V::roundRupees(round2(n(a.incomeTax) + n(a.surcharge) + n(a.cess)));
    figure(a.taxPayable, tax.isNegative() ? Decimal() : tax, {a.incomeTax, a.surcharge, a.cess});

    figure(a.netTax,
           y >= 2019 ? n(a.taxPayable) - (n(a.relief89) + n(a.rebate87A)) : n(a.taxPayable) - n(a.relief89),
           {a.taxPayable, a.relief89, y >= 2019 ? a.rebate87A : -1, a.taxableIncome});
    figure(a.totalTDS, n(a.tdsYear) + n(a.prevEmplrTDS) + n(a.safTax), {a.tdsYear, a.prevEmplrTDS, a.safTax});
    figure(a.shortfall, n(a.netTax) - n(a.totalTDS), {a.netTax, a.totalTDS});
    if (a.saf < 0 || row.at(a.saf) == QLatin1String("Yes"))
        figure(a.grossInclSAF, n(a.grossTotal) + n(a.safRepaid), {a.grossTotal, a.safRepaid});
}

bool HasTaxTable(const QString& yearEnd) { return modTax::LadderFor(yearEnd, 0, 0, 0, 0) != 0; }

SalaryTaxColumns SalaryTaxColumns::regular() {
    return {SD::Category, SD::Regime, SD::TaxableIncome, SD::IncomeTax, SD::Surcharge, SD::Cess, SD::Rebate87A};
}

bool CalculateTax(SalaryRow& row, const QString& yearEnd) { return CalculateTax(row, yearEnd, SalaryTaxColumns::regular()); }

namespace {

// The flags the tax module takes for a row: category and regime.
struct TaxFlags {
    int woman = 0, senior = 0, above80 = 0, oldRegime = 0;
};
TaxFlags taxFlags(const SalaryRow& row, const SalaryTaxColumns& t) {
    TaxFlags f;
    const tds::masters::CategoryFlags c = tds::masters::categoryFlagsOfWords(row[t.category]);
    f.woman = c.woman;
    f.senior = c.senior;
    f.above80 = c.above80;
    f.oldRegime = RegimeFlag(row, t.regime);
    return f;
}

// What the cells after the income tax take from the tax and the cells
// before them: the surcharge (with its marginal relief) from the tax, the
// rebate from the tax, the cess from the tax and surcharge less the rebate.
double followerOf(const SalaryRow& row, const QString& yearEnd, const SalaryTaxColumns& t, int col) {
    const TaxFlags f = taxFlags(row, t);
    auto d = [&](int c) { return num(row, c).toDouble(); };
    if (col == t.surcharge)
        return modTax::CalcSurcharge(yearEnd, d(t.incomeTax), d(t.taxableIncome), f.senior, f.woman, f.above80,
                                     f.oldRegime);
    if (col == t.rebate) return modTax::CalcRebate87A(yearEnd, d(t.incomeTax), d(t.taxableIncome), f.oldRegime);
    const double rebate = t.rebate >= 0 && modTax::HasRebateTable(yearEnd) ? d(t.rebate) : 0;
    // Rounded as the tax is (to ten rupees): a cess on a typed tax or on a
    // relieved surcharge shows no fraction.
    return modTax::RoundToTen(modTax::CalcEducationCess(yearEnd, d(t.incomeTax) + d(t.surcharge) - rebate, f.oldRegime));
}

// The cells after the income tax, in the order each takes from the ones
// before it.
std::vector<int> followerCells(const QString& yearEnd, const SalaryTaxColumns& t) {
    std::vector<int> cells{t.surcharge};
    if (t.rebate >= 0 && modTax::HasRebateTable(yearEnd)) cells.push_back(t.rebate);
    cells.push_back(t.cess);
    return cells;
}

void put(SalaryRow& row, int col, double v) { row[col] = FigureText(Decimal::fromDouble(v)); }
// The rebate as the form states it, "0.00" for none.
void putRebate(SalaryRow& row, int col, double v) { row[col] = FigureText(Decimal::fromDouble(v)); }

} // namespace

bool CalculateTax(SalaryRow& row, const QString& yearEnd, const SalaryTaxColumns& t) {
    if (!HasTaxTable(yearEnd)) return false;
    // A row that gives no taxable income has no tax to work: blank, as
    // every figure with nothing to work from.
    if (t.taxableIncome >= 0 && row[t.taxableIncome].trimmed().isEmpty()) {
        for (int col : TaxCells(yearEnd, t)) row[col].clear();
        return true;
    }
    const TaxFlags f = taxFlags(row, t);
    put(row, t.incomeTax,
        modTax::CalcIncomeTax(yearEnd, num(row, t.taxableIncome).toDouble(), f.woman, f.senior, f.above80, f.oldRegime));
    FollowTax(row, yearEnd, t, followerCells(yearEnd, t));
    return true;
}

std::vector<int> CellsFollowingTax(const SalaryRow& row, const QString& yearEnd, const SalaryTaxColumns& t) {
    std::vector<int> following;
    if (!HasTaxTable(yearEnd)) return following;
    for (int col : followerCells(yearEnd, t))
        if (round2(num(row, col)) == round2(Decimal::fromDouble(followerOf(row, yearEnd, t, col))))
            following.push_back(col);
    return following;
}

void FollowTax(SalaryRow& row, const QString& yearEnd, const SalaryTaxColumns& t, const std::vector<int>& following) {
    if (!HasTaxTable(yearEnd)) return;
    for (int col : followerCells(yearEnd, t))
        if (std::find(following.begin(), following.end(), col) != following.end()) {
            const double v = followerOf(row, yearEnd, t, col);
            col == t.rebate ? putRebate(row, col, v) : put(row, col, v);
        }
}

bool isAutoTaxCategory(const QString& cat) { return tds::masters::categoryFlagsOfWords(cat).autoTax; }

std::vector<int> TaxCells(const QString& yearEnd, const SalaryTaxColumns& t) {
    std::vector<int> cells{t.incomeTax, t.surcharge, t.cess};
    if (t.rebate >= 0 && modTax::HasRebateTable(yearEnd)) cells.push_back(t.rebate);
    return cells;
}

bool TaxIsComputed(const SalaryRow& row, const QString& yearEnd, const SalaryTaxColumns& t) {
    const std::vector<int> cells = TaxCells(yearEnd, t);
    const bool none = std::all_of(cells.begin(), cells.end(), [&](int col) { return num(row, col).isZero(); });
    if (none) return isAutoTaxCategory(row.value(t.category));
    SalaryRow computed = row;
    if (!CalculateTax(computed, yearEnd, t)) return false;
    // Stored amounts come back with two decimals; the program's own are
    // compared to the paisa.
    return std::all_of(cells.begin(), cells.end(),
                       [&](int col) { return round2(num(row, col)) == round2(num(computed, col)); });
}

// ---- record numbers and checks

namespace {
bool named(const SalaryRow& row) { return !row.value(SD::Name).trimmed().isEmpty(); }
} // namespace

void SetSalDetRecNo(SalaryRows& rows) {
    long long n = 0;
    for (SalaryRow& row : rows) {
        if (!named(row)) continue;
        ++n;
        const long long v = whole(num(row, SD::SDRecNo));
        if (v != 0 && v != n) row[SD::SDRecNo] = QString::number(n);
    }
}

std::optional<std::pair<int, int>> FindDuplicateSDRecNo(const SalaryRows& rows) {
    return FindDuplicateSDRecNo(rows, SD::Name, SD::SDRecNo);
}

std::optional<std::pair<int, int>> FindDuplicateSDRecNo(const SalaryRows& rows, int nameCol, int sdCol) {
    for (int i = 0; i < int(rows.size()); ++i) {
        const SalaryRow& row = rows[size_t(i)];
        const Decimal v = num(row, sdCol);
        if (row.value(nameCol).trimmed().isEmpty() || v.isZero()) continue;
        for (int j = 0; j < int(rows.size()); ++j)
            if (j != i && num(rows[size_t(j)], sdCol) == v) return std::pair{i, j};
    }
    return std::nullopt;
}

void NumberFilledRow(SalaryRows& rows, int index) {
    if (index < 0 || index >= int(rows.size())) return;
    const long long own = whole(num(rows[size_t(index)], SD::SDRecNo));
    long long highest = 0;
    bool taken = false;
    for (int i = 0; i < int(rows.size()); ++i) {
        if (i == index) continue;
        const long long v = whole(num(rows[size_t(i)], SD::SDRecNo));
        highest = std::max(highest, v);
        if (v != 0 && v == own) taken = true;
    }
    if (own > 0 && !taken) return;
    rows[size_t(index)][SD::SDRecNo] = QString::number(highest + 1);
}

QString DuplicateSDRecNoMessage(int firstRow, int secondRow, const QString& number) {
    return QStringLiteral("Duplicate SD Record Number Found: rows %1 and %2 both hold %3 in the column "
                          "\"SD Record No\" (102).\nPlease enter another SD Record Number.")
        .arg(firstRow)
        .arg(secondRow)
        .arg(number.trimmed());
}

int FirstRowWithoutEmployee(const SalaryRows& rows) {
    for (int i = 0; i < int(rows.size()); ++i)
        if (named(rows[size_t(i)]) && masterKey(rows[size_t(i)]) == 0) return i;
    return -1;
}

// ---- saving

ChapterVIA PrepareChapterVIA(const SalaryRow& row) {
    ChapterVIA v;
    v.c80 = num(row, SD::C80);
    v.ccc80 = num(row, SD::CCC80);
    v.ccd80 = num(row, SD::CCD80);
    v.cch80 = num(row, SD::CCH80);
    v.cch1_80 = num(row, SD::CCH1_80);
    v.ccd1b80 = num(row, SD::CCD1B80);
    v.ccd2_80 = num(row, SD::CCD2_80);
    v.ccf80 = num(row, SD::CCF80);
    v.ccg80 = num(row, SD::CCG80);
    v.d80 = num(row, SD::D80);
    v.e80 = num(row, SD::E80);
    v.g80 = num(row, SD::G80);
    v.tta80 = num(row, SD::TTA80);

    // 80C takes the limit first, 80CCC what 80C leaves, 80CCD(1) what both
    // leave; 80CCH and 80CCH(1) only decide whether the limit applies.
    const Decimal limit(kFamilyLimit);
    if (v.ccc80 + v.c80 + v.ccd80 + v.cch80 + v.cch1_80 > limit) {
        if (v.c80 > limit) v.c80 = limit;
        if (v.c80 >= limit) v.ccc80 = Decimal();
        else if (v.ccc80 >= limit || v.ccc80 > limit - v.c80) v.ccc80 = round2(limit - v.c80);
        else v.ccc80 = round2(v.ccc80);
        const Decimal both = v.c80 + v.ccc80;
        if (both >= limit) v.ccd80 = Decimal();
        else if (v.ccd80 >= limit || v.ccd80 > limit - both) v.ccd80 = round2(limit - both);
        else v.ccd80 = round2(v.ccd80);
    } else {
        v.c80 = round2(v.c80);
        v.ccc80 = round2(v.ccc80);
        v.ccd80 = round2(v.ccd80);
    }
    v.ccf80 = minOf(v.ccf80, Decimal(20000));
    v.tta80 = minOf(v.tta80, Decimal(10000));
    v.ccg80 = minOf(v.ccg80, Decimal(25000));
    return v;
}

std::vector<AnnualForm16Field> AnnualForm16Fields(const StatementKey& key, const SalaryRow& row) {
    // The certificate states what the regime counts, as the saved annual row does.
    const SalaryRow counted = CountedCells(row, key.yearNumber());
    return annualFields(key, counted, PrepareChapterVIA(counted));
}

void ClearDedSalaryCols(db::Connection& c, const StatementKey& key) {
    static const char* const kEmptied[] = {
        "DtEmpFrom", "DtEmpTo",   "AmtSal",    "AmtHRA",     "ValPerq",   "AmtAllow",    "Tot",
        "TotDed",    "IncChg",    "FlgOI",     "IncHP",      "GrInc",     "AmtDed80G",   "AmtDed80GG",
        "AmtDedVIA", "TotAmtDed", "TotTaxInc", "IncTaxonTot", "IncReb88", "IncReb88B",   "IncReb88C",
        "TotIncPay", "IncRel89",  "NetTax",    "TotIncDed",  "FlgTaxPay", "TaxPayRef",   "IncReb88D"};
    static const char* const kZeroed[] = {"IncSChg", "IncEdCess", "IncTotal",  "Ded16_1",    "Ded16_2",
                                          "Ded16_3", "TDS_WholeYear", "Ded_80C", "Ded_80CCC", "Ded_80CCD",
                                          "Ded_80CCE", "Ded80_Total", "Exemptus10", "TaxSal"};
    QStringList sets;
    for (const char* col : kEmptied) sets << QString::fromLatin1(col) + QStringLiteral(" = ''");
    for (const char* col : kZeroed) sets << QString::fromLatin1(col) + QStringLiteral(" = 0");
    const QString update = QStringLiteral("UPDATE ") + kDeductionTable + QStringLiteral(" SET ") +
                           sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE SRNO = ?");

    db::Recordset rs = c.query(QStringLiteral("SELECT SRNO, AmtSal, ChSrNo FROM ") + kDeductionTable +
                                   QStringLiteral(" WHERE DrCode = ? AND Prev_Year = ? AND FQuarter = ?"),
                               statementParams(key));
    for (; !rs.eof(); rs.moveNext()) {
        const bool ofChallan = !rs.field(QStringLiteral("ChSrNo")).toDecimal().isZero();
        const bool salary = !rs.field(QStringLiteral("AmtSal")).toDecimal().isZero();
        if (!salary && ofChallan) continue;
        const Value srNo = rs.field(QStringLiteral("SRNO"));
        if (ofChallan) c.execute(update, {srNo});
        else c.execute(QStringLiteral("DELETE FROM ") + kDeductionTable + QStringLiteral(" WHERE SRNO = ?"), {srNo});
    }
}

void SaveAnnualForm16(db::Connection& c, const StatementKey& key, const SalaryRow& row) {
    const int year = key.yearNumber();
    const long long deCode = masterKey(row);
    // The certificate's worksheet takes what the regime counts.
    const SalaryRow counted = CountedCells(row, year);
    const ChapterVIA via = PrepareChapterVIA(counted);
    saveAnnualForm16(c, key, counted, via);
    if (year == 2019) removeOthersOf2019(c, key, deCode);
    if (deCode != 0 && year < 2019) saveOtherDeductions(c, key, row, via);
}

int SaveStoredAnnualForm16(db::Connection& c, const StatementKey& key) {
    SalaryRows rows;
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + kSalaryTable +
                     QStringLiteral(" WHERE DrCode = ? AND Prev_Year = ? AND FQuarter = ?"),
                 statementParams(key))
            .toInt() == 0)
        return 0;
    if (LoadSalaryDetails(c, key, rows) != SalarySource::Stored) return 0;
    ShowAsThePageWroteThem(rows, key.prevYear);
    int stored = 0;
    for (const SalaryRow& row : rows) {
        if (!named(row)) continue;
        SaveAnnualForm16(c, key, row);
        ++stored;
    }
    return stored;
}

int SaveSalaryDetails(db::Connection& c, const StatementKey& key, SalaryRows& rows, const Progress& progress) {
    const int missing = FirstRowWithoutEmployee(rows);
    if (missing >= 0) return missing;

    // The numbers this pass writes into the rows stand for stored rows only
    // once it commits; a failed pass puts the old ones back.
    std::vector<std::pair<QString, QString>> before;
    before.reserve(rows.size());
    for (const SalaryRow& row : rows) before.emplace_back(row[SD::InternalSrNo], row[SD::SDRecNo]);

    const int year = key.yearNumber();
    const int maximum = int(rows.size()) + 1;
    try {
        db::Transaction t(c);
        if (year <= 2009) ClearDedSalaryCols(c, key);
        if (progress) progress(0, maximum);
        int done = 0;
        for (int i = 0; i < int(rows.size()); ++i) {
            SalaryRow& row = rows[size_t(i)];
            if (!named(row)) continue;
            if (progress) progress(++done, maximum);
            const int gridRow = i + 1;
            const QString category = categoryCode(row[SD::Category]);

            long long sd = whole(num(row, SD::SDRecNo));
            if (sd == 0)
                sd = whole(V::numericValue(db::getNextNoWhere(c, QStringLiteral("SDRecNo"), kSalaryTable,
                                                              QStringLiteral("DrCode = ? AND Prev_Year = ? AND FQuarter = ?"),
                                                              statementParams(key))));
            row[SD::SDRecNo] = QString::number(sd);

            const long long deCode = masterKey(row);
            long long srNo = whole(num(row, SD::InternalSrNo));
            // A row whose stored row has gone is stored anew rather than lost.
            if (srNo != 0 && updateSalaryRow(c, key, row, srNo, gridRow, category) == 0) srNo = 0;
            if (srNo == 0 && deCode != 0) {
                srNo = nextNumber(c, QStringLiteral("SRNO"), kSalaryTable);
                insertSalaryRow(c, key, row, srNo, gridRow, category);
                row[SD::InternalSrNo] = QString::number(srNo);
            }

            SaveAnnualForm16(c, key, row);
        }
        t.commit();
    } catch (...) {
        for (size_t i = 0; i < rows.size() && i < before.size(); ++i) {
            rows[i][SD::InternalSrNo] = before[i].first;
            rows[i][SD::SDRecNo] = before[i].second;
        }
        throw;
    }
    return -1;
}

// ---- deleting

void DeleteEmployeeRows(db::Connection& c, const StatementKey& key, long long deCode) {
    const Value dr(key.drCode), de(deCode), year(key.prevYear), quarter(key.quarter);
    const Value trimmedYear(key.prevYear.trimmed());
    c.execute(QStringLiteral("DELETE FROM [24_PERQ_TRANS] WHERE DrCode = ? AND DeCode = ? AND Prev_Year = ? AND FQuarter = ?"),
              {dr, de, year, quarter});

    const QString form16 = QStringLiteral(" FROM FORM_16 WHERE drcode = ? AND dEcode = ? AND TRIM(prev_year) = ? AND fquarter = ?");
    const db::Recordset first = c.query(QStringLiteral("SELECT SRNO") + form16, {dr, de, trimmedYear, quarter});
    if (!first.eof()) {
        c.execute(QStringLiteral("DELETE FROM FORM_16_REB WHERE SRNO = ?"), {first.field(QStringLiteral("SRNO"))});
        c.execute(QStringLiteral("DELETE") + form16, {dr, de, trimmedYear, quarter});
    }
    for (const char* table : {"FORM_16_Annual", "Form_16_Deduct_Annual", "Form_16_Deduct_Others_Annual",
                              "Form_16_GridDet_Annual", "F16_GRD1_ANNUAL"})
        c.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table) +
                      QStringLiteral(" WHERE DrCode = ? AND DeCode = ? AND Prev_Year = ?"),
                  {dr, de, year});
    for (const char* table : {"F16_GRD1", "F16AA_Grd"})
        c.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table) +
                      QStringLiteral(" WHERE DrCode = ? AND DeCode = ? AND Prev_Year = ? AND FQuarter = ?"),
                  {dr, de, year, quarter});
    c.execute(QStringLiteral("DELETE FROM F16AA_Grd_Annual WHERE DrCode = ? AND DeCode = ? AND Prev_Year = ?"),
              {dr, de, year});
}

void DeleteSalaryRow(db::Connection& c, const StatementKey& key, const SalaryRow& row) {
    const long long srNo = whole(num(row, SD::InternalSrNo));
    if (srNo == 0) return;
    db::Transaction t(c);
    c.execute(QStringLiteral("DELETE FROM ") + kSalaryTable + QStringLiteral(" WHERE SRNO = ?"), {Value(srNo)});
    DeleteEmployeeRows(c, key, masterKey(row));
    t.commit();
}

} // namespace tds::salary
