#pragma once
// The record layouts of the older fixed-width statement formats, as data: one
// descriptor table per record type of each of the six file types.
//
// The validators change the kind and the mandatory flag of some entries while
// a file is read (which of them depends on what the file holds). They do so
// on a copy that belongs to one run: `startingLayouts` hands out a fresh copy
// each time, so nothing one run changed reaches the next.
#include <cstdint>
#include <string>
#include <vector>

namespace tds::validator {

enum FieldKind {
    FK_NUMBER = 0,
    FK_TEXT = 1,
    FK_AMOUNT = 2,
    FK_DATE = 3,
    FK_PIN_CODE = 4,
    FK_STATE_CODE = 5,
    FK_CODE = 6,
    FK_TAN = 7,
    FK_PAN = 8,
    FK_FREE_TEXT = 9,
    FK_YEAR_PAIR = 10,
    FK_RRR_NUMBER = 11,
    FK_BLANK = 12,
};

struct FieldDescriptor {
    int kind;
    int length;
    int position;          // first column, from 1
    int mandatory;         // 0 or 1
    const char* allowedChars;   // special characters a text field accepts; "" for none
    int errorCode;
};

struct RecordLayout {
    int fieldCount = 0;
    int recordLength = 0;       // without the line end
    std::string recordName;     // 16 characters: "FILE HEADER     " ...
    std::vector<FieldDescriptor> fields;
    // Field n of the record, counted from 1 as the layouts are written.
    // Its kind changes only through setKind (see kindRevision), its
    // mandatory flag only through setMandatory.
    FieldDescriptor& field(int n) { return fields[std::size_t(n - 1)]; }
    void setMandatory(int n, int mandatory) {
        field(n).mandatory = mandatory;
        if (n > 64) return;
        const std::uint64_t bit = std::uint64_t(1) << (n - 1);
        mandatoryBits = mandatory ? mandatoryBits | bit : mandatoryBits & ~bit;
    }
    // The mandatory flags of the first 64 fields, bit i for field i + 1:
    // the checks of a record test them all at once.
    std::uint64_t mandatoryBits = 0;
    void setKind(int n, int kind) {
        FieldDescriptor& d = field(n);
        if (d.kind == kind) return;
        d.kind = kind;
        ++kindRevision;
    }
    // Counts the changes of kinds: the checks made from the kinds (see
    // CRecordReader::CheckFields) are made again after one.
    int kindRevision = 0;
    const FieldDescriptor& field(int n) const { return fields[std::size_t(n - 1)]; }
};

// The six accepted file types, numbered as the file-type list of a file
// header has them ("TDS", "SAL", ... "NS1" at 6 to "NS3" at 11).
enum class FileType { NS1 = 6, PN3 = 7, SL1 = 8, PS3 = 9, SL3 = 10, NS3 = 11 };

bool isSalary(FileType t);
bool isPaper(FileType t);        // PN3, PS3
const char* fileTypeCode(FileType t);

// Record names of the response file's rows.
inline constexpr const char* kFileHeaderName = "FILE HEADER     ";
inline constexpr const char* kBatchHeaderName = "BATCH HEADER    ";
inline constexpr const char* kChallanName = "CHALLAN DETAILS ";
inline constexpr const char* kDeducteeName = "DEDUCTEE DETAILS";
inline constexpr const char* kPerkName = "PERK DETAILS    ";
inline constexpr const char* kUnknownName = "UNKNOWN RECORD  ";

// One file type's layouts in record-type order: file header, batch header,
// challan, deductee and (salary types) perk details.
struct LayoutSet {
    RecordLayout fileHeader, batchHeader, challan, deductee, perk;
};

// The layouts of `type` as they stand before any file was read.
LayoutSet startingLayouts(FileType type);

} // namespace tds::validator
