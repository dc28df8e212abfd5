#include "block_scanner.h"

#include "decimal_powers.h"
#include "nc_value.h"

#include <array>
#include <cmath>
#include <cstring>

namespace toolpath {
namespace {

constexpr long double kLargestValue = 1e9L;
// More significant digits than a long double can tell apart are kept up to
// this count; later fraction digits cannot change the value read.
constexpr std::size_t kMaxLongDigits = 800;
constexpr std::int64_t kMaxExponent = 10'000'000;
constexpr int kFastDigits = 19;

constexpr std::uint32_t Bit(char letter) {
    return std::uint32_t{1} << (letter - 'A');
}

constexpr std::uint32_t Letters(std::string_view letters) {
    std::uint32_t mask = 0;
    for (char c : letters)
        mask |= Bit(c);
    return mask;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\0';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char UpperLetter(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    return c >= 'A' && c <= 'Z' ? c : 0;
}

// Whether the letters at `at` spell a word of the macro language.
bool StartsMacroKeyword(const char* at, const char* end) {
    char letters[6] = {};
    std::size_t count = 0;
    for (; at != end && count < 5; ++at) {
        const char letter = UpperLetter(*at);
        if (letter == 0) break;
        letters[count++] = letter;
    }
    const std::string_view word(letters, count);
    for (std::string_view keyword : {"IF", "WHILE", "GOTO", "DO", "END"}) {
        if (word.substr(0, keyword.size()) == keyword) return true;
    }
    return false;
}

} // namespace

BlockScanner::BlockScanner(Machine machine) : m_machine(machine) {
    m_allowed = machine == Machine::Lathe ? Letters("DFGHIKLMNOPQRSTUWXZ")
                                          : Letters("DFGHIJKLMNOPQRSTXYZ");
}

void BlockScanner::ResetLine() {
    m_block.given = 0;
    m_block.g = GroupCodes{};
    m_block.toolChange = false;
    m_block.gWords = 0;
    m_state = State::LineStart;
    m_content = false;
    m_percentLine = false;
    m_reason = {};
    m_lineDone = false;
}

void BlockScanner::Feed(std::string_view piece) {
    if (m_lineDone) ResetLine();
    const char* at = piece.data();
    const char* const end = at + piece.size();
    while (at != end)
        at = m_state == State::Number ? FeedNumber(at, end) : FeedOther(at, end);
}

void BlockScanner::EndLine() {
    if (m_lineDone) ResetLine();
    if (m_state == State::Number) EndNumber();
    m_lineDone = true;
}

void BlockScanner::Reject(std::string_view reason) {
    if (m_reason.empty()) m_reason = reason;
    m_state = State::Skip;
}

const char* BlockScanner::FeedOther(const char* at, const char* end) {
    while (at != end) {
        const char c = *at;
        if (m_state == State::Skip) return end;
        if (m_state == State::Comment) {
            const void* close = std::memchr(at, ')', static_cast<std::size_t>(end - at));
            if (close == nullptr) return end;
            at = static_cast<const char*>(close) + 1;
            m_state = State::Between;
            continue;
        }
        if (IsBlank(c)) {
            ++at;
            continue;
        }
        if (m_state == State::LineStart) {
            m_state = State::Between;
            if (c == '%') {
                m_percentLine = true;
                m_state = State::Skip;
                return end;
            }
            if (c == '/') {
                ++at;
                continue;
            }
        }
        if (c == '(') {
            m_state = State::Comment;
            ++at;
            continue;
        }
        if (c == ';') {
            m_state = State::Skip;
            return end;
        }
        m_content = true;
        if (const char letter = UpperLetter(c)) {
            StartWord(letter, at + 1, end);
            return at + 1;
        }
        Reject(c == '#' || c == '[' ? "macro statement" : "unexpected character");
        return end;
    }
    return end;
}

void BlockScanner::StartWord(char letter, const char* after, const char* end) {
    if (after != end && UpperLetter(*after) != 0 && StartsMacroKeyword(after - 1, end)) {
        Reject("macro statement");
        return;
    }
    if ((m_allowed & Bit(letter)) == 0) {
        m_reasonText = std::string("address ") + letter + " not evaluated";
        Reject(m_reasonText);
        return;
    }
    m_state = State::Number;
    m_letter = letter;
    m_part = Part::Start;
    m_negative = false;
    m_point = false;
    m_mantissa = 0;
    m_significant = 0;
    m_scale = 0;
    m_longDigits.clear();
    m_exponentNegative = false;
    m_exponent = 0;
}

const char* BlockScanner::FeedNumber(const char* at, const char* end) {
    for (; at != end; ++at) {
        const char c = *at;
        if (IsDigit(c)) {
            if (m_part >= Part::Exponent) {
                m_part = Part::ExponentDigits;
                m_exponent = std::min(m_exponent * 10 + (c - '0'), kMaxExponent);
                continue;
            }
            if (m_part < Part::Integer) m_part = Part::Integer;
            Digit(c);
            continue;
        }
        if (IsBlank(c)) continue;
        if (c == '.' && m_part <= Part::Integer) {
            m_part = Part::Fraction;
            m_point = true;
            continue;
        }
        if ((c == '+' || c == '-') && m_part == Part::Start) {
            m_part = Part::Sign;
            m_negative = c == '-';
            continue;
        }
        if ((c == '+' || c == '-') && m_part == Part::Exponent) {
            m_part = Part::ExponentSign;
            m_exponentNegative = c == '-';
            continue;
        }
        if ((c == 'E' || c == 'e') && (m_part == Part::Integer || m_part == Part::Fraction)) {
            m_part = Part::Exponent;
            continue;
        }
        EndNumber();
        return at;
    }
    return end;
}

void BlockScanner::Digit(char digit) {
    const bool fraction = m_part == Part::Fraction;
    if (m_significant == 0 && digit == '0') {
        if (fraction) --m_scale;
        return;
    }
    if (m_significant < kFastDigits) {
        m_mantissa = m_mantissa * 10 + static_cast<std::uint64_t>(digit - '0');
        ++m_significant;
        if (fraction) --m_scale;
        return;
    }
    if (m_longDigits.empty()) m_longDigits = std::to_string(m_mantissa);
    ++m_significant;
    if (m_longDigits.size() < kMaxLongDigits) {
        m_longDigits += digit;
        if (fraction) --m_scale;
    } else if (!fraction) {
        ++m_scale;
    }
}

// The value of the number as ReadNcValue gives it: one rounding of the exact
// decimal, directly when the digits and the power of ten are exact in a long
// double, else through the engine's rule on the normalised text.
void BlockScanner::EndNumber() {
    m_state = State::Between;
    if (m_part == Part::Start || m_part == Part::Sign) {
        m_reasonText = std::string("address ") + m_letter + " without a number";
        Reject(m_reasonText);
        return;
    }
    if (m_part == Part::Exponent || m_part == Part::ExponentSign) {
        Reject("unreadable number");
        return;
    }
    const std::int64_t power = (m_exponentNegative ? -m_exponent : m_exponent) + m_scale;
    long double value = 0;
    const auto& powers = PowersOfTen();
    if (m_mantissa == 0 && m_longDigits.empty()) {
        value = 0;
    } else if (m_longDigits.empty() && power >= -static_cast<std::int64_t>(kExactPowers) &&
               power <= static_cast<std::int64_t>(kExactPowers)) {
        const auto mantissa = static_cast<long double>(m_mantissa);
        value = power < 0 ? mantissa / powers[static_cast<std::size_t>(-power)]
                          : mantissa * powers[static_cast<std::size_t>(power)];
    } else if (!SlowValue(value)) {
        Reject("number out of range");
        return;
    }
    if (m_negative) value = -value;
    if (std::fabs(value) > kLargestValue) {
        Reject("number out of range");
        return;
    }
    StoreWord(value);
}

bool BlockScanner::SlowValue(long double& value) {
    const std::int64_t power = (m_exponentNegative ? -m_exponent : m_exponent) + m_scale;
    std::string text = m_longDigits.empty() ? std::to_string(m_mantissa) : m_longDigits;
    text += 'e';
    text += std::to_string(power);
    const auto read = nc::TryReadNcValue(text);
    if (!read) return false;
    value = *read;
    return true;
}

void BlockScanner::StoreWord(long double value) {
    if (m_letter == 'G') {
        StoreG(value);
    } else if (m_letter == 'M') {
        StoreM(value);
    }
    if (m_state == State::Skip) return;
    m_block.given |= Bit(m_letter);
    m_block.words[static_cast<std::size_t>(m_letter - 'A')] = WordValue{value, m_point};
}

void BlockScanner::StoreM(long double value) {
    if (value == 98 || value == 198) {
        Reject("subprogram call");
    } else if (value == 6) {
        m_block.toolChange = true;
    }
}

void BlockScanner::StoreG(long double value) {
    ++m_block.gWords;
    const bool whole = value >= 0 && value < 1000 && value == std::floor(value);
    const int code = whole ? static_cast<int>(value) : -1;
    GroupCodes& g = m_block.g;
    const bool lathe = m_machine == Machine::Lathe;
    switch (code) {
    case 0: case 1: case 2: case 3:
        g.motion = code;
        return;
    case 4: case 28: case 30: case 52: case 53:
        g.oneShot = code;
        return;
    case 18: case 20: case 21:
        (code == 18 ? g.plane : g.units) = code;
        return;
    case 40: case 41: case 42: case 43: case 44: case 49:
    case 54: case 55: case 56: case 57: case 58: case 59:
        return;
    case 98: case 99:
        (lathe ? g.feedMode : g.returnLevel) = code;
        return;
    case 65: case 66:
        Reject("macro call");
        return;
    case 87: case 88:
        break;
    default:
        if (lathe ? StoreLatheG(code) : StoreMillG(code)) return;
        break;
    }
    if (m_state == State::Skip) return;
    m_reasonText = whole ? "G" + std::to_string(code) + " not evaluated" : "G code not evaluated";
    Reject(m_reasonText);
}

bool BlockScanner::StoreMillG(int code) {
    GroupCodes& g = m_block.g;
    switch (code) {
    case 17: case 19:
        g.plane = code;
        return true;
    case 80: case 73: case 74: case 76: case 81: case 82: case 83: case 84: case 85: case 86: case 89:
        g.motion = code;
        return true;
    case 90: case 91:
        g.distance = code;
        return true;
    case 92:
        g.oneShot = code;
        return true;
    case 94: case 95:
        g.feedMode = code;
        return true;
    default:
        return false;
    }
}

bool BlockScanner::StoreLatheG(int code) {
    GroupCodes& g = m_block.g;
    switch (code) {
    case 50:
        g.oneShot = code;
        return true;
    case 96: case 97:
        g.spindleMode = code;
        return true;
    case 70: case 71: case 72: case 73: case 74: case 75: case 76: case 90: case 92: case 94:
        Reject("turning cycle");
        return true;
    default:
        return false;
    }
}

} // namespace toolpath
