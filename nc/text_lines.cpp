// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_lines.h"

#include <cstring>

namespace nc {

namespace {

// Counts the line ends of a text, handing each chunk of sixteen bytes read
// to `each` (with its offset in the text); the bytes after the last chunk are
// not handed over.
template <typename EachChunk>
std::size_t CountLineEndsByChunk(std::string_view text, EachChunk each) {
    const char* at = text.data();
    const char* const end = at + text.size();
    std::size_t count = 0;
#if defined(__SSE2__)
    // Every CR, and every LF that does not follow a CR; the marks of 255
    // chunks at most are summed in bytes before they are added up.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    __m128i lastCrs = zero;
    while (end - at >= 16) {
        __m128i sums = zero;
        for (int chunks = 0; chunks < 255 && end - at >= 16; ++chunks, at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            each(static_cast<std::size_t>(at - text.data()), bytes);
            const __m128i crs = _mm_cmpeq_epi8(bytes, cr);
            const __m128i afterCr =
                _mm_or_si128(_mm_slli_si128(crs, 1), _mm_srli_si128(lastCrs, 15));
            const __m128i ends =
                _mm_or_si128(crs, _mm_andnot_si128(afterCr, _mm_cmpeq_epi8(bytes, lf)));
            sums = _mm_sub_epi8(sums, ends);
            lastCrs = crs;
        }
        const __m128i total = _mm_sad_epu8(sums, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(total)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(total, 8)));
    }
    if (at != text.data() && at != end && at[-1] == '\r' && *at == '\n') ++at;
#endif
    TextLines lines(std::string_view(at, static_cast<std::size_t>(end - at)));
    std::string_view line;
    while (lines.Next(line))
        count += lines.terminated() ? 1 : 0;
    return count;
}

} // namespace

std::size_t CountLineEnds(std::string_view text) {
    return CountLineEndsByChunk(text, [](std::size_t, auto) {});
}

std::size_t AppendCountingLineEnds(std::string_view text, ByteBuffer& out) {
    char* const written = out.Room(text.size());
    std::size_t chunked = 0;
    const std::size_t count = CountLineEndsByChunk(text, [&](std::size_t offset, auto bytes) {
#if defined(__SSE2__)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(written + offset), bytes);
#endif
        chunked = offset + 16;
    });
    std::memcpy(written + chunked, text.data() + chunked, text.size() - chunked);
    out.Advance(written + text.size());
    return count;
}

void AppendWithCrLf(std::string_view text, ByteBuffer& out) {
    const char* at = text.data();
    const char* const end = at + text.size();
    const char* copied = at;
    // A lone CR or LF becomes two bytes: twice the text is always enough.
    char* written = out.Room(2 * text.size());
    for (;;) {
        const char* lineBreak = FindLineBreak(at, end);
        if (lineBreak == end) break;
        at = lineBreak + 1;
        if (*lineBreak == '\r' && at != end && *at == '\n') {
            ++at; // CR LF already: copied with the text around it
            continue;
        }
        const auto length = static_cast<std::size_t>(lineBreak - copied);
        std::memcpy(written, copied, length);
        written += length;
        *written++ = '\r';
        *written++ = '\n';
        copied = at;
    }
    const auto rest = static_cast<std::size_t>(end - copied);
    std::memcpy(written, copied, rest);
    out.Advance(written + rest);
}

} // namespace nc
