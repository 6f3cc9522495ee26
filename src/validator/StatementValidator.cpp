/*
 * Holds the rules that statement validators share: finding a record's type, checking the file
 * header, and settling declared against found counts. The file header adjusts the run's batch
 * header layout, so it has to be read before the batches. openBatch and closeFile compare the
 * figures of the batch that is ending, which the caller supplies.
 */
#include "validator/StatementValidator.h"

#include <cstring>

namespace tds::validator {

// Keeps the pointer to the codes without copying them, so the string must outlive the validator.
// Half its length is the number of record types.
CStatementValidator::CStatementValidator(FileType type, QDate today, const char* recordTypes)
    : CRecordReader(today), type_(type), paper_(isPaper(type)), layouts_(startingLayouts(type)),
      recordTypes_(recordTypes), recordTypeCount_(int(std::strlen(recordTypes) / 2)) {
    paperReturn = paper_ ? 1 : 0;
    olderFormat_ = type == FileType::NS1 || type == FileType::SL1;
    fileTypeIndex = int(type);
}

int CStatementValidator::CheckRecordType() {
    const std::string_view t = col(10, 2);
    if (t.size() == 2)
        for (int i = 0; i < recordTypeCount_; ++i)
            if (recordTypes_[2 * i] == t[0] && recordTypes_[2 * i + 1] == t[1]) {
                recordTypeIndex = i;
                return 1;
            }
    fail(kUnknownName, 998);
    return 0;
}

bool CStatementValidator::beginRecord(std::string_view line) {
    line_ = line;
    lineLength = int(line.size());
    lineNumber = num(1, 9);
    // The qualified call runs this class's version even if a derived class overrides it.
    if (CStatementValidator::CheckRecordType()) return true;
    previousLineNumber = lineNumber;
    errorFlag = 1;
    return false;
}

const char* CStatementValidator::recordNameOf(std::string_view t) const {
    if (t == "FH") return kFileHeaderName;
    if (t == "BH") return kBatchHeaderName;
    if (t == "CD") return kChallanName;
    if (t == "DD") return kDeducteeName;
    if (t == "PD" && isSalary(type_)) return kPerkName;
    return kUnknownName;
}

// Gives null for headers, the file end and unknown codes, so callers have to test the result.
const RecordLayout* CStatementValidator::LayoutOf(std::string_view t) const {
    if (t == "CD") return &layouts_.challan;
    if (t == "DD") return &layouts_.deductee;
    if (t == "PD" && isSalary(type_)) return &layouts_.perk;
    return nullptr;
}

void CStatementValidator::checkFileHeader(const FileHeaderRules& rules) {
    if (fileHeaderSeen) fail(kFileHeaderName, rules.duplicateCode);
    else fileHeaderSeen = 1;
    if (!paper_) {
        adjust(layouts_.fileHeader, 7, FK_FREE_TEXT, 0);
        adjust(layouts_.batchHeader, 8, FK_TAN, 0);
    }
    CheckFields(layouts_.fileHeader);
    uploadType = upperAt(15);
    if (uploadType != 'C' && uploadType != 'R') fail(kFileHeaderName, rules.uploadTypeCode);
    if (!paper_)
        for (int n : {rules.batchFreeTextField, 7}) adjust(layouts_.batchHeader, n, FK_FREE_TEXT, 0);
    // The change stays in the run's layout and so applies to the batch headers that follow.
    if (!olderFormat_) adjust(layouts_.batchHeader, rules.batchRrrField, FK_NUMBER, uploadType == 'C' ? 1 : 0);
    declaredBatches = num(43, 9);
}

void CStatementValidator::openBatch(std::span<const Count> previousBatch, int withoutHeaderCode) {
    // Has to run before the declared numbers are replaced below; the first batch has nothing to
    // compare.
    if (batchOpen)
        for (const Count& c : previousBatch)
            if (c.declared != c.seen) fail(kBatchHeaderName, c.code);
    if (!fileHeaderSeen) fail(kBatchHeaderName, withoutHeaderCode);
    else {
        batchOpen = 1;
        ++batchCount;
    }
    declaredChallans = num(21, 9);
    declaredDeductees = num(30, 9);
}

void CStatementValidator::closeFile(std::span<const Count> lastBatch, int batchTotalCode) {
    if (batchOpen)
        for (const Count& c : lastBatch)
            if (c.declared != c.seen) failAt(kBatchHeaderName, c.code, lastBatchLineText);
    // Only batches opened after a file header are counted, so two declared and one opened gives a
    // row here.
    if (declaredBatches != batchCount) failAt(kFileHeaderName, batchTotalCode, "000000001");
}

} // namespace tds::validator
