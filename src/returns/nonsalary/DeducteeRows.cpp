#include "returns/nonsalary/DeducteeRows.h"
#include "returns/common/EditorNames.h"
#include "returns/common/CellValueMemo.h"
#include "returns/common/StoredRowUpdate.h"
#include "returns/nonsalary/CellValues.h"

#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <functional>
#include <QHash>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "masters/DeducteeCategories.h"
#include "platform/core/values.h"
#include "platform/core/workaside.h"
#include "platform/db/dbutil.h"
#include "platform/ui/grid.h"
#include "shell/DIZO_Lookups.h"
#include "shell/DIZO_Main.h"
#include "shell/DIZO_Validators.h"
#include "shell/PartyWords.h"

using tds::db::Connection;
using tds::db::Recordset;
using tds::values::roundRupees;

namespace tds::nonsalary {

using namespace tds::editornames;

namespace {


// A whole number as the old conversions gave it: halves to the even number.
long long wholeNumber(Decimal d) { return roundRupees(d).units() / Decimal::kUnit; }

QString plainNumber(Decimal d) { return d.toShortString(); }

// ---- stored values as the grid shows them

// "#0.00"; empty for NULL or an empty text; a text that is no number as it
// stands.
QString amountCell(const Value& v, bool emptyWhenZero = false) {
    if (v.isNull()) return QString();
    Decimal d;
    if (v.type() == Value::Type::Text) {
        const QString t = v.toText().trimmed();
        if (t.isEmpty()) return QString();
        if (tds::values::plainNumberValue(t, d)) {
            // Already "#0.00" (no leading zero, two decimals): shown as it
            // stands, as most stored amounts are.
            const qsizetype point = t.indexOf(u'.');
            if (point == t.size() - 3 && (point == 1 || t[0] != u'0'))
                return emptyWhenZero && d.isZero() ? QString() : t;
        } else {
            if (!Decimal::parse(t)) return v.toText();
            d = v.toDecimal();
        }
    } else {
        d = v.toDecimal();
    }
    if (emptyWhenZero && d.isZero()) return QString();
    return formatAmount(d);
}

// A number cell that shows blank for 0.
QString serialCell(const Value& v) {
    if (v.isNull()) return QString();
    const Decimal d = numericValue(v.toText());
    return d.isZero() ? QString() : plainNumber(d);
}

// The texts one load makes again and again (zero amounts, a challan's
// serial, a deductee's code, a payment day), each made once and then shared
// by every cell that shows it while it repeats: most values of a statement
// repeat, and a shared string saves the formatting and an allocation per
// cell. The latest text of each of a fixed number of slots is kept, so a
// value met once (a row's own serial) costs a look at one slot rather than
// a place in a table that grows with the rows. Only for texts that are a
// function of the key alone.
template <class Key> class SharedTexts {
public:
    template <class Make> QString get(const Key& key, Make&& make) {
        Slot& s = slots_[qHash(key, size_t(0)) & (kSlots - 1)];
        if (!s.filled || !(s.key == key)) {
            s.text = make();
            s.key = key;
            s.filled = true;
        }
        return s.text;
    }
private:
    static constexpr size_t kSlots = 4096;
    struct Slot {
        Key key{};
        QString text;
        bool filled = false;
    };
    std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
};

// ---- grid cells as stored


// A typed date: ISO for a dd/mm/yyyy day, NULL when blank, anything else as
// it stands (the statement checks report it).
Value dateValue(const QString& cell, bool trim = true) {
    const QString t = trim ? cell.trimmed() : cell;
    if (t.trimmed().isEmpty()) return Value();
    const QString iso = tds::values::dmyToIso(t.trimmed());
    return iso.isEmpty() ? Value(t) : Value(iso);
}

// Half-even whole-number division of two 128-bit integers (den > 0).
__int128 divideHalfEven(__int128 num, __int128 den) {
    const bool negative = num < 0;
    if (negative) num = -num;
    __int128 q = num / den;
    const __int128 r = num % den;
    if (2 * r > den || (2 * r == den && (q % 2) != 0)) ++q;
    return negative ? -q : q;
}

Decimal wholeDecimal(__int128 v) { return Decimal(static_cast<long long>(v)); }

} // namespace

// ===========================================================================
// Tax computation

// 26Q's "01", and the two companies of the 27Q and 27EQ lists (1, and 11
// the domestic company).
bool IsCompanyDeducteeCode(const QString& deducteeCode) {
    const Decimal n = numericValue(deducteeCode);
    return n == n.truncate() && tds::masters::isCompanyGridNumber(int(wholeNumber(n)));
}

std::optional<DeducteeRate> ReadDeducteeRate(Connection& c, Decimal secId, const QString& yearEnd, bool company) {
    const Recordset rs = c.query(QStringLiteral("SELECT * FROM RATES_MASTER WHERE SEC_ID = ? AND Prev_Year = ?"),
                                 {Value(secId), Value(yearEnd)});
    if (rs.eof()) return std::nullopt;
    const auto col = [&](const char* name) { return rs.field(QString::fromLatin1(name)).toDecimal(); };
    DeducteeRate r;
    if (company) {
        r.rate = col("TAXPERC_COMP");
        r.percents.surcharge = col("SurPerc_Comp").roundHalfEven(2);
        r.percents.cess = col("EdCessPerc_Comp").roundHalfEven(2);
    } else {
        r.rate = col("TAXPERC_OTHERS");
        r.percents.surcharge = col("SurPerc_Others").roundHalfEven(2);
        r.percents.cess = col("EdCessrPerc_Others").roundHalfEven(2);
    }
    return r;
}

Decimal PercentInRupees(Decimal pct, Decimal base) {
    const __int128 num = static_cast<__int128>(pct.units()) * base.units();
    const __int128 den = static_cast<__int128>(100) * Decimal::kUnit * Decimal::kUnit;
    return wholeDecimal(divideHalfEven(num, den));
}

void RunTaxChain(FlexGrid& g, int row, int fromStep, const TaxPercents& p, const TaxChainColumns& k) {
    if (fromStep <= 1) {
        const Decimal tds = PercentInRupees(CellNumber(g, row, k.rate), CellNumber(g, row, k.amountPaid));
        g.setTextMatrix(row, k.tds, formatAmount(tds));
    }
    if (fromStep <= 2) {
        const Decimal sur = PercentInRupees(p.surcharge, CellNumber(g, row, k.tds));
        g.setTextMatrix(row, k.surcharge, formatAmount(sur));
    }
    if (fromStep <= 3) {
        const Decimal base = CellNumber(g, row, k.surcharge) + CellNumber(g, row, k.tds);
        g.setTextMatrix(row, k.cess, formatAmount(PercentInRupees(p.cess, base)));
    }
    RecomputeTotalTaxDeducted(g, row, k);
}

void RecomputeTotalTaxDeducted(FlexGrid& g, int row, const TaxChainColumns& k) {
    // The sum of the parts as they stand, to the paisa: a row's tax worked
    // out from its rate is in whole rupees already, a typed or imported one
    // keeps its paise, as the statement file writes them.
    const Decimal sum = CellNumber(g, row, k.surcharge) + CellNumber(g, row, k.tds) + CellNumber(g, row, k.cess);
    g.setTextMatrix(row, k.totalTaxDeducted, formatAmount(sum));
}

void RowTaxChanged(FlexGrid& g, int row, const TaxChainColumns& k) {
    const QString before = g.TextMatrix(row, k.totalTaxDeducted);
    RecomputeTotalTaxDeducted(g, row, k);
    if (k.totalTaxDeposited < 0) return;
    const QString deposited = g.TextMatrix(row, k.totalTaxDeposited).trimmed();
    // Followed: nothing of its own, or the figure the deducted was.
    if (deposited.isEmpty() || numericValue(deposited) == numericValue(before))
        g.setTextMatrix(row, k.totalTaxDeposited, g.TextMatrix(row, k.totalTaxDeducted));
}

QString DepositedUnlikeDeducted(const FlexGrid& g, int row, const QString& formTag, const TaxChainColumns& k) {
    if (k.totalTaxDeposited < 0) return QString();
    const QString deposited = g.TextMatrix(row, k.totalTaxDeposited).trimmed();
    if (deposited.isEmpty()) return QString();
    const Decimal dep = numericValue(deposited);
    const Decimal ded = CellNumber(g, row, k.totalTaxDeducted);
    if (dep == ded) return QString();
    const bool tcs = formTag == QLatin1String("27E");
    return QStringLiteral("The tax deposited on this row, %1, is not the tax %2 on it, %3.\n"
                          "It is kept as typed; the challan's figures and the file carry it. "
                          "Mend it if it was not meant.")
        .arg(formatAmount(dep), tcs ? QStringLiteral("collected") : QStringLiteral("deducted"), formatAmount(ded));
}

bool TakesCompanyRate(const FlexGrid& g, int row, Connection& c, const TaxChainColumns& k) {
    if (IsCompanyDeducteeCode(g.TextMatrix(row, k.deducteeCode))) return true;
    if (k.pan < 0) return false;
    const QString pan = g.TextMatrix(row, k.pan).trimmed().toUpper();
    if (!DIZO_Main::IsPanForm(pan)) return false;
    const QChar holder = pan.at(3);
    if (holder == u'P' || holder == u'H') return false;
    const Value section = c.scalar(QStringLiteral("SELECT m_Section FROM NTR_PAY_Master WHERE Sec_Id = ?"),
                                   {Value(CellNumber(g, row, k.secId))});
    return section.toText().trimmed().compare(QLatin1String("194C"), Qt::CaseInsensitive) == 0;
}

bool PanNotFurnished(const QString& pan) {
    const QString p = pan.trimmed().toUpper();
    return p.isEmpty() || p == QLatin1String("PANNOTAVBL") || p == QLatin1String("PANAPPLIED") ||
           p == QLatin1String("PANINVALID");
}

Decimal HigherRateWithoutPan(bool tcs, const QString& code, Decimal rate) {
    const QString c = code.trimmed().toUpper();
    if (tcs) {
        const Decimal floor = c == QLatin1String("6CR") ? Decimal(1) : Decimal(5);
        return std::min(std::max(rate + rate, floor), Decimal(20));
    }
    const Decimal floor = (c == QLatin1String("94O") || c == QLatin1String("94Q")) ? Decimal(5) : Decimal(20);
    return std::max(rate, floor);
}

std::optional<HigherRate> RowHigherRate(const FlexGrid& g, int row, Connection& c, const QString& yearEnd,
                                        const TaxChainColumns& k) {
    if (k.pan < 0 || k.name < 0 || g.TextMatrix(row, k.name).trimmed().isEmpty()) return std::nullopt;
    if (!PanNotFurnished(g.TextMatrix(row, k.pan))) return std::nullopt;
    const Decimal secId = CellNumber(g, row, k.secId);
    const auto rate = ReadDeducteeRate(c, secId, yearEnd, TakesCompanyRate(g, row, c, k));
    if (!rate) return std::nullopt;
    const Recordset rs = c.query(QStringLiteral("SELECT m_Section, Tds_Code, Forms FROM NTR_PAY_Master WHERE Sec_Id = ?"),
                                 {Value(secId)});
    if (rs.eof()) return std::nullopt;
    HigherRate h;
    h.tcs = (QLatin1Char(' ') + rs.text(QStringLiteral("Forms")) + QLatin1Char(' ')).contains(QLatin1String(" 27E "));
    h.sectionRate = rate->rate;
    h.rate = HigherRateWithoutPan(h.tcs, rs.text(QStringLiteral("Tds_Code")), rate->rate);
    h.section = rs.text(QStringLiteral("m_Section"));
    h.pan = g.TextMatrix(row, k.pan).trimmed().toUpper();
    return h;
}

QString LowerRateWithoutPan(const FlexGrid& g, int row, Connection& c, const QString& yearEnd, const TaxChainColumns& k) {
    const auto h = RowHigherRate(g, row, c, yearEnd, k);
    if (!h || CellNumber(g, row, k.rate) >= h->rate) return QString();
    const QString who = h->tcs ? QStringLiteral("buyer") : QStringLiteral("deductee");
    return QStringLiteral("This %1 has furnished no PAN (%2): section %3 takes tax at %4 per cent on this row "
                          "(the rate of section %5 is %6), not at the %7 per cent typed.\n"
                          "The rate typed is kept; the file carries it.")
        .arg(who, h->pan.isEmpty() ? QStringLiteral("none given") : h->pan,
             h->tcs ? QStringLiteral("206CC") : QStringLiteral("206AA"), h->rate.toString(2), h->section,
             h->sectionRate.toString(2), CellNumber(g, row, k.rate).toString(2));
}

TaxPercents CalcDeducteeTax(FlexGrid& g, int row, Connection& c, const QString& yearEnd, const TaxChainColumns& k,
                            RateBasis* basis) {
    const bool company = TakesCompanyRate(g, row, c, k);
    const auto rate = ReadDeducteeRate(c, CellNumber(g, row, k.secId), yearEnd, company);
    TaxPercents p;
    if (basis) basis->text.clear();
    if (rate) {
        Decimal taken = rate->rate;
        // Without a PAN the Act's higher rate, with the remark the
        // statement gives it; with a PAN given since, neither.
        const auto h = RowHigherRate(g, row, c, yearEnd, k);
        if (h && h->rate > taken) {
            taken = h->rate;
            if (k.remark >= 0) g.setTextMatrix(row, k.remark, QStringLiteral("C"));
            if (basis)
                basis->text = QStringLiteral("No PAN (%1): %2 per cent by section %3 in place of the %4 per cent of "
                                             "section %5; remark C.")
                                  .arg(h->pan.isEmpty() ? QStringLiteral("none given") : h->pan, h->rate.toString(2),
                                       h->tcs ? QStringLiteral("206CC") : QStringLiteral("206AA"),
                                       h->sectionRate.toString(2), h->section);
        } else if (!h && k.remark >= 0 && k.pan >= 0 && !PanNotFurnished(g.TextMatrix(row, k.pan)) &&
                   g.TextMatrix(row, k.remark).trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0) {
            g.setTextMatrix(row, k.remark, QString());
        }
        g.setTextMatrix(row, k.rate, taken.toString(2));
        p = rate->percents;
    } else {
        // No rate of another section or year stays behind.
        g.setTextMatrix(row, k.rate, QString());
    }
    RunTaxChain(g, row, 1, p, k);
    return p;
}

TaxPercents RowTaxPercents(const FlexGrid& g, int row, Connection& c, const QString& yearEnd, const TaxChainColumns& k) {
    const bool company = TakesCompanyRate(g, row, c, k);
    const auto rate = ReadDeducteeRate(c, CellNumber(g, row, k.secId), yearEnd, company);
    return rate ? rate->percents : TaxPercents{};
}

// ===========================================================================
// The purchase of goods (section 194Q)

bool IsPurchaseRow(const FlexGrid& g, int row) {
    return QStringView(g.cellText(row, ColTdsCode)).trimmed().compare(QLatin1String("94Q"), Qt::CaseInsensitive) == 0;
}

bool AnyPurchaseRow(const FlexGrid& g) {
    const std::vector<char> found = g.readRowsAside<char>(1, g.Rows() - 1, [&](int first, int last) {
        for (int r = first; r <= last; ++r)
            if (IsPurchaseRow(g, r)) return char(1);
        return char(0);
    });
    return std::find(found.begin(), found.end(), char(1)) != found.end();
}

Decimal PurchaseThreshold() { return Decimal(5000000); }

namespace {

// Where a purchase row stands in the year: its date of payment or credit
// (an undated row after every dated one), then its serial as stored (a row
// not yet stored after the stored ones), then its place in the grid.
struct PurchasePlace {
    qint64 day;
    Decimal serial;
    int row;
    bool operator<(const PurchasePlace& o) const {
        if (day != o.day) return day < o.day;
        if (serial != o.serial) return serial < o.serial;
        return row < o.row;
    }
};

PurchasePlace PlaceOf(const FlexGrid& g, int row) {
    const std::optional<QDate> d = tds::values::parseDmy(g.TextMatrix(row, ColPaymentDate).trimmed());
    const Decimal stored = CellNumber(g, row, ColInternalSrNo);
    return {d && d->isValid() ? d->toJulianDay() : std::numeric_limits<qint64>::max(),
            stored > Decimal(0) ? stored : Decimal(std::numeric_limits<int>::max()), row};
}

} // namespace

bool PurchaseBefore(const FlexGrid& g, int a, int b) { return PlaceOf(g, a) < PlaceOf(g, b); }

YearsPurchases PurchasesOfTheYear(const FlexGrid& g, int row, Connection& c, const DeducteeStatement& st) {
    YearsPurchases y;
    y.typed = CellNumber(g, row, ColTotalValuePurchases);
    y.amount = CellNumber(g, row, ColAmountPaid);
    const Decimal seller = CellNumber(g, row, ColDeCode);
    if (!seller.isZero()) {
        c.forEachRow(QStringLiteral("SELECT AMTPAY FROM Deductee_Trans WHERE DRCODE = ? AND PREV_YEAR = ? AND FMNo = ? "
                                    "AND FQUARTER < ? AND DECODE = ? AND COLLCODE = '94Q'"),
                     {Value(st.drCode), Value(st.prevYear), Value(st.formTag), Value(st.fQuarter), Value(seller)},
                     [&](const tds::db::RowView& r) {
                         if (!r.isNull(0)) y.earlier += numericValue(r.text(0));
                     });
        for (int r = 1; r < g.Rows(); ++r)
            if (r != row && IsPurchaseRow(g, r) && CellNumber(g, r, ColDeCode) == seller && PurchaseBefore(g, r, row))
                y.above += CellNumber(g, r, ColAmountPaid);
    }
    const Decimal limit = PurchaseThreshold();
    const auto over = [&](Decimal v) { return v > limit ? v - limit : Decimal(0); };
    y.taxable = over(y.before() + y.amount) - over(y.before());
    return y;
}

std::vector<std::pair<int, YearsPurchases>> SellerPurchases(const FlexGrid& g, Decimal seller, Connection& c,
                                                            const DeducteeStatement& st) {
    std::vector<std::pair<int, YearsPurchases>> out;
    std::vector<int> rows;
    for (int r = 1; r < g.Rows(); ++r)
        if (IsPurchaseRow(g, r) && CellNumber(g, r, ColDeCode) == seller) rows.push_back(r);
    if (rows.empty()) return out;
    if (seller.isZero()) {
        // No seller to count with: each row on its own.
        for (const int r : rows) out.emplace_back(r, PurchasesOfTheYear(g, r, c, st));
        return out;
    }
    std::vector<std::pair<PurchasePlace, int>> order;
    for (const int r : rows) order.emplace_back(PlaceOf(g, r), r);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Decimal earlier;
    c.forEachRow(QStringLiteral("SELECT AMTPAY FROM Deductee_Trans WHERE DRCODE = ? AND PREV_YEAR = ? AND FMNo = ? "
                                "AND FQUARTER < ? AND DECODE = ? AND COLLCODE = '94Q'"),
                 {Value(st.drCode), Value(st.prevYear), Value(st.formTag), Value(st.fQuarter), Value(seller)},
                 [&](const tds::db::RowView& v) {
                     if (!v.isNull(0)) earlier += numericValue(v.text(0));
                 });
    const Decimal limit = PurchaseThreshold();
    const auto over = [&](Decimal v) { return v > limit ? v - limit : Decimal(0); };
    Decimal running;
    for (const auto& [place, r] : order) {
        YearsPurchases y;
        y.typed = CellNumber(g, r, ColTotalValuePurchases);
        y.amount = CellNumber(g, r, ColAmountPaid);
        y.earlier = earlier;
        y.above = running;
        y.taxable = over(y.before() + y.amount) - over(y.before());
        running += y.amount;
        out.emplace_back(r, y);
    }
    return out;
}

QString PurchasesText(const YearsPurchases& y, Decimal rate) {
    const auto rupees = [](Decimal d) { return formatAmount(d); };
    QString text = QStringLiteral("194Q: %1 per cent of %2, the part of this purchase of %3 above Rs 50 lakh of the "
                                  "year's purchases from this seller (%4 before it: %5 typed as bought before, %6 in "
                                  "earlier quarters, %7 in the rows paid or credited before it).")
                       .arg(rate.toString(2), rupees(y.taxable), rupees(y.amount), rupees(y.before()),
                            rupees(y.typed), rupees(y.earlier), rupees(y.above));
    return text;
}

// ===========================================================================
// Deductee codes

QString DeducteeCodeForType(const QString& deducteeType, const QString& formTag) {
    if (deducteeType.trimmed().isEmpty()) return QString();
    const int kind = tds::masters::deducteeKindOf(deducteeType);
    if (formTag == QLatin1String("26")) return tds::masters::partyCodeOfKind(kind);
    // A domestic company is nobody's kind on a 27Q: it files as the company.
    if (kind == tds::masters::kDomesticCompanyKind && !tds::masters::kindOfferedOn(kind, formTag)) return QStringLiteral("1");
    return kind < 0 ? QString() : QString::number(tds::masters::gridKindNumber(kind));
}

QString DeducteeTypeForCode(const QString& code, const QString& formTag) {
    const QString c = code.trimmed();
    if (c.isEmpty()) return QString();
    const long long n = wholeNumber(numericValue(c));
    if (n == 1) return QStringLiteral("C");
    if (formTag == QLatin1String("26") || n == 10) return QStringLiteral("O");
    const int kind = tds::masters::kindOfGridNumber(int(n), formTag);
    return kind < 0 ? QString::number(n - 1) : tds::masters::deducteeKindValue(kind);
}

QString ShownDeducteeCode(const QString& stored, const QString& formTag) {
    if (formTag != QLatin1String("27") && formTag != QLatin1String("27E")) return stored;
    if (stored == QLatin1String("01")) return QStringLiteral("1");
    if (stored == QLatin1String("02")) return QStringLiteral("10");
    return plainNumber(numericValue(stored));
}

// ===========================================================================
// Challan links and totals

namespace {

// What a challan row gives the deductee rows that name its serial, worked
// out once per challan rather than once per row.
struct ChallanCells {
    QString bankBranch, depositDate, challanNo, section, sectionCode, tds, interest, others, fee, total;
};

// The challan rows by serial, in grid order: where two carry one serial the
// lower one is copied last.
std::map<Decimal, std::vector<ChallanCells>> challanCellsBySerial(const FlexGrid& ch, const ChallanGridColumns& cc) {
    std::map<Decimal, std::vector<ChallanCells>> bySerial;
    for (int c = 1; c < ch.Rows(); ++c) {
        ChallanCells x{ch.TextMatrix(c, cc.bankBranchCode), ch.TextMatrix(c, cc.depositDate),
                       ch.TextMatrix(c, cc.challanNo),      ch.TextMatrix(c, cc.section),
                       ch.TextMatrix(c, cc.sectionCode),    {},
                       ch.TextMatrix(c, cc.interest),       ch.TextMatrix(c, cc.others),
                       ch.TextMatrix(c, cc.fee),            {}};
        x.tds = formatAmount(CellNumber(ch, c, cc.tds) + CellNumber(ch, c, cc.surcharge) + CellNumber(ch, c, cc.cess));
        // The total of the cells as the row then holds them.
        x.total = formatAmount(numericValue(x.tds) + numericValue(x.interest) + numericValue(x.others) +
                               numericValue(x.fee));
        bySerial[CellNumber(ch, c, cc.srNo)].push_back(std::move(x));
    }
    return bySerial;
}

// Copies a serial's challans into one deductee row, through get(col) and
// set(col, text).
template <class Get, class Set>
void copyChallans(const std::vector<ChallanCells>& challans, Get get, Set set) {
    for (const ChallanCells& x : challans) {
        set(ColBankBranchCode, x.bankBranch);
        set(ColChallanDepositDate, x.depositDate);
        set(ColChallanNo, x.challanNo);
        if (get(ColSectionCode).trimmed().isEmpty() && get(ColTdsCode).trimmed().isEmpty()) {
            set(ColSectionCode, x.section);
            set(ColTdsCode, x.sectionCode);
        }
        set(ColChallanTds, x.tds);
        set(ColChallanInterest, x.interest);
        set(ColChallanOthers, x.others);
        set(ColChallanFee, x.fee);
        set(ColChallanTotal, x.total);
    }
}

// The same for a loaded row before it reaches the grid.
void copyChallans(QStringList& row, const std::map<Decimal, std::vector<ChallanCells>>& bySerial) {
    if (row.size() < kDeducteeGridCols) return;
    const Decimal serial = numericValue(row[ColChallanSrNo]);
    if (serial.isZero()) return;
    const auto it = bySerial.find(serial);
    if (it == bySerial.end()) return;
    copyChallans(it->second, [&](int col) { return row[col]; }, [&](int col, const QString& t) { row[col] = t; });
}

} // namespace

void SetDedChallanDetails(FlexGrid& d, const FlexGrid& ch, const ChallanGridColumns& cc) {
    const auto bySerial = challanCellsBySerial(ch, cc);
    const int rows = d.Rows();
    for (int r = 1; r < rows; ++r) {
        const Decimal serial = CellNumber(d, r, ColChallanSrNo);
        if (serial.isZero()) continue;
        const auto it = bySerial.find(serial);
        if (it == bySerial.end()) continue;
        copyChallans(it->second, [&](int col) { return d.TextMatrix(r, col); },
                     [&](int col, const QString& t) { d.setTextMatrix(r, col, t); });
    }
}

void SetChlDedTotals(const FlexGrid& d, FlexGrid& ch, const ChallanGridColumns& cc) {
    SetChlDedTotals(SumDeducteeRowsByChallan(d), ch, cc);
}

void SetChlDedTotals(const DeducteeSumsByChallan& bySerial, FlexGrid& ch, const ChallanGridColumns& cc) {
    const auto put = [&](int row, int col, Decimal v) {
        ch.setTextMatrix(row, col, v.isZero() ? QString() : formatAmount(v));
    };
    const int chRows = ch.Rows();
    for (int c = 1; c < chRows; ++c) {
        const Decimal serial = CellNumber(ch, c, cc.srNo);
        DeducteeChallanSums s{};
        if (!serial.isZero()) {
            const auto it = bySerial.find(serial);
            if (it != bySerial.end()) s = it->second;
        }
        put(c, cc.annexTotal, s.deposited);
        put(c, cc.annexTds, s.tds);
        put(c, cc.annexSurcharge, s.surcharge);
        put(c, cc.annexCess, s.cess);
    }
}

void SetDedDetRecNo(FlexGrid& d, int challanSerial) {
    const Decimal serial(challanSerial);
    long long counter = 0;
    const int rows = d.Rows();
    for (int r = 1; r < rows; ++r) {
        if (CellNumber(d, r, ColChallanSrNo) != serial) continue;
        ++counter;
        const long long current = wholeNumber(CellNumber(d, r, ColDDRecNo));
        if (current != 0 && current != counter) d.setTextMatrix(r, ColDDRecNo, QString::number(counter));
    }
}

int FindDuplicateDDRecNo(const FlexGrid& d) {
    std::map<std::pair<long long, Decimal>, int> seen;
    const int rows = d.Rows();
    for (int r = 1; r < rows; ++r) {
        const long long serial = wholeNumber(CellNumber(d, r, ColChallanSrNo));
        const Decimal dd = CellNumber(d, r, ColDDRecNo);
        if (serial == 0 || dd.isZero()) continue;
        if (!seen.emplace(std::pair{serial, dd}, r).second) return r;
    }
    return 0;
}

DeducteeTotalsCaptions ComputeDeducteeTotals(const FlexGrid& d, const FlexGrid& ch, const ChallanGridColumns& cc,
                                             const QString& formTag) {
    return ComputeDeducteeTotals(SumDeducteeRows(d), ch, cc, formTag);
}

DeducteeTotalsCaptions ComputeDeducteeTotals(const DeducteeStatementSums& sums, const FlexGrid& ch,
                                             const ChallanGridColumns& cc, const QString& formTag) {
    const Decimal amount = sums.amount, deducted = sums.deducted, tds = sums.tds, surcharge = sums.surcharge,
                  cess = sums.cess;
    Decimal chTotal, chTds, chSurcharge, chCess;
    const int chRows = ch.Rows();
    for (int c = 1; c < chRows; ++c) {
        if (ch.TextMatrix(c, cc.section).isEmpty()) continue;
        const Decimal t = CellNumber(ch, c, cc.tds), s = CellNumber(ch, c, cc.surcharge), e = CellNumber(ch, c, cc.cess);
        chTotal += roundRupees(t + s + e + CellNumber(ch, c, cc.interest) + CellNumber(ch, c, cc.others) +
                               CellNumber(ch, c, cc.fee));
        chTds += roundRupees(t);
        chSurcharge += roundRupees(s);
        chCess += roundRupees(e);
    }
    const auto caption = [](const QString& text, Decimal figure, std::optional<Decimal> difference = std::nullopt) {
        QString s = text + formatAmount(figure);
        if (difference && !difference->isZero()) s += QStringLiteral(" ( ") + formatAmount(*difference) + QStringLiteral(" )");
        return s;
    };
    const bool tcs = formTag == QLatin1String("27E");
    DeducteeTotalsCaptions out;
    out.dedAmtPaid = caption(QStringLiteral("Total Amount ") + tds::shell::wordsOfForm(formTag).paid + QStringLiteral(" : "),
                             amount);
    out.dedTaxDed = caption(tcs ? QStringLiteral("Total Tax Collected : ") : QStringLiteral("Total Tax Deducted : "),
                            deducted);
    out.totTDS = caption(tcs ? QStringLiteral("Total TCS : ") : QStringLiteral("Total TDS : "), tds, chTds - tds);
    out.totSurcharge = caption(QStringLiteral("Total Surcharge : "), surcharge, chSurcharge - surcharge);
    out.totEdCess = caption(QStringLiteral("Total Education Cess : "), cess, chCess - cess);
    out.chTotTaxDed = caption(tcs ? QStringLiteral("Total Tax Collected as per Buyer Details : ")
                                  : QStringLiteral("Total Tax Deducted as per Deductee Details : "),
                              deducted);
    out.totChallan = caption(QStringLiteral("Total Challan Deposited : "), chTotal, chTotal - deducted);
    return out;
}

namespace {

// Whether a row of this PAN and deductee name asks for the deductee's
// reference number.
bool refNoAsked(QStringView panCell, QStringView name) {
    const QStringView pan = panCell.trimmed();
    if (pan.isEmpty()) return !name.trimmed().isEmpty();
    // The PAN in capitals: as it stands where it holds no small letter
    // (nor any other character a capital could come from), the usual case.
    const bool capitals = std::all_of(pan.begin(), pan.end(), [](QChar c) {
        return c.unicode() < 0x80 && !(c >= u'a' && c <= u'z');
    });
    return !DIZO_Main::IsPanForm(capitals ? pan : QStringView(pan.toString().toUpper()));
}

// The shaded columns of rows 1 on, but the reference number of the rows
// that ask for it (`asked`: their grid rows, or every row's read from the
// grid when null).
// The computed columns of rows first to last (-1: the last row) shaded;
// the reference number of a row that asks for it (the rows `asked`, else
// each row's own) as an entry cell.
void shadeColumns(FlexGrid& d, const std::vector<int>* asked, int first = 1, int last = -1) {
    static constexpr int kShaded[] = {ColBankBranchCode, ColChallanDepositDate, ColChallanNo,     ColChallanTds,
                                      ColChallanInterest, ColChallanOthers,    ColChallanTotal,  ColTotalTaxDeducted,
                                      ColTdsCode,         ColDeducteeRefNo,    ColChallanFee,    ColPan,
                                      ColCountryName};
    if (last < 0 || last > d.Rows() - 1) last = d.Rows() - 1;
    first = std::max(first, 1);
    if (last < first) return;
    const QColor shade(224, 224, 224);
    for (const int col : kShaded) d.setCellBackColor(first, col, last, col, shade);
    std::vector<int> read;
    if (!asked) {
        // Every row's own, read in chunks at once, then set in row order.
        for (const std::vector<int>& part : d.readRowsAside<std::vector<int>>(first, last, [&](int a, int b) {
                 std::vector<int> rows;
                 for (int r = a; r <= b; ++r)
                     if (DeducteeRefNoAsked(d, r)) rows.push_back(r);
                 return rows;
             }))
            read.insert(read.end(), part.begin(), part.end());
        asked = &read;
    }
    for (const int r : *asked)
        if (r >= first && r <= last) d.setCellBackColor(r, ColDeducteeRefNo, QColor());
}

} // namespace

void ShadeDeducteeColumns(FlexGrid& d) { shadeColumns(d, nullptr); }

void ShadeDeducteeRow(FlexGrid& d, int row, const QString& formTag) {
    if (row < 1 || row >= d.Rows()) return;
    shadeColumns(d, nullptr, row, row);
    ShowDeducteeRemittanceAsked(d, row, formTag);
}

bool DeducteeRefNoAsked(const FlexGrid& d, int row) {
    if (row < 1 || row >= d.Rows()) return false;
    return refNoAsked(d.cellText(row, ColPan), d.cellText(row, ColDeducteeName));
}

void ShowDeducteeRefNoAsked(FlexGrid& d, int row) {
    if (row < 1 || row >= d.Rows()) return;
    const QColor want = DeducteeRefNoAsked(d, row) ? QColor() : QColor(224, 224, 224);
    if (d.CellBackColor(row, ColDeducteeRefNo) != want) d.setCellBackColor(row, ColDeducteeRefNo, want);
}

namespace {

bool remittanceMissing(QStringView code) {
    const QStringView c = code.trimmed();
    return c.isEmpty() || tds::values::numericValue(c).isZero();
}

// The colour the row's nature of remittance cell is to take.
QColor remittanceLook(const FlexGrid& d, int row, const QString& formTag) {
    return DeducteeRemittanceAsked(d, row, formTag) ? DeducteeAskedColor() : QColor();
}

} // namespace

bool DeducteeRemittanceMissing(const QString& code) { return remittanceMissing(code); }

bool DeducteeRemittanceAsked(const FlexGrid& d, int row, const QString& formTag) {
    if (formTag != QLatin1String("27") || row < 1 || row >= d.Rows()) return false;
    return !QStringView(d.cellText(row, ColDeducteeName)).trimmed().isEmpty() &&
           remittanceMissing(d.cellText(row, ColRemittanceCode));
}

QColor DeducteeAskedColor() { return QColor(255, 228, 181); }

void ShowDeducteeRemittanceAsked(FlexGrid& d, int row, const QString& formTag) {
    if (row < 1 || row >= d.Rows()) return;
    const QColor want = remittanceLook(d, row, formTag);
    if (d.CellBackColor(row, ColRemittanceName) != want) d.setCellBackColor(row, ColRemittanceName, want);
}

void ShowDeducteeRemittancesAsked(FlexGrid& d, const QString& formTag) {
    // The cells to change read in chunks at once, then set in row order.
    using Change = std::pair<int, QColor>;
    const auto parts = d.readRowsAside<std::vector<Change>>(1, d.Rows() - 1, [&](int first, int last) {
        std::vector<Change> changes;
        for (int r = first; r <= last; ++r) {
            const QColor want = remittanceLook(d, r, formTag);
            if (d.CellBackColor(r, ColRemittanceName) != want) changes.emplace_back(r, want);
        }
        return changes;
    });
    for (const auto& part : parts)
        for (const auto& [r, want] : part) d.setCellBackColor(r, ColRemittanceName, want);
}

QString DeducteeCodeRefusal(const QString& typed, const QString& codeLines) {
    return QStringLiteral("\"%1\" is no Deductee Code of this form. Type one of these:\n").arg(typed.trimmed()) +
           codeLines;
}

bool IsDeducteeCodeOfForm(const QString& code, const QString& formTag, QString* shown) {
    const QString c = code.trimmed();
    if (shown) *shown = c;
    if (c.isEmpty()) return true;
    for (const QChar ch : c)
        if (!ch.isDigit()) return false;
    const int n = c.toInt();
    const bool q26 = formTag == QLatin1String("26");
    if (q26 ? (n < 1 || n > 2) : tds::masters::kindOfGridNumber(n, formTag) < 0) return false;
    if (shown) *shown = q26 ? QStringLiteral("0%1").arg(n) : QString::number(n);
    return true;
}

// The Finance (No. 2) Act, 2009 (Act 33 of 2009), section 2, sub-sections
// (5) to (7) read with (11) and (12) and Part II of the First Schedule:
// from the financial year 2009-10 on, tax deducted at source from payments
// other than salary to a person resident in India or a domestic company is
// increased by no surcharge and by neither the Education Cess nor the
// Secondary and Higher Education Cess; salary and payments to non-residents
// keep them. Every Finance Act since has kept that rule (the Health and
// Education Cess of the Finance Act, 2018 likewise). Its rates applied to
// deductions from 1 October 2009 of that year; the notice speaks of the
// whole year and leaves the row as typed.
constexpr int kFirstYearWithoutSurchargeOnResidents = 2010;

QString SurchargeCessNotApplied(const QString& formTag, const QString& yearEnd, bool surcharge, const QString& amount) {
    if (formTag.trimmed() != QLatin1String("26")) return QString();
    if (yearEnd.trimmed().toInt() < kFirstYearWithoutSurchargeOnResidents) return QString();
    const Decimal typed = numericValue(amount);
    if (typed.isZero()) return QString();
    const QString figure = surcharge ? QStringLiteral("surcharge") : QStringLiteral("cess");
    return QStringLiteral("Tax deducted from payments other than salary to residents carries no surcharge and no cess "
                          "from 2009-10 on (Finance (No. 2) Act, 2009).\nThe %1 of %2 typed stays in the row and is "
                          "printed and written in the file as typed: clear it if it was not deducted.")
        .arg(figure, formatAmount(typed));
}

bool IsDeducteeAmountColumn(int col) {
    switch (col) {
    case ColChallanTds:
    case ColChallanInterest:
    case ColChallanFee:
    case ColChallanOthers:
    case ColChallanTotal:
    case ColTotalValuePurchases:
    case ColAmountPaid:
    case ColTds:
    case ColSurcharge:
    case ColCess:
    case ColTotalTaxDeducted:
    case ColTotalTaxDeposited:
    case ColCashOver1Cr:
    case ColCash20LTo1CrA:
    case ColCashOver1CrB:
    case ColCashCoopOver3Cr:
    case ColCash20LTo3CrA:
    case ColCashOver3CrB:
        return true;
    default:
        return false;
    }
}

// ===========================================================================
// Load

namespace {

struct MasterRow {
    QString name, pan, refNo, country;
};

// Throttled yield: the window handles its events every few milliseconds,
// which keeps it responsive without paying for an event round per row.
class Yielder {
public:
    explicit Yielder(const std::function<void()>& f) : f_(f) { t_.start(); }
    void operator()() {
        if (f_ && t_.elapsed() >= 25) {
            f_();
            t_.restart();
        }
    }
private:
    const std::function<void()>& f_;
    QElapsedTimer t_;
};

// Two stored values as SQLite orders them (ascending, without a collation):
// NULL first, then numbers by their value, texts, then blobs, each by their
// bytes. Negative, zero or positive.
int compareStored(const Value& a, const Value& b) {
    const auto rank = [](const Value& v) {
        switch (v.type()) {
        case Value::Type::Null: return 0;
        case Value::Type::Integer:
        case Value::Type::Real: return 1;
        case Value::Type::Text: return 2;
        case Value::Type::Blob: return 3;
        }
        return 0;
    };
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    const auto bytes = [](const QByteArray& x, const QByteArray& y) {
        const int c = std::memcmp(x.constData(), y.constData(), size_t(std::min(x.size(), y.size())));
        return c != 0 ? c : (x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0);
    };
    switch (ra) {
    case 1: {
        if (a.type() == Value::Type::Integer && b.type() == Value::Type::Integer) {
            const std::int64_t x = a.toInt64(), y = b.toInt64();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        // Exact for every 64-bit whole number, as SQLite compares them.
        const auto number = [](const Value& v) {
            return v.type() == Value::Type::Integer ? static_cast<long double>(v.toInt64())
                                                    : static_cast<long double>(v.toDouble());
        };
        const long double x = number(a), y = number(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case 2: return bytes(a.textIf()->toUtf8(), b.textIf()->toUtf8());
    case 3: return bytes(a.toBlob(), b.toBlob());
    default: return 0;
    }
}

// The grid places of stored rows, taken one at a time: by challan serial,
// DD record number and grid row at the last save, and by SRNO among equals.
// Keys of whole numbers and NULLs only, the usual case, are held and
// sorted as numbers (a NULL below every number); once any other comes, every
// key is held as a value and sorted by compareStored.
class GridOrder {
public:
    void add(std::int64_t srno, const std::array<Value, 3>& key) {
        const bool whole = std::all_of(key.begin(), key.end(), [](const Value& v) {
            return v.type() == Value::Type::Integer || v.isNull();
        });
        if (whole && values_.empty()) {
            Whole w{};
            for (size_t k = 0; k < 3; ++k) {
                w[2 * k] = key[k].isNull() ? 0 : 1;
                w[2 * k + 1] = key[k].toInt64();
            }
            w[6] = srno;
            whole_.push_back(w);
            return;
        }
        if (values_.empty()) {
            values_.reserve(whole_.size() + 1);
            for (const Whole& w : whole_) {
                std::array<Value, 3> held;
                for (size_t k = 0; k < 3; ++k) held[k] = w[2 * k] ? Value((long long)w[2 * k + 1]) : Value();
                values_.push_back({w[6], std::move(held)});
            }
            whole_ = {};
        }
        values_.push_back({srno, key});
    }
    int size() const { return int(values_.empty() ? whole_.size() : values_.size()); }

    // The rows taken, by the order they were taken in, in their grid order.
    std::vector<int> inOrder() const {
        const size_t n = size_t(size());
        std::vector<int> byPlace(n);
        for (size_t i = 0; i < n; ++i) byPlace[i] = int(i);
        if (values_.empty()) {
            // Rows saved in the grid's order are read in it: nothing to sort.
            if (!std::is_sorted(whole_.begin(), whole_.end()))
                std::sort(byPlace.begin(), byPlace.end(),
                          [&](int a, int b) { return whole_[size_t(a)] < whole_[size_t(b)]; });
        } else {
            std::sort(byPlace.begin(), byPlace.end(), [&](int a, int b) {
                const Held &x = values_[size_t(a)], &y = values_[size_t(b)];
                for (size_t k = 0; k < 3; ++k)
                    if (const int c = compareStored(x.key[k], y.key[k])) return c < 0;
                return x.srno < y.srno;
            });
        }
        return byPlace;
    }

private:
    using Whole = std::array<std::int64_t, 7>;   // (NULL?, number) x 3, SRNO
    struct Held {
        std::int64_t srno;
        std::array<Value, 3> key;
    };
    std::vector<Whole> whole_;
    std::vector<Held> values_;
};

// The columns the grid shows, and the few the save's comparison needs: the
// load reads no other column (the statement's key, the challan's fee).
const char* const kLoadedColumns[] = {
    "SRNO", "SECCODE", "DEDUCTCODE", "DECODE", "COLLCODE", "Pan", "AMTPAY", "DtAmtPaid", "TaxDed", "GInd", "AmtDed",
    "DtTaxDed", "DtTaxPaid", "BBC", "ChNo", "DtTaxCert", "NLDed", "Sec_Id", "BookEntry", "CertNo", "DEDSCHG",
    "DEDCESS", "CHSRNO", "DEDSRNO", "DEDTOTTAXDEPO", "TOTVALPUR", "DDRecNo", "CertNoIssuedAssngOffc",
    "TDSRatebyIT_DTAA", "Natr_Remit_ID", "Ack_15CCA", "Remit_CtryCode", "AmtCashWitdrwlExces1Cr",
    "AmtCshWitdrwlExces20LkNotExd1CrSubClasAofClasii", "AmtCshWitdrwlAcces1CrSubClasBofClasii",
    "AmtCashWitdrwlExces3Cr", "AmtCshWitdrwlExces20LkNotExd3CrSubClasAofClasii",
    "AmtCshWitdrwlAcces3CrSubClasBofClasii", "NonResident", "PermntEstblshmntIndia", "CollctOptOutTaxReg115BAC1A",
    // Not shown, but stored by the save from the row's place, the master's
    // reference number and the challan's cells: read to tell whether a row
    // as shown stores as it stands.
    "RowNo", "DeRefNo", "CHDTTAXDEPO", "CHTOTTDS", "CHINTEREST", "CHOTHERS", "CHTOTAL"
};
// The dates among them: a blank one is stored as NULL.
bool isDateColumn(const QString& name) {
    return name.startsWith(QLatin1String("Dt"), Qt::CaseInsensitive) || name == QLatin1String("CHDTTAXDEPO");
}

const QStringList& loadedNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const char* c : kLoadedColumns) n << QString::fromLatin1(c);
        return n;
    }();
    return names;
}

const QString& loadSql() {
    static const QString sql =
        QStringLiteral("SELECT %1 FROM Deductee_Trans WHERE DRCODE = ? AND PREV_YEAR = ? AND FMNo = ? "
                       "AND QUARTER = ? AND FQUARTER = ?")
            .arg(loadedNames().join(QStringLiteral(", ")));
    return sql;
}

} // namespace

void LoadDeducteeDetails(FlexGrid& d, const FlexGrid& ch, const ChallanGridColumns& cc, Connection& c,
                         const DeducteeStatement& st, const QString& formNo, const DeducteeProgress& progress) {
    struct EndGuard {
        const DeducteeProgress& p;
        ~EndGuard() { if (p.end) p.end(); }
    };
    if (progress.begin) progress.begin(QStringLiteral("Loading..."), 0);
    EndGuard guard{progress};
    LayOutDeducteeGrid(d, formNo);

    const Params key{Value(st.drCode), Value(st.prevYear), Value(st.formTag), Value(st.quarter), Value(st.fQuarter)};
    // The statement's rows are read one at a time, never held whole (the
    // grid's cells are what the load keeps), as the table holds them; then
    // their deductees are filled in and the rows put in the grid's order.
    // Only the keys of the order are sorted: sorting every column of every
    // row costs more than the rest of the read.
    const int count = int(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Deductee_Trans WHERE DRCODE = ? AND "
                                                  "PREV_YEAR = ? AND FMNo = ? AND QUARTER = ? AND FQUARTER = ?"),
                                   key)
                              .toInt64());
    if (count == 0) {
        LayOutDeducteeGrid(d, formNo);
        return;
    }
    if (progress.begin) progress.begin(QStringLiteral("Loading..."), count);

    // Sections looked up by code, and the names of codes, once each.
    QHash<QString, std::optional<std::pair<QString, QString>>> sections;
    const bool tcs = st.formTag == QLatin1String("27E");
    const auto findSection = [&](const QString& code) -> std::optional<std::pair<QString, QString>> {
        auto it = sections.find(code);
        if (it != sections.end()) return *it;
        const Recordset s = c.query(tcs ? QStringLiteral("SELECT SEC_ID, TDS_Code FROM NTR_PAY_Master WHERE Tds_Code = ?")
                                        : QStringLiteral("SELECT SEC_ID, TDS_Code FROM NTR_PAY_Master WHERE m_section = ?"),
                                    {Value(code)});
        std::optional<std::pair<QString, QString>> found;
        if (!s.eof()) found = std::pair{plainNumber(numericValue(s.text(QStringLiteral("SEC_ID")))), s.text(QStringLiteral("TDS_Code"))};
        sections.insert(code, found);
        return found;
    };
    QHash<QString, QString> remittanceNames, countryNames;
    const auto remittanceName = [&](const QString& code) {
        auto it = remittanceNames.find(code);
        if (it == remittanceNames.end()) it = remittanceNames.insert(code, DIZO_Main::GetRemittanceName(code));
        return *it;
    };
    const auto countryName = [&](const QString& code) {
        auto it = countryNames.find(code);
        if (it == countryNames.end()) it = countryNames.insert(code, DIZO_Main::GetCountryName(code));
        return *it;
    };

    // The statement's rows are read one at a time here, and each row's cells
    // are made from its stored values aside (WorkAside), while the rows after
    // it are read: making the cells costs more than reading them. This
    // thread looks up what a row's cells need from the database (the work
    // aside never touches it) and keeps the order and the deductee codes.
    const QStringList& names = loadedNames();
    const int columns = int(names.size());
    const auto columnAt = [&](const char* name) {
        int i = columns - 1;
        while (i >= 0 && names[i].compare(QLatin1String(name), Qt::CaseInsensitive) != 0) --i;
        if (i < 0) throw DbError(QStringLiteral("Deductee_Trans: the load reads no column %1.").arg(QLatin1String(name)));
        return size_t(i);
    };
    const size_t atSrNo = columnAt("SRNO"), atChallanSerial = columnAt("CHSRNO"), atDDRecNo = columnAt("DDRecNo"),
                 atRowNo = columnAt("RowNo"), atDeCode = columnAt("DECODE"), atSecId = columnAt("Sec_Id"),
                 atSection = columnAt(tcs ? "COLLCODE" : "SECCODE"), atRemittance = columnAt("Natr_Remit_ID"),
                 atCountry = columnAt("Remit_CtryCode");
    // A stored number as numericValue reads its text, without the text for
    // a whole number of the digits it reads exactly.
    const auto storedNumber = [](const Value& v) {
        constexpr std::int64_t kExact = 100000000000000;   // 14 digits
        if (v.type() == Value::Type::Integer && v.toInt64() > -kExact && v.toInt64() < kExact)
            return Decimal((long long)v.toInt64());
        return numericValue(v.toText());
    };
    // What the cells of a row need from the database, looked up before it is
    // handed aside (most rows name the codes of the row before).
    struct Looked {
        std::optional<std::pair<QString, QString>> section;   // for a row that stores no section id
        QString remittanceName, countryName;
    };
    struct NameOfLast {
        Value code;
        QString name;
        bool known = false;
    };
    NameOfLast lastRemittance, lastCountry;
    const auto nameOf = [](NameOfLast& last, const Value& code, const auto& name) {
        if (!last.known || last.code.type() != code.type() || !(last.code == code)) {
            last = {code, name(), true};
        }
        return last.name;
    };
    struct HandedRow {
        tds::db::StoredRow stored;   // as kLoadedColumns
        Looked looked;
    };

    // Per row read: its place in the grid's order, the deductee codes the
    // rows hold, and what is left to fill in and to check once the
    // deductees are read (the row's deductee, its stored PAN and reference
    // number); whether it stores as it is shown but for those and its place,
    // and the place it was stored at (RowNo).
    GridOrder order;
    std::vector<std::int64_t> codes;
    struct Pending {
        long long deductee = 0;
        QString storedPan, storedRefNo;
        std::int64_t storedPlace = 0;
        bool asStoredElsewhere = false;
        bool countryFromMaster = false;   // the row shows another country than it stored
    };
    // The rows as read, by the order they were read in (room for the rows
    // counted; the work aside writes a row's place, and the room grows only
    // once every row handed is made).
    std::vector<QStringList> read(static_cast<size_t>(count));
    std::vector<Pending> pending(static_cast<size_t>(count));
    const auto bySerial = challanCellsBySerial(ch, cc);

    // ---- the cells of one row, made aside: only the caches of the thread
    // making it and the row handed, the challans' cells and the form are
    // used. Each thread makes its rows' values into the same ones row after
    // row, so that a text repeated from row to row is one string, shared by
    // the cells showing it.
    //
    // A row's columns are found by name, each name looked up once for the
    // whole walk. The names asked for are the literals of the calls below,
    // so each address is a key: a small open table of them, probed from the
    // address.
    struct NameAt {
        const char* name = nullptr;
        int at = -1;
    };
    constexpr size_t kNameSlots = 256;
    struct Maker {
        std::vector<Value> made;
        std::vector<NameAt> columnIndex = std::vector<NameAt>(kNameSlots);
        size_t namesKnown = 0;
        // Stored numbers (whole numbers and reals) give their texts through
        // the shared ones, keyed by the number; texts as they stand.
        SharedTexts<std::int64_t> wholeTexts, amountTexts, serialTexts, plainTexts;
        SharedTexts<QString> dateTexts;
        QHash<QString, bool> datesStoredAsShown;
    };
    constexpr int kMakers = 2;
    std::vector<Maker> makers(kMakers);
    for (Maker& m : makers) m.made.resize(size_t(columns));
    const auto isNumber = [](const Value& v) { return v.type() == Value::Type::Integer || v.type() == Value::Type::Real; };

    // The rows that the save would store otherwise than the table holds
    // them (a NULL it writes as a value, a text it trims, a code, PAN, rate
    // section or challan cell the load put in place of the stored one, a
    // row moved from its stored place): the save writes them though no one
    // edits them, as it writes every row edited.
    std::vector<int> notAsStored;
    std::vector<char> dateColumn(static_cast<size_t>(columns));
    for (int k = 0; k < columns; ++k) dateColumn[size_t(k)] = isDateColumn(names[k]);

    const auto makeRow = [&](int at, HandedRow& handed, int thread) {
        Maker& m = makers[size_t(thread)];
        for (int k = 0; k < columns; ++k) handed.stored.valueInto(k, m.made[size_t(k)]);
        const Value* cur = m.made.data();
        const auto f = [&](const char* name) -> const Value& {
            size_t h = (reinterpret_cast<std::uintptr_t>(name) >> 3) & (kNameSlots - 1);
            while (m.columnIndex[h].name && m.columnIndex[h].name != name) h = (h + 1) & (kNameSlots - 1);
            if (!m.columnIndex[h].name) {
                const size_t i = columnAt(name);
                if (m.namesKnown + 1 >= kNameSlots) return cur[i];   // a full table: looked up each time
                ++m.namesKnown;
                m.columnIndex[h] = {name, int(i)};
            }
            return cur[size_t(m.columnIndex[h].at)];
        };
        const auto text = [&](const char* name) {
            const Value& v = f(name);
            return v.type() == Value::Type::Integer ? m.wholeTexts.get(v.toInt64(), [&] { return v.toText(); }) : v.toText();
        };
        const auto number = [&](const char* name) { return storedNumber(f(name)); };
        const auto amountText = [&](Decimal d) { return m.amountTexts.get(d.units(), [&] { return formatAmount(d); }); };
        const auto amount = [&](const char* name, bool emptyWhenZero = false) {
            const Value& v = f(name);
            if (!isNumber(v)) return amountCell(v, emptyWhenZero);
            const Decimal d = v.toDecimal();
            return emptyWhenZero && d.isZero() ? QString() : amountText(d);
        };
        const auto date = [&](const char* name) {
            const Value& v = f(name);
            return v.type() == Value::Type::Text ? m.dateTexts.get(v.toText(), [&] { return ShownDate(v); }) : ShownDate(v);
        };
        const auto serial = [&](const char* name) {
            const Value& v = f(name);
            return v.type() == Value::Type::Integer ? m.serialTexts.get(v.toInt64(), [&] { return serialCell(v); })
                                                    : serialCell(v);
        };
        const auto dateAsStored = [&](const char* name, const QString& shown) {
            const Value& v = f(name);
            if (v.isNull()) return shown.trimmed().isEmpty();
            if (v.type() != Value::Type::Text) return false;
            const QString stored = v.toText();
            auto it = m.datesStoredAsShown.find(stored);
            if (it == m.datesStoredAsShown.end()) it = m.datesStoredAsShown.insert(stored, dateValue(shown) == v);
            return *it;
        };
        const auto amountAsStored = [&](const char* name, const QString& shown) {
            const Value& v = f(name);
            return isNumber(v) && v.toDecimal() == numericValue(shown);
        };
        const auto valuesAsStored = [&] {
            for (int k = 0; k < columns; ++k) {
                const Value& v = cur[size_t(k)];
                if (v.isNull()) {
                    if (!dateColumn[size_t(k)]) return false;
                } else if (v.type() == Value::Type::Text) {
                    const QString t = v.toText();
                    if (!t.isEmpty() && (t.front().isSpace() || t.back().isSpace())) return false;
                }
            }
            return true;
        };

        const Looked& looked = handed.looked;
        QStringList cells(kDeducteeGridCols);
        const auto set = [&](int col, QString t) { cells[col] = std::move(t); };

        set(ColInternalSrNo, text("SRNO"));
        set(ColSectionCode, text("SECCODE"));
        set(ColDeducteeCode, ShownDeducteeCode(text("DEDUCTCODE"), st.formTag));
        set(ColDeCode, text("DECODE"));
        set(ColTdsCode, text("COLLCODE"));
        set(ColPan, text("Pan").toUpper());

        Pending later{wholeNumber(number("DECODE")), text("Pan"), text("DeRefNo"), f("RowNo").toInt64(), false};

        set(ColAmountPaid, amount("AMTPAY"));
        set(ColPaymentDate, date("DtAmtPaid"));
        set(ColRate, text("TaxDed"));
        set(ColGrossingUp, text("GInd").toUpper());
        set(ColTds, amount("AmtDed"));
        set(ColDeductionDate, date("DtTaxDed"));
        set(ColTaxDepositedDate, date("DtTaxPaid"));
        set(ColBankBranchCode, text("BBC"));
        set(ColChallanNo, text("ChNo"));
        set(ColCertificateDate, date("DtTaxCert"));
        set(ColRemark, text("NLDed"));

        const Decimal secId = number("Sec_Id");
        if (!secId.isZero()) {
            set(ColSecId, m.plainTexts.get(secId.units(), [&] { return plainNumber(secId); }));
        } else if (looked.section) {
            set(ColSecId, looked.section->first);
            set(ColTdsCode, looked.section->second);
        }

        set(ColBookEntry, text("BookEntry"));
        set(ColCertNo, text("CertNo"));
        set(ColSurcharge, amount("DEDSCHG", true));
        set(ColCess, amount("DEDCESS", true));
        const Decimal deducted = numericValue(cells[ColTds]) + numericValue(cells[ColSurcharge]) + numericValue(cells[ColCess]);
        set(ColTotalTaxDeducted, amountText(deducted));

        set(ColChallanSrNo, serial("CHSRNO"));
        set(ColSrNo, serial("DEDSRNO"));
        set(ColTotalTaxDeposited, amount("DEDTOTTAXDEPO"));
        set(ColTotalValuePurchases, amount("TOTVALPUR"));
        set(ColDDRecNo, f("DDRecNo").isNull() ? QStringLiteral("0") : text("DDRecNo"));
        set(ColCertNoIssuedByAO, text("CertNoIssuedAssngOffc"));
        set(ColRateActOrDtaa, text("TDSRatebyIT_DTAA"));

        set(ColRemittanceCode, f("Natr_Remit_ID").isNull() ? QStringLiteral("0") : text("Natr_Remit_ID"));
        set(ColRemittanceName, looked.remittanceName);
        set(ColAck15CA, text("Ack_15CCA"));
        set(ColCountryCode, text("Remit_CtryCode"));
        set(ColCountryName, looked.countryName);

        set(ColCashOver1Cr, amount("AmtCashWitdrwlExces1Cr"));
        set(ColCash20LTo1CrA, amount("AmtCshWitdrwlExces20LkNotExd1CrSubClasAofClasii"));
        set(ColCashOver1CrB, amount("AmtCshWitdrwlAcces1CrSubClasBofClasii"));
        set(ColCashCoopOver3Cr, amount("AmtCashWitdrwlExces3Cr"));
        set(ColCash20LTo3CrA, amount("AmtCshWitdrwlExces20LkNotExd3CrSubClasAofClasii"));
        set(ColCashOver3CrB, amount("AmtCshWitdrwlAcces3CrSubClasBofClasii"));
        set(ColNonResident, text("NonResident"));
        set(ColPermanentEstablishment, text("PermntEstblshmntIndia"));
        set(ColOptOut115BAC, text("CollctOptOutTaxReg115BAC1A"));

        const QString shownBranch = cells[ColBankBranchCode], shownChallanNo = cells[ColChallanNo],
                      shownSection = cells[ColSectionCode], shownTdsCode = cells[ColTdsCode];
        copyChallans(cells, bySerial);
        const bool asStored =
            valuesAsStored() && !secId.isZero() && wholeNumber(numericValue(cells[ColInternalSrNo])) != 0 &&
            wholeNumber(numericValue(cells[ColDDRecNo])) != 0 && cells[ColDeducteeCode] == text("DEDUCTCODE") &&
            cells[ColGrossingUp] == text("GInd") && cells[ColBankBranchCode] == shownBranch && cells[ColChallanNo] == shownChallanNo &&
            cells[ColSectionCode] == shownSection && cells[ColTdsCode] == shownTdsCode &&
            dateAsStored("DtAmtPaid", cells[ColPaymentDate]) && dateAsStored("DtTaxDed", cells[ColDeductionDate]) &&
            dateAsStored("DtTaxPaid", cells[ColTaxDepositedDate]) &&
            dateAsStored("DtTaxCert", cells[ColCertificateDate]) &&
            (f("CHDTTAXDEPO").isNull() ? cells[ColChallanDepositDate].trimmed().isEmpty()
                                       : dateValue(cells[ColChallanDepositDate], false) == f("CHDTTAXDEPO")) &&
            amountAsStored("CHTOTTDS", cells[ColChallanTds]) &&
            amountAsStored("CHINTEREST", cells[ColChallanInterest]) &&
            amountAsStored("CHOTHERS", cells[ColChallanOthers]) && amountAsStored("CHTOTAL", cells[ColChallanTotal]);
        later.asStoredElsewhere = asStored;
        pending[size_t(at)] = std::move(later);
        read[size_t(at)] = std::move(cells);
    };

    // ---- the read. It makes values of the few columns it needs itself;
    // a row's columns go aside as stored, their values made there: a string
    // made here and shared there would have both threads counting its
    // references. The rows handed wait in a ring of a fixed number of
    // places, each used again once its row is made.
    std::vector<Value> current(static_cast<size_t>(columns));
    const size_t readHere[] = {atSrNo, atChallanSerial, atDDRecNo, atRowNo, atDeCode,
                               atSecId, atSection, atRemittance, atCountry};
    constexpr size_t kRing = 1024;
    std::vector<HandedRow> ring(std::min(size_t(count), kRing));
    // Declared after all its work touches: it ends (its thread joined) first.
    tds::WorkAside<HandedRow> work(makeRow, size_t(count), 512, kMakers);
    Yielder yield(progress.yield);
    size_t loaded = 0;
    c.forEachRow(loadSql(), key, [&](const tds::db::RowView& row) {
        for (const size_t k : readHere) row.valueInto(int(k), current[k]);
        const size_t at = loaded++;
        order.add(current[atSrNo].toInt64(), {current[atChallanSerial], current[atDDRecNo], current[atRowNo]});
        if (const Value& v = current[atDeCode]; v.type() == Value::Type::Integer) {
            codes.push_back(v.toInt64());
        } else {
            const Decimal code = numericValue(v.toText());
            if (code == Decimal(wholeNumber(code))) codes.push_back(wholeNumber(code));
        }
        if (progress.step) progress.step();
        // More rows than were counted (another program's, saved since):
        // their room is made once no row is being made.
        if (at >= read.size()) {
            work.waitForHanded();
            read.resize(at + 1 + at / 2);
            pending.resize(read.size());
        }
        HandedRow& handed = ring[at % ring.size()];
        if (at >= ring.size()) work.waitForWorked(at - ring.size() + 1);
        handed.stored.copy(row, columns);
        handed.looked.section.reset();
        if (storedNumber(current[atSecId]).isZero()) handed.looked.section = findSection(current[atSection].toText());
        const Value& remittance = current[atRemittance];
        handed.looked.remittanceName = nameOf(lastRemittance, remittance, [&] {
            return remittanceName(remittance.isNull() ? QStringLiteral("0") : remittance.toText());
        });
        const Value& country = current[atCountry];
        handed.looked.countryName = nameOf(lastCountry, country, [&] { return countryName(country.toText()); });
        work.hand(int(at), handed);
        yield();
    });
    work.waitForHanded();
    read.resize(loaded);
    pending.resize(loaded);
    ring = {};

    // The deductees of the rows, read once by the codes the rows hold.
    std::unordered_map<long long, MasterRow> masters;
    {
        std::sort(codes.begin(), codes.end());
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
        const std::vector<std::int64_t> asked = codes;
        tds::db::forEachRowOfKeys(c, QStringLiteral("SELECT DECODE, DNAME, PAN, DeRefNo, CntryCode FROM DEDUCTEE_MASTER"),
                                  QStringLiteral("DECODE"), std::move(codes), [&](const tds::db::RowView& row) {
                                      const Decimal code = row.toDecimal(0);
                                      const long long k = wholeNumber(code);
                                      if (code != Decimal(k) || !std::binary_search(asked.begin(), asked.end(), k)) return;
                                      masters[k] = {row.text(1), row.text(2).toUpper(), row.text(3).toUpper(),
                                                    row.text(4).trimmed()};
                                  });
    }
    yield();

    // The rows in the grid's order, their deductees filled in (a row's own
    // PAN kept unless it is short); a row stores as it is shown where its
    // PAN and reference number are the stored ones and it stays in its place.
    const std::vector<int> byPlace = order.inOrder();
    order = {};
    const int shown = int(read.size());
    std::vector<QStringList> grid(size_t(std::max(d.Rows(), shown + 2) - 1));
    const int first = d.FixedRows();
    std::vector<int> refNoRows;   // grid rows asking for the reference number
    for (int i = 0; i < shown; ++i) {
        const size_t from = size_t(byPlace[size_t(i)]);
        QStringList& cells = grid[size_t(i)];
        cells = std::move(read[from]);
        Pending& later = pending[from];
        const auto m = masters.find(later.deductee);
        if (m != masters.end()) {
            cells[ColDeducteeName] = m->second.name;
            if (cells[ColPan].trimmed().isEmpty() || cells[ColPan].size() < 10) cells[ColPan] = m->second.pan;
            cells[ColDeducteeRefNo] = m->second.refNo;
            // A 27Q row shows its deductee's country from the master, where
            // the master has one: the country is the deductee's, not the row's.
            if (st.formTag == QLatin1String("27") && !m->second.country.isEmpty() &&
                m->second.country != cells[ColCountryCode].trimmed()) {
                cells[ColCountryCode] = m->second.country;
                cells[ColCountryName] = countryName(m->second.country);
                later.countryFromMaster = true;
            }
        }
        if (!later.asStoredElsewhere || later.countryFromMaster || cells[ColPan] != later.storedPan ||
            cells[ColDeducteeRefNo].trimmed() != later.storedRefNo || later.storedPlace != i + 1)
            notAsStored.push_back(i);
        if (refNoAsked(cells[ColPan], cells[ColDeducteeName])) refNoRows.push_back(first + i);
        yield();
    }
    read = {};
    pending = {};
    yield();
    d.setData(std::move(grid));
    // What the save passes over until a row is edited.
    d.markRowsUnchanged();
    for (const int k : notAsStored) d.unmarkRow(first + k);
    shadeColumns(d, &refNoRows);
}

