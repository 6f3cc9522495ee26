#pragma once
// The formulas of a correction statement's Form 27A (27B) print, which the
// 24Q correction and the 26Q/27Q/27EQ correction windows send to
// Report/f27A_Corr.html and Report/f27B_Corr.html: the statement, its
// period and each batch's count, amount paid, tax and challan total.
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/core/decimal.h"

namespace tds::revised {

struct CorrBatchFigures {
    int count = 0;
    tds::Decimal paid, tax;
    qint64 challans = 0;   // whole rupees
};

// A batch's challan total as both correction windows print it: the
// challans' deposits added exactly and rounded once to whole rupees, halves
// to the even rupee (100.50 + 200.50 gives 301; rounding at every addition
// would give 300).
class CorrChallanTotal {
public:
    void add(const tds::Decimal& amount) { sum_ += amount; }
    qint64 wholeRupees() const { return sum_.roundHalfEven(0).units() / tds::Decimal::kUnit; }

private:
    tds::Decimal sum_;
};

struct CorrForm27AFigures {
    QString formTag;       // "24", "26", "27", "27E"
    int drCode = 0;
    QString prevYear;      // the statement's year end as stored
    QString quarterText;   // the statement's stored QUARTER ("Y", "Q1" ...)
    int yearEnd = 0;       // gives the financial year and the period
    int quarterIndex = -1; // 0 to 3 (the quarter box); any other: no period
    CorrBatchFigures c2, c3, c5, c9;
    std::optional<CorrBatchFigures> c4;   // the 24Q's salary batch
};

// In their order: FMName, C2 (paid, tax, count, challans), DrCode, PrYr,
// Qrtr, FYear, DtFrom, DtTo, FQuarter, FRMNAME (tag + "Q"), C3, C4 when
// given, C5, C9, then the captions C2_Cap, C3_Cap, (C4_Cap,) C5_Cap, C9_Cap.
QStringList CorrForm27AFormulas(const CorrForm27AFigures& f);

} // namespace tds::revised
