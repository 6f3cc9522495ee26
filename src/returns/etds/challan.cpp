#include "returns/etds/challan.h"

#include "platform/core/values.h"
#include "returns/etds/fields.h"
#include "returns/etds/forms.h"

namespace tds::etds {

namespace F = fields;

using tds::values::numericValue;

bool isNilChallan(const ChallanCells& c) {
    for (const QString* v : {&c.tax, &c.surcharge, &c.cess, &c.interest, &c.others, &c.fee})
        if (!numericValue(*v).isZero()) return false;
    return true;
}

QString challanRupeesRefusal(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return QString();
    const Decimal v = numericValue(t);
    if (tds::values::cutRupees(v) == v) return QString();
    return QStringLiteral("%1 has paise, but a challan's tax, surcharge, cess, interest and others are whole rupees "
                          "(the bank challan and the statement file carry them in rupees). Enter the rupees the "
                          "challan shows.")
        .arg(t);
}

bool challanPartInRupees(ChallanPart part) { return part != ChallanPart::Fee && part != ChallanPart::Total; }

QString challanPartRefusal(ChallanPart part, const QString& text) {
    return challanPartInRupees(part) ? challanRupeesRefusal(text) : QString();
}

Decimal depositTotal(const QString& tax, const QString& surcharge, const QString& cess, const QString& interest,
                     const QString& others, const QString& fee) {
    Decimal sum;
    for (const QString* v : {&tax, &surcharge, &cess, &interest, &others}) sum += tds::values::cutRupees(numericValue(*v));
    if (!fee.isEmpty()) sum += numericValue(fee).roundHalfAway(2);
    return sum;
}

Decimal depositTotal(const ChallanCells& c, int yearEnd) {
    return depositTotal(c.tax, c.surcharge, c.cess, c.interest, c.others, yearEnd >= 2013 ? c.fee : QString());
}

void AnnexureSums::add(QStringView t, QStringView s, QStringView c, QStringView d) {
    // Each as its deductee record writes it: rounded to the paisa.
    tax += numericValue(t).roundHalfAway(2);
    surcharge += numericValue(s).roundHalfAway(2);
    cess += numericValue(c).roundHalfAway(2);
    deposited += numericValue(d).roundHalfAway(2);
}

void AnnexureSums::into(ChallanCells& c) const {
    c.annexTotal = amountField(deposited);
    c.annexTax = amountField(tax);
    c.annexSurcharge = amountField(surcharge);
    c.annexCess = amountField(cess);
}

Record buildChallanRecord(const ChallanCells& c, const ChallanContext& ctx, const ChallanStyle& style) {
    const ChallanCaptions& cap = style.captions;
    const bool nil = isNilChallan(c);
    const bool other = ctx.isOtherDeductor != 0;
    const int ye = ctx.yearEnd;

    Record r(QStringLiteral("CD"), kChallanFields);
    r.set(F::cd::BatchNumber, ctx.batchNumber);
    r.set(F::cd::Serial, c.serial.trimmed(), cap.serial);
    r.set(F::cd::DeducteeCount, QString::number(ctx.deducteeCount));
    r.set(F::cd::Nil, nil ? QStringLiteral("Y") : QStringLiteral("N"));
    if (!(other && nil)) r.set(F::cd::ChallanNo, c.challanNo, cap.challanNo);
    if (!other && !nil) r.set(F::cd::DdoSeqNo, c.ddoSeqNo, cap.ddoSeqNo);
    if (!nil) {
        if (other) r.set(F::cd::BsrCode, c.bsrCode, cap.bsrCode);
        else r.set(F::cd::BsrCode, c.receiptNo, cap.receiptNo);
    }
    r.set(F::cd::DepositDate, cellDateField(c.depositDate), cap.depositDate);
    if (ye < 2014) r.set(F::cd::SectionCode, ctx.sectionCode, cap.section);
    r.set(F::cd::Tax, wholeRupeeField(c.tax));
    r.set(F::cd::Surcharge, wholeRupeeField(c.surcharge));
    r.set(F::cd::Cess, wholeRupeeField(c.cess));
    r.set(F::cd::Interest, wholeRupeeField(c.interest));
    r.set(F::cd::Others, wholeRupeeField(c.others));
    r.set(F::cd::Total, amountField(depositTotal(c, ye)));
    r.set(F::cd::AnnexTotal, amountField(c.annexTotal));
    const QString tax = amountField(c.annexTax), surcharge = amountField(c.annexSurcharge), cess = amountField(c.annexCess);
    r.set(F::cd::AnnexTax, tax);
    r.set(F::cd::AnnexSurcharge, surcharge);
    r.set(F::cd::AnnexCess, cess);
    // The sum of the three values as written, so the record adds up.
    r.set(F::cd::AnnexSum, amountField(numericValue(tax) + numericValue(surcharge) + numericValue(cess)));
    r.set(F::cd::AnnexInterest, wholeRupeeField(c.interest));
    r.set(F::cd::AnnexOthers, wholeRupeeField(c.others));
    if (ye < 2014 && other && !nil) {
        const QString cheque = c.chequeNo.trimmed();
        r.set(F::cd::ChequeNo, cheque.isEmpty() || cheque == QLatin1String("ECS") ? QStringLiteral("0") : c.chequeNo, cap.chequeNo);
    }
    r.set(F::cd::BookEntry, upperField(c.bookEntry), cap.bookEntry);
    r.set(F::cd::Remarks, c.remarks, cap.remarks);
    if (ye >= 2013) {
        r.set(F::cd::Fee, amountField(c.fee));
        r.set(F::cd::MinorHead, c.minorHead, cap.minorHead);
    }
    return r;
}

Record buildCorrectionChallanRecord(const CorrectionChallanCells& c, const CorrectionChallanContext& ctx) {
    const bool pan = ctx.kind == CorrectionBatchKind::PanUpdates;
    const bool added = ctx.kind == CorrectionBatchKind::AddedChallan;
    // An added challan carries what an updated challan of a deductee batch
    // carries, less the filed values.
    const bool c3 = ctx.kind == CorrectionBatchKind::DeducteeDetails || added;
    const bool other = ctx.isOtherDeductor != 0;
    const int ye = ctx.yearEnd;
    const bool updated = added || c.mode.trimmed().toUpper() == QLatin1String("UPDATE");
    const bool amounts = !c3 || updated;   // C3 writes the challan's own amounts only for an updated challan
    const bool filed = !added;             // the values as filed (fields 11, 13, 15, 17, 28)
    Record r(QStringLiteral("CD"), kChallanFields);
    r.setSource(QStringLiteral("Challan Sr. No. %1").arg(c.serial.trimmed()));
    r.set(3, ctx.batchNumber);
    r.set(4, c.serial.trimmed(), QStringLiteral("Sr. No."));
    if (c3 || pan) r.set(5, QString::number(ctx.deducteeCount));
    if ((c3 && !added) || pan) {
        bool nil = true;
        for (const QString* v : {&c.tax, &c.surcharge, &c.cess, &c.interest, &c.others, &c.fee})
            if (!tds::values::numericValue(*v).isZero()) nil = false;
        r.set(6, nil ? QStringLiteral("Y") : QStringLiteral("N"));
        if (!pan) r.set(7, updated ? QStringLiteral("1") : QStringLiteral("0"));
    } else {
        r.set(6, QStringLiteral("N"));
    }
    if (other || ye < 2011) {
        if (filed) r.set(11, c.lastChallanNo, QStringLiteral("Last Transfer Voucher No"));
        if (!pan) r.set(12, c.challanNo, QStringLiteral("Transfer Voucher No"));
    }
    if (!other) {
        if (filed)
            r.set(13, ye >= 2011 ? c.lastDdoSeqNo : c.lastChallanNo, QStringLiteral("Last DDO Sequence No"));
        if (!pan) r.set(14, ye >= 2011 ? c.ddoSeqNo : c.challanNo, QStringLiteral("DDO Sequence No"));
        if (ye >= 2011) {
            if (filed) r.set(15, c.lastReceiptNo, QStringLiteral("Last Receipt No of 24G"));
            if (!pan) r.set(16, c.receiptNo, QStringLiteral("Receipt No of 24G"));
        }
    } else {
        if (filed) r.set(15, c.lastBsrCode, QStringLiteral("Last Bank-Branch Code"));
        if (!pan) r.set(16, c.bsrCode, QStringLiteral("Bank-Branch Code"));
    }
    if (filed)
        r.set(17, cellDateField(c.lastDepositDate), QStringLiteral("Last Date of Bank Challan / Transfer Voucher"));
    if (filed) r.set(28, wholeRupeeField(c.lastTotal));
    if (pan) {
        // A PAN update names the challan by its filed values only.
        if (ye >= 2011) r.set(37, c.bookEntry, QStringLiteral("TDS deposited by Book Entry"));
        return r;
    }
    r.set(18, cellDateField(c.depositDate), QStringLiteral("Date of Bank Challan / Transfer Voucher"));
    if (ye < 2014 && (!c3 || updated || ye >= 2011)) r.set(21, ctx.sectionCode, QStringLiteral("Section Code"));
    if (amounts) {
        r.set(22, wholeRupeeField(c.tax));
        r.set(23, wholeRupeeField(c.surcharge));
        r.set(24, wholeRupeeField(c.cess));
        r.set(25, wholeRupeeField(c.interest));
        r.set(26, wholeRupeeField(c.others));
    }
    // The parts' sum, whether or not the batch writes the parts.
    r.set(27, amountField(depositTotal(c, ye)));
    if (c3) {
        r.set(29, amountField(c.corrTotal));
        r.set(30, amountField(c.corrTax));
        r.set(31, amountField(c.corrSurcharge));
        r.set(32, amountField(c.corrCess));
        r.set(33, amountField(tds::values::numericValue(amountField(c.corrTax)) +
                              tds::values::numericValue(amountField(c.corrSurcharge)) +
                              tds::values::numericValue(amountField(c.corrCess))));
    }
    r.set(34, wholeRupeeField(c.interest));
    r.set(35, wholeRupeeField(c.others));
    if (amounts && other && ye < 2014) {
        const QString t = c.chequeNo.trimmed();
        r.set(36, t.isEmpty() || t == QLatin1String("ECS") ? QStringLiteral("0") : c.chequeNo,
              QStringLiteral("Cheque / DD No."));
    }
    r.set(37, c.bookEntry, QStringLiteral("TDS deposited by Book Entry"));
    if (ye >= 2013) r.set(39, amountField(c.fee));
    if (c3 ? (updated && ye >= 2014) : ye >= ctx.minorHeadFromYear)
        r.set(40, c.minorHeadCode, QStringLiteral("Minor Head of Challan Code"));
    return r;
}

Decimal depositTotal(const CorrectionChallanCells& c, int yearEnd) {
    return depositTotal(c.tax, c.surcharge, c.cess, c.interest, c.others, yearEnd >= 2013 ? c.fee : QString());
}

Record buildNilCorrectionChallan(const QString& batchNumber, const QDate& today) {
    const QString zero = QStringLiteral("000000000000.00");
    Record r(QStringLiteral("CD"), 39);
    r.setSource(QStringLiteral("The nil challan"));
    r.set(3, batchNumber.rightJustified(9, u'0'));
    r.set(4, QStringLiteral("1"));
    r.set(5, QStringLiteral("0"));
    r.set(6, QStringLiteral("Y"));
    r.set(18, dateField(today));
    r.set(21, QStringLiteral("193"));
    for (int f = 22; f <= 27; ++f) r.set(f, zero);
    for (int f = 29; f <= 35; ++f) r.set(f, zero);
    return r;
}

} // namespace tds::etds
