// SPDX-License-Identifier: GPL-3.0-or-later
#include "block_words.h"

#include <optional>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nc {
namespace {

// 18 digits always fit in 64 bits.
constexpr std::size_t kMaxDigits = 18;

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::size_t SkipBlanks(std::string_view line, std::size_t at) {
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    return at;
}

// A run of digits, and blanks among them: a control reads past those ("N1 0"
// is N10). Read once for where it ends and what it is worth: kHugeNumber for
// more than 18 significant digits.
struct Digits {
    std::size_t end;
    std::uint64_t value;
};

Digits ReadDigits(std::string_view line, std::size_t at) {
    const char* p = line.data() + at;
    const char* const end = line.data() + line.size();
    std::uint64_t value = 0;
    std::size_t significant = 0;
    for (;;) {
        const char* const runBegin = p;
        for (; p != end; ++p) {
            const auto digit =
                static_cast<unsigned>(static_cast<unsigned char>(*p)) - unsigned{'0'};
            if (digit > 9) break;
            if (significant == 0 && digit == 0) continue;
            ++significant;
            value = value * 10 + digit;
        }
        const char* next = p;
        while (next != end && IsBlank(*next))
            ++next;
        if (p == runBegin || next == p || next == end || !IsDigit(*next)) break;
        p = next;
    }
    return {static_cast<std::size_t>(p - line.data()),
            significant > kMaxDigits ? kHugeNumber : value};
}

// Where an expression target ends: "#" with its digits, or a bracket with
// what it holds; nothing else is taken.
std::size_t ExpressionEnd(std::string_view line, std::size_t at) {
    if (at < line.size() && line[at] == '#') {
        ++at;
        if (at < line.size() && line[at] == '[') return ExpressionEnd(line, at);
        return ReadDigits(line, at).end;
    }
    if (at >= line.size() || line[at] != '[') return at;
    int depth = 0;
    for (; at < line.size(); ++at) {
        if (line[at] == '[') ++depth;
        if (line[at] == ']' && --depth == 0) return at + 1;
    }
    return at;
}

// Where a number whose digits end at `at` ends when it goes on as a decimal:
// after blanks, a point and its digits, or an exponent right after the
// digits (E, a sign, digits); `at` when it does not.
std::size_t DecimalEnd(std::string_view line, std::size_t at) {
    const std::size_t afterBlanks = SkipBlanks(line, at);
    if (afterBlanks < line.size() && line[afterBlanks] == '.') {
        std::size_t end = afterBlanks + 1;
        while (end < line.size() && IsDigit(line[end]))
            ++end;
        return end;
    }
    if (at >= line.size() || (line[at] != 'E' && line[at] != 'e')) return at;
    std::size_t end = at + 1;
    if (end < line.size() && (line[end] == '+' || line[end] == '-')) ++end;
    if (end == line.size() || !IsDigit(line[end])) return at;
    while (end < line.size() && IsDigit(line[end]))
        ++end;
    return end;
}

// The value after an address letter at `letterEnd`: blanks, then digits.
struct WordValue {
    std::size_t begin;
    std::size_t end;
    bool plain;
    std::uint64_t value; // of plain digits
};

WordValue ValueAfter(std::string_view line, std::size_t letterEnd) {
    const std::size_t begin = SkipBlanks(line, letterEnd);
    const Digits digits = ReadDigits(line, begin);
    if (digits.end > begin) return {begin, digits.end, true, digits.value};
    return {begin, ExpressionEnd(line, begin), false, 0};
}

// The blocks of one line's jumps: its GOTOs, and the first P of a block with
// M99 or M97.
class JumpScan final {
  public:
    JumpScan(std::string_view line, std::vector<JumpSite>& jumps) : m_line(line), m_jumps(jumps) {}

    void Run() {
        std::size_t at = 0;
        while (at < m_line.size()) {
            const char c = m_line[at];
            if (c == '(') {
                at = CommentEnd(m_line, at);
            } else if (IsDoubleByteAt(m_line, at)) {
                at += 2;
            } else if (IsLetter(c)) {
                at = Word(at);
            } else {
                ++at;
            }
        }
        if (m_call && m_p) {
            m_p->kind = *m_call;
            m_jumps.push_back(*m_p);
        }
    }

