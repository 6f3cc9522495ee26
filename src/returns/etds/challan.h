#pragma once
#include <QDate>
// The challan record (CD) of the regular quarterly statements: 41 fields,
// the same layout in 24Q, 26Q, 27Q and 27EQ. The writers differ in where
// the section code of the old years comes from (a look-up, a cell); that is
// a parameter here.
#include <QString>
#include "platform/core/decimal.h"
#include "returns/etds/record.h"

namespace tds::etds {

inline constexpr int kChallanFields = 41;

// A challan grid row's cells, as text.
struct ChallanCells {
    QString serial;                 // "Sr. No."
    QString tax, surcharge, cess, interest, fee, others, total;   // (the total as stored: not written)
    QString chequeNo, bsrCode, depositDate, challanNo, bookEntry, receiptNo, ddoSeqNo, minorHead, remarks;
    // The sums of the challan's deductee rows, as the editor keeps them.
    QString annexTotal, annexTax, annexSurcharge, annexCess;
};

// The names under which the cells' values are reported when one cannot be
// written; the defaults are the non-salary editor's captions.
struct ChallanCaptions {
    QString serial = QStringLiteral("Sr. No.");
    QString section = QStringLiteral("Section");
    QString chequeNo = QStringLiteral("Cheque / DD No.");
    QString bsrCode = QStringLiteral("Bank-Branch Code");
    QString depositDate = QStringLiteral("Date of Bank Challan / Transfer Voucher");
    QString challanNo = QStringLiteral("Transfer Voucher No");
    QString bookEntry = QStringLiteral("TDS deposited by Book Entry");
    QString receiptNo = QStringLiteral("Receipt No of  24G");
    QString ddoSeqNo = QStringLiteral("DDO Sequence No");
    QString minorHead = QStringLiteral("Minor Head of Challan Code");
    QString remarks = QStringLiteral("Remarks");
};

struct ChallanContext {
    QString batchNumber = QStringLiteral("1");
    qint64 deducteeCount = 0;       // field 5
    int yearEnd = 0;
    int isOtherDeductor = 1;        // 0 government (types S and A), 1 any other
    QString sectionCode;            // field 21, written for year ends up to 2013
};

struct ChallanStyle {
    ChallanCaptions captions;
};

// Nil: tax, surcharge, cess, interest, others and fee all read as 0 (the
// total is not looked at).
bool isNilChallan(const ChallanCells& c);

// A challan's income tax, surcharge, cess, interest and others are whole
// rupees: the bank challan is paid in rupees and its record (fields 22 to
// 26) carries them so. The message refusing a figure typed or read with
// paise, or "" when it has none (a text that is no number is the amount
// check's to refuse). Every window and import taking a challan's parts asks
// this, so that the figure shown is the figure written.
QString challanRupeesRefusal(const QString& text);

// The figures of a challan as its record carries them: the income tax,
// surcharge, cess, interest and others (fields 22 to 26) in whole rupees,
// the fee (field 39) to the paisa, and so the total (field 27, their sum).
enum class ChallanPart { Tax, Surcharge, Cess, Interest, Others, Fee, Total };
bool challanPartInRupees(ChallanPart part);
// The refusal of a text for a part: challanRupeesRefusal for a part the
// record carries in whole rupees, "" for the fee and the total. The one
// rule of the windows (typed and pasted) and the workbook imports.
QString challanPartRefusal(ChallanPart part, const QString& text);

// The total of deposit of a challan record (field 27) as the formats define
// it: income tax + surcharge + cess + interest + others (fields 22 to 26,
// each written in whole rupees) + the fee (field 39, written to the paisa;
// empty text where the layout has no fee, before the year end 2013). The
// record's total is the sum of its parts as written, never a stored total
// beside them: the challan grid's total is this same sum.
Decimal depositTotal(const QString& tax, const QString& surcharge, const QString& cess, const QString& interest,
                     const QString& others, const QString& fee);
// The total a challan row's record carries in the year `yearEnd`.
Decimal depositTotal(const ChallanCells& c, int yearEnd);

// A challan's figures of its deductee annexure (fields 29 to 32): the sums
// of the amounts its deductee records carry as written (DD fields 19, 14,
// 15 and 16, to the paisa), so the challan agrees with its rows whatever
// the grid's sums held when the file was made.
struct AnnexureSums {
    Decimal deposited, tax, surcharge, cess;
    void add(QStringView tax, QStringView surcharge, QStringView cess, QStringView deposited);
    // Into the annexure cells of a challan row.
    void into(ChallanCells& c) const;
};

Record buildChallanRecord(const ChallanCells& c, const ChallanContext& ctx, const ChallanStyle& style = {});

// ---- the challan record (CD, 41 fields) of the correction batches

// A correction challan row: the corrected values beside the values as
// filed ("last"), and the change the correction makes to the deductee
// totals.
struct CorrectionChallanCells {
    QString mode;                   // "Add", "Update" or ""
    QString serial;
    QString tax, surcharge, cess, interest, fee, others, total;   // (the total as stored: not written)
    QString chequeNo, bsrCode, depositDate, challanNo, bookEntry, receiptNo, ddoSeqNo, minorHeadCode;
    QString lastTotal, lastBsrCode, lastDepositDate, lastChallanNo, lastDdoSeqNo, lastReceiptNo;
    QString corrTotal, corrTax, corrSurcharge, corrCess;   // the "in Correction" totals
};

// The batch a correction challan record is written for: challan details
// (C2), deductee details under a filed challan (C3), PAN updates under a
// filed challan (C5: the challan named by its filed values only), or a
// challan added in the correction (C9: written in full, no filed values).
enum class CorrectionBatchKind {
    ChallanDetails /* C2 */, DeducteeDetails /* C3 */, PanUpdates /* C5 */, AddedChallan /* C9 */
};

struct CorrectionChallanContext {
    CorrectionBatchKind kind = CorrectionBatchKind::ChallanDetails;
    QString batchNumber = QStringLiteral("1");
    int yearEnd = 0;
    int isOtherDeductor = 1;        // 0 government, 1 other
    QString sectionCode;            // field 21 before the year end 2014 (looked up by the caller)
    qint64 deducteeCount = 0;       // field 5 of a C3, C5 or C9 challan
    // The year end from which a challan-details (C2) record carries the
    // minor head code (field 40): 2013 in 26Q, 27Q and 27EQ, 2014 in 24Q.
    int minorHeadFromYear = 2013;
};

Record buildCorrectionChallanRecord(const CorrectionChallanCells& c, const CorrectionChallanContext& ctx);

// The total a correction challan record carries (field 27): the sum of its
// parts, as `depositTotal` of a challan row (the stored total is not read).
Decimal depositTotal(const CorrectionChallanCells& c, int yearEnd);

// The challan line of a correction batch that has no challan to report
// (39 fields); the file writer numbers it like any line.
Record buildNilCorrectionChallan(const QString& batchNumber, const QDate& today);

} // namespace tds::etds
