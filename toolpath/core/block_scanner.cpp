// SPDX-License-Identifier: GPL-3.0-or-later
#include "block_scanner.h"

#include "decimal_powers.h"
#include "digit_run.h"
#include "nc_value.h"

#include <algorithm>
#include <array>
#include <bit>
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

char UpperLetter(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    return c >= 'A' && c <= 'Z' ? c : 0;
}

// Whether a run of letters starts with a word of the macro language.
bool IsMacroWord(std::string_view letters) {
    for (std::string_view keyword : {"IF", "WHILE", "GOTO", "DO", "END"}) {
        if (letters.substr(0, keyword.size()) == keyword) return true;
    }
    return false;
}

// Whether mantissa x 10^power exceeds 10^9, exactly.
bool ExceedsLimit(std::uint64_t mantissa, std::int64_t power) {
    if (mantissa == 0) return false;
    if (power >= 10) return true;
    if (power < -10) return false;
    return mantissa > kIntegerPowersOfTen[static_cast<std::size_t>(9 - power)];
}

// The bytes that may follow a plain number (after blanks): a comment, the
// end mark, or the letter of the next word (E would be an exponent).
constexpr std::array<bool, 256> kEndsNumber = [] {
    std::array<bool, 256> table{};
    for (char c = 'A'; c <= 'Z'; ++c) {
        table[static_cast<unsigned char>(c)] = c != 'E';
        table[static_cast<unsigned char>(c - 'A' + 'a')] = c != 'E';
    }
    table['('] = true;
    table[';'] = true;
    return table;
}();

// A run of digits read on from a mantissa: where it ends, the mantissa with
// its digits, and how many there were (reading stops once there are more
// than kFastDigits, the mantissa then being of no use).
struct DigitRun {
    const char* end;
    std::uint64_t mantissa;
    int count;
};

// Eight bytes at a time where eight can be read: the run stops at the line's
// end all the same, the byte after a line, when readable, being its line break.
[[gnu::always_inline]] inline DigitRun ReadDigits(const char* at, const char* end,
                                                  const char* readableEnd, std::uint64_t mantissa) {
    const char* const start = at;
    if constexpr (std::endian::native == std::endian::little) {
        while (readableEnd - at >= 8 && at - start <= kFastDigits) {
            const std::uint64_t bytes = LoadEight(at);
            const unsigned digits = LeadingDigits(bytes);
            if (digits == 0) break;
            mantissa = mantissa * kIntegerPowersOfTen[digits] + DigitsValue(bytes, digits);
            at += digits;
            if (digits < 8) return DigitRun{at, mantissa, static_cast<int>(at - start)};
        }
    }
    for (; at != end && at - start <= kFastDigits; ++at) {
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*at)) - unsigned{'0'};
        if (digit > 9) break;
        mantissa = mantissa * 10 + digit;
    }
    return DigitRun{at, mantissa, static_cast<int>(at - start)};
}

} // namespace

BlockScanner::BlockScanner(Machine machine) : m_machine(machine) {
    m_allowed =
        machine == Machine::Lathe ? Letters("DFGHIKLMNOPQRSTUWXZ") : Letters("DFGHIJKLMNOPQRSTXYZ");
    m_byteKinds.fill(kOtherKind);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if ((m_allowed & Bit(letter)) == 0) continue;
        const auto index = static_cast<std::uint8_t>(letter - 'A');
        m_byteKinds[static_cast<unsigned char>(letter)] = index;
        m_byteKinds[static_cast<unsigned char>(letter - 'A' + 'a')] = index;
    }
    m_byteKinds[' '] = kBlankKind;
    m_byteKinds['\t'] = kBlankKind;
    m_byteKinds['('] = kCommentKind;
    m_byteKinds[';'] = kEndMarkKind;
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
    while (at != end) {
        if (m_state == State::Number) {
            at = FeedNumber(at, end);
        } else if (m_state == State::Letters) {
            at = FeedLetters(at, end);
        } else {
            at = FeedOther(at, end);
        }
    }
}

