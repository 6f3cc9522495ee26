#include "validator/NonSalaryValidators.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tds::validator {

// The code each rule reports, by code series; 0 where a type has no such rule.
struct CNonSalaryValidator::Codes {
    int duplicateHeader, uploadType, challanCount, deducteeCount, batchWithoutHeader, tanAck, addressChange,
        yearOrder, form, status, periodicity, previousRrr, financialYear, batchSequence, challanWithoutBatch,
        batchMismatch, section, challanSequence, collectionCode, challanBookEntry, grossingUp, lowerDeduction,
        deducteeCode, deducteeSequence, deducteeBookEntry, purchaseValue, paymentDate, batchTotal,
        assessmentYearOrder;
};

namespace {

const char* const kRecordTypes = "FHBHCDDDFE";

struct Section {
    std::string_view form;
    std::string_view code;
};

// Sections by form; the older layout knows neither 194LA nor 206C.
const Section kSections[] = {
    {"27  ", "193  "}, {"27  ", "194E "}, {"27  ", "195  "}, {"27  ", "196A "}, {"27  ", "196B "},
    {"27  ", "196C "}, {"27  ", "196D "}, {"26  ", "193  "}, {"26  ", "194  "}, {"26  ", "194A "},
    {"26  ", "194B "}, {"26  ", "194BB"}, {"26  ", "194C "}, {"26  ", "194D "}, {"26  ", "194EE"},
    {"26  ", "194F "}, {"26  ", "194G "}, {"26  ", "194H "}, {"26  ", "194I "}, {"26  ", "194J "},
    {"26  ", "194LA"}, {"26  ", "194K "}, {"27E ", "206C "},
};

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return u;
}

} // namespace

namespace {
const CNonSalaryValidator::Codes& codesOf(FileType t) {
    static const CNonSalaryValidator::Codes electronic{
        2077, 2004, 2072, 2073, 2074, 2069, 2022, 2063, 2012, 2023, 2025, 2111, 2063, 2088, 2075,
        2091, 2038, 2089, 2108, 2107, 2051, 2058, 2039, 2090, 2110, 2109, 2049, 2071, 0};
    static const CNonSalaryValidator::Codes paper{
        4077, 4004, 4072, 4073, 4074, 0, 4022, 0, 4012, 4023, 4025, 4112, 4063, 4088, 4075,
        4091, 0, 4089, 4109, 4108, 4051, 4058, 0, 4090, 4111, 4110, 0, 4071, 4015};
    return t == FileType::PN3 ? paper : electronic;
}
} // namespace

CNonSalaryValidator::CNonSalaryValidator(FileType type, QDate today)
    : CStatementValidator(type, today, kRecordTypes), codes_(codesOf(type)) {}

bool CNonSalaryValidator::HasAmountRules() const {
    // The relaxed batch total only passes more; the challan sum can fail.
    return type_ == FileType::NS3 && recordTypeIndex == 2;
}

std::array<CStatementValidator::Count, 2> CNonSalaryValidator::batchCounts() const {
    return {{{declaredChallans, challanCount, codes_.challanCount},
             {declaredDeductees, deducteeCount, codes_.deducteeCount}}};
}

int CNonSalaryValidator::ValidateLine(std::string_view line) {
    if (!beginRecord(line)) return 1;
    switch (recordTypeIndex) {
    case 0: checkFileHeader({codes_.duplicateHeader, codes_.uploadType, 27, 30}); break;
    case 1: batchHeader(); break;
    case 2: challan(); break;
    case 3: deductee(); break;
    case 4: closeFile(batchCounts(), codes_.batchTotal); break;
    default: fail(kUnknownName, 998); break;
    }
    return errorFlag;
}