// ===========================================================================
// Save

namespace {

// The statement's stored DD record numbers per challan serial, kept as the
// save writes, so that a new number is one above the largest stored one of
// its challan, the rows this save has written included.
//
// Nothing is read until a row needs a new number: the statement's rows are
// then read as they stand within the save's transaction (the rows written so
// far included, as they were written), and the rows written after that are
// counted as they are written. A save of rows that all keep their numbers,
// the usual case, reads none.
class DDNumbers {
public:
    explicit DDNumbers(std::function<void(DDNumbers&)> read) : read_(std::move(read)) {}

    // A row as the save stores it (new, or stored again).
    void store(long long srno, Decimal serial, long long dd) {
        if (!counted_) return;   // the read finds it in the table
        const auto it = byRow_.find(srno);
        if (it != byRow_.end()) {
            if (it->second.first == serial && it->second.second == dd) return;
            auto& m = counts_[it->second.first];
            if (--m[it->second.second] == 0) m.erase(it->second.second);
            byRow_.erase(it);
        }
        count(srno, serial, dd);
    }
    long long next(Decimal serial) {
        if (!counted_) {
            counted_ = true;
            read_(*this);
        }
        const auto it = counts_.find(serial);
        if (it == counts_.end() || it->second.empty()) return 1;
        return std::max(0LL, it->second.rbegin()->first) + 1;
    }
    // A row of the statement as the table holds it (for the read).
    void count(long long srno, Decimal serial, long long dd) {
        byRow_[srno] = {serial, dd};
        ++counts_[serial][dd];
    }

private:
    std::function<void(DDNumbers&)> read_;
    bool counted_ = false;
    std::unordered_map<long long, std::pair<Decimal, long long>> byRow_;
    std::map<Decimal, std::map<long long, int>> counts_;
};

// Columns 2 to 53 of a stored row, in the order addRowValues gives them.
const QStringList& storedColumns() {
    static const QStringList columns = QStringLiteral(
        "SECCODE, DEDUCTCODE, DECODE, AMTPAY, DtAmtPaid, TaxDed, GInd, AmtDed, DtTaxDed, DtTaxPaid, BBC, ChNo, "
        "DtTaxCert, NLDed, FMNo, DRCODE, PREV_YEAR, QUARTER, Sec_Id, BookEntry, FQUARTER, CertNo, CHSRNO, "
        "CHDTTAXDEPO, CHTOTTDS, CHINTEREST, CHOTHERS, CHTOTAL, DEDSRNO, DEDSCHG, DEDCESS, DEDTOTTAXDEPO, Pan, "
        "TOTVALPUR, COLLCODE, RowNo, DDRecNo, CertNoIssuedAssngOffc, TDSRatebyIT_DTAA, Natr_Remit_ID, Ack_15CCA, "
        "Remit_CtryCode, DeRefNo, AmtCashWitdrwlExces1Cr, AmtCshWitdrwlExces20LkNotExd1CrSubClasAofClasii, "
        "AmtCshWitdrwlAcces1CrSubClasBofClasii, NonResident, PermntEstblshmntIndia, AmtCashWitdrwlExces3Cr, "
        "AmtCshWitdrwlExces20LkNotExd3CrSubClasAofClasii, AmtCshWitdrwlAcces3CrSubClasBofClasii, "
        "CollctOptOutTaxReg115BAC1A").split(QStringLiteral(", "));
    return columns;
}

// SRNO and the stored columns.
const QString& insertSql() {
    static const QString sql = QStringLiteral("INSERT INTO Deductee_Trans (SRNO, ") +
                               storedColumns().join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?") +
                               QStringLiteral(", ?").repeated(storedColumns().size()) + u')';
    return sql;
}

// The deductee master's reference and certificate numbers of the grid's
// deductees, read once, so that the master's update (the shell's routine,
// which reads and writes the master itself) runs only for a row whose
// numbers differ from the master's (trimmed, without regard to case). A
// code the routine has written is read by it again for its later rows.
class MasterNumbers {
public:
    void read(const FlexGrid& g, const std::vector<int>& rows) {
        std::vector<std::int64_t> codes;
        for (const int r : rows) {
            bool ok = false;
            const long long code = g.TextMatrix(r, ColDeCode).trimmed().toLongLong(&ok);
            if (ok) codes.push_back(code);
        }
        std::sort(codes.begin(), codes.end());
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
        try {
            std::unordered_map<long long, Numbers> read;
            for (const std::int64_t code : codes) read[code];
            tds::db::forEachRowOfKeys(DIZO_Main::Connection(),
                                      QStringLiteral("SELECT DECODE, DEREFNO, CERTNOISSUED FROM DEDUCTEE_MASTER"),
                                      QStringLiteral("DECODE"), codes, [&](const tds::db::RowView& row) {
                                          const auto it = read.find(row.toInt64(0));
                                          if (it != read.end() && row.toDecimal(0) == Decimal(it->first))
                                              it->second = {row.text(1), row.text(2)};
                                      });
            byCode_ = std::move(read);
        } catch (const DbError&) {
            byCode_.clear();   // the routine reads (and reports) for itself
        }
    }
    void update(long long deCode, const QString& deCodeText, const QString& refNo, const QString& certNo) {
        const auto same = [](const QString& a, const QString& b) {
            return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
        };
        const auto it = byCode_.find(deCode);
        if (it != byCode_.end() && same(it->second.refNo, refNo) && same(it->second.certNo, certNo)) return;
        DIZO_Main::UpdateDeducteeReferenceNumberAndCertNoIssued(deCodeText, refNo, certNo);
        if (it != byCode_.end()) byCode_.erase(it);
    }

private:
    struct Numbers {
        QString refNo, certNo;
    };
    std::unordered_map<long long, Numbers> byCode_;
};

// A save's dates and rates: few distinct ones, each turned into its stored
// value once.
Value typedDate(const QString& cell) { return dateValue(cell); }
Value depositDate(const QString& cell) { return dateValue(cell, false); }
Value storedRate(const QString& cell) { return Value(plainNumber(numericValue(cell))); }
struct SaveMemos {
    using Memo = tds::returns::CellValueMemo<Value (*)(const QString&)>;
    Memo typed{&typedDate}, deposit{&depositDate}, rate{&storedRate};
};

// Appends columns 2 to 53 of a stored row to `out`, in the order of
// storedColumns(). Each value is made in its place: a row's 52 values built
// as a list and copied would cost a copy of each for every row saved.
void addRowValues(Params& out, const FlexGrid& g, int r, const DeducteeStatement& st, long long deCode,
                  long long ddRecNo, SaveMemos& memos) {
    out.reserve(out.size() + size_t(storedColumns().size()));
    const auto t = [&](int col) { out.emplace_back(g.TextMatrix(r, col).trimmed()); };
    const auto n = [&](int col) { out.emplace_back(CellNumber(g, r, col)); };
    const auto v = [&](Value value) { out.push_back(std::move(value)); };
    const auto date = [&](int col) { out.push_back(memos.typed(g.TextMatrix(r, col))); };
    t(ColSectionCode), t(ColDeducteeCode), v(deCode), t(ColAmountPaid), date(ColPaymentDate);
    out.push_back(memos.rate(g.TextMatrix(r, ColRate)));
    t(ColGrossingUp), t(ColTds), date(ColDeductionDate), date(ColTaxDepositedDate), t(ColBankBranchCode);
    t(ColChallanNo), date(ColCertificateDate), t(ColRemark), v(st.formTag), v(st.drCode), v(st.prevYear);
    v(st.quarter), n(ColSecId), t(ColBookEntry), v(st.fQuarter), t(ColCertNo), n(ColChallanSrNo);
    out.push_back(memos.deposit(g.TextMatrix(r, ColChallanDepositDate)));
    n(ColChallanTds), n(ColChallanInterest), n(ColChallanOthers), n(ColChallanTotal), n(ColSrNo);
    n(ColSurcharge), n(ColCess), n(ColTotalTaxDeposited), t(ColPan), n(ColTotalValuePurchases), t(ColTdsCode);
    v(r), v(ddRecNo), t(ColCertNoIssuedByAO), t(ColRateActOrDtaa), t(ColRemittanceCode), t(ColAck15CA);
    t(ColCountryCode), t(ColDeducteeRefNo), n(ColCashOver1Cr), n(ColCash20LTo1CrA), n(ColCashOver1CrB);
    t(ColNonResident), t(ColPermanentEstablishment), n(ColCashCoopOver3Cr), n(ColCash20LTo3CrA);
    n(ColCashOver3CrB), t(ColOptOut115BAC);
}

} // namespace

