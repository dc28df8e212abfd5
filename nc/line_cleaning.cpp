// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_cleaning.h"

#include "block_words.h"

#include <array>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nc {
namespace {

bool IsControlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
}

#if defined(__SSE2__)
// Whether any 16-byte chunk of a range of at least 16 bytes has a byte the
// test marks; the last chunk reaches back over bytes already seen, so that no
// byte is left to a loop of one byte at a time.
template <typename Test> bool AnyChunkMarked(const char* at, const char* end, Test test) {
    for (; end - at > 16; at += 16) {
        if (_mm_movemask_epi8(test(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)))) != 0)
            return true;
    }
    return _mm_movemask_epi8(test(_mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16)))) !=
           0;
}
#endif

// Sixteen bytes at a time: a control byte is rare and every line is checked.
bool HasControlByte(std::string_view line) {
    const char* at = line.data();
    const char* const end = at + line.size();
#if defined(__SSE2__)
    if (end - at >= 16) {
        const __m128i highestControl = _mm_set1_epi8(0x1F);
        const __m128i tab = _mm_set1_epi8('\t');
        const __m128i del = _mm_set1_epi8(0x7F);
        return AnyChunkMarked(at, end, [&](__m128i bytes) {
            const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(bytes, highestControl), bytes);
            return _mm_or_si128(_mm_andnot_si128(_mm_cmpeq_epi8(bytes, tab), low),
                                _mm_cmpeq_epi8(bytes, del));
        });
    }
#endif
    for (; at < end; ++at) {
        if (IsControlByte(*at)) return true;
    }
    return false;
}

// Sixteen bytes at a time: most programs are in upper case already.
bool HasLowerCaseLetter(std::string_view line) {
    const char* at = line.data();
    const char* const end = at + line.size();
#if defined(__SSE2__)
    if (end - at >= 16) {
        const __m128i beforeA = _mm_set1_epi8('a' - 1);
        const __m128i afterZ = _mm_set1_epi8('z' + 1);
        return AnyChunkMarked(at, end, [&](__m128i bytes) {
            return _mm_and_si128(_mm_cmpgt_epi8(bytes, beforeA), _mm_cmplt_epi8(bytes, afterZ));
        });
    }
#endif
    for (; at < end; ++at) {
        if (*at >= 'a' && *at <= 'z') return true;
    }
    return false;
}

// What the blank rule needs to know of a byte.
enum ByteKind : std::uint8_t {
    kPlain = 0,
    kBlankByte = 1,
    kLetterByte = 2,
    kValueEnd = 4, // a digit, "." or "]": a letter after it begins a word
    kSpecial = 8,  // "(", "[", "]" or a CP932 lead byte
};

constexpr std::array<std::uint8_t, 256> MakeByteKinds() {
    std::array<std::uint8_t, 256> kinds{};
    kinds[' '] = kinds['\t'] = kBlankByte;
    for (int c = 'A'; c <= 'Z'; ++c)
        kinds[static_cast<std::size_t>(c)] = kinds[static_cast<std::size_t>(c - 'A' + 'a')] =
            kLetterByte;
    for (int c = '0'; c <= '9'; ++c)
        kinds[static_cast<std::size_t>(c)] = kValueEnd;
    kinds['.'] = kValueEnd;
    kinds[']'] = kValueEnd | kSpecial;
    kinds['('] = kinds['['] = kSpecial;
    for (int c = 0x81; c <= 0x9F; ++c)
        kinds[static_cast<std::size_t>(c)] = kSpecial;
    for (int c = 0xE0; c <= 0xFC; ++c)
        kinds[static_cast<std::size_t>(c)] = kSpecial;
    return kinds;
}

constexpr std::array<std::uint8_t, 256> kByteKinds = MakeByteKinds();

std::uint8_t KindOf(char c) {
    return kByteKinds[static_cast<unsigned char>(c)];
}

