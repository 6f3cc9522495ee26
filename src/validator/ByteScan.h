#pragma once
// Byte classes of 16 columns at a time, for the record pre-check and the line
// values: the checks look at every byte of files of some hundred megabytes.
// SSE2 (every x86-64) where the compiler has it, plain loops elsewhere; both
// give the same bits.
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tds::validator::scan {

// What a check asks of a group of 16 columns: 0xFF for each column that
// must hold a digit, a text character (a letter, a digit or a blank), a
// printable character (a blank to "~": no control character, nothing above
// 127), white space.
struct Wants {
    alignas(16) unsigned char digit[16], text[16], printable[16], space[16];
};

// The `Width` columns of a text of `size` bytes from column `from` (from
// 0): the text itself where they are all in it, else `tail` holding them
// with blanks past its end.
template <std::size_t Width>
inline const char* columnsAt(const char* text, std::size_t size, std::size_t from, char (&tail)[Width]) {
    if (from + Width <= size) return text + from;
    std::memset(tail, ' ', Width);
    if (from < size) std::memcpy(tail, text + from, size - from);
    return tail;
}

// Checks the columns of a text of `size` bytes (past its end: blanks),
// `groups` groups of 16 from its start, against `want` (one per group):
// true when every column is of the classes asked of it. Sets the columns
// holding "0" in `zero` and those holding white space in `space`, 64
// columns a word ((groups + 3) / 4 words).
inline bool checkGroups(const char* text, std::size_t size, const Wants* want, std::size_t groups,
                        std::uint64_t* zero, std::uint64_t* space) {
#if defined(__SSE2__)
    auto within = [](__m128i x, char from, char count) {
        const __m128i d = _mm_sub_epi8(x, _mm_set1_epi8(from));
        return _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(char(count - 1))), d);
    };
    auto wanted = [](const unsigned char* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); };
    __m128i bad = _mm_setzero_si128();
    for (std::size_t w = 0; w * 4 < groups; ++w) {
        std::uint64_t z = 0, s = 0;
        for (std::size_t k = 0; k < 4 && w * 4 + k < groups; ++k) {
            const std::size_t g = w * 4 + k, from = g * 16;
            char tail[16];
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(columnsAt(text, size, from, tail)));
            const __m128i digit = within(b, '0', 10);
            const __m128i letter = within(_mm_or_si128(b, _mm_set1_epi8(0x20)), 'a', 26);
            const __m128i space = _mm_cmpeq_epi8(b, _mm_set1_epi8(' '));
            const __m128i blank = _mm_or_si128(space, within(b, '\t', 5));
            const __m128i textClass = _mm_or_si128(_mm_or_si128(digit, letter), space);
            const __m128i printable = within(b, ' ', 95);
            const Wants& x = want[g];
            // A column that is not of a class asked of it: all its bits set
            // in `bad` (the top one is what counts).
            bad = _mm_or_si128(bad, _mm_or_si128(_mm_or_si128(_mm_andnot_si128(digit, wanted(x.digit)),
                                                              _mm_andnot_si128(textClass, wanted(x.text))),
                                                 _mm_or_si128(_mm_andnot_si128(printable, wanted(x.printable)),
                                                              _mm_andnot_si128(blank, wanted(x.space)))));
            z |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8('0'))))) << (16 * k);
            s |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(blank))) << (16 * k);
        }
        zero[w] = z;
        space[w] = s;
    }
    return _mm_movemask_epi8(bad) == 0;
#else
    bool ok = true;
    for (std::size_t w = 0; w * 4 < groups; ++w) zero[w] = space[w] = 0;
    for (std::size_t c = 0; c < groups * 16; ++c) {
        const unsigned char u = c < size ? static_cast<unsigned char>(text[c]) : ' ';
        const bool digit = u >= '0' && u <= '9';
        const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        const bool blank = u == ' ' || (u >= '\t' && u <= '\r');
        const bool printable = u >= ' ' && u <= '~';
        const Wants& x = want[c / 16];
        const std::size_t i = c % 16;
        if ((x.digit[i] && !digit) || (x.text[i] && !(digit || letter || u == ' ')) || (x.printable[i] && !printable) ||
            (x.space[i] && !blank))
            ok = false;
        zero[c / 64] |= std::uint64_t(u == '0') << (c % 64);
        space[c / 64] |= std::uint64_t(blank) << (c % 64);
    }
    return ok;
#endif
}

// The classes of a column as bits, for the checks 32 columns at a time
// where the processor has them: a byte's class bits are found from its two
// halves (a table of 16 for each, the bits both give), so each class is
// split into parts the halves can tell (the letters A-O and P-Z, ...).
namespace bits {
constexpr unsigned char digit = 0x01, lettersAO = 0x02, lettersPZ = 0x04, blank = 0x08, controlSpace = 0x10,
                        printableTo6F = 0x20, printableFrom70 = 0x40;
// What a column may be asked: a digit, a text character, a printable one, white space.
constexpr unsigned char wantDigit = digit, wantText = digit | lettersAO | lettersPZ | blank,
                        wantPrintable = printableTo6F | printableFrom70, wantSpace = blank | controlSpace;
} // namespace bits

// True when checkColumns can be used (the processor has AVX2).
bool haveColumnChecks();
// The same as checkGroups for a record whose columns are each asked one
// class at most: `want` holds a byte of bits::want... (or 0) per column,
// `columns` of them, a multiple of 32 (the bits of the columns past the
// record's groups of 16 may differ). Only where haveColumnChecks().
bool checkColumns(const char* text, std::size_t size, const unsigned char* want, std::size_t columns,
                  std::uint64_t* zero, std::uint64_t* space);

// The sum over the text's bytes (signed) times their column (from `column`
// on), added as a 32-bit integer that wraps around.
// The same 16 columns a step with AVX2, for columns up to 32767: only where
// haveColumnChecks().
std::uint32_t weightedSumWide(const char* text, std::size_t size, std::uint32_t column);
inline std::uint32_t weightedSum(const char* text, std::size_t size, std::uint32_t column) {
    if (size >= 32 && column + size <= 32767 && haveColumnChecks()) return weightedSumWide(text, size, column);
    std::uint32_t sum = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Weights stay within 16 bits: columns up to 32767.
    if (column + size <= 32767) {
        __m128i acc = _mm_setzero_si128();
        const __m128i step = _mm_set1_epi16(16);
        const short c0 = short(column);
        __m128i wLo = _mm_setr_epi16(short(c0), short(c0 + 1), short(c0 + 2), short(c0 + 3), short(c0 + 4),
                                     short(c0 + 5), short(c0 + 6), short(c0 + 7));
        __m128i wHi = _mm_add_epi16(wLo, _mm_set1_epi16(8));
        for (; i + 16 <= size; i += 16) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            const __m128i lo = _mm_srai_epi16(_mm_unpacklo_epi8(b, b), 8);
            const __m128i hi = _mm_srai_epi16(_mm_unpackhi_epi8(b, b), 8);
            acc = _mm_add_epi32(acc, _mm_add_epi32(_mm_madd_epi16(lo, wLo), _mm_madd_epi16(hi, wHi)));
            wLo = _mm_add_epi16(wLo, step);
            wHi = _mm_add_epi16(wHi, step);
        }
        alignas(16) std::uint32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), acc);
        sum = lanes[0] + lanes[1] + lanes[2] + lanes[3];
    }
#endif
    const signed char* s = reinterpret_cast<const signed char*>(text);
    for (; i < size; ++i) sum += std::uint32_t(std::int32_t(s[i])) * std::uint32_t(column + i);
    return sum;
}

} // namespace tds::validator::scan
