// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace nc {

// The words of an NC block that the program edits look at. A line is a block;
// text in parentheses is a comment (to its ")" or the line's end) and is never
// looked into. Scans are byte-wise; a CP932 double-byte character is skipped
// whole, so that its second byte is never taken for a letter.

// The value of a number that is too long to compare with others.
inline constexpr std::uint64_t kHugeNumber = UINT64_MAX;

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// Whether a CP932 double-byte character starts at `at`: a lead byte and a
// byte that can follow it ("(" and ")" never can, so comments are found).
inline bool IsDoubleByteAt(std::string_view line, std::size_t at) {
    const auto lead = static_cast<unsigned char>(line[at]);
    if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC))) return false;
    if (at + 1 >= line.size()) return false;
    const auto trail = static_cast<unsigned char>(line[at + 1]);
    return (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
}

// Whether a byte right after the digits of a number may make it a decimal
// ("N5.5", "N5E3").
inline bool MayGoOnAsDecimal(char c) {
    return c == '.' || c == 'E' || c == 'e';
}

// Where a comment that starts at `at` ("(") ends: after its ")", or the end.
std::size_t CommentEnd(std::string_view line, std::size_t at);

// A line's sequence number: an N word that is the line's first word.
struct SequenceWord {
    std::size_t begin = 0;    // the "N"
    std::size_t end = 0;      // after its digits (after the "N" when it has none)
    std::size_t blankEnd = 0; // after the one blank that follows it, if any
    std::uint64_t value = 0;
    bool plain = false; // digits follow the letter; otherwise an expression or nothing
};

struct BlockStart {
    // Blank lines, "%" lines, program lines (O or ":"), lines holding only
    // comments and lines whose first word begins with a digit or a point
    // never get a number.
    bool numberable = false;
    bool digitFirst = false;   // the first word begins with a digit or a point
    std::size_t firstWord = 0; // where, when it does
    bool programLine = false;
    std::size_t insertAt = 0; // where a missing number goes: after blanks and "/"
    bool hasNumber = false;
    SequenceWord number;
};

// Looks at the start of a line: blanks, an optional "/" (with the number of
// its skip switch), blanks, comments, then the first word.
BlockStart ReadBlockStart(std::string_view line);

enum class JumpKind { Goto, M99, M97 };

// A jump of a block to a sequence number of its program: GOTO n (also after
// IF [...]), or P n in a block with M99 or M97.
struct JumpSite {
    JumpKind kind = JumpKind::Goto;
    std::size_t wordBegin = 0; // the "GOTO" or the "P"
    std::size_t begin = 0;     // the target's digits
    std::size_t end = 0;
    std::uint64_t value = 0;
    bool plain = false; // the target is digits; otherwise an expression
};

// Whether the line may hold a jump: it has an O or an M, in either case.
bool MayHoldJump(std::string_view line);
// The first O or M in [at, end), in either case; end when there is none.
const char* FindJumpLetter(const char* at, const char* end);

// The jumps of a line, left to right, outside comments.
void FindJumps(std::string_view line, std::vector<JumpSite>& jumps);

// The word of a jump as written, for messages: "GOTO#1", "P20".
std::string_view JumpWord(std::string_view line, const JumpSite& jump);

} // namespace nc
