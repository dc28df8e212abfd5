// SPDX-License-Identifier: GPL-3.0-or-later
// Built with AVX-512 (BW, VBMI, VBMI2) and BMI2, and run only where the
// processor has them.
#include "quick_cleaning_lines.h"

#if defined(__AVX512BW__) && defined(__AVX512VBMI__) && defined(__AVX512VBMI2__) &&                \
    defined(__BMI2__) && defined(__POPCNT__)
#define TORNWEL_QUICK_AVX512 1
#include <immintrin.h>
#endif

namespace nc::quick {

#if defined(TORNWEL_QUICK_AVX512)
namespace {

// A line whose end lies in the 64 bytes read at its start (and its LF after
// a CR with it) is cleaned in one piece; others go sixteen bytes at a time.
constexpr std::ptrdiff_t kWide = 64;

// The byte indices that put a blank before each of 32 bytes, for a
// two-source permute: index 64 and above take the blank.
struct Interleave {
    alignas(64) unsigned char low[64];
    alignas(64) unsigned char high[64];
};

constexpr Interleave MakeInterleave() {
    Interleave interleave{};
    for (unsigned byte = 0; byte < 32; ++byte) {
        interleave.low[2 * byte] = interleave.high[2 * byte] = 64;
        interleave.low[2 * byte + 1] = static_cast<unsigned char>(byte);
        interleave.high[2 * byte + 1] = static_cast<unsigned char>(32 + byte);
    }
    return interleave;
}

constexpr Interleave kInterleave = MakeInterleave();

constexpr std::uint64_t kEvenBits = 0x5555555555555555u;
constexpr std::uint64_t kOddBits = 0xAAAAAAAAAAAAAAAAu;

__m512i Set(char byte) {
    return _mm512_set1_epi8(byte);
}

enum class Outcome { Taken, General, Long };

// Cleans lines that end within the 64 bytes read at their start with masks
// over all of them: a blank to keep is kept, one to drop is compressed away,
// and a blank before a word is a second byte interleaved before each byte
// and kept where wanted. Made once for many lines, so that its constants
// stay in registers.
template <BlankRule kRule, bool kUpper> class WideLine final {
  public:
    // `next` is where the next line begins when the line is taken.
    Outcome Clean(const char* at, LineEnd lineEnds, char*& out, const char*& next) const {
        __m512i bytes = _mm512_loadu_si512(at);
        const std::uint64_t ends =
            _mm512_cmpeq_epi8_mask(bytes, m_cr) | _mm512_cmpeq_epi8_mask(bytes, m_lf);
        // The LF after a CR at the last byte is not read here.
        if ((ends & ((std::uint64_t{1} << (kWide - 1)) - 1)) == 0) return Outcome::Long;
        const auto last = static_cast<unsigned>(__builtin_ctzll(ends));
        const std::uint64_t lanes = (std::uint64_t{1} << last) - 1;
        const __mmask64 tabs = _mm512_cmpeq_epi8_mask(bytes, m_tab);
        const std::uint64_t brackets = _mm512_cmpeq_epi8_mask(bytes, m_opener) |
                                       _mm512_cmpeq_epi8_mask(bytes, m_open) |
                                       _mm512_cmpeq_epi8_mask(bytes, m_close);
        const std::uint64_t allowed =
            (InRange(bytes, m_blank, m_printableCount) | tabs) & ~brackets;
        if ((lanes & ~allowed) != 0) return Outcome::General;
        const std::uint64_t blanks = (_mm512_cmpeq_epi8_mask(bytes, m_blank) | tabs) & lanes;
        const std::uint64_t words = lanes & ~blanks;
        // A blank line is the general path's.
        if (words == 0) return Outcome::General;
        std::uint64_t drops = 0;
        std::uint64_t blanksBefore = 0;
        if constexpr (kRule == BlankRule::None) drops = blanks;
        if constexpr (kRule == BlankRule::One) {
            const std::uint64_t leading = (words & -words) - 1;
            const std::uint64_t trailing =
                ~((std::uint64_t{2} << (63 - __builtin_clzll(words))) - 1);
            drops = blanks & ((blanks << 1) | leading | trailing);
            const std::uint64_t letters =
                InRange(_mm512_or_si512(bytes, m_caseBit), m_a, m_letterCount);
            const std::uint64_t values =
                InRange(bytes, m_0, m_digitCount) | _mm512_cmpeq_epi8_mask(bytes, m_point);
            blanksBefore = letters & (values << 1) & lanes;
        }
        if constexpr (kUpper) {
            bytes =
                _mm512_mask_sub_epi8(bytes, InRange(bytes, m_a, m_letterCount), bytes, m_caseBit);
        }
        if constexpr (kRule != BlankRule::Keep) bytes = _mm512_mask_mov_epi8(bytes, tabs, m_blank);
        char* written = out;
        const std::uint64_t kept = lanes & ~drops;
        if (blanksBefore == 0) {
            _mm512_storeu_si512(written, _mm512_maskz_compress_epi8(kept, bytes));
            written += __builtin_popcountll(kept);
        } else {
            const __m512i low = _mm512_permutex2var_epi8(bytes, m_low, m_blank);
            const __m512i high = _mm512_permutex2var_epi8(bytes, m_high, m_blank);
            const std::uint64_t keptLow = _pdep_u64(blanksBefore & 0xFFFFFFFFu, kEvenBits) |
                                          _pdep_u64(kept & 0xFFFFFFFFu, kOddBits);
            const std::uint64_t keptHigh =
                _pdep_u64(blanksBefore >> 32, kEvenBits) | _pdep_u64(kept >> 32, kOddBits);
            _mm512_storeu_si512(written, _mm512_maskz_compress_epi8(keptLow, low));
            written += __builtin_popcountll(keptLow);
            _mm512_storeu_si512(written, _mm512_maskz_compress_epi8(keptHigh, high));
            written += __builtin_popcountll(keptHigh);
        }
        next = WriteLineEnd(at + last, lineEnds, written);
        if (next == nullptr) return Outcome::General;
        out = written;
        return Outcome::Taken;
    }

  private:
    // Whether each byte lies in [low, low + count).
    static __mmask64 InRange(__m512i bytes, __m512i low, __m512i count) {
        return _mm512_cmplt_epu8_mask(_mm512_sub_epi8(bytes, low), count);
    }

    __m512i m_cr = Set('\r');
    __m512i m_lf = Set('\n');
    __m512i m_tab = Set('\t');
    __m512i m_blank = Set(' ');
    __m512i m_printableCount = Set(0x7F - ' ');
    __m512i m_opener = Set('(');
    __m512i m_open = Set('[');
    __m512i m_close = Set(']');
    __m512i m_caseBit = Set(0x20);
    __m512i m_a = Set('a');
    __m512i m_letterCount = Set(26);
    __m512i m_0 = Set('0');
    __m512i m_digitCount = Set(10);
    __m512i m_point = Set('.');
    __m512i m_low = _mm512_load_si512(kInterleave.low);
    __m512i m_high = _mm512_load_si512(kInterleave.high);
};

template <BlankRule kRule, bool kUpper>
Written WideLines(const char* at, const char* end, LineEnd lineEnds, char* out,
                  const char* outEnd) {
    const WideLine<kRule, kUpper> wide;
    const ByteClasses classes;
    const RunWriter<kRule, kUpper> writer(classes);
    std::int64_t lines = 0;
    while (outEnd - out >= kLineRoom) {
        const char* next = nullptr;
        const Outcome outcome =
            end - at < kWide ? Outcome::Long : wide.Clean(at, lineEnds, out, next);
        if (outcome == Outcome::General) break;
        if (outcome == Outcome::Long) {
            next = CleanLine<kRule, kUpper>(classes, writer, at, end, lineEnds, out);
            if (next == nullptr) break;
        }
        ++lines;
        at = next;
    }
    return {at, out, lines};
}

template <bool kUpper> Lines WideLinesFor(BlankRule rule) {
    switch (rule) {
    case BlankRule::None:
        return WideLines<BlankRule::None, kUpper>;
    case BlankRule::One:
        return WideLines<BlankRule::One, kUpper>;
    case BlankRule::Keep:
        break;
    }
    return WideLines<BlankRule::Keep, kUpper>;
}

} // namespace

Lines Avx512Lines(BlankRule rule, bool upperCase) {
    return upperCase ? WideLinesFor<true>(rule) : WideLinesFor<false>(rule);
}
#else
Lines Avx512Lines(BlankRule, bool) {
    return nullptr;
}
#endif

} // namespace nc::quick