// A plain number at `at` for the letter (at most kFastDigits digits, leading
// zeros included): stored, or rejected as EndNumber does; nullptr for anything
// the general reading must see.
// Inlined into ScanLine: its constants then stay in registers.
[[gnu::always_inline]] inline const char*
BlockScanner::ScanNumber(char letter, const char* at, const char* end, const char* readableEnd) {
    const bool negative = *at == '-';
    if (negative || *at == '+') ++at;
    DigitRun run{};
    bool point = false;
    int fraction = 0;
    bool read = false;
    if constexpr (std::endian::native == std::endian::little) {
        // The common number, of at most seven digits before and after the
        // point, without a loop; two loads of eight from `at` on.
        if (readableEnd - at >= 16) {
            const std::uint64_t head = LoadEight(at);
            const unsigned whole = LeadingDigits(head);
            run = DigitRun{at + whole, DigitsValue(head, whole), static_cast<int>(whole)};
            point = run.end != end && *run.end == '.';
            if (whole < 8 && !point) {
                read = true;
            } else if (whole < 8) {
                const std::uint64_t tail = LoadEight(run.end + 1);
                const unsigned digits = LeadingDigits(tail);
                run.mantissa =
                    run.mantissa * kIntegerPowersOfTen[digits] + DigitsValue(tail, digits);
                run.end += 1 + digits;
                run.count += static_cast<int>(digits);
                fraction = static_cast<int>(digits);
                read = digits < 8;
            }
        }
    }
    if (!read) {
        run = ReadDigits(at, end, readableEnd, 0);
        point = run.end != end && *run.end == '.';
        fraction = 0;
        if (point) {
            const int whole = run.count;
            run = ReadDigits(run.end + 1, end, readableEnd, run.mantissa);
            fraction = run.count;
            run.count += whole;
        }
    }
    if (run.count > kFastDigits || (run.count == 0 && !point)) return nullptr;
    at = run.end;
    // Blanks may stand inside a number: what follows them must not go on with it.
    const char* next = at;
    while (next != end && (*next == ' ' || *next == '\t'))
        ++next;
    if (next != end && !kEndsNumber[static_cast<unsigned char>(*next)]) return nullptr;
    const std::int32_t power = run.mantissa == 0 ? 0 : -fraction;
    if (fraction <= 10 &&
        run.mantissa > kIntegerPowersOfTen[static_cast<std::size_t>(9 + fraction)]) {
        Reject("number out of range");
        return at;
    }
    // Written in place, field by field: the word is read back whole soon after.
    WordValue& word = m_block.words[NcBlock::Index(letter)];
    word.mantissa = run.mantissa;
    word.power = power;
    word.negative = negative;
    word.point = point;
    word.exact = true;
    if (letter == 'G') {
        // G00 to G03, the most common, as StoreG stores them.
        if (power == 0 && !negative && run.mantissa <= 3) {
            ++m_block.gWords;
            m_block.g.motion = static_cast<int>(run.mantissa);
        } else {
            StoreG(word);
        }
    } else if (letter == 'M') {
        StoreM(word.Code());
    }
    // A rejected block's words are never read: only `given` tells a word.
    if (m_state != State::Skip) m_block.given |= Bit(letter);
    return at;
}

bool BlockScanner::ScanLine(std::string_view line, std::size_t readable) {
    ResetLine();
    const char* at = line.data();
    const char* const end = at + line.size();
    const char* const readableEnd = at + std::max(readable, line.size());
    while (at != end) {
        const std::uint8_t kind = m_byteKinds[static_cast<unsigned char>(*at)];
        if (kind < kFirstOtherKind) {
            // A letter right after the letter fails as the number's first byte.
            if (++at == end) {
                ResetLine();
                return false;
            }
            m_content = true;
            at = ScanNumber(static_cast<char>('A' + kind), at, end, readableEnd);
            if (at == nullptr) break;
            if (m_state == State::Skip) {
                at = end;
                break;
            }
        } else if (kind == kBlankKind) {
            ++at;
        } else if (kind == kCommentKind) {
            const void* close = std::memchr(at, ')', static_cast<std::size_t>(end - at));
            at = close == nullptr ? end : static_cast<const char*>(close) + 1;
        } else if (kind == kEndMarkKind) {
            at = end;
        } else {
            break;
        }
    }
    if (at != end) {
        ResetLine();
        return false;
    }
    m_lineDone = true;
    return true;
}

