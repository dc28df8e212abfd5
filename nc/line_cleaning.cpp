// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_cleaning.h"

#include "block_words.h"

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

// Sixteen bytes at a time: a control byte is rare and every line is checked.
bool HasControlByte(std::string_view line) {
    const char* at = line.data();
    const char* const end = at + line.size();
#if defined(__SSE2__)
    const __m128i highestControl = _mm_set1_epi8(0x1F);
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i del = _mm_set1_epi8(0x7F);
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(bytes, highestControl), bytes);
        const __m128i control = _mm_or_si128(_mm_andnot_si128(_mm_cmpeq_epi8(bytes, tab), low),
                                             _mm_cmpeq_epi8(bytes, del));
        if (_mm_movemask_epi8(control) != 0) return true;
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
    const __m128i beforeA = _mm_set1_epi8('a' - 1);
    const __m128i afterZ = _mm_set1_epi8('z' + 1);
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i lower =
            _mm_and_si128(_mm_cmpgt_epi8(bytes, beforeA), _mm_cmplt_epi8(bytes, afterZ));
        if (_mm_movemask_epi8(lower) != 0) return true;
    }
#endif
    for (; at < end; ++at) {
        if (*at >= 'a' && *at <= 'z') return true;
    }
    return false;
}

bool EndsValue(char c) {
    return IsDigit(c) || c == '.' || c == ']';
}

// Writes the blanks of a line under a rule, walking it outside comments.
class BlankWriter final {
  public:
    BlankWriter(std::string_view line, BlankRule rule, std::string& out)
        : m_line(line), m_rule(rule), m_out(out) {}

    void Run() {
        std::size_t at = 0;
        while (at < m_line.size()) {
            const char c = m_line[at];
            if (IsBlank(c)) {
                m_pendingBlank = true;
                ++at;
            } else if (c == '(') {
                const std::size_t end = CommentEnd(m_line, at);
                Put(m_line.substr(at, end - at), false);
                m_last = ')';
                at = end;
            } else if (IsDoubleByteAt(m_line, at)) {
                Put(m_line.substr(at, 2), false);
                m_last = c;
                at += 2;
            } else {
                if (c == '[') ++m_depth;
                if (c == ']' && m_depth > 0) --m_depth;
                const bool wordStart = IsLetter(c) && m_depth == 0 && EndsValue(m_last);
                PutByte(c, wordStart);
                m_last = c;
                ++at;
            }
        }
    }

  private:
    // Puts text after the blanks met before it, as the rule has them.
    void Put(std::string_view text, bool wordStart) {
        PutBlank(wordStart);
        m_out.append(text);
    }
    void PutByte(char c, bool wordStart) {
        PutBlank(wordStart);
        m_out.push_back(c);
    }
    void PutBlank(bool wordStart) {
        if (m_rule == BlankRule::One && m_wrote && (m_pendingBlank || wordStart)) m_out += ' ';
        m_pendingBlank = false;
        m_wrote = true;
    }

    std::string_view m_line;
    BlankRule m_rule;
    std::string& m_out;
    bool m_pendingBlank = false;
    bool m_wrote = false;
    char m_last = 0;
    int m_depth = 0;
};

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
    out.reserve(before + line.size() + line.size() / 2);
    BlankWriter(line, rule, out).Run();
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

bool IsBlankLine(std::string_view line) {
    for (const char c : line) {
        if (!IsBlank(c)) return false;
    }
    return true;
}

} // namespace nc
