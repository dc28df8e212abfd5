// SPDX-License-Identifier: GPL-3.0-or-later
#include "sequence_numbering.h"

#include <algorithm>
#include <cstring>

namespace nc {
namespace {

// Warning prefixes: Text appends the word concerned, and kLargeNumber ends in N so that the new
// number follows it.
constexpr const char* kNotPlainNumber = "ｼｰｹﾝｽ番号が数字ではないので変更しません: ";
constexpr const char* kMissingTarget = "飛び先のｼｰｹﾝｽ番号がありません: ";
constexpr const char* kExpressionTarget = "飛び先が式なので変更しません: ";
constexpr const char* kKeptTarget = "飛び先のｼｰｹﾝｽ番号を残しました: ";
constexpr const char* kDigitFirst = "先頭が数字の行にはｼｰｹﾝｽ番号を付けません: ";
constexpr const char* kLargeNumber = "ｼｰｹﾝｽ番号が 99999 を超えました: N";

std::string Text(const char* message, std::string_view word) {
    std::string text(message);
    text.append(word);
    return text;
}

// The digits a line begins with (after a point, if it begins with one), as
// many as a message needs.
std::string_view LeadingDigits(std::string_view line, std::size_t at) {
    // At most 20 bytes are shown, counting a leading point, so ".123" at 0 gives ".123".
    constexpr std::size_t kShown = 20;
    std::size_t end = line[at] == '.' ? at + 1 : at;
    while (end < line.size() && end - at < kShown && IsDigit(line[end]))
        ++end;
    return line.substr(at, end - at);
}

// Two-digit pairs, so that a number takes half as many divisions.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes a number with at least `width` digits; returns the end.
char* WriteNumber(char* out, std::uint64_t number, int width) {
    // Twenty bytes hold any 64-bit value, whose largest has 20 digits.
    char digits[20];
    char* const digitsEnd = digits + sizeof digits;
    char* at = digitsEnd;
    // Digits are filled from the right, two per division: 12345 writes "45", then "23", and leaves
    // 1 for the single digit.
    while (number >= 100) {
        at -= 2;
        std::memcpy(at, kDigitPairs + 2 * (number % 100), 2);
        number /= 100;
    }
    if (number >= 10) {
        at -= 2;
        std::memcpy(at, kDigitPairs + 2 * number, 2);
    } else {
        *--at = static_cast<char>('0' + number);
    }
    const auto length = static_cast<int>(digitsEnd - at);
    // Zeros pad to `width` only when the number is shorter: 12 with width 4 gives "0012", while a
    // width of zero or less pads nothing.
    for (int pad = width - length; pad > 0; --pad)
        *out++ = '0';
    std::memcpy(out, at, static_cast<std::size_t>(length));
    return out + length;
}

// Appends the line with [cut, resume) replaced by the number ("N", the
// number and a blank when it is inserted), written in place: this is the
// work of almost every line.
void AppendWithNumber(ByteBuffer& out, std::string_view line, std::size_t cut, std::size_t resume,
                      std::uint64_t number, int width, bool inserted) {
    // Twenty digits plus the 'N' and the blank of an inserted number.
    constexpr std::size_t kNumberRoom = 20 + 2;
    char* at = out.Room(line.size() + kNumberRoom + static_cast<std::size_t>(std::max(width, 0)));
    // For an existing number, EditNumber passes cut as word.begin + 1, so the word's first byte
    // stays and only its digits, up to resume, are replaced.
    if (cut > 0) {
        std::memcpy(at, line.data(), cut);
        at += cut;
    }
    // When inserted, cut equals resume, so nothing is removed and 'N', the number and a blank go
    // in at that point.
    if (inserted) *at++ = 'N';
    at = WriteNumber(at, number, width);
    if (inserted) *at++ = ' ';
    const std::size_t rest = line.size() - resume;
    if (rest > 0) {
        std::memcpy(at, line.data() + resume, rest);
        at += rest;
    }
    out.Advance(at);
}

} // namespace

// Gives the same digits as WriteNumber with `width`, but pads directly in the string.
void AppendNumber(std::string& out, std::uint64_t number, int width) {
    char digits[20];
    const char* const end = WriteNumber(digits, number, 0);
    const auto length = static_cast<int>(end - digits);
    if (width > length) out.append(static_cast<std::size_t>(width - length), '0');
    out.append(digits, static_cast<std::size_t>(length));
}

SequenceNumbering::SequenceNumbering(const RenumberOptions& options, JumpTargets targets,
                                     EditReport& report)
    : m_options(options), m_targets(std::move(targets)), m_report(report) {
    StartProgram();
}

// Without targets, old numbers are recorded and a line that needs jump targets stops the edit.
SequenceNumbering::SequenceNumbering(const RenumberOptions& options, EditReport& report)
    : SequenceNumbering(options, JumpTargets{}, report) {
    m_targetsKnown = false;
}

// Restores a saved position; in Remove mode it fails when a target of this program has an ordinal
// below the blocks already done, e.g. base 10 and counter 13 give done 3, so a target at ordinal 2
// fails.
bool SequenceNumbering::GoOnFrom(const Position& position) {
    m_program = position.program;
    m_counter = position.counter;
    m_programBase = position.programBase;
    m_largeReported = position.largeReported;
    m_programTargets = &m_targets.Of(m_program);
    // Earlier programs held no jump, so none of their blocks is a target.
    if (m_options.mode != NumberMode::Remove) return true;
    const std::uint64_t done = m_counter - m_programBase;
    return std::none_of(
        m_programTargets->begin(), m_programTargets->end(),
        [done](const JumpTargets::Target& target) { return target.ordinal < done; });
}

bool SequenceNumbering::NeedsTargets(std::string_view line) {
    m_jumps.clear();
    FindJumps(line, m_jumps);
    return !m_jumps.empty();
}

// With restart each program numbers from start again; otherwise the counter runs on and
// programBase marks where this program began. The record holds old numbers of this program only.
void SequenceNumbering::StartProgram() {
    if (m_options.restart) m_counter = 0;
    m_programBase = m_counter;
    m_programTargets = &m_targets.Of(m_program);
    m_record.Clear();
}

std::uint64_t SequenceNumbering::NumberOf(std::uint64_t ordinal) const {
    // Callers pass counter minus base as the ordinal, so the sum is the counter itself: start 10,
    // step 10 and counter 3 give 40.
    return m_options.start + m_options.step * (m_programBase + ordinal);
}

std::uint64_t SequenceNumbering::NewNumber(std::uint64_t ordinal, std::int64_t lineNumber) {
    const std::uint64_t number = NumberOf(ordinal);
    // Only the first number above kLargestUsualNumber is reported; later ones pass silently.
    if (number > kLargestUsualNumber && !m_largeReported) {
        m_largeReported = true;
        m_number.clear();
        AppendNumber(m_number, number, m_options.width);
        m_report.Warn(lineNumber, Text(kLargeNumber, m_number));
    }
    return number;
}

bool SequenceNumbering::IsKeptTarget(const SequenceWord& word) const {
    const auto ordinal = OrdinalOf(*m_programTargets, word.value);
    // The word is kept when its value is a target and that target is this very block.
    return ordinal && *ordinal == m_counter - m_programBase;
}

void SequenceNumbering::Edit(std::string_view line, std::int64_t lineNumber, ByteBuffer& out) {
    // Once stopped, every later line is dropped too.
    if (m_stopAtNextLine || m_stopped) {
        m_stopped = true;
        return;
    }
    const BlockStart start = ReadBlockStart(line);
    if (start.programLine) {
        ++m_program;
        StartProgram();
    }
    // Lines that cannot take a number go out unchanged; a line starting with a digit is reported
    // only in All mode.
    if (!start.numberable) {
        if (start.digitFirst && m_options.mode == NumberMode::All)
            m_report.Warn(lineNumber, Text(kDigitFirst, LeadingDigits(line, start.firstWord)));
        out.Append(line);
        return;
    }
    if (!m_targets.mayHoldJumps() || !MayHoldJump(line)) {
        EditNumber(line, start, lineNumber, out);
        return;
    }
    if (!m_targetsKnown) {
        // A line with jumps cannot be finished before the targets are known, so the edit stops
        // there.
        if (NeedsTargets(line)) {
            m_stopped = true;
            return;
        }
        EditNumber(line, start, lineNumber, out);
        return;
    }
    m_numbered.clear();
    // The jumps are found again in the numbered text, so their positions match the line as it is
    // written.
    EditNumber(line, start, lineNumber, m_numbered);
    EditJumps(lineNumber, out);
}

void SequenceNumbering::EditNumber(std::string_view line, const BlockStart& start,
                                   std::int64_t lineNumber, ByteBuffer& out) {
    const SequenceWord& word = start.number;
    if (start.hasNumber && !word.plain) {
        m_report.Warn(lineNumber,
                      Text(kNotPlainNumber, line.substr(word.begin, word.end - word.begin)));
        out.Append(line);
        return;
    }
    if (!IsCounted(m_options.mode, start)) {
        out.Append(line);
        return;
    }
    // Recorded before the counter moves, so the ordinal is that of this block.
    if (!m_targetsKnown && start.hasNumber) m_record.Add(word.value, m_counter - m_programBase);
    if (m_options.mode == NumberMode::Remove) {
        const bool kept = IsKeptTarget(word);
        // The counter moves even for a kept target, so that later ordinals still match the
        // targets.
        ++m_counter;
        if (kept) {
            m_report.Warn(lineNumber,
                          Text(kKeptTarget, line.substr(word.begin, word.end - word.begin)));
            out.Append(line);
            return;
        }
        // Cuts from the word's start to blankEnd, dropping the number and the blanks after it.
        out.Append(line.substr(0, word.begin));
        out.Append(line.substr(word.blankEnd));
        ++m_report.numbersRemoved;
        return;
    }
    const std::uint64_t number = NewNumber(m_counter - m_programBase, lineNumber);
    ++m_counter;
    ++m_report.numbersWritten;
    if (start.hasNumber) {
        AppendWithNumber(out, line, word.begin + 1, word.end, number, m_options.width, false);
        return;
    }
    AppendWithNumber(out, line, start.insertAt, start.insertAt, number, m_options.width, true);
}

void SequenceNumbering::EditJumps(std::int64_t lineNumber, ByteBuffer& out) {
    // The text between jumps is copied as is; a jump is rewritten only when its target's new
    // number differs.
    const std::string_view line = m_numbered.view();
    m_jumps.clear();
    FindJumps(line, m_jumps);
    std::size_t copied = 0;
    for (const JumpSite& jump : m_jumps) {
        // An expression or a missing target is reported and left as written.
        if (!jump.plain) {
            m_report.Warn(lineNumber, Text(kExpressionTarget, JumpWord(line, jump)));
            continue;
        }
        const auto ordinal = OrdinalOf(*m_programTargets, jump.value);
        if (!ordinal) {
            m_report.Warn(lineNumber, Text(kMissingTarget, JumpWord(line, jump)));
            continue;
        }
        // A target keeps its number when numbers are removed; a jump whose
        // number stays the same keeps its digits as written.
        const std::uint64_t number = NumberOf(*ordinal);
        // In Remove mode the targets keep their numbers, so no jump changes.
        if (m_options.mode == NumberMode::Remove || number == jump.value) continue;
        out.Append(line.substr(copied, jump.begin - copied));
        m_number.clear();
        AppendNumber(m_number, number, m_options.width);
        out.Append(m_number);
        copied = jump.end;
        ++m_report.jumpsRewritten;
    }
    out.Append(line.substr(copied));
}

} // namespace nc