void CNonSalaryValidator::batchHeader() {
    const bool paper = type_ == FileType::PN3;
    const bool ns1 = type_ == FileType::NS1;
    const char* bh = kBatchHeaderName;
    inChallan = 0;
    if (!paper) adjust(layouts_.batchHeader, 29, FK_TEXT, 0);
    openBatch(batchCounts(), codes_.batchWithoutHeader);
    if (!paper) tan = std::string(col(51, 10));
    const std::string_view assessment = col(71, 6), financial = col(77, 6);
    if (paper) {
        layouts_.batchHeader.setMandatory(25, declaredChallans == 0 ? 0 : 1);
        if (!CheckFinancialYear(financial, assessment)) fail(bh, codes_.financialYear);
        if (GetFieldInt(assessment) <= GetFieldInt(financial)) fail(bh, codes_.assessmentYearOrder);
        if (uploadType == 'R' && col(456, 14) != kZeros14) fail(bh, codes_.previousRrr);
    } else if (col(442, 14) != kZeros14) {
        fail(bh, codes_.tanAck);
    }
    CheckFields(layouts_.batchHeader);
    const std::string_view change = col(291, 1);
    if (change.empty() || !std::strchr("YyNn", change[0])) fail(bh, codes_.addressChange);
    if (!paper && GetFieldInt(financial) >= GetFieldInt(assessment)) fail(bh, codes_.yearOrder);
    formNumber = upper(col(39, 4));
    form26 = formNumber == "26  ";
    form27 = formNumber == "27  ";
    form27E = formNumber == "27E ";
    lastSectionValid = false;
    periodValid = false;
    const bool formKnown = formNumber == "26  " || formNumber == "27  " || (!ns1 && formNumber == "27E ");
    if (!formKnown) {
        fail(bh, codes_.form);
    } else {
        const char status = upperAt(292);
        if (status != 'C' && status != 'O') fail(bh, codes_.status);
    }
    periodicity = upper(col(293, 2));
    const bool yearly = formNumber == "26  " || (!ns1 && formNumber == "27E ");
    const bool periodOk = yearly ? periodicity == "Y "
                                 : (periodicity == "Q1" || periodicity == "Q2" || periodicity == "Q3" ||
                                    periodicity == "Q4");
    if (!periodOk) fail(bh, codes_.periodicity);
    currentBatchNo = num(12, 9);
    totalAmountPaid = totalTds = 0;
    lastChallanNo = lastDeducteeNo = 0;
    financialYearText = std::string(financial);
    assessmentYear = std::string(assessment);
    if (!ns1) previousRrr = std::string(col(456, 14));
    if (type_ == FileType::NS3 && uploadType == 'R' && previousRrr != kZeros14) fail(bh, codes_.previousRrr);
    if (!paper && !CheckFinancialYear(financial, assessment)) fail(bh, codes_.financialYear);
    if (currentBatchNo != lastBatchNo + 1) fail(bh, codes_.batchSequence);
    if (declaredBatches == 1) {
        singleBatch = 1;
        financialYear = financialYearText;
        if (paper) tan = std::string(col(51, 10));
    }
    formType = formNumber;
    formCode = formNumber;
    deductorPan = std::string(col(61, 10));
    deductorName = std::string(col(83, 75));
    deducteeRecords = declaredDeductees;
    challanRecords = declaredChallans;
    lastBatchNo = currentBatchNo;
    lastBatchLineText = std::string(col(1, 9));
    challanCount = deducteeCount = 0;
    challanSeen = deducteeSeen = 0;
}

bool CNonSalaryValidator::isKnownSection(std::string_view raw) {
    char upper[5];
    const std::size_t n = std::min<std::size_t>(raw.size(), sizeof upper);
    for (std::size_t i = 0; i < n; ++i) upper[i] = raw[i] >= 'a' && raw[i] <= 'z' ? char(raw[i] - 'a' + 'A') : raw[i];
    const std::string_view code(upper, n);
    // Most records of a batch name the same section as the one before.
    if (lastSectionValid && n == 5 && std::memcmp(lastSection, upper, 5) == 0) return lastSectionKnown;
    bool known = false;
    for (const Section& s : kSections) {
        if (type_ == FileType::NS1 && (s.code == "194LA" || s.code == "206C ")) continue;
        if (formNumber == s.form && code == s.code) {
            known = true;
            break;
        }
    }
    if (n == 5) {
        std::memcpy(lastSection, upper, 5);
        lastSectionKnown = known;
        lastSectionValid = true;
    }
    return known;
}

void CNonSalaryValidator::challan() {
    const bool paper = type_ == FileType::PN3;
    const bool ns1 = type_ == FileType::NS1;
    const char* cd = kChallanName;
    ++challanCount;
    challanAmountIndex = 0;
    inChallan = 1;
    if (!batchOpen) fail(cd, codes_.challanWithoutBatch);
    if (deducteeSeen) fail(cd, codes_.challanWithoutBatch);
    challanSeen = 1;
    CheckFields(layouts_.challan);
    if (num(12, 9) != currentBatchNo) fail(cd, codes_.batchMismatch);
    if (!paper) {
        if (!isKnownSection(col(30, 5))) fail(cd, codes_.section);
    }
    currentChallanNo = num(21, 9);
    if (currentChallanNo != lastChallanNo + 1) fail(cd, codes_.challanSequence);
    if (!ns1) {
        const std::string_view collection = col(158, 1);
        const char c = collection.empty() ? '\0' : collection[0];
        const bool ok = form27E ? (c >= 'A' && c <= 'H') : c == ' ';
        if (!ok) fail(cd, codes_.collectionCode);
        const char book = upperAt(157);
        if (book != 'Y' && book != 'N') fail(cd, codes_.challanBookEntry);
    }
    if (declaredBatches == 1) totalChallanAmount += double(ns1 ? num(35, 14) : num(105, 14));
    lastChallanNo = currentChallanNo;
}