void BlockScanner::EndLine() {
    if (m_lineDone) ResetLine();
    if (m_state == State::Number) EndNumber();
    if (m_state == State::Letters) EndLetters();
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
            StartWord(letter);
            return at + 1;
        }
        Reject(c == '#' || c == '[' ? "macro statement" : "unexpected character");
        return end;
    }
    return end;
}

void BlockScanner::StartWord(char letter) {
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
    // The digits run in locals: most of the bytes of a program are here.
    Part part = m_part;
    std::uint64_t mantissa = m_mantissa;
    int significant = m_significant;
    std::int64_t scale = m_scale;
    const auto keep = [&] {
        m_part = part;
        m_mantissa = mantissa;
        m_significant = significant;
        m_scale = scale;
    };
    for (; at != end; ++at) {
        const char c = *at;
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
        if (digit <= 9 && part < Part::Exponent) {
            if (part < Part::Integer) part = Part::Integer;
            const bool fraction = part == Part::Fraction;
            if (significant < kFastDigits && (significant != 0 || digit != 0)) {
                mantissa = mantissa * 10 + digit;
                ++significant;
                scale -= fraction ? 1 : 0;
            } else if (significant == 0) {
                scale -= fraction ? 1 : 0;
            } else {
                keep();
                LongDigit(c);
                scale = m_scale;
                significant = m_significant;
            }
            continue;
        }
        if (digit <= 9) {
            part = Part::ExponentDigits;
            m_exponent = std::min(m_exponent * 10 + static_cast<std::int64_t>(digit), kMaxExponent);
            continue;
        }
        if (IsBlank(c)) continue;
        if (c == '.' && part <= Part::Integer) {
            part = Part::Fraction;
            m_point = true;
            continue;
        }
        if ((c == '+' || c == '-') && part == Part::Start) {
            part = Part::Sign;
            m_negative = c == '-';
            continue;
        }
        if ((c == '+' || c == '-') && part == Part::Exponent) {
            part = Part::ExponentSign;
            m_exponentNegative = c == '-';
            continue;
        }
        if ((c == 'E' || c == 'e') && (part == Part::Integer || part == Part::Fraction)) {
            part = Part::Exponent;
            continue;
        }
        keep();
        if (part == Part::Start && UpperLetter(c) != 0) {
            m_state = State::Letters;
            m_letters.assign(1, m_letter);
            return at;
        }
        EndNumber();
        return at;
    }
    keep();
    return end;
}

// Letters right after a letter: up to five are kept to tell a macro word.
// Blanks may stand among them, as in any word ("GO TO" is GOTO).
const char* BlockScanner::FeedLetters(const char* at, const char* end) {
    for (; at != end; ++at) {
        if (IsBlank(*at)) continue;
        const char letter = UpperLetter(*at);
        if (letter == 0) {
            EndLetters();
            return end;
        }
        if (m_letters.size() < 5) m_letters += letter;
    }
    return end;
}

void BlockScanner::EndLetters() {
    if (IsMacroWord(m_letters)) {
        Reject("macro statement");
    } else if ((m_allowed & Bit(m_letter)) == 0) {
        RejectLetter(" not evaluated");
    } else {
        RejectLetter(" without a number");
    }
}

void BlockScanner::RejectLetter(const char* what) {
    m_reasonText = std::string("address ") + m_letter + what;
    Reject(m_reasonText);
}

