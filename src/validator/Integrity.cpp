#include "validator/Integrity.h"

#include <algorithm>
#include "validator/ByteScan.h"

namespace tds::validator {

std::int64_t ComputeLineHash(std::string_view text, const std::vector<ColumnRange>& leftOut) {
    // columnWeight(c) is c: the covered pieces are summed 16 columns at a time.
    std::uint32_t sum = 0;
    const int n = int(text.size());
    int from = 1;
    auto add = [&](int first, int last) {
        const int end = std::min(last, n);
        if (first <= end)
            sum += scan::weightedSum(text.data() + (first - 1), std::size_t(end - first + 1), std::uint32_t(first));
    };
    for (const ColumnRange& r : leftOut) {
        add(from, r.first - 1);
        from = r.last + 1;
    }
    add(from, n);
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
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    std::uint64_t v = negative ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (negative) digits[n++] = '-';
    if (n < 20) out.append(std::size_t(20 - n), '0');
    while (n) out += digits[--n];
}

std::string FormatHashValue(std::int64_t value) {
    std::string s;
    AppendHashValue(s, value);
    return s;
}

} // namespace tds::validator