#if defined(__SSE2__)
// Writes a run of ordinary bytes (none of blank, bracket, "(" or above 0x7F)
// 16 at a time, with a blank before each letter that begins a word when
// `spaced`; the last chunk of a line reaches back over bytes already written,
// which are left out. Writes 16 bytes past its output at most. Returns where
// the line goes on: at a byte that is not ordinary, or at the end of the run
// that is too short for a chunk.
const char* WriteOrdinaryChunks(const char* lineBegin, const char* at, const char* end, bool spaced,
                                bool& afterValue, char*& out) {
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i paren = _mm_set1_epi8('(');
    const __m128i open = _mm_set1_epi8('[');
    const __m128i close = _mm_set1_epi8(']');
    const __m128i point = _mm_set1_epi8('.');
    const __m128i caseBit = _mm_set1_epi8(0x20);
    alignas(16) char chunk[32] = {};
    while (at != end) {
        const char* source = at;
        if (end - at < 16) {
            if (end - lineBegin < 16) return at;
            source = end - 16;
        }
        const auto skip = static_cast<unsigned>(at - source);
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, blank), _mm_cmpeq_epi8(bytes, tab)),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, paren),
                         _mm_or_si128(_mm_cmpeq_epi8(bytes, open), _mm_cmpeq_epi8(bytes, close))));
        const auto stops =
            (static_cast<unsigned>(_mm_movemask_epi8(special) | _mm_movemask_epi8(bytes)) >> skip)
            << skip;
        const unsigned limit = stops == 0 ? 16 : static_cast<unsigned>(__builtin_ctz(stops));
        if (limit == skip) return at;
        const __m128i folded = _mm_or_si128(bytes, caseBit);
        const auto letters = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)),
                                            _mm_cmplt_epi8(folded, _mm_set1_epi8('z' + 1)))));
        const auto values = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                       _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1))),
                         _mm_cmpeq_epi8(bytes, point))));
        const unsigned lanes = (0xFFFFu >> (16 - limit)) & ~((1u << skip) - 1);
        const unsigned afterValues =
            ((values << 1) & ~(1u << skip)) | (static_cast<unsigned>(afterValue) << skip);
        unsigned starts = spaced ? letters & afterValues & lanes : 0;
        _mm_store_si128(reinterpret_cast<__m128i*>(chunk), bytes);
        unsigned from = skip;
        for (; starts != 0; starts &= starts - 1) {
            const auto word = static_cast<unsigned>(__builtin_ctz(starts));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk + from)));
            out += word - from;
            *out++ = ' ';
            from = word;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk + from)));
        out += limit - from;
        afterValue = ((values >> (limit - 1)) & 1) != 0;
        at = source + limit;
        if (limit < 16) return at;
    }
    return at;
}
#endif

// Writes the blanks of a line under a rule, walking it outside comments, to
// `out`, which has room for twice the line and 16 bytes more; returns the end
// of what it wrote. Runs of letters and values, most of a line, go 16 bytes
// at a time, or through a tight loop.
char* WriteBlanks(std::string_view line, BlankRule rule, char* out) {
    const bool one = rule == BlankRule::One;
    const char* const begin = out;
    const char* at = line.data();
    const char* const end = at + line.size();
    bool afterValue = false;
    int depth = 0;
    while (at != end) {
        if (KindOf(*at) == kBlankByte) {
            do
                ++at;
            while (at != end && KindOf(*at) == kBlankByte);
            if (at == end) break;
            // The one blank, which also serves a word that begins here.
            if (one && out != begin) {
                *out++ = ' ';
                afterValue = false;
            }
        }
        const bool spaced = one && depth == 0;
#if defined(__SSE2__)
        at = WriteOrdinaryChunks(line.data(), at, end, spaced, afterValue, out);
#endif
        while (at != end) {
            const char c = *at;
            const std::uint8_t kind = KindOf(c);
            if ((kind & (kBlankByte | kSpecial)) != 0) break;
            if (spaced && kind == kLetterByte && afterValue) *out++ = ' ';
            *out++ = c;
            afterValue = (kind & kValueEnd) != 0;
            ++at;
        }
        if (at == end || KindOf(*at) == kBlankByte) continue;
        // A comment, a CP932 character or a bracket.
        const auto offset = static_cast<std::size_t>(at - line.data());
        const char c = *at;
        std::size_t length = 1;
        if (c == '(') {
            length = CommentEnd(line, offset) - offset;
        } else if (IsDoubleByteAt(line, offset)) {
            length = 2;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']' && depth > 0) {
            --depth;
        }
        std::memcpy(out, at, length);
        out += length;
        at += length;
        afterValue = c == ']';
    }
    return out;
}

} // namespace

