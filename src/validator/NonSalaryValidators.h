#pragma once
// Validators of the non-salary statement files: "NS3" (Forms 26, 27, 27E),
// "NS1" (the older layout, Forms 26 and 27) and "PN3" (the paper statement).
// They share one rule book; the file type decides the layouts, the code
// series and the rules that only some of them have.
#include <array>
#include <cstdint>
#include <string>
#include "validator/StatementValidator.h"

namespace tds::validator {

class CNonSalaryValidator : public CStatementValidator {
public:
    CNonSalaryValidator(FileType type, QDate today);
    struct Codes;

    int ValidateLine(std::string_view line) override;
    int CheckField(std::string_view field, const FieldDescriptor& d) override;

protected:
    bool HasAmountRules() const override;

private:
    void batchHeader();
    void challan();
    void deductee();
    // Whether the section code (any case) is one of the batch form's.
    bool isKnownSection(std::string_view code);
    std::array<Count, 2> batchCounts() const;

    const Codes& codes_;
    int challanSeen = 0, deducteeSeen = 0;
    std::int64_t challanCount = 0, deducteeCount = 0;
    std::int64_t currentBatchNo = 0, lastBatchNo = 0;
    std::int64_t currentChallanNo = 0, lastChallanNo = 0, currentDeducteeNo = 0, lastDeducteeNo = 0;
    int inChallan = 0;
    int challanAmountIndex = 0;
    std::int64_t challanAmounts[6] = {};
    std::string formNumber, formCode, periodicity, financialYearText, previousRrr;
    // The batch's form as read from its header ("26  ", "27  ", "27E ").
    bool form26 = false, form27 = false, form27E = false;
    // The last section looked up for this batch's form, and its answer.
    char lastSection[5] = {};
    bool lastSectionKnown = false, lastSectionValid = false;
    // The payment period of the batch (yyyymmdd), worked out once.
    int periodFrom = 0, periodTo = 0;
    bool periodValid = false;
};

using CValidatorNS3 = TypedValidator<CNonSalaryValidator, FileType::NS3>;
using CValidatorNS1 = TypedValidator<CNonSalaryValidator, FileType::NS1>;
using CValidatorPN3 = TypedValidator<CNonSalaryValidator, FileType::PN3>;

} // namespace tds::validator
