// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The line walk of the quick clean-up, for the files that sort bytes each in
// their own way. Everything here has internal linkage, so that a file built
// for a newer processor does not lend its copy to the others.

#include "line_cleaning.h"

#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nc::quick {

// Where the lines taken end in the text and in the output, and how many
// they are (counted apart from the caller's line number, which the writes
// through a char pointer would make the compiler keep in memory).
struct Written {
    const char* source;
    char* out;
    std::int64_t lines;
};

// Walks the lines at `at`, writing into [out, outEnd).
using Lines = Written (*)(const char* at, const char* end, LineEnd lineEnds, char* out,
                          const char* outEnd);

// Lines longer than this take the general path, so that the room a line may
// need is known before it is read.
inline constexpr std::ptrdiff_t kLongestLine = 1024;
// A chunk is read only with this much text from its start: sixteen bytes of
// it, then sixteen from any byte in it, then the LF after a CR in it.
inline constexpr std::ptrdiff_t kReadAhead = 32;
// Less than two bytes out for each byte in (a blank before at most every
// other byte), a terminator, and the 64 bytes a store may reach past what
// it writes.
inline constexpr std::ptrdiff_t kLineRoom = 2 * kLongestLine + 2 + 64;

// Sixteen bytes, one bit each, lowest first.
struct ByteMasks {
    unsigned ends = 0;    // CR, LF
    unsigned stops = 0;   // bytes of the general path: not printable ASCII nor tab, "(", "[", "]"
    unsigned blanks = 0;  // space, tab
    unsigned letters = 0; // either case
    unsigned values = 0;  // digits, "."
};

// The walks for a rule built for newer processors, or none when this build
// has none.
Lines Ssse3Lines(BlankRule rule, bool upperCase);
Lines Avx512Lines(BlankRule rule, bool upperCase);

#if defined(__SSE2__)
namespace {

inline __m128i Load(const char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

inline void Store(char* at, __m128i bytes) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes);
}

// Sorts sixteen bytes with compares, which every x86-64 has.
class ByteClasses final {
  public:
    ByteMasks Of(__m128i bytes) const {
        const __m128i tabs = _mm_cmpeq_epi8(bytes, m_tab);
        const __m128i printable =
            _mm_and_si128(_mm_cmpgt_epi8(bytes, m_beforeBlank), _mm_cmplt_epi8(bytes, m_del));
        const __m128i brackets = _mm_or_si128(
            _mm_cmpeq_epi8(bytes, m_opener),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, m_open), _mm_cmpeq_epi8(bytes, m_close)));
        const __m128i folded = _mm_or_si128(bytes, m_caseBit);
        const __m128i letters =
            _mm_and_si128(_mm_cmpgt_epi8(folded, m_beforeA), _mm_cmplt_epi8(folded, m_afterZ));
        const __m128i values = _mm_or_si128(
            _mm_and_si128(_mm_cmpgt_epi8(bytes, m_before0), _mm_cmplt_epi8(bytes, m_after9)),
            _mm_cmpeq_epi8(bytes, m_point));
        ByteMasks masks;
        masks.ends = Mask(_mm_or_si128(_mm_cmpeq_epi8(bytes, m_cr), _mm_cmpeq_epi8(bytes, m_lf)));
        masks.stops = Mask(_mm_or_si128(_mm_andnot_si128(brackets, printable), tabs)) ^ 0xFFFFu;
        masks.blanks = Mask(_mm_or_si128(_mm_cmpeq_epi8(bytes, m_blank), tabs));
        masks.letters = Mask(letters);
        masks.values = Mask(values);
        return masks;
    }

    // The bytes as they are written: lower-case letters in upper case when
    // asked, and, under a blank rule, every blank a space (the one blank
    // written for a run is its first).
    template <BlankRule kRule, bool kUpper> __m128i Written(__m128i bytes) const {
        if constexpr (kUpper) {
            const __m128i lower =
                _mm_and_si128(_mm_cmpgt_epi8(bytes, m_beforeA), _mm_cmplt_epi8(bytes, m_afterZ));
            bytes = _mm_sub_epi8(bytes, _mm_and_si128(lower, m_caseBit));
        }
        if constexpr (kRule != BlankRule::Keep) {
            // A tab and a space differ only in the bits of their XOR.
            bytes = _mm_xor_si128(bytes, _mm_and_si128(_mm_cmpeq_epi8(bytes, m_tab), m_tabToBlank));
        }
        return bytes;
    }

  private:
    static unsigned Mask(__m128i marks) { return static_cast<unsigned>(_mm_movemask_epi8(marks)); }

    __m128i m_cr = _mm_set1_epi8('\r');
    __m128i m_lf = _mm_set1_epi8('\n');
    __m128i m_tab = _mm_set1_epi8('\t');
    __m128i m_blank = _mm_set1_epi8(' ');
    __m128i m_tabToBlank = _mm_set1_epi8('\t' ^ ' ');
    __m128i m_beforeBlank = _mm_set1_epi8(' ' - 1);
    __m128i m_del = _mm_set1_epi8(0x7F);
    __m128i m_opener = _mm_set1_epi8('(');
    __m128i m_open = _mm_set1_epi8('[');
    __m128i m_close = _mm_set1_epi8(']');
    __m128i m_caseBit = _mm_set1_epi8(0x20);
    __m128i m_beforeA = _mm_set1_epi8('a' - 1);
    __m128i m_afterZ = _mm_set1_epi8('z' + 1);
    __m128i m_before0 = _mm_set1_epi8('0' - 1);
    __m128i m_after9 = _mm_set1_epi8('9' + 1);
    __m128i m_point = _mm_set1_epi8('.');
};

