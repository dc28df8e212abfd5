// SPDX-License-Identifier: GPL-3.0-or-later
#include "sequence_numbering.h"

#include <algorithm>
#include <cstring>

namespace nc {
namespace {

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

// The digits a line begins with, as many as a message needs.
std::string_view LeadingDigits(std::string_view line, std::size_t at) {
    constexpr std::size_t kShown = 20;
    std::size_t end = at;
    while (end < line.size() && end - at < kShown && IsDigit(line[end]))
        ++end;
    return line.substr(at, end - at);
}

// Writes a number with at least `width` digits; returns the end.
char* WriteNumber(char* out, std::uint64_t number, int width) {
    int length = 1;
    for (std::uint64_t rest = number; rest >= 10; rest /= 10)
        ++length;
    for (int pad = width - length; pad > 0; --pad)
        *out++ = '0';
    char* const end = out + length;
    for (char* at = end; at != out; number /= 10)
        *--at = static_cast<char>('0' + number % 10);
    return end;
}

// Appends the line with [cut, resume) replaced by the number ("N", the
// number and a blank when it is inserted), written in place: this is the
// work of almost every line.
void AppendWithNumber(ByteBuffer& out, std::string_view line, std::size_t cut, std::size_t resume,
                      std::uint64_t number, int width, bool inserted) {
    constexpr std::size_t kNumberRoom = 20 + 2;
    char* at = out.Room(line.size() + kNumberRoom + static_cast<std::size_t>(std::max(width, 0)));
    if (cut > 0) {
        std::memcpy(at, line.data(), cut);
        at += cut;
    }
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

void SequenceNumbering::StartProgram() {
    if (m_options.restart) m_counter = 0;
    m_programBase = m_counter;
    m_programTargets = &m_targets.Of(m_program);
}

std::uint64_t SequenceNumbering::NumberOf(std::uint64_t ordinal) const {
    return m_options.start + m_options.step * (m_programBase + ordinal);
}

std::uint64_t SequenceNumbering::NewNumber(std::uint64_t ordinal, std::int64_t lineNumber) {
    const std::uint64_t number = NumberOf(ordinal);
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
    return ordinal && *ordinal == m_counter - m_programBase;
}

void SequenceNumbering::Edit(std::string_view line, std::int64_t lineNumber, ByteBuffer& out) {
    const BlockStart start = ReadBlockStart(line);
    if (start.programLine) {
        ++m_program;
        StartProgram();
    }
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
    m_numbered.clear();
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
    if (m_options.mode == NumberMode::Remove) {
        const bool kept = IsKeptTarget(word);
        ++m_counter;
        if (kept) {
            m_report.Warn(lineNumber,
                          Text(kKeptTarget, line.substr(word.begin, word.end - word.begin)));
            out.Append(line);
            return;
        }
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
    const std::string_view line = m_numbered.view();
    m_jumps.clear();
    FindJumps(line, m_jumps);
    std::size_t copied = 0;
    for (const JumpSite& jump : m_jumps) {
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