// A significant digit beyond the nineteenth: kept as text.
void BlockScanner::LongDigit(char digit) {
    const bool fraction = m_part == Part::Fraction;
    if (m_longDigits.empty()) m_longDigits = std::to_string(m_mantissa);
    ++m_significant;
    if (m_longDigits.size() < kMaxLongDigits) {
        m_longDigits += digit;
        if (fraction) --m_scale;
    } else if (!fraction) {
        ++m_scale;
    }
}

// Ends a number: kept as digits and a power of ten when the value is one
// rounding of them, else read through the engine's rule on the normalised text.
void BlockScanner::EndNumber() {
    m_state = State::Between;
    if ((m_allowed & Bit(m_letter)) == 0) {
        RejectLetter(" not evaluated");
        return;
    }
    if (m_part == Part::Start || m_part == Part::Sign) {
        RejectLetter(" without a number");
        return;
    }
    if (m_part == Part::Exponent || m_part == Part::ExponentSign) {
        Reject("unreadable number");
        return;
    }
    const std::int64_t power = (m_exponentNegative ? -m_exponent : m_exponent) + m_scale;
    WordValue word;
    word.negative = m_negative;
    word.point = m_point;
    const auto exactPowers = static_cast<std::int64_t>(kExactPowers);
    if (m_longDigits.empty() &&
        (m_mantissa == 0 || (power >= -exactPowers && power <= exactPowers))) {
        if (ExceedsLimit(m_mantissa, power)) {
            Reject("number out of range");
            return;
        }
        word.mantissa = m_mantissa;
        word.power = m_mantissa == 0 ? 0 : static_cast<std::int32_t>(power);
    } else {
        long double value = 0;
        if (!SlowValue(value) || std::fabs(value) > kLargestValue) {
            Reject("number out of range");
            return;
        }
        word.exact = false;
        m_block.longValues[NcBlock::Index(m_letter)] = m_negative ? -value : value;
    }
    StoreWord(word);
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

void BlockScanner::StoreWord(const WordValue& word) {
    if (m_letter == 'G') {
        StoreG(word);
    } else if (m_letter == 'M') {
        StoreM(word.Code());
    }
    if (m_state == State::Skip) return;
    m_block.given |= Bit(m_letter);
    m_block.words[static_cast<std::size_t>(m_letter - 'A')] = word;
}

void BlockScanner::StoreM(int code) {
    if (code == 98 || code == 198) {
        Reject("subprogram call");
        return;
    }
    // As with any letter given twice, the last M word is the block's M.
    m_block.toolChange = code == 6;
}

void BlockScanner::StoreG(const WordValue& word) {
    ++m_block.gWords;
    const int code = word.Code();
    const bool whole = code >= 0;
    GroupCodes& g = m_block.g;
    const bool lathe = m_machine == Machine::Lathe;
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 3:
        g.motion = code;
        return;
    case 4:
    case 28:
    case 30:
    case 52:
    case 53:
        g.oneShot = code;
        return;
    case 18:
    case 20:
    case 21:
        (code == 18 ? g.plane : g.units) = code;
        return;
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    case 49:
    case 54:
    case 55:
    case 56:
    case 57:
    case 58:
    case 59:
        return;
    case 98:
    case 99:
        (lathe ? g.feedMode : g.returnLevel) = code;
        return;
    case 65:
    case 66:
        Reject("macro call");
        return;
    case 87:
    case 88:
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
    case 17:
    case 19:
        g.plane = code;
        return true;
    case 80:
    case 73:
    case 74:
    case 76:
    case 81:
    case 82:
    case 83:
    case 84:
    case 85:
    case 86:
    case 89:
        g.motion = code;
        return true;
    case 90:
    case 91:
        g.distance = code;
        return true;
    case 92:
        g.oneShot = code;
        return true;
    case 94:
    case 95:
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
    case 96:
    case 97:
        g.spindleMode = code;
        return true;
    case 70:
    case 71:
    case 72:
    case 73:
    case 74:
    case 75:
    case 76:
    case 90:
    case 92:
    case 94:
        Reject("turning cycle");
        return true;
    default:
        return false;
    }
}

} // namespace toolpath
