#pragma once
// The older 24Q statement layout (file type "SL1" of the older editor): an
// FH of 16 fields (no utility text, no hash), a BH of 53, a CD of 39 and a
// DD of 33 fields. The FH is the shared file header cut to its older length;
// the others are this layout's builders over the same Record. The older
// correction writers share them.
#include <QDate>
#include <QString>
#include <array>
#include <vector>
#include "returns/etds/challan.h"
#include "returns/etds/deductee.h"
#include "returns/etds/headers.h"
#include "returns/etds/masters.h"
#include "returns/etds/record.h"
#include "returns/etds/salary.h"

namespace tds::etds::older24 {

inline constexpr int kFileHeaderFields = 16;
inline constexpr int kBatchHeaderFields = 53;
inline constexpr int kChallanFields = 39;
inline constexpr int kDeducteeFields = 33;
inline constexpr int kSalaryDetailFields = 52;
inline constexpr int kSection16Fields = 8;
inline constexpr int kSection10Fields = 8;
inline constexpr int kChapterVIAFields = 10;
inline constexpr int kRebateFields = 10;

// FH: 1 line number, 2 "FH", 3 "SL1", 4 upload type, 5 date ddmmyyyy, 6 "1",
// 7 "D", 8 TAN, 9 batches, 10-16 empty.
Record buildFileHeader(const QString& tan, const QDate& created, int batchCount = 1,
                       const QString& uploadType = QStringLiteral("R"));

struct BatchHeader {
    QString challanCount;       // field 4 as written
    QString tan;                // field 13 (the FH's TAN)
    QString assessmentYear;     // the box's text, 2006-07
    int quarterIndex = -1;      // 0..2 (field 18 empty for none)
    QString deductorName;       // field 19, cut to 75
    QString branch;             // field 20, upper-cased
    DeductorMaster master;      // PAN 15, address 21-25, state 26, PIN 27
    QString email;              // fields 28 and 42, lower-cased
    int addressChangedIndex = -1;   // field 31: 0 "Y", 1 "N"
    int statusIndex = -1;       // field 32: 0 "C", 1 "O"
    ResponsiblePerson responsible;  // 33 (75), 34 (20), 35-39 (25 each), 40 state code "00", 41 PIN (6)
    QString depositTotal;       // field 47 as written
};
Record buildBatchHeader(const BatchHeader& h);

struct Challan {
    QString serial;             // "Sr. No." trimmed (field 4)
    int deducteeCount = 0;      // field 5
    QString challanNo, bsrCode, depositDate, section;
    QString tds, surcharge, cess, interest, others;             // whole rupees (the total, field 27, is their sum)
    QString dedTotal, dedTds, dedSurcharge, dedCess;            // to the paisa, 29-32: the sums of the challan's deductee records
    QString chequeNo, bookEntry;
    int statusIndex = -1;       // the deductor's status: 0 government (field 14), 1 other (field 12)
};
// CD of a challan row; the values as the grid holds them.
Record buildChallan(const Challan& c);
// The nil statement's one CD: the quarter's end date, section "92A".
Record buildNilChallan(int quarterIndex, const QString& yearEnd);

struct Deductee {
    QString challanSerial;      // field 4 (a plain number)
    int recordNo = 0;           // field 5
    QString refNo, pan, name;
    // Views of the grid's cells, which outlive the call (a statement reads
    // eight of them per deductee line).
    QStringView tds, surcharge, cess, deposited, amountPaid;
    QStringView payDate, deductionDate, depositDate;
    QString reason;
};
Record buildDeductee(const Deductee& d);

// ---- the older correction file: one batch per file, the batch's type
// chosen before the correction window opened (C1, C2, C3, C5, C9, Y). Its
// FH is buildFileHeader above (upload type "C" or "R" by the type of
// return, the TAN of the batch). The parameters are those of the newer
// correction builders (headers.h, challan.h, salary.h); the deductor's
// status list decides government or other, with no year rules.

// BH of a correction batch: the layout of `h` (field 4 and 47 as the batch
// fills them, "" where it has none) with 6 the correction type, 7 the
// details flag, 8 and 9 the receipt numbers of the original and previous
// statement and 12 and 13 the TAN (`c.lastTan`: the TAN box, the Last TAN
// box in a cancellation); 20 cut to 75; 28 the master's e-mail, 29 its STD
// code and 30 its telephone; 44 and 45 the responsible person's STD code
// and telephone, 46 the first letter of that person's address-change list;
// 49 and 50 empty; 53 empty (the older layout has no last deductor type).
// Without the deductor's details (C5, C9, Y) fields 15, 20 to 31 and 33 to
// 46 stay empty.
Record buildCorrectionBatchHeader(const BatchHeader& h, const CorrectionBatchFields& c, bool deductorDetails = true);

struct CorrectionChallan {
    CorrectionBatchKind kind = CorrectionBatchKind::ChallanDetails;
    int statusIndex = -1;       // 0 government, 1 other, -1 none chosen
    QString section;            // "Section Code"
    qint64 deducteeCount = 0;   // field 5 of a C3, C5 or C9 challan
};
// CD of a correction batch (39 fields): 4 the serial trimmed, 6 "N", 27,
// 34, 35 and the amounts in whole rupees; by the batch:
//  - C2 (challan details): every value of the challan with its filed values
//    (11, 13, 15, 17, 28), 36 the cheque number as a plain number for other
//    deductors, 37 the book entry upper-cased;
//  - C3 (deductee details): 5 the rows that follow, 7 "1" for an updated
//    challan (mode "UPDATE" trimmed, any case), its section, amounts (21-26)
//    and cheque number (36, "0" for none) only then; 29-33 the "in
//    Correction" totals; 37 the book entry for other deductors, else "Y";
//  - C5 (PAN updates): the challan named by its filed values only (11, 13,
//    15, 17, 28) and the count (5);
//  - C9 (added challan): no filed values; every value of the challan, 36 as
//    C3 for other deductors only, 37 the book entry unchanged.
// Fields 11-16 by the status: other 11, 12, 15, 16; government 13, 14.
Record buildCorrectionChallan(const CorrectionChallanCells& c, const CorrectionChallan& ctx);

// DD of a correction batch (33 fields): 4 the challan's serial as a plain
// number, 5 the row's record number (cells.ddRecNo); by the batch:
//  - C3: 6 the first letter of the mode, upper-cased; "A" carries no filed
//    values (9, 18, 20), "D" no reference number, name, amount paid or
//    dates (7, 13, 22-25);
//  - C5: the PAN (10, the deductee master's, put in cells.pan by the
//    writer) and the filed totals (18, 20) only;
//  - C9: 6 "O", the row as the regular statement writes it.
// 17 is the sum of 14-16 as written.
Record buildCorrectionDeductee(const SalaryCorrectionCells& c, const SalaryDeducteeContext& ctx,
                               CorrectionDeducteeKind kind);

// ---- the salary block of the older regular statement: an SD record (52
// fields) and its eleven sub-records, three S16, one S10, three C6A and
// four S88, every one carrying the SD's record number in field 4.
struct SalaryBlock {
    qint64 recordNo = 0;
    QString pan, name, designation;
    // The deduction row's annual salary cells, by the annexure line that
    // captions their column ("330" ... "352"), and the employee's
    // perquisites "355" to "367": views of the grid's cells (a statement
    // reads some forty of them per employee), which outlive the call.
    QStringView l330, l330_1, l331, l332, l333, l334, l335, l336_1, l336_2, l336_3, l336, l337, l338, l339;
    QStringView l340, l341, l342, l343, l344, l345, l346, l347, l348, l349, l350_3, l351, l352;
    std::array<QStringView, 13> perquisites;
};
// The twelve records in file order; field 1 is left for the file writer.
std::vector<Record> buildSalaryBlock(const SalaryBlock& s);

} // namespace tds::etds::older24
