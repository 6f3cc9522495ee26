#pragma once
// Validators of the salary statement files: "SL3", "SL1" (the older layout)
// and "PS3" (the paper statement). One rule book with the perquisite record
// and the salary arithmetic; the file type decides the layouts, the code
// series and the rules that only some of them have.
#include <array>
#include <cstdint>
#include <string>
#include "validator/StatementValidator.h"

namespace tds::validator {

class CSalaryValidator : public CStatementValidator {
public:
    CSalaryValidator(FileType type, QDate today);

    int ValidateLine(std::string_view line) override;
    int CheckField(std::string_view field, const FieldDescriptor& d) override;

    // From-date not after the to-date (both ddmmyyyy).
    static bool IsDateOrdered(std::string_view from, std::string_view to);

protected:
    bool HasAmountRules() const override;

private:
    void batchHeader();
    void challan();
    void deductee();
    void perk();
    // A code of this type's series: the electronic code for SL3/SL1, the
    // paper one for PS3.
    int code(int electronic, int paperCode) const { return type_ == FileType::PS3 ? paperCode : electronic; }
    int deducteeAmount(std::string_view f, const FieldDescriptor& d);
    std::array<Count, 3> batchCounts() const;

    int challanSeen = 0, deducteeSeen = 0, perkSeen = 0;
    std::int64_t declaredPerks = 0;
    std::int64_t challanCount = 0, deducteeCount = 0, perkCount = 0;
    std::int64_t currentBatchNo = 0, lastBatchNo = 0, lastChallanNo = 0, lastDeducteeNo = 0, lastPerkNo = 0;
    int amountIndex = 0;                 // amount fields seen in the current record
    std::int64_t amounts[28] = {};       // amounts of the current record by number
    char otherIncomeFlag = 0, payableFlag = 0;
};

using CValidatorSL3 = TypedValidator<CSalaryValidator, FileType::SL3>;
using CValidatorSL1 = TypedValidator<CSalaryValidator, FileType::SL1>;
using CValidatorPS3 = TypedValidator<CSalaryValidator, FileType::PS3>;

} // namespace tds::validator
