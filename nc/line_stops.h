// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nc {

// The bytes at which a quick path over a line stops, besides the CR or LF
// that ends it: those that make the line one for the general path.
struct LineStops {
    bool jumpLetters = false;    // O and M, in either case: a jump may follow
    bool commentOpeners = false; // "("
    bool controlBytes = false;   // 0x00-0x1F but tab, CR and LF; 0x7F
};

// Finds the first CR, LF or stop byte, sixteen bytes at a time where the
// processor has SSE2; made once for many lines, so that its constants stay
// in registers.
class LineStopFinder final {
  public:
    explicit LineStopFinder(const LineStops& stops) : m_stops(stops) {}

    // The first CR, LF or stop byte in [at, end), or end.
    const char* Find(const char* at, const char* end) const {
#if defined(__SSE2__)
        for (; end - at >= 16; at += 16) {
            if (const unsigned marks = Marks(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))))
                return at + __builtin_ctz(marks);
        }
#endif
        while (at < end && !IsStop(*at))
            ++at;
        return at;
    }

#if defined(__SSE2__)
    // A bit for each CR, LF or stop byte of sixteen.
    unsigned Marks(__m128i bytes) const {
        __m128i found = _mm_or_si128(_mm_cmpeq_epi8(bytes, m_cr), _mm_cmpeq_epi8(bytes, m_lf));
        // M, O, m and o, and no other byte, have all bits of "o" but those
        // of 0x22.
        if (m_stops.jumpLetters)
            found = _mm_or_si128(found, _mm_cmpeq_epi8(_mm_or_si128(bytes, m_jumpBits), m_o));
        if (m_stops.commentOpeners) found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, m_opener));
        if (m_stops.controlBytes) {
            const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(bytes, m_highestControl), bytes);
            found = _mm_or_si128(found, _mm_andnot_si128(_mm_cmpeq_epi8(bytes, m_tab), low));
            found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, m_del));
        }
        return static_cast<unsigned>(_mm_movemask_epi8(found));
    }
#endif

  private:
    bool IsStop(char c) const {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\r' || byte == '\n') return true;
        const auto folded = static_cast<unsigned char>(byte | 0x20);
        if (m_stops.jumpLetters && (folded == 'o' || folded == 'm')) return true;
        if (m_stops.commentOpeners && byte == '(') return true;
        return m_stops.controlBytes && ((byte < 0x20 && byte != '\t') || byte == 0x7F);
    }

    LineStops m_stops;
#if defined(__SSE2__)
    __m128i m_cr = _mm_set1_epi8('\r');
    __m128i m_lf = _mm_set1_epi8('\n');
    __m128i m_jumpBits = _mm_set1_epi8(0x22);
    __m128i m_o = _mm_set1_epi8('o');
    __m128i m_opener = _mm_set1_epi8('(');
    __m128i m_highestControl = _mm_set1_epi8(0x1F);
    __m128i m_tab = _mm_set1_epi8('\t');
    __m128i m_del = _mm_set1_epi8(0x7F);
#endif
};

} // namespace nc
