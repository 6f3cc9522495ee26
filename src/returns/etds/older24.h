#pragma once
// The older 24Q statement layout (file type "SL1" of the older editor): an
// FH of 16 fields (no utility text, no hash), a BH of 53, a CD of 39 and a
// DD of 33 fields. The FH is the shared file header cut to its older length;
// the others are this layout's builders over the same Record. The older
// correction writers share them.
#include <QDate>
#include <QString>
#include "returns/etds/masters.h"
#include "returns/etds/record.h"

namespace tds::etds::older24 {

inline constexpr int kFileHeaderFields = 16;
inline constexpr int kBatchHeaderFields = 53;
inline constexpr int kChallanFields = 39;
inline constexpr int kDeducteeFields = 33;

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
    QString tds, surcharge, cess, interest, others, total;      // whole rupees
    QString dedTotal, dedTds, dedSurcharge, dedCess;            // whole rupees, 29-32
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
    QString tds, surcharge, cess, deposited, amountPaid;
    QString payDate, deductionDate, depositDate, reason;
};
Record buildDeductee(const Deductee& d);

} // namespace tds::etds::older24
