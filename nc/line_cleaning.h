// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace nc {

// The clean-up steps of one line (without its terminator). Each appends the
// cleaned line to `out` when it changes something and says so; otherwise
// `out` is left alone and the line stays as it is.

// Removes the control bytes 0x00-0x08, 0x0B, 0x0C, 0x0E-0x1F and 0x7F; tab stays.
bool RemoveControlBytes(std::string_view line, std::string& out);

// Removes comments, from "(" to its ")" or the line's end; returns how many.
std::size_t RemoveComments(std::string_view line, std::string& out);

enum class BlankRule {
    Keep,
    None, // no blank outside comments
    One,  // one blank between words, none at the line's ends
};

// Applies the rule to the blanks (spaces, tabs) outside comments. Words
// begin at a letter after a value (a digit, "." or "]") outside brackets, so
// G01X10 becomes G01 X10 and IF[#1GT2]GOTO5 becomes IF[#1GT2] GOTO5.
bool SetBlanks(std::string_view line, BlankRule rule, std::string& out);

// What the line ends become.
enum class LineEnd { Keep, CrLf, Lf };

// Letters outside comments in upper case; CP932 double-byte characters stay.
bool UpperCaseWords(std::string_view line, std::string& out);

// Only blanks, or nothing.
bool IsBlankLine(std::string_view line);

// The bytes some of the steps look for: a line without any of them is left
// as it stands by removing control bytes, removing comments and upper case.
struct BytesToClean {
    bool controlBytes = false;
    bool commentOpeners = false;
    bool lowerCase = false;
};

// The first of those bytes in [at, end) (CR and LF are no control bytes
// here), or end.
const char* FindByteToClean(const char* at, const char* end, const BytesToClean& bytes);

} // namespace nc
