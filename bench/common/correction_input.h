#pragma once
// The correction file input both correction file benchmarks start from:
// "ACME TRADERS", assessment year 2025-26, a correction of a filed statement
// (token 123456789012345, deductor type K), made on 15/01/2025; and their
// challans.
#include "revised/CorrectionFile.h"

namespace tds::bench {

inline tds::revised::CorrectionFileInput correctionInput(const QString& tag, const QString& tan, int quarterIndex) {
    tds::revised::CorrectionFileInput in;
    in.tag = tag;
    in.tan = in.lastTan = tan;
    in.typeOfReturnIndex = 1;
    in.created = QDate(2025, 1, 15);
    in.header.deductorName = QStringLiteral("ACME TRADERS");
    in.header.assessmentYear = QStringLiteral("2025-26");
    in.header.quarterIndex = quarterIndex;
    in.header.typeCode = QStringLiteral("K");
    in.header.yearEnd = 2025;
    in.header.master.found = true;
    in.correction.originalToken = QStringLiteral("123456789012345");
    in.correction.lastTan = in.lastTan;
    in.correction.lastDeductorType = QStringLiteral("K");
    return in;
}

// Challan c in mode mode ("" for a filed one), of section (the grid's
// first section column) and sectionCode, tax and total deposited amount (and
// the same filed total) deposited on date under challan 10000 + c at branch
// 0510308, corrAmount "in Correction".
inline tds::revised::CorrectionChallanRow correctionChallan(int c, const QString& mode, const QString& section,
                                                            const QString& sectionCode, const QString& amount,
                                                            const QString& date, const QString& corrAmount) {
    tds::revised::CorrectionChallanRow ch;
    ch.mode = mode;
    ch.serial = QString::number(c);
    ch.section = section;
    ch.sectionCode = sectionCode;
    auto& x = ch.cells;
    x.mode = ch.mode;
    x.serial = ch.serial;
    x.tax = x.total = x.lastTotal = amount;
    x.bsrCode = x.lastBsrCode = QStringLiteral("0510308");
    x.depositDate = x.lastDepositDate = date;
    x.challanNo = x.lastChallanNo = QString::number(10000 + c);
    x.bookEntry = QStringLiteral("N");
    x.minorHeadCode = QStringLiteral("200");
    x.corrTotal = x.corrTax = corrAmount;
    return ch;
}

} // namespace tds::bench
