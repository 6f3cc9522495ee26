#pragma once
// Validators of the salary statement files: "SL3", "SL1" (the older layout)
// and "PS3" (the paper statement). One rule book with the perquisite record
// and the salary arithmetic; the file type decides the layouts, the code
// series and the rules that only some of them have.
#include <cstdint>
#include <string>
#include "validator/CRecordReader.h"

namespace tds::validator {

class CSalaryValidator : public CRecordReader {
public:
    CSalaryValidator(FileType type, QDate today);

    int CheckRecordType() override;
    int ValidateLine(std::string_view line) override;
    int CheckField(std::string_view field, const FieldDescriptor& d) override;

    const LayoutSet& layouts() const { return layouts_; }

    // From-date not after the to-date (both ddmmyyyy).
    static bool IsDateOrdered(std::string_view from, std::string_view to);

protected:
    const char* recordNameOf(std::string_view type) const override;
    bool HasAmountRules() const override;
    const RecordLayout* LayoutOf(std::string_view type) const override;

private:
    void fileHeader();
    void batchHeader();
    void challan();
    void deductee();
    void perk();
    void fileEnd();
    // A code of this type's series: the electronic code for SL3/SL1, the
    // paper one for PS3.
    int code(int electronic, int paperCode) const { return type_ == FileType::PS3 ? paperCode : electronic; }
    int deducteeAmount(std::string_view f, const FieldDescriptor& d);

    const FileType type_;
    LayoutSet layouts_;
    int recordTypeIndex = 0;
    int fileHeaderSeen = 0, batchOpen = 0, challanSeen = 0, deducteeSeen = 0, perkSeen = 0;
    std::int64_t declaredBatches = 0, batchCount = 0;
    std::int64_t declaredChallans = 0, declaredDeductees = 0, declaredPerks = 0;
    std::int64_t challanCount = 0, deducteeCount = 0, perkCount = 0;
    std::int64_t currentBatchNo = 0, lastBatchNo = 0, lastChallanNo = 0, lastDeducteeNo = 0, lastPerkNo = 0;
    int amountIndex = 0;                 // amount fields seen in the current record
    std::int64_t amounts[28] = {};       // amounts of the current record by number
    char uploadType = 0, otherIncomeFlag = 0, payableFlag = 0;
    std::string lastBatchLineText;
};

class CValidatorSL3 : public CSalaryValidator {
public:
    explicit CValidatorSL3(QDate today) : CSalaryValidator(FileType::SL3, today) {}
};
class CValidatorSL1 : public CSalaryValidator {
public:
    explicit CValidatorSL1(QDate today) : CSalaryValidator(FileType::SL1, today) {}
};
class CValidatorPS3 : public CSalaryValidator {
public:
    explicit CValidatorPS3(QDate today) : CSalaryValidator(FileType::PS3, today) {}
};

} // namespace tds::validator