// The bytes [0, last) of a chunk as they are written, less those dropped,
// with a blank before each byte marked to have one.
struct Piece {
    const char* source;
    __m128i bytes; // as written
    unsigned drops;
    unsigned blanksBefore;
    unsigned last;
};

// Writes pieces a run at a time from the source (as ByteClasses writes them),
// one run for every change: what SSE2 can do.
template <BlankRule kRule, bool kUpper> class RunWriter final {
  public:
    explicit RunWriter(const ByteClasses& classes) : m_classes(classes) {}

    char* Write(const Piece& piece, char* out) const {
        unsigned from = 0;
        for (unsigned events = piece.drops | piece.blanksBefore; events != 0;
             events &= events - 1) {
            const auto event = static_cast<unsigned>(__builtin_ctz(events));
            Store(out, m_classes.Written<kRule, kUpper>(Load(piece.source + from)));
            out += event - from;
            if ((piece.blanksBefore >> event & 1) != 0) {
                *out++ = ' ';
                from = event;
            } else {
                from = event + 1;
            }
        }
        Store(out, m_classes.Written<kRule, kUpper>(Load(piece.source + from)));
        return out + (piece.last > from ? piece.last - from : 0);
    }

  private:
    const ByteClasses& m_classes;
};

// Writes the terminator at `end` (CR LF or LF) as the rule says; returns
// where the next line begins, or nothing for a lone CR.
inline const char* WriteLineEnd(const char* end, LineEnd lineEnds, char*& out) {
    const char* next = end + 1;
    const bool crLfIn = *end == '\r';
    if (crLfIn) {
        if (*next != '\n') return nullptr;
        ++next;
    }
    if (lineEnds == LineEnd::Keep ? crLfIn : lineEnds == LineEnd::CrLf) *out++ = '\r';
    *out++ = '\n';
    return next;
}

// Cleans the line at `at` into `out`, sixteen bytes at a time; returns where
// the next line begins, or nothing when the line is the general path's. The
// blank rule is that of the general path for a line without brackets,
// comments or CP932 bytes: each run of blanks between words becomes one
// blank (or none), those at the ends go, and a letter right after a value
// begins a word. `Writer` writes the pieces of the line. `out` has room for
// the longest line.
template <BlankRule kRule, bool kUpper, typename Writer>
const char* CleanLine(const ByteClasses& classes, const Writer& writer, const char* const at,
                      const char* const end, LineEnd lineEnds, char*& out) {
    char* written = out;
    const char* chunk = at;
    bool content = false; // a byte that is no blank
    unsigned afterValue = 0;
    unsigned afterBlank = 0;
    for (;;) {
        if (end - chunk < kReadAhead || chunk - at >= kLongestLine) return nullptr;
        const __m128i bytes = Load(chunk);
        const ByteMasks masks = classes.Of(bytes);
        // The bytes before the line's end; bit 16 stands for the end.
        const unsigned ends = masks.ends | 0x10000u;
        const unsigned lanes = (ends & -ends) - 1;
        if ((masks.stops & lanes) != 0) return nullptr;
        Piece piece{chunk, classes.Written<kRule, kUpper>(bytes), 0, 0,
                    static_cast<unsigned>(__builtin_ctz(ends))};
        const unsigned blanks = masks.blanks & lanes;
        if constexpr (kRule == BlankRule::None) piece.drops = blanks;
        if constexpr (kRule == BlankRule::One) {
            // A run of blanks is written as its first, but not before the
            // first word; one after the last goes at the line's end.
            const unsigned words = (lanes & ~blanks) | 0x10000u;
            const unsigned leading = content ? 0 : (words & -words) - 1;
            piece.drops = blanks & (((blanks << 1) | afterBlank) | leading);
            piece.blanksBefore = masks.letters & ((masks.values << 1) | afterValue) & lanes;
            afterValue = masks.values >> 15;
            afterBlank = blanks >> 15;
        }
        content = content || (lanes & ~blanks) != 0;
        written = writer.Write(piece, written);
        if (piece.last < 16) {
            chunk += piece.last;
            break;
        }
        chunk += 16;
    }
    // A blank line, and a line ended by a lone CR, are the general path's.
    if (!content) return nullptr;
    if constexpr (kRule == BlankRule::One) written -= written[-1] == ' ';
    const char* next = WriteLineEnd(chunk, lineEnds, written);
    if (next != nullptr) out = written;
    return next;
}

// Cleans the common lines at the start of [at, end) into `out` with
// CleanLine, while it has room for the longest.
template <BlankRule kRule, bool kUpper, typename Writer>
Written CleanLines(const ByteClasses& classes, const Writer& writer, const char* at,
                   const char* const end, LineEnd lineEnds, char* out, const char* const outEnd) {
    std::int64_t lines = 0;
    while (outEnd - out >= kLineRoom) {
        const char* next = CleanLine<kRule, kUpper>(classes, writer, at, end, lineEnds, out);
        if (next == nullptr) break;
        ++lines;
        at = next;
    }
    return {at, out, lines};
}

} // namespace
#endif

} // namespace nc::quick
