// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_stops.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nc {
namespace {

// The byte-at-a-time form of the chunk test in FindLineStop; CR and LF stop whatever the flags
// say.
bool IsStop(char c, const LineStops& stops) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\r' || byte == '\n') return true;
    // Setting bit 0x20 turns "O" and "M" into "o" and "m"; only those four bytes pass the test
    // below.
    const char folded = static_cast<char>(byte | 0x20);
    if (stops.jumpLetters && (folded == 'o' || folded == 'm')) return true;
    if (stops.commentOpeners && byte == '(') return true;
    return stops.controlBytes && ((byte < 0x20 && byte != '\t') || byte == 0x7F);
}

} // namespace

const char* FindLineStop(const char* at, const char* end, const LineStops& stops) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i lowerCase = _mm_set1_epi8(0x20);
    const __m128i o = _mm_set1_epi8('o');
    const __m128i m = _mm_set1_epi8('m');
    const __m128i opener = _mm_set1_epi8('(');
    const __m128i highestControl = _mm_set1_epi8(0x1F);
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i del = _mm_set1_epi8(0x7F);
    // Only whole chunks are loaded, so no load reads past end.
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        __m128i found = _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf));
        if (stops.jumpLetters) {
            const __m128i folded = _mm_or_si128(bytes, lowerCase);
            found = _mm_or_si128(
                found, _mm_or_si128(_mm_cmpeq_epi8(folded, o), _mm_cmpeq_epi8(folded, m)));
        }
        if (stops.commentOpeners) found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, opener));
        if (stops.controlBytes) {
            // The unsigned minimum with 0x1F equals the byte exactly when the byte is 0x1F or
            // below; tab is then taken out, while CR and LF are already marked.
            const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(bytes, highestControl), bytes);
            found = _mm_or_si128(found, _mm_andnot_si128(_mm_cmpeq_epi8(bytes, tab), low));
            found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, del));
        }
        // Bit i of the mask is lane i, so the lowest set bit is the first stop, the same byte the
        // loop below would find.
        if (const int marks = _mm_movemask_epi8(found))
            return at + __builtin_ctz(static_cast<unsigned>(marks));
    }
#endif
    // The 0 to 15 bytes after the last whole chunk, such as 4 of a 20-byte range with no stop in
    // its first chunk, or every byte without SSE2.
    while (at < end && !IsStop(*at, stops))
        ++at;
    return at;
}

} // namespace nc
