#pragma once
// The correction file input both correction file benchmarks start from:
// "ACME TRADERS", assessment year 2025-26, a correction of a filed statement
// (token 123456789012345, deductor type K), made on 15/01/2025.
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

} // namespace tds::bench
