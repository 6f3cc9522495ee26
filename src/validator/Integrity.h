#pragma once
// Integrity values of the upload file. Every line of a valid statement file
// carries a value computed from its characters; every batch header carries
// three batch values. The agency that receives the file recomputes them, so
// the functions here are fixed: the same in every run and for every type.
//
// Line value: the sum over the covered columns c (counted from 1) of the
// character's code taken as a signed byte times columnWeight(c), added as a
// 32-bit integer that wraps around.
// Position weight: a value "weighted" with its line is multiplied by
// positionWeight(line counter). The batch values are 64-bit sums that wrap
// around likewise.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "validator/RecordLayout.h"

namespace tds::validator {

// Column weight: the column number itself.
inline std::int64_t columnWeight(int column) { return column; }
// Position weight: the line counter itself (the file header is line 1).
inline std::int64_t positionWeight(std::int64_t lineCounter) { return lineCounter; }

struct ColumnRange {
    int first, last;   // columns, from 1, both included
};

// The value of `text` over all its columns but the ranges left out.
std::int64_t ComputeLineHash(std::string_view text, const std::vector<ColumnRange>& leftOut = {});
// The file header's value: its TAN (columns 33-42) left out, except in the
// paper statements' header.
std::int64_t ComputeFileHeaderHash(std::string_view text, FileType type);
// A batch header's own value: the RRR date, the TAN, the RRR numbers and
// the TAN acknowledgement number left out.
std::int64_t ComputeUploadLineHash(std::string_view text, FileType type);
const std::vector<ColumnRange>& batchHeaderLeftOut(FileType type);

// The value's decimal text, with "0" characters put in front of the whole
// text (its minus sign included) to 20 characters.
std::string FormatHashValue(std::int64_t value);
// The same 20 characters appended to `out`.
void AppendHashValue(std::string& out, std::int64_t value);

// Wrapping 64-bit arithmetic for the batch values.
inline std::int64_t wrapAdd(std::int64_t a, std::int64_t b) {
    return std::int64_t(std::uint64_t(a) + std::uint64_t(b));
}
inline std::int64_t wrapMul(std::int64_t a, std::int64_t b) {
    return std::int64_t(std::uint64_t(a) * std::uint64_t(b));
}

} // namespace tds::validator
