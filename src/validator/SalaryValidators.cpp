/*
 * Checks salary statement files one line at a time: ValidateLine finds the record type and hands
 * the line to that record's method, which compares it with state left by earlier lines. CheckField
 * numbers the amounts of a record and tests totals against the amounts before them. Lines must
 * arrive in file order, because counts, running numbers and the open batch outlive a line. A
 * batch's counts are settled when the next batch header or the file end arrives.
 */
#include "validator/SalaryValidators.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <initializer_list>

namespace tds::validator {

namespace {

// Two letters per record type; a pair's place is its recordTypeIndex, so FH is 0, CD is 2 and FE
// is 5. The switch in ValidateLine and the index tests in CheckField depend on this order.
const char* const kRecordTypes = "FHBHCDDDPDFE";
// Rounding of the salary figures: a total may differ from its parts by ten
// rupees, the tax payable or refundable by one rupee.
constexpr std::int64_t kTolerance = 1000;
constexpr std::int64_t kPayableTolerance = 100;

} // namespace

CSalaryValidator::CSalaryValidator(FileType type, QDate today)
    : CStatementValidator(type, today, kRecordTypes) {}

bool CSalaryValidator::IsDateOrdered(std::string_view from, std::string_view to) {
    // ddmmyyyy compared as yyyymmdd.
    auto key = [](std::string_view d) {
        // 31122023 becomes 20231231 and 01012024 becomes 20240101, so the later year wins.
        // std::min keeps the start inside a short text, where substr would otherwise throw.
        return GetFieldInt(d.substr(std::min<std::size_t>(4, d.size()), 4)) * 10000 +
               GetFieldInt(d.substr(std::min<std::size_t>(2, d.size()), 2)) * 100 + GetFieldInt(d.substr(0, 2));
    };
    return key(from) <= key(to);
}

bool CSalaryValidator::HasAmountRules() const {
    // Challans, deductees and perks carry sums; the relaxed batch total
    // only passes more.
    return type_ != FileType::PS3 && recordTypeIndex >= 2 && recordTypeIndex <= 4;
}

// Copies the figures by value, describing the batch as it stands at the call. It has to be taken
// before the next header's declared numbers are read.
std::array<CStatementValidator::Count, 3> CSalaryValidator::batchCounts() const {
    return {{{declaredChallans, challanCount, code(3107, 5107)},
             {declaredPerks, perkCount, code(3102, 5102)},
             {declaredDeductees, deducteeCount, code(3108, 5108)}}};
}

int CSalaryValidator::ValidateLine(std::string_view line) {
    if (!beginRecord(line)) return 1;
    switch (recordTypeIndex) {
    case 0:
        // The last two numbers are batch header fields. SL1 makes no use of 37 and PS3 none of 34,
        // because checkFileHeader skips those adjustments for them.
        checkFileHeader({code(3115, 5115), code(3004, 5004), type_ == FileType::SL1 ? 33 : 34, 37});
        break;
    case 1: batchHeader(); break;
    case 2: challan(); break;
    case 3: deductee(); break;
    case 4: perk(); break;
    case 5: closeFile(batchCounts(), code(3114, 5114)); break;
    default: fail(kUnknownName, 998); break;
    }
    return errorFlag;
}

// Settles the previous batch first, since its declared numbers and counters are overwritten
// further down, then checks this header and resets the per-batch state.
void CSalaryValidator::batchHeader() {
    const bool paper = type_ == FileType::PS3;
    const bool sl1 = type_ == FileType::SL1;
    const char* bh = kBatchHeaderName;
    if (!paper) adjust(layouts_.batchHeader, sl1 ? 35 : 36, FK_TEXT, 0);
    openBatch(batchCounts(), code(3103, 5103));
    declaredPerks = num(39, 9);
    if (!paper) tan = std::string(col(56, 10));
    const std::string_view assessment = col(76, 6), financial = col(82, 6);
    const std::string_view previousRrr = col(602, 14);
    if (paper) {
        // The layout outlives this line, so the flag is written both ways: a header without
        // challans clears it, and a later one with three must set it again.
        layouts_.batchHeader.setMandatory(32, declaredChallans == 0 ? 0 : 1);
        if (!CheckFinancialYear(financial, assessment)) fail(bh, 5091);
        if (uploadType == 'R' && previousRrr != kZeros14) fail(bh, 5118);
        const std::string_view employer = col(163, 10);
        if (employer != "0000000001" && employer != "0000000002") fail(bh, 5117);
        if (GetFieldInt(assessment) <= GetFieldInt(financial)) fail(bh, 5016);
    } else if (col(sl1 ? 578 : 588, 14) != kZeros14) {
        fail(bh, 3099);
    }
    CheckFields(layouts_.batchHeader);
    if (!paper && GetFieldInt(financial) >= GetFieldInt(assessment)) fail(bh, 3091);
    const std::string_view employerChange = col(sl1 ? 296 : 306, 1), personChange = col(sl1 ? 525 : 535, 1);
    if (employerChange.empty() || !std::strchr("YyNn", employerChange[0])) fail(bh, code(3023, 5023));
    if (personChange.empty() || !std::strchr("YyNn", personChange[0])) fail(bh, code(3031, 5031));
    currentBatchNo = num(12, 9);
    lastChallanNo = lastDeducteeNo = lastPerkNo = 0;
    // Batch numbers run 1, 2, 3 through the file. The number read becomes the new base even after
    // a mismatch, so 1, 3, 4 is reported once, at 3.
    if (currentBatchNo != lastBatchNo + 1) fail(bh, code(3110, 5110));
    lastBatchNo = currentBatchNo;
    // Kept so that closeFile can place a count mismatch on this header's line.
    lastBatchLineText = std::string(col(1, 9));
    totalAmountPaid = totalTds = 0;
    challanCount = deducteeCount = perkCount = 0;
    challanSeen = deducteeSeen = perkSeen = 0;
    if (type_ == FileType::SL3) {
        if (uploadType == 'R' && previousRrr != kZeros14) fail(bh, 3127);
        const std::string_view employer = col(163, 10);
        if (employer != "0000000001" && employer != "0000000002") fail(bh, 3128);
    }
    if (!paper && !CheckFinancialYear(financial, assessment)) fail(bh, 3091);
    deductorPan = std::string(col(66, 10));
    deductorName = std::string(col(88, 75));
    assessmentYear = std::string(assessment);
    deducteeRecords = declaredDeductees;
    challanRecords = declaredChallans;
    formType = "24";
    if (declaredBatches == 1) {
        singleBatch = 1;
        tan = std::string(col(56, 10));
        financialYear = std::string(financial);
    }
}

void CSalaryValidator::challan() {
    const char* cd = kChallanName;
    ++challanCount;
    // CheckField numbers the amounts from this counter, so it has to be zero before CheckFields
    // runs.
    amountIndex = 0;
    if (!batchOpen) fail(cd, code(3109, 5109));
    if (perkSeen) fail(cd, code(3105, 5105));
    // A challan after the batch's deductees is out of order, not without a
    // batch header.
    if (deducteeSeen) fail(cd, code(3104, 5109));
    challanSeen = 1;
    CheckFields(layouts_.challan);
    if (num(12, 9) != currentBatchNo) fail(cd, code(3116, 5116));
    const std::int64_t number = num(21, 9);
    if (number != lastChallanNo + 1) fail(cd, code(3111, 5111));
    if (type_ != FileType::SL1) {
        const char book = upperAt(152);
        if (book != 'Y' && book != 'N') fail(cd, code(3124, 5126));
    }
    if (declaredBatches == 1) totalChallanAmount += double(type_ == FileType::SL1 ? num(30, 14) : num(100, 14));
    lastChallanNo = number;
}

void CSalaryValidator::deductee() {
    const bool paper = type_ == FileType::PS3;
    const bool sl1 = type_ == FileType::SL1;
    const char* dd = kDeducteeName;
    ++deducteeCount;
    amountIndex = 0;
    // Both flags are read before CheckFields, because deducteeAmount consults them while the
    // amounts are being checked.
    otherIncomeFlag = upperAt(238);
    payableFlag = upperAt(sl1 ? 476 : 504);
    auto checkFlags = [&] {
        if (otherIncomeFlag != 'P' && otherIncomeFlag != 'N') fail(dd, code(3090, 5090));
        if (payableFlag != 'P' && payableFlag != 'N') fail(dd, code(3089, 5089));
    };
    if (!paper) {
        checkFlags();
        if (perkSeen) fail(dd, 3106);
    }
    deducteeSeen = 1;
    CheckFields(layouts_.deductee);
    if (paper) checkFlags();
    if (num(12, 9) != currentBatchNo) fail(dd, code(3116, 5116));
    const std::int64_t number = num(21, 9);
    if (number != lastDeducteeNo + 1) fail(dd, code(3112, 5112));
    lastDeducteeNo = number;
    if (declaredBatches == 1) {
        totalAmountPaid += double(num(322, 14));
        totalTds += double(num(sl1 ? 462 : 490, 14));
    }
    if (!paper && !IsDateOrdered(col(124, 8), col(132, 8))) fail(dd, 3044);
}

void CSalaryValidator::perk() {
    const char* pd = kPerkName;
    ++perkCount;
    amountIndex = 0;
    perkSeen = 1;
    CheckFields(layouts_.perk);
    if (num(12, 9) != currentBatchNo) fail(pd, code(3116, 5116));
    const std::int64_t number = num(21, 9);
    if (number != lastPerkNo + 1) fail(pd, code(3113, 5113));
    lastPerkNo = number;
}

// Tests amount n against earlier amounts of the same record and returns 0 or the field's error
// code; flag conflicts go directly through fail. Rules may only use numbers below n, since higher
// slots can still hold an earlier record's values.
int CSalaryValidator::deducteeAmount(std::string_view f, const FieldDescriptor& d) {
    const int n = amountIndex;
    const std::int64_t v = amounts[n];
    const std::int64_t* a = amounts;
    auto sumOf = [&](std::initializer_list<int> parts) {
        std::int64_t s = 0;
        for (int p : parts) s += a[p];
        return s;
    };
    auto near = [](std::int64_t x, std::int64_t y, std::int64_t tol) { return std::llabs(x - y) <= tol; };
    auto sumRule = [&](std::initializer_list<int> parts) { return near(v, sumOf(parts), kTolerance); };
    // The field must equal x - y, or be zero when x - y is negative.
    auto differenceRule = [&](int x, int y) {
        // With 5000 and 6000 the difference is -1000, so the field must be exactly 0; with 6000
        // and 5000 anything from 0 to 2000 passes.
        const std::int64_t diff = a[x] - a[y];
        return diff >= 0 ? near(v, diff, kTolerance) : v == 0;
    };
    // A flag conflict is reported separately and does not change the result of the amount test. A
    // zero amount or a due of at least one rupee calls for P, a due below minus one rupee for N.
    auto payableRule = [&](std::int64_t due) {
        if (v == 0 && payableFlag != 'P') fail(kDeducteeName, 3089);
        if (due >= kPayableTolerance && payableFlag != 'P') fail(kDeducteeName, 3089);
        if (due < -kPayableTolerance && payableFlag != 'N') fail(kDeducteeName, 3089);
        // With N the field holds the refund as a positive number, so it has to cancel the negative
        // due: -5000 and 5000 add up to 0.
        if (payableFlag == 'N') return due + v >= -kPayableTolerance && due + v <= kPayableTolerance;
        return near(v, due, kPayableTolerance);
    };
    (void)f;
    bool ok = true;
    switch (n) {
    case 5: ok = sumRule({1, 2, 3}); break;
    case 7: ok = differenceRule(5, 6); break;
    case 8:
        if (otherIncomeFlag != 'P' && v != 0) fail(kDeducteeName, 3090);
        break;
    // With amount 7 at 500000 and amount 8 at 20000, P expects 520000 and any other flag 480000,
    // within ten rupees.
    case 9: ok = otherIncomeFlag == 'P' ? sumRule({7, 8}) : differenceRule(7, 8); break;
    case 13: ok = sumRule({10, 11, 12}); break;
    case 14: ok = differenceRule(9, 13); break;
    default:
        if (type_ == FileType::SL3) {
            if (n == 22) ok = differenceRule(20, 21);
            else if (n == 26) ok = sumRule({23, 24, 25});
            else if (n == 27) ok = payableRule(a[22] - a[26]);
        } else {
            if (n == 21) ok = differenceRule(19, 20);
            else if (n == 24) ok = sumRule({22, 23});
            else if (n == 25) ok = payableRule(a[21] - a[24]);
        }
        break;
    }
    return ok ? 0 : d.errorCode;
}

// Applies the arithmetic rules to amounts of the electronic types and leaves the rest to the base
// check. Amounts are numbered in call order, so each must pass here once per record.
int CSalaryValidator::CheckField(std::string_view f, const FieldDescriptor& d) {
    if (d.kind != FK_AMOUNT || type_ == FileType::PS3) return CRecordReader::CheckField(f, d);
    const bool digits = IsDigits(f);
    if (recordTypeIndex == 1) {
        if (fieldIndex_ == (type_ == FileType::SL1 ? 31 : 32) && declaredChallans == 0)
            return digits ? 0 : d.errorCode;   // no challans: the total may be zero
        return CRecordReader::CheckField(f, d);
    }
    if (recordTypeIndex < 2 || recordTypeIndex > 4) return CRecordReader::CheckField(f, d);
    const int n = ++amountIndex;
    // The array has 28 slots, enough for SL3's last rule at 27; later amounts get only the base
    // check.
    if (n >= int(std::size(amounts))) return CRecordReader::CheckField(f, d);
    // An amount that is not a number counts as zero in the later sums.
    amounts[n] = digits ? GetFieldInt(f) : 0;
    if (!digits) return d.errorCode;
    int rule = 0;
    if (recordTypeIndex == 2) {
        // No tolerance here: the challan total must equal the sum of its five parts exactly.
        if (type_ == FileType::SL3 && n == 6 && amounts[6] != amounts[1] + amounts[2] + amounts[3] + amounts[4] + amounts[5])
            rule = d.errorCode;
    } else if (recordTypeIndex == 3) {
        rule = deducteeAmount(f, d);
    } else if (n == 14) {
        std::int64_t s = 0;
        for (int i = 7; i <= 13; ++i) s += amounts[i];
        if (std::llabs(amounts[14] - s) > kTolerance) rule = d.errorCode;
    }
    // The base check runs only when the rule passed, so a field returns one code and the rule's
    // comes first.
    return rule ? rule : CRecordReader::CheckField(f, d);
}

} // namespace tds::validator
