// SPDX-License-Identifier: GPL-3.0-or-later
// Built with SSSE3 and POPCNT, and run only where the processor has them.
#include "quick_cleaning_lines.h"

#if defined(__SSSE3__) && defined(__POPCNT__)
#include <tmmintrin.h>
#endif

namespace nc::quick {

#if defined(__SSSE3__) && defined(__POPCNT__)
namespace {

// Shuffles that make eight bytes into the bytes written for them: with a
// blank before each marked one (taken from a second eight bytes of blanks),
// or without the marked ones.
struct Shuffles {
    alignas(16) unsigned char rows[256][16];
};

constexpr Shuffles MakeShuffles(bool expand) {
    Shuffles shuffles{};
    for (unsigned marks = 0; marks < 256; ++marks) {
        unsigned slot = 0;
        for (unsigned byte = 0; byte < 8; ++byte) {
            const bool marked = (marks >> byte & 1) != 0;
            if (expand && marked) shuffles.rows[marks][slot++] = 8;
            if (expand || !marked) shuffles.rows[marks][slot++] = static_cast<unsigned char>(byte);
        }
        while (slot < 16)
            shuffles.rows[marks][slot++] = 0x80;
    }
    return shuffles;
}

constexpr Shuffles kWithBlanks = MakeShuffles(true);
constexpr Shuffles kWithout = MakeShuffles(false);

inline __m128i Row(const Shuffles& shuffles, unsigned marks) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(shuffles.rows[marks]));
}

inline unsigned Count(unsigned marks) {
    return static_cast<unsigned>(__builtin_popcount(marks));
}

// Writes a piece eight bytes at a time with one shuffle each, when it only
// gains blanks or only loses bytes; otherwise as SSE2 does.
template <BlankRule kRule, bool kUpper> class ShuffleWriter final {
  public:
    explicit ShuffleWriter(const ByteClasses& classes) : m_runs(classes) {}

    char* Write(const Piece& piece, char* out) const {
        const unsigned end = piece.last + Count(piece.blanksBefore) - Count(piece.drops);
        if (piece.drops == 0) {
            if (piece.blanksBefore == 0) {
                Store(out, piece.bytes);
                return out + piece.last;
            }
            const unsigned low = piece.blanksBefore & 0xFF;
            Store(out, _mm_shuffle_epi8(_mm_unpacklo_epi64(piece.bytes, m_blanks),
                                        Row(kWithBlanks, low)));
            Store(out + 8 + Count(low),
                  _mm_shuffle_epi8(_mm_unpackhi_epi64(piece.bytes, m_blanks),
                                   Row(kWithBlanks, piece.blanksBefore >> 8)));
            return out + end;
        }
        if (piece.blanksBefore == 0) {
            const unsigned low = piece.drops & 0xFF;
            Store(out, _mm_shuffle_epi8(piece.bytes, Row(kWithout, low)));
            Store(out + 8 - Count(low), _mm_shuffle_epi8(_mm_srli_si128(piece.bytes, 8),
                                                         Row(kWithout, piece.drops >> 8)));
            return out + end;
        }
        return m_runs.Write(piece, out);
    }

  private:
    RunWriter<kRule, kUpper> m_runs;
    __m128i m_blanks = _mm_set1_epi8(' ');
};

template <BlankRule kRule, bool kUpper>
Written ShuffledLines(const char* at, const char* end, LineEnd lineEnds, char* out,
                      const char* outEnd) {
    const ByteClasses classes;
    const ShuffleWriter<kRule, kUpper> writer(classes);
    return CleanLines<kRule, kUpper>(classes, writer, at, end, lineEnds, out, outEnd);
}

template <bool kUpper> Lines ShuffledLinesFor(BlankRule rule) {
    switch (rule) {
    case BlankRule::None:
        return ShuffledLines<BlankRule::None, kUpper>;
    case BlankRule::One:
        return ShuffledLines<BlankRule::One, kUpper>;
    case BlankRule::Keep:
        break;
    }
    return ShuffledLines<BlankRule::Keep, kUpper>;
}

} // namespace

Lines Ssse3Lines(BlankRule rule, bool upperCase) {
    return upperCase ? ShuffledLinesFor<true>(rule) : ShuffledLinesFor<false>(rule);
}
#else
Lines Ssse3Lines(BlankRule, bool) {
    return nullptr;
}
#endif

} // namespace nc::quick
