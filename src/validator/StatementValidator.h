#pragma once
// What the non-salary and the salary validators share: the record types of
// a statement file (file header, batch header, challan, deductee, perk for
// the salary types, file end), the run's own layouts, the file header's
// rules and what it decides of the batch headers' layout, and the counts a
// batch header declares.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include "validator/CRecordReader.h"

namespace tds::validator {

// An RRR number or acknowledgement field that is not there.
inline constexpr std::string_view kZeros14 = "00000000000000";

class CStatementValidator : public CRecordReader {
public:
    int CheckRecordType() override;

    // The run's own copy of the layouts, adjusted while the file is read.
    const LayoutSet& layouts() const { return layouts_; }

protected:
    // `recordTypes`: the two-letter codes of the type's records, in the
    // order recordTypeIndex numbers them.
    CStatementValidator(FileType type, QDate today, const char* recordTypes);

    const char* recordNameOf(std::string_view type) const override;
    const RecordLayout* LayoutOf(std::string_view type) const override;

    // Takes `line` as the current one and finds its record type; false
    // (one 998 row, the error flag set) when it is none of the type's.
    bool beginRecord(std::string_view line);

    // The codes and batch header fields the file header's rules use.
    struct FileHeaderRules {
        int duplicateCode, uploadTypeCode;
        int batchFreeTextField;    // a free text, not required, on the electronic types
        int batchRrrField;         // a number, required on a correction, on the newer types
    };
    // The file header: there once, its upload type "C" or "R", the number
    // of batches it declares, and what it decides of the batch headers.
    void checkFileHeader(const FileHeaderRules& rules);

    // What a batch header declared of one kind of record, what its batch
    // holds, and the code of a difference.
    struct Count {
        std::int64_t declared, seen;
        int code;
    };
    // A batch header's start: the batch open before it must hold what its
    // header declared (`previousBatch`); then this one counts, and declares
    // its challans and deductees. `withoutHeaderCode`: the row of a batch
    // before any file header.
    void openBatch(std::span<const Count> previousBatch, int withoutHeaderCode);
    // The file's end: the last batch holds what its header declared (rows
    // on that header's line) and the file the batches it declared.
    void closeFile(std::span<const Count> lastBatch, int batchTotalCode);

    // A field's kind and mandatory flag as this run's file asks.
    static void adjust(RecordLayout& layout, int field, int kind, int mandatory) {
        layout.setKind(field, kind);
        layout.setMandatory(field, mandatory);
    }

    const FileType type_;
    const bool paper_;
    LayoutSet layouts_;
    int recordTypeIndex = 0;
    int fileHeaderSeen = 0, batchOpen = 0;
    std::int64_t declaredBatches = 0, batchCount = 0;
    std::int64_t declaredChallans = 0, declaredDeductees = 0;
    char uploadType = 0;
    std::string lastBatchLineText;

private:
    const char* const recordTypes_;
    int recordTypeCount_;
};

// One file type's validator: the family's rule book for that type.
template <class Family, FileType Type>
class TypedValidator : public Family {
public:
    explicit TypedValidator(QDate today) : Family(Type, today) {}
};

} // namespace tds::validator