bool RemoveControlBytes(std::string_view line, std::string& out) {
    if (!HasControlByte(line)) return false;
    for (const char c : line) {
        if (!IsControlByte(c)) out += c;
    }
    return true;
}

std::size_t RemoveComments(std::string_view line, std::string& out) {
    std::size_t open = line.find('(');
    if (open == std::string_view::npos) return 0;
    std::size_t count = 0;
    std::size_t copied = 0;
    while (open != std::string_view::npos) {
        out.append(line.substr(copied, open - copied));
        copied = CommentEnd(line, open);
        ++count;
        open = line.find('(', copied);
    }
    out.append(line.substr(copied));
    return count;
}

bool SetBlanks(std::string_view line, BlankRule rule, std::string& out) {
    if (rule == BlankRule::Keep) return false;
    const std::size_t before = out.size();
    out.resize(before + 2 * line.size() + 16);
    char* const begin = out.data() + before;
    out.resize(static_cast<std::size_t>(WriteBlanks(line, rule, begin) - out.data()));
    return std::string_view(out).substr(before) != line;
}

bool UpperCaseWords(std::string_view line, std::string& out) {
    if (!HasLowerCaseLetter(line)) return false;
    const std::size_t before = out.size();
    bool changed = false;
    std::size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        std::size_t next = at + 1;
        if (c == '(') next = CommentEnd(line, at);
        if (IsDoubleByteAt(line, at)) next = at + 2;
        if (c >= 'a' && c <= 'z') {
            if (!changed) out.append(line.substr(0, at));
            changed = true;
            out.push_back(static_cast<char>(c - 'a' + 'A'));
        } else if (changed && next == at + 1) {
            out.push_back(c);
        } else if (changed) {
            out.append(line.substr(at, next - at));
        }
        at = next;
    }
    if (!changed) out.resize(before);
    return changed;
}

const char* FindByteToClean(const char* at, const char* end, const BytesToClean& bytes) {
#if defined(__SSE2__)
    const __m128i highestControl = _mm_set1_epi8(0x1F);
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i del = _mm_set1_epi8(0x7F);
    const __m128i opener = _mm_set1_epi8('(');
    const __m128i beforeA = _mm_set1_epi8('a' - 1);
    const __m128i afterZ = _mm_set1_epi8('z' + 1);
    for (; end - at >= 16; at += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        __m128i found = _mm_setzero_si128();
        if (bytes.controlBytes) {
            const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(chunk, highestControl), chunk);
            const __m128i kept =
                _mm_or_si128(_mm_cmpeq_epi8(chunk, tab),
                             _mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)));
            found = _mm_or_si128(_mm_andnot_si128(kept, low), _mm_cmpeq_epi8(chunk, del));
        }
        if (bytes.commentOpeners) found = _mm_or_si128(found, _mm_cmpeq_epi8(chunk, opener));
        if (bytes.lowerCase) {
            found = _mm_or_si128(found, _mm_and_si128(_mm_cmpgt_epi8(chunk, beforeA),
                                                      _mm_cmplt_epi8(chunk, afterZ)));
        }
        if (const int marks = _mm_movemask_epi8(found))
            return at + __builtin_ctz(static_cast<unsigned>(marks));
    }
#endif
    for (; at < end; ++at) {
        const char c = *at;
        if (bytes.controlBytes && IsControlByte(c) && c != '\r' && c != '\n') return at;
        if (bytes.commentOpeners && c == '(') return at;
        if (bytes.lowerCase && c >= 'a' && c <= 'z') return at;
    }
    return end;
}

bool IsBlankLine(std::string_view line) {
    for (const char c : line) {
        if (!IsBlank(c)) return false;
    }
    return true;
}

} // namespace nc
