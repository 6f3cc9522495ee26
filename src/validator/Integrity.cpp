/*
 * Computes wrapping weighted sums over a line's characters and turns them into fixed-width decimal
 * text. The file-header and batch-header functions choose by file type which columns to skip, and
 * both delegate to the same summing routine. No state carries over between calls; the column
 * tables are constants.
 */
#include "validator/Integrity.h"

#include <algorithm>
#include <cstring>
#include "validator/ByteScan.h"

namespace tds::validator {

// The ranges in `leftOut` must be ascending and disjoint, since `from` just moves past each one.
// With {33, 42} the pieces are columns 1-32 and 43 to the end.
std::int64_t ComputeLineHash(std::string_view text, const std::vector<ColumnRange>& leftOut) {
    // columnWeight(c) is c: the covered pieces are summed 16 columns at a time.
    std::uint32_t sum = 0;
    const int n = int(text.size());
    int from = 1;
    auto add = [&](int first, int last) {
        // Clipping to the text's length lets a short line pass: at 40 characters, the piece
        // starting at column 43 adds nothing.
        const int end = std::min(last, n);
        if (first <= end)
            sum += scan::weightedSum(text.data() + (first - 1), std::size_t(end - first + 1), std::uint32_t(first));
    };
    for (const ColumnRange& r : leftOut) {
        add(from, r.first - 1);
        from = r.last + 1;
    }
    add(from, n);
    // The sum is reread as signed before widening, so 0xFFFFFFFF returns -1, not 4294967295.
    return std::int32_t(sum);
}

std::int64_t ComputeFileHeaderHash(std::string_view text, FileType type) {
    static const std::vector<ColumnRange> tanColumns = {{33, 42}};
    return isPaper(type) ? ComputeLineHash(text) : ComputeLineHash(text, tanColumns);
}

const std::vector<ColumnRange>& batchHeaderLeftOut(FileType type) {
    static const std::vector<ColumnRange> ns1 = {{43, 60}, {418, 431}, {442, 455}};
    static const std::vector<ColumnRange> sl1 = {{48, 65}, {554, 567}, {578, 591}};
    static const std::vector<ColumnRange> pn3 = {{43, 60}, {442, 455}};
    static const std::vector<ColumnRange> ps3 = {{48, 65}, {588, 601}};
    static const std::vector<ColumnRange> sl3 = {{48, 65}, {564, 577}, {588, 615}};
    static const std::vector<ColumnRange> ns3 = {{43, 60}, {418, 431}, {442, 469}};
    switch (type) {
    case FileType::NS1: return ns1;
    case FileType::SL1: return sl1;
    case FileType::PN3: return pn3;
    case FileType::PS3: return ps3;
    case FileType::SL3: return sl3;
    case FileType::NS3: return ns3;
    }
    return ns3;
}

std::int64_t ComputeUploadLineHash(std::string_view text, FileType type) {
    return ComputeLineHash(text, batchHeaderLeftOut(type));
}

void AppendHashValue(std::string& out, std::int64_t value) {
    // Two digits at a time, from the right.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char text[24];
    int at = 24;
    const bool negative = value < 0;
    // Negating as unsigned keeps the lowest 64-bit value from overflowing.
    std::uint64_t v = negative ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
    while (v >= 100) {
        const unsigned pair = unsigned(v % 100);
        v /= 100;
        at -= 2;
        std::memcpy(text + at, kPairs + 2 * pair, 2);
    }
    // One or two digits remain here: 12345 leaves 1 after 45 and 23, and zero still yields "0".
    if (v >= 10) {
        at -= 2;
        std::memcpy(text + at, kPairs + 2 * v, 2);
    } else {
        text[--at] = char('0' + v);
    }
    if (negative) text[--at] = '-';
    const std::size_t n = std::size_t(24 - at);
    // Zeros precede the sign, so -5 becomes eighteen zeros and "-5". The longest value, 19 digits
    // and a sign, exactly fills the 20.
    if (n < 20) out.append(20 - n, '0');
    out.append(text + at, n);
}

std::string FormatHashValue(std::int64_t value) {
    std::string s;
    AppendHashValue(s, value);
    return s;
}

} // namespace tds::validator
