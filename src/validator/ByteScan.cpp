/*
 * Tests 32 columns of a record at a time against the classes asked of them, and sums weighted
 * bytes 16 at a time, with AVX2 instructions. Each wide function is compiled for AVX2 on its own,
 * so callers must ask haveColumnChecks() first and take the SSE2 or plain path when it says no. On
 * other compilers and processors it answers false, and the stubs are there only to link.
 */
#include "validator/ByteScan.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TDS_COLUMN_CHECKS 1
#endif

namespace tds::validator::scan {

#if defined(TDS_COLUMN_CHECKS)

// The processor is asked once, on the first call; the answer is kept for the rest of the run.
bool haveColumnChecks() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

__attribute__((target("avx2"))) bool checkColumns(const char* text, std::size_t size, const unsigned char* want,
                                                  std::size_t columns, std::uint64_t* zero, std::uint64_t* space) {
    using namespace bits;
    // The class bits the low half of a byte allows, and the high half.
    constexpr char d = char(digit), a = char(lettersAO), p = char(lettersPZ), b = char(blank), c = char(controlSpace),
                   lo = char(printableTo6F), hi = char(printableFrom70);
    // A byte's classes are the bits that both its table entries hold. "A" (0x41) has d, a, p, lo,
    // hi in low entry 1 and a, lo in high entry 4: a letter A-O and printable. Each table stands
    // twice because the shuffle looks up within each 16-byte half separately.
    const __m256i lowTable = _mm256_setr_epi8(
        char(d | p | b | lo | hi), char(d | a | p | lo | hi), char(d | a | p | lo | hi), char(d | a | p | lo | hi),
        char(d | a | p | lo | hi), char(d | a | p | lo | hi), char(d | a | p | lo | hi), char(d | a | p | lo | hi),
        char(d | a | p | lo | hi), char(d | a | p | c | lo | hi), char(a | p | c | lo | hi), char(a | c | lo | hi),
        char(a | c | lo | hi), char(a | c | lo | hi), char(a | lo | hi), char(a | lo),
        char(d | p | b | lo | hi), char(d | a | p | lo | hi), char(d | a | p | lo | hi), char(d | a | p | lo | hi),
        char(d | a | p | lo | hi), char(d | a | p | lo | hi), char(d | a | p | lo | hi), char(d | a | p | lo | hi),
        char(d | a | p | lo | hi), char(d | a | p | c | lo | hi), char(a | p | c | lo | hi), char(a | c | lo | hi),
        char(a | c | lo | hi), char(a | c | lo | hi), char(a | lo | hi), char(a | lo));
    const __m256i highTable = _mm256_setr_epi8(
        c, 0, char(b | lo), char(d | lo), char(a | lo), char(p | lo), char(a | lo), char(p | hi), 0, 0, 0, 0, 0, 0, 0, 0,
        c, 0, char(b | lo), char(d | lo), char(a | lo), char(p | lo), char(a | lo), char(p | hi), 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i halves = _mm256_set1_epi8(0x0F), zeros = _mm256_set1_epi8('0'), white = _mm256_set1_epi8(char(wantSpace));
    const __m256i none = _mm256_setzero_si256();
    __m256i bad = none;
    for (std::size_t from = 0; from < columns; from += 32) {
        char tail[32];
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columnsAt(text, size, from, tail)));
        // The 16-bit shift drags in bits of the neighbouring byte; masking with 0x0F drops them
        // and keeps the index below 16. Bytes above 127 meet the zero entries of the high table
        // and so have no class.
        const __m256i classes =
            _mm256_and_si256(_mm256_shuffle_epi8(lowTable, _mm256_and_si256(x, halves)),
                             _mm256_shuffle_epi8(highTable, _mm256_and_si256(_mm256_srli_epi16(x, 4), halves)));
        const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(want + from));
        // A column asked a class it is not of.
        bad = _mm256_or_si256(bad, _mm256_andnot_si256(_mm256_cmpeq_epi8(w, none),
                                                       _mm256_cmpeq_epi8(_mm256_and_si256(classes, w), none)));
        // The cast to 32 bits unsigned comes first: a negative mask would otherwise fill the upper
        // half of the word with ones.
        const std::uint64_t z = std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, zeros)));
        const std::uint64_t s =
            std::uint32_t(~std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(classes, white), none))));
        const std::size_t word = from / 64;
        // The first 32 columns of a word assign it, so the caller need not clear the arrays; the
        // next 32 go into its upper half.
        if (from % 64 == 0) {
            zero[word] = z;
            space[word] = s;
        } else {
            zero[word] |= z << 32;
            space[word] |= s << 32;
        }
    }
    return _mm256_testz_si256(bad, bad) != 0;
}

__attribute__((target("avx2"))) std::uint32_t weightedSumWide(const char* text, std::size_t size,
                                                              std::uint32_t column) {
    __m256i sums = _mm256_setzero_si256();
    __m256i weights = _mm256_add_epi16(_mm256_set1_epi16(short(column)),
                                       _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    const __m256i step = _mm256_set1_epi16(16);
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m256i x = _mm256_cvtepi8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)));
        // Bytes are widened with their sign; each pair of products is added into one of eight
        // 32-bit sums.
        sums = _mm256_add_epi32(sums, _mm256_madd_epi16(x, weights));
        weights = _mm256_add_epi16(weights, step);
    }
    // Folds the eight sums to four, two and one.
    __m128i s = _mm_add_epi32(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0x4E));
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0xB1));
    std::uint32_t sum = std::uint32_t(_mm_cvtsi128_si32(s));
    const signed char* b = reinterpret_cast<const signed char*>(text);
    // The last 0 to 15 bytes, with the same wrapping arithmetic.
    for (; i < size; ++i) sum += std::uint32_t(std::int32_t(b[i])) * std::uint32_t(column + i);
    return sum;
}

#else

bool haveColumnChecks() { return false; }

std::uint32_t weightedSumWide(const char*, std::size_t, std::uint32_t) { return 0; }

bool checkColumns(const char*, std::size_t, const unsigned char*, std::size_t, std::uint64_t*, std::uint64_t*) {
    return false;
}

#endif

} // namespace tds::validator::scan