bool IsStoredDeducteeRow(const FlexGrid& g, int row) { return !g.TextMatrix(row, ColDeducteeName).isEmpty(); }

void SaveDeducteeDetails(FlexGrid& g, Connection& c, const DeducteeStatement& st, const DeducteeProgress& progress) {
    // The rows to write: every row with a deductee name but those stored as
    // they stand, unchanged since the load or the last save marked them (the
    // load marks only rows that store as they are shown, with their serial
    // and DD record number; the save, the rows it has stored).
    std::vector<int> toWrite;
    for (int r = 1; r < g.Rows(); ++r)
        if (!g.rowUnchangedSinceMark(r) && IsStoredDeducteeRow(g, r)) toWrite.push_back(r);
    if (progress.begin) progress.begin(QStringLiteral("Saving..."), int(toWrite.size()));
    struct Written { int row; QString internalSrNo, ddRecNo; };
    std::vector<Written> written;
    try {
        tds::db::Transaction tx(c);
        DDNumbers dd([&](DDNumbers& into) {
            c.forEachRow(QStringLiteral("SELECT SRNO, CHSRNO, DDRecNo FROM Deductee_Trans WHERE DRCODE = ? AND PREV_YEAR = ? "
                                        "AND FMNo = ? AND QUARTER = ? AND FQUARTER = ?"),
                         {Value(st.drCode), Value(st.prevYear), Value(st.formTag), Value(st.quarter), Value(st.fQuarter)},
                         [&](const tds::db::RowView& row) {
                             into.count(row.toInt64(0), numericValue(row.text(1)), wholeNumber(numericValue(row.text(2))));
                         });
        });
        long long nextSrNo = wholeNumber(numericValue(tds::db::getNextNo(c, QStringLiteral("SRNO"), QStringLiteral("Deductee_Trans"))));
        tds::returns::StoredRowUpdate update(c, QStringLiteral("Deductee_Trans"), storedColumns(), QStringLiteral("SRNO = ?"),
                                             tds::returns::StoredRowUpdate::Selects::OneRow);
        SaveMemos memos;
        std::unordered_set<long long> deCodesWritten;

        for (const int r : toWrite) {
            if (progress.step) progress.step();
            written.push_back({r, g.TextMatrix(r, ColInternalSrNo), g.TextMatrix(r, ColDDRecNo)});

            const QString deCodeText = g.TextMatrix(r, ColDeCode).trimmed();
            bool isNumber = false;
            const long long deCode = deCodeText.toLongLong(&isNumber);
            if (!isNumber)
                throw std::runtime_error(QStringLiteral("Row %1 (%2) has no deductee code of the deductee master.")
                                             .arg(r)
                                             .arg(g.TextMatrix(r, ColDeducteeName).trimmed())
                                             .toStdString());

            const Decimal serial = CellNumber(g, r, ColChallanSrNo);
            long long ddRecNo = wholeNumber(CellNumber(g, r, ColDDRecNo));
            if (ddRecNo == 0) ddRecNo = dd.next(serial);
            g.setTextMatrix(r, ColDDRecNo, QString::number(ddRecNo));

            Params values;
            long long srno = wholeNumber(CellNumber(g, r, ColInternalSrNo));
            if (srno == 0) {
                srno = nextSrNo++;
                values.reserve(size_t(storedColumns().size()) + 1);
                values.emplace_back(srno);
                addRowValues(values, g, r, st, deCode, ddRecNo, memos);
                c.execute(insertSql(), values);
                g.setTextMatrix(r, ColInternalSrNo, QString::number(srno));
                dd.store(srno, serial, ddRecNo);
            } else {
                addRowValues(values, g, r, st, deCode, ddRecNo, memos);
                if (update.update(std::move(values), {Value(srno)}) > 0) {
                    dd.store(srno, serial, ddRecNo);
                    if (srno >= nextSrNo) nextSrNo = srno + 1;
                }
            }
            deCodesWritten.insert(deCode);
        }
        // The master takes the numbers of each deductee's last row in grid
        // order, for the deductees of the rows written.
        std::vector<int> lastRows;
        for (int r = g.Rows() - 1; r >= 1 && !deCodesWritten.empty(); --r) {
            if (!IsStoredDeducteeRow(g, r)) continue;
            bool isNumber = false;
            const long long deCode = g.TextMatrix(r, ColDeCode).trimmed().toLongLong(&isNumber);
            if (isNumber && deCodesWritten.erase(deCode) > 0) lastRows.push_back(r);
        }
        std::sort(lastRows.begin(), lastRows.end());
        MasterNumbers masterNumbers;
        masterNumbers.read(g, lastRows);
        for (const int r : lastRows) {
            const QString deCodeText = g.TextMatrix(r, ColDeCode).trimmed();
            masterNumbers.update(deCodeText.toLongLong(), deCodeText, g.TextMatrix(r, ColDeducteeRefNo).trimmed(),
                                 g.TextMatrix(r, ColCertNoIssuedByAO).trimmed());
        }
        tx.commit();
        g.markRowsUnchanged();
    } catch (...) {
        // Nothing of this save is stored: the rows it numbered are new rows
        // again for the next save.
        for (const Written& w : written) {
            g.setTextMatrix(w.row, ColInternalSrNo, w.internalSrNo);
            g.setTextMatrix(w.row, ColDDRecNo, w.ddRecNo);
        }
        if (progress.end) progress.end();
        throw;
    }
    if (progress.end) progress.end();
}

void DeleteDeductee(Connection& c, const QString& internalSrNo) {
    const long long srno = wholeNumber(numericValue(internalSrNo));
    if (srno == 0) return;
    if (c.inTransaction()) {
        c.execute(QStringLiteral("DELETE FROM Deductee_Trans WHERE SRNO = ?"), {Value(srno)});
        return;
    }
    tds::db::Transaction tx(c);
    c.execute(QStringLiteral("DELETE FROM Deductee_Trans WHERE SRNO = ?"), {Value(srno)});
    tx.commit();
}

QString SaveErrorText(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DbError*>(&e)) return QStringLiteral("%1-%2").arg(db->code()).arg(db->message());
    return QStringLiteral("0-") + QString::fromUtf8(e.what());
}

} // namespace tds::nonsalary