  private:
    // A run of letters and the value after it; returns where the scan goes on.
    // Blanks may stand among a word's letters, as a control reads them: "GO TO"
    // is GOTO.
    std::size_t Word(std::size_t begin) {
        constexpr std::string_view kGoto = "GOTO";
        std::size_t end = begin, scan = begin, count = 0;
        bool gotoSoFar = true;
        while (scan < m_line.size() && (IsLetter(m_line[scan]) || IsBlank(m_line[scan]))) {
            if (IsLetter(m_line[scan])) {
                gotoSoFar =
                    gotoSoFar && count < kGoto.size() && Upper(m_line[scan]) == kGoto[count];
                ++count;
                end = scan + 1;
            }
            ++scan;
        }
        if (count == kGoto.size() && gotoSoFar) return Jump(JumpKind::Goto, begin, end);
        if (count != 1) return end;
        const char letter = Upper(m_line[begin]);
        if (letter == 'P' && !m_p) {
            const WordValue value = ValueAfter(m_line, end);
            m_p = Site(JumpKind::M99, begin, value);
            return value.end;
        }
        if (letter == 'M') {
            const WordValue value = ValueAfter(m_line, end);
            if (value.plain) {
                if (value.value == 99) m_call = JumpKind::M99;
                if (value.value == 97 && !m_call) m_call = JumpKind::M97;
            }
            return value.end;
        }
        return end;
    }

    std::size_t Jump(JumpKind kind, std::size_t begin, std::size_t letterEnd) {
        const WordValue value = ValueAfter(m_line, letterEnd);
        m_jumps.push_back(Site(kind, begin, value));
        return value.end;
    }

    JumpSite Site(JumpKind kind, std::size_t wordBegin, const WordValue& value) const {
        return JumpSite{kind, wordBegin, value.begin, value.end, value.value, value.plain};
    }

    std::string_view m_line;
    std::vector<JumpSite>& m_jumps;
    std::optional<JumpSite> m_p;
    std::optional<JumpKind> m_call;
};

} // namespace

std::size_t CommentEnd(std::string_view line, std::size_t at) {
    const std::size_t close = line.find(')', at + 1);
    return close == std::string_view::npos ? line.size() : close + 1;
}

BlockStart ReadBlockStart(std::string_view line) {
    BlockStart start;
    std::size_t at = SkipBlanks(line, 0);
    if (at == line.size() || line[at] == '%') return start;
    const char first = Upper(line[at]);
    if (first == 'O' || first == ':') {
        start.programLine = true;
        return start;
    }
    if (line[at] == '/') {
        ++at;
        // "/2": the block skip of switch 2 stays one with its slash.
        if (at < line.size() && line[at] >= '1' && line[at] <= '9') ++at;
        at = SkipBlanks(line, at);
    }
    start.insertAt = at;
    while (at < line.size() && line[at] == '(')
        at = SkipBlanks(line, CommentEnd(line, at));
    if (at == line.size()) return start;
    // A number put before digits would take them in ("N10 5" is N105), and
    // before a point it would be a decimal ("N10 .5" is N10.5).
    if (IsDigit(line[at]) || line[at] == '.') {
        start.digitFirst = true;
        start.firstWord = at;
        return start;
    }
    start.numberable = true;
    if (Upper(line[at]) != 'N') return start;
    start.hasNumber = true;
    const WordValue value = ValueAfter(line, at + 1);
    SequenceWord& word = start.number;
    word.begin = at;
    word.plain = value.plain;
    word.end = value.plain || value.end > value.begin ? value.end : at + 1;
    if (value.plain) {
        // "N5.5", "N5." and "N5E3" are read as decimals by a control: not
        // plain, and left alone whole rather than cut after their digits.
        const std::size_t decimalEnd = DecimalEnd(line, value.end);
        word.plain = decimalEnd == value.end;
        word.end = decimalEnd;
    }
    word.value = value.value;
    word.blankEnd = word.end < line.size() && IsBlank(line[word.end]) ? word.end + 1 : word.end;
    return start;
}

// Sixteen bytes at a time: every line is asked, and few hold a jump.
const char* FindJumpLetter(const char* at, const char* end) {
#if defined(__SSE2__)
    const __m128i lowerCase = _mm_set1_epi8(0x20);
    const __m128i o = _mm_set1_epi8('o');
    const __m128i m = _mm_set1_epi8('m');
    const auto found = [&](const char* chunk) {
        const __m128i bytes =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk)), lowerCase);
        return _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, o), _mm_cmpeq_epi8(bytes, m)));
    };
    if (end - at >= 16) {
        for (; end - at > 16; at += 16) {
            if (const int marks = found(at))
                return at + __builtin_ctz(static_cast<unsigned>(marks));
        }
        // The last chunk reaches back over bytes already seen, which hold none.
        const int marks = found(end - 16);
        return marks == 0 ? end : end - 16 + __builtin_ctz(static_cast<unsigned>(marks));
    }
#endif
    for (; at < end; ++at) {
        const char c = static_cast<char>(*at | 0x20);
        if (c == 'o' || c == 'm') return at;
    }
    return end;
}

bool MayHoldJump(std::string_view line) {
    const char* end = line.data() + line.size();
    return FindJumpLetter(line.data(), end) != end;
}

void FindJumps(std::string_view line, std::vector<JumpSite>& jumps) {
    JumpScan(line, jumps).Run();
}

std::string_view JumpWord(std::string_view line, const JumpSite& jump) {
    return line.substr(jump.wordBegin, jump.end - jump.wordBegin);
}

} // namespace nc
