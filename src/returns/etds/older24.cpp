#include "returns/etds/older24.h"

#include "returns/etds/forms.h"
#include "returns/etds/headers.h"
#include "platform/core/values.h"

namespace tds::etds::older24 {

Record buildFileHeader(const QString& tan, const QDate& created, int batchCount, const QString& uploadType) {
    FileHeader h;
    h.fileType = QStringLiteral("SL1");
    h.uploadType = uploadType;
    h.created = created;
    h.tan = tan;
    h.batchCount = batchCount;
    const Record shared = etds::buildFileHeader(h);
    Record r(QStringLiteral("FH"), kFileHeaderFields);
    r.setSource(shared.source());
    for (int f = 3; f <= 9; ++f) r.set(f, shared.value(f), shared.origin(f));
    return r;
}

Record buildBatchHeader(const BatchHeader& h) {
    Record r(QStringLiteral("BH"), kBatchHeaderFields);
    r.setSource(QStringLiteral("Deductor details"));
    r.set(3, QStringLiteral("1"));
    r.set(4, h.challanCount);
    r.set(5, QStringLiteral("24Q"));
    r.set(13, h.tan, QStringLiteral("TAN of the deductor"));
    r.set(15, h.master.pan, QStringLiteral("PAN of the deductor"));
    const QString ay = assessmentYearField(h.assessmentYear);
    r.set(16, ay, QStringLiteral("Assessment Year"));
    r.set(17, financialYearField(ay));
    r.set(18, h.quarterIndex >= 0 && h.quarterIndex <= 2 ? quarterField(h.quarterIndex) : QString());
    r.set(19, leftCut(h.deductorName, 75), QStringLiteral("Name of Company / Person"));
    r.set(20, h.branch.toUpper(), QStringLiteral("Branch/ Division"));
    for (int i = 0; i < 5; ++i) r.set(21 + i, h.master.address[size_t(i)], QStringLiteral("Deductor address"));
    r.set(26, h.master.state, QStringLiteral("Deductor state"));
    r.set(27, h.master.pin, QStringLiteral("Deductor PIN"));
    r.set(28, h.email.toLower(), QStringLiteral("e-Mail ID"));
    r.set(31, h.addressChangedIndex == 0 ? QStringLiteral("Y") : h.addressChangedIndex == 1 ? QStringLiteral("N") : QString());
    r.set(32, h.statusIndex == 0 ? QStringLiteral("C") : h.statusIndex == 1 ? QStringLiteral("O") : QString());
    const ResponsiblePerson& p = h.responsible;
    r.set(33, leftCut(p.name, 75), QStringLiteral("Name of the Person responsible for paying salary"));
    r.set(34, leftCut(p.designation, 20), QStringLiteral("Designation of the person"));
    for (int i = 0; i < 5; ++i) r.set(35 + i, leftCut(p.address[size_t(i)], 25), QStringLiteral("Address"));
    r.set(40, twoDigitField(p.stateCode));
    r.set(41, leftCut(p.pin, 6), QStringLiteral("Pin Code"));
    r.set(42, h.email.toLower(), QStringLiteral("e-Mail ID"));
    r.set(46, QStringLiteral("N"));
    r.set(47, h.depositTotal);
    r.set(49, QStringLiteral("0"));
    r.set(50, QStringLiteral("0.00"));
    r.set(51, QStringLiteral("N"));
    return r;
}

Record buildChallan(const Challan& c) {
    Record r(QStringLiteral("CD"), kChallanFields);
    r.setSource(QStringLiteral("Challan %1").arg(c.serial));
    r.set(3, QStringLiteral("1"));
    r.set(4, c.serial);
    r.set(5, QString::number(c.deducteeCount));
    r.set(6, QStringLiteral("N"));
    if (c.statusIndex == 1) r.set(12, c.challanNo, QStringLiteral("Challan No."));
    if (c.statusIndex == 0) r.set(14, c.challanNo, QStringLiteral("Challan No."));
    if (r.value(14).isEmpty()) r.set(16, c.bsrCode, QStringLiteral("BSR Code"));
    r.set(18, cellDateField(c.depositDate), QStringLiteral("Date on which Tax Deposited"));
    r.set(21, c.section, QStringLiteral("Section Code"));
    r.set(22, wholeRupeeField(c.tds));
    r.set(23, wholeRupeeField(c.surcharge));
    r.set(24, wholeRupeeField(c.cess));
    r.set(25, wholeRupeeField(c.interest));
    r.set(26, wholeRupeeField(c.others));
    r.set(27, wholeRupeeField(c.total));
    r.set(29, wholeRupeeField(c.dedTotal));
    r.set(30, wholeRupeeField(c.dedTds));
    r.set(31, wholeRupeeField(c.dedSurcharge));
    r.set(32, wholeRupeeField(c.dedCess));
    const Decimal sum = tds::values::numericValue(r.value(30)) + tds::values::numericValue(r.value(31)) +
                        tds::values::numericValue(r.value(32));
    r.set(33, amountField(sum));
    r.set(34, r.value(25));
    r.set(35, r.value(26));
    r.set(36, c.chequeNo, QStringLiteral("Cheque / DD No."));
    r.set(37, c.bookEntry.toUpper(), QStringLiteral("TDS deposited by Book Entry"));
    return r;
}

Record buildNilChallan(int quarterIndex, const QString& yearEnd) {
    Record r(QStringLiteral("CD"), kChallanFields);
    r.setSource(QStringLiteral("The nil challan"));
    r.set(3, QStringLiteral("1"));
    r.set(4, QStringLiteral("1"));
    r.set(5, QStringLiteral("0"));
    r.set(6, QStringLiteral("Y"));
    static const char* const ends[] = {"3006", "3009", "3112"};
    if (quarterIndex >= 0 && quarterIndex <= 2)
        r.set(18, QString::fromLatin1(ends[quarterIndex]) + QString::number(yearNumber(yearEnd) - 1));
    r.set(21, QStringLiteral("92A"));
    for (int f : {22, 23, 24, 25, 26, 27, 29, 30, 31, 32, 33, 34, 35}) r.set(f, QStringLiteral("0.00"));
    return r;
}

Record buildDeductee(const Deductee& d) {
    Record r(QStringLiteral("DD"), kDeducteeFields);
    r.setSource(QStringLiteral("Deductee %1 of challan %2").arg(d.recordNo).arg(d.challanSerial));
    r.set(3, QStringLiteral("1"));
    r.set(4, plainNumberField(d.challanSerial));
    r.set(5, QString::number(d.recordNo));
    r.set(6, QStringLiteral("O"));
    r.set(7, d.refNo, QStringLiteral("Employee Reference Number"));
    r.set(10, d.pan, QStringLiteral("Employee PAN Number"));
    r.set(13, d.name, QStringLiteral("Employee Name"));
    r.set(14, amountField(d.tds));
    r.set(15, amountField(d.surcharge));
    r.set(16, amountField(d.cess));
    r.set(17, amountField(tds::values::numericValue(d.tds) + tds::values::numericValue(d.surcharge) +
                          tds::values::numericValue(d.cess)));
    r.set(19, amountField(d.deposited));
    r.set(22, amountField(d.amountPaid));
    r.set(23, cellDateField(d.payDate), QStringLiteral("Date of Payment / credit"));
    r.set(24, cellDateField(d.deductionDate), QStringLiteral("Date of Deduction"));
    r.set(25, cellDateField(d.depositDate), QStringLiteral("Date on which Tax Deposited"));
    r.set(30, d.reason, QStringLiteral("Reason for Non-Deduction / Lower Deduction"));
    return r;
}

} // namespace tds::etds::older24
