// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean_editor.h"

namespace nc {
namespace {

// Numbering options with only the mode changed, to removal; every other field keeps its default.
RenumberOptions RemoveNumbers() {
    RenumberOptions numbering;
    numbering.mode = NumberMode::Remove;
    return numbering;
}

} // namespace

// The numbering gets BeforeNumbers with counted false, so lines it reads outside Edit pass through
// the same control-byte and comment steps without adding to the report's comment count.
CleanEditor::CleanEditor(const CleanOptions& options, EditReport& report, QuickCleaning::Kind kind)
    : NumberingEditor(RemoveNumbers(), report,
                      [this](std::string_view line) { return BeforeNumbers(line, false); }),
      m_options(options), m_report(report), m_quick(options, kind) {}

void CleanEditor::Edit(std::string_view line, std::string_view terminator, std::int64_t lineNumber,
                       ByteBuffer& out) {
    // A line the numbering stops at is left for later, uncounted.
    const std::uint64_t commentsBefore = m_report.commentsRemoved;
    // Counted here, so comments removed go into the report; a line that removing comments left
    // blank is dropped and counted as a removed line.
    const auto before = BeforeNumbers(line, true);
    if (!before) {
        ++m_report.linesRemoved;
        return;
    }
    std::string_view text = *before;
    if (m_options.numbers) {
        m_numbered.clear();
        numbering().Edit(text, lineNumber, m_numbered);
        if (numbering().stopped()) {
            // Restores the count taken before BeforeNumbers, since this line will go through Edit
            // again.
            m_report.commentsRemoved = commentsBefore;
            return;
        }
        text = m_numbered.view();
    }
    // Step alternates two scratch buffers, so each step reads the last one's output while writing
    // into the other; text may point into either buffer or into m_numbered.
    text = Step(text, [this](std::string_view in, std::string& cleaned) {
        return SetBlanks(in, m_options.blanks, cleaned);
    });
    if (m_options.upperCase) text = Step(text, UpperCaseWords);
    // Blank lines go last, so a line left blank only by the earlier steps also goes.
    if (m_options.blankLines && IsBlankLine(text)) {
        ++m_report.linesRemoved;
        return;
    }
    out.Append(text);
    out.Append(Terminator(terminator));
}

const char* CleanEditor::EditQuickLines(const char* at, const char* end, std::int64_t& lineNumber,
                                        ByteBuffer& out) {
    // The numbering's common-line path is told which bytes to stop at: comment openers and control
    // bytes, when those steps are on.
    if (!m_options.numbers) return m_quick.EditLines(at, end, lineNumber, out);
    LineStops stops;
    stops.commentOpeners = m_options.comments;
    stops.controlBytes = m_options.controlBytes;
    return numbering().EditCommonLines(at, end, lineNumber, out, stops);
}

std::optional<std::string_view> CleanEditor::BeforeNumbers(std::string_view line, bool counted) {
    std::string_view text = line;
    if (m_options.controlBytes) text = Step(text, RemoveControlBytes);
    if (!m_options.comments) return text;
    std::size_t removed = 0;
    text = Step(text, [&removed](std::string_view in, std::string& cleaned) {
        removed = RemoveComments(in, cleaned);
        return removed > 0;
    });
    if (counted) m_report.commentsRemoved += removed;
    // A line that held no comment but is blank stays; only the blank-lines step can remove it.
    if (removed > 0 && IsBlankLine(text)) return std::nullopt;
    return text;
}

std::string_view CleanEditor::Terminator(std::string_view terminator) const {
    // A last line without a terminator gets none, whatever the line-end option says.
    if (terminator.empty()) return terminator;
    switch (m_options.lineEnds) {
    case LineEnd::CrLf:
        return "\r\n";
    case LineEnd::Lf:
        return "\n";
    case LineEnd::Keep:
        break;
    }
    return terminator;
}

} // namespace nc
