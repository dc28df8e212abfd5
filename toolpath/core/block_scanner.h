// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "nc_block.h"
#include "toolpath_settings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace toolpath {

// Reads the words of one line at a time, fed in pieces of any size, so that a
// line of any length is read in constant memory. Comments in parentheses and
// text after ";" are skipped; blanks (space, tab, NUL) may stand anywhere.
class BlockScanner final {
  public:
    explicit BlockScanner(Machine machine);

    void Feed(std::string_view piece);
    // Reads a whole line of the common form (words of letters and plain
    // numbers, blanks between words, comments): true when done, as Feed and
    // EndLine would; false, having read nothing, for any other line. When
    // `readable` is more than the line's size, that many bytes from its start
    // may be loaded (to read eight at a time); the byte after the line must
    // then be its line break.
    bool ScanLine(std::string_view line, std::size_t readable = 0);
    // Ends the line: its words are in block(); reason() is empty unless the
    // block is not to be evaluated.
    void EndLine();
    const NcBlock& block() const { return m_block; }
    std::string_view reason() const { return m_reason; }
    // Whether the line had anything outside comments (after a leading "/"),
    // or was a "%" line.
    bool hasContent() const { return m_content; }
    bool percentLine() const { return m_percentLine; }

  private:
    enum class State : std::uint8_t {
        LineStart, // nothing but blanks so far
        Between,   // expecting a letter
        Comment,   // inside parentheses
        Skip,      // the rest of the line does not matter
        Number,    // the number after a letter
        Letters,   // letters after a letter: a macro word or a missing number
    };
    // Where a number is in its grammar.
    enum class Part : std::uint8_t {
        Start,
        Sign,
        Integer,
        Fraction,
        Exponent,
        ExponentSign,
        ExponentDigits
    };

    const char* FeedNumber(const char* at, const char* end);
    const char* ScanNumber(char letter, const char* at, const char* end, const char* readableEnd);
    const char* FeedOther(const char* at, const char* end);
    void StartWord(char letter);
    const char* FeedLetters(const char* at, const char* end);
    void EndLetters();
    void EndNumber();
    void LongDigit(char digit);
    void Reject(std::string_view reason);
    void RejectLetter(const char* what);
    void StoreWord(const WordValue& word);
    void StoreG(const WordValue& word);
    void StoreM(int code);
    bool StoreMillG(int code);
    bool StoreLatheG(int code);
    bool SlowValue(long double& value);
    void ResetLine();

    // What a byte is to ScanLine: the index of a letter a block may carry
    // (either case), or one of these.
    static constexpr std::uint8_t kFirstOtherKind = 26;
    static constexpr std::uint8_t kBlankKind = 26;   // space, tab
    static constexpr std::uint8_t kCommentKind = 27; // "("
    static constexpr std::uint8_t kEndMarkKind = 28; // ";"
    static constexpr std::uint8_t kOtherKind = 29;   // for the general reading

    Machine m_machine;
    std::uint32_t m_allowed = 0; // letters a block may carry
    std::array<std::uint8_t, 256> m_byteKinds{};
    State m_state = State::LineStart;
    bool m_content = false;
    bool m_percentLine = false;
    bool m_lineDone = false;
    NcBlock m_block;
    std::string_view m_reason;
    std::string m_reasonText;

    // The number being read.
    char m_letter = 0;
    Part m_part = Part::Start;
    bool m_negative = false;
    bool m_point = false;
    std::uint64_t m_mantissa = 0; // significant digits, while there are at most 19
    int m_significant = 0;
    std::int64_t m_scale = 0; // value = mantissa x 10^m_scale (before the exponent)
    std::string m_longDigits; // the significant digits once there are more than 19
    std::string m_letters;    // the first letters of a run of letters
    bool m_exponentNegative = false;
    std::int64_t m_exponent = 0;
};

} // namespace toolpath