void CNonSalaryValidator::deductee() {
    const bool paper = type_ == FileType::PN3;
    const bool ns1 = type_ == FileType::NS1;
    const char* dd = kDeducteeName;
    inChallan = 0;
    deducteeSeen = 1;
    ++deducteeCount;
    // The dates of deduction and of the certificate (and in the older
    // layout the date of payment to the Government) are needed only when
    // tax was deducted.
    const int taxAt = ns1 ? 282 : 297;
    const int dated = col(taxAt, 14) == kZeros14 ? 0 : 1;
    if (ns1) {
        for (int n : {21, 22, 25}) layouts_.deductee.setMandatory(n, dated);
    } else {
        for (int n : {23, 27}) layouts_.deductee.setMandatory(n, dated);
    }
    CheckFields(layouts_.deductee);
    if (!paper) {
        if (!isKnownSection(col(30, 5))) fail(dd, codes_.section);
    }
    const char gross = upperAt(ns1 ? 281 : 296);
    const bool grossOk = form27 ? (gross == 'Y' || gross == 'N') : gross == ' ';
    if (!grossOk) fail(dd, codes_.grossingUp);
    const char reason = upperAt(ns1 ? 336 : 351);
    const bool reasonOk = (!ns1 && form27E) ? (reason == 'X' || reason == 'Y' || reason == ' ')
                                                       : (reason == 'A' || reason == 'B' || reason == ' ');
    if (!reasonOk) fail(dd, codes_.lowerDeduction);
    if (!paper) {
        const std::string_view code = col(35, 2);
        if (code != "01" && code != "02") fail(dd, codes_.deducteeCode);
    }
    if (num(12, 9) != currentBatchNo) fail(dd, codes_.batchMismatch);
    currentDeducteeNo = num(21, 9);
    if (currentDeducteeNo != lastDeducteeNo + 1) fail(dd, codes_.deducteeSequence);
    lastDeducteeNo = currentDeducteeNo;
    if (declaredBatches == 1) {
        totalAmountPaid += double(num(ns1 ? 255 : 269, 14));
        totalTds += double(num(taxAt, 14));
    }
    if (ns1) return;
    const std::string_view bookText = col(291, 1);
    const char book = bookText.empty() ? '\0' : bookText[0];
    const bool bookOk = form26 ? (book == 'B' || book == 'C') : book == ' ';
    if (!bookOk) fail(dd, codes_.deducteeBookEntry);
    if (!form27E && col(255, 14) != kZeros14) fail(dd, codes_.purchaseValue);
    if (type_ == FileType::NS3) {
        if (!periodValid) {
            PeriodOf(periodicity, formNumber, financialYearText, periodFrom, periodTo);
            periodValid = true;
        }
        const int paid = DateKey(col(283, 8));
        if (!(paid != 0 && periodFrom <= paid && paid <= periodTo)) fail(dd, codes_.paymentDate);
    }
}

int CNonSalaryValidator::CheckField(std::string_view f, const FieldDescriptor& d) {
    if (d.kind == FK_AMOUNT && type_ != FileType::PN3) {
        if (recordTypeIndex == 1 && fieldIndex_ == 25 && declaredChallans == 0)
            return IsDigits(f) ? 0 : d.errorCode;   // no challans: the total may be zero
        if (recordTypeIndex == 2 && type_ == FileType::NS3) {
            const int n = ++challanAmountIndex;
            const bool digits = IsDigits(f);
            const std::int64_t value = digits ? GetFieldInt(f) : 0;
            if (n <= 5) challanAmounts[n - 1] = value;
            if (n == 6) {
                const std::int64_t sum =
                    challanAmounts[0] + challanAmounts[1] + challanAmounts[2] + challanAmounts[3] + challanAmounts[4];
                if (digits && value != sum) return d.errorCode;
            }
        }
    }
    return CRecordReader::CheckField(f, d);
}

} // namespace tds::validator
