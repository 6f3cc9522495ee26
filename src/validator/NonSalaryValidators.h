#pragma once
// Validators of the non-salary statement files: "NS3" (Forms 26, 27, 27E),
// "NS1" (the older layout, Forms 26 and 27) and "PN3" (the paper statement).
// They share one rule book; the file type decides the layouts, the code
// series and the rules that only some of them have.
#include <cstdint>
#include <string>
#include "validator/CRecordReader.h"

namespace tds::validator {

class CNonSalaryValidator : public CRecordReader {
public:
    CNonSalaryValidator(FileType type, QDate today);
    struct Codes;

    int CheckRecordType() override;
    int ValidateLine(std::string_view line) override;
    int CheckField(std::string_view field, const FieldDescriptor& d) override;

    // The run's own copy of the layouts, adjusted while the file is read.
    const LayoutSet& layouts() const { return layouts_; }

protected:
    const char* recordNameOf(std::string_view type) const override;
    bool HasAmountRules() const override;
    const RecordLayout* LayoutOf(std::string_view type) const override;

private:
    void fileHeader();
    void batchHeader();
    void challan();
    void deductee();
    void fileEnd();
    bool isKnownSection();

    const FileType type_;
    const Codes& codes_;
    LayoutSet layouts_;
    int recordTypeIndex = 0;
    int fileHeaderSeen = 0, batchOpen = 0, challanSeen = 0, deducteeSeen = 0;
    std::int64_t declaredBatches = 0, batchCount = 0;
    std::int64_t declaredChallans = 0, declaredDeductees = 0, challanCount = 0, deducteeCount = 0;
    std::int64_t currentBatchNo = 0, lastBatchNo = 0;
    std::int64_t currentChallanNo = 0, lastChallanNo = 0, currentDeducteeNo = 0, lastDeducteeNo = 0;
    int inChallan = 0;
    int challanAmountIndex = 0;
    std::int64_t challanAmounts[6] = {};
    char uploadType = 0;
    std::string formNumber, formCode, periodicity, financialYearText, previousRrr, sectionCode;
    // The batch's form as read from its header ("26  ", "27  ", "27E ").
    bool form26 = false, form27 = false, form27E = false;
    // The last section looked up for this batch's form, and its answer.
    char lastSection[5] = {};
    bool lastSectionKnown = false, lastSectionValid = false;
    // The payment period of the batch (yyyymmdd), worked out once.
    int periodFrom = 0, periodTo = 0;
    bool periodValid = false;
    std::string lastBatchLineText;
};

class CValidatorNS3 : public CNonSalaryValidator {
public:
    explicit CValidatorNS3(QDate today) : CNonSalaryValidator(FileType::NS3, today) {}
};
class CValidatorNS1 : public CNonSalaryValidator {
public:
    explicit CValidatorNS1(QDate today) : CNonSalaryValidator(FileType::NS1, today) {}
};
class CValidatorPN3 : public CNonSalaryValidator {
public:
    explicit CValidatorPN3(QDate today) : CNonSalaryValidator(FileType::PN3, today) {}
};

} // namespace tds::validator
