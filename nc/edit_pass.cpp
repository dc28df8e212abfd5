// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit_pass.h"

#include "nc_error.h"
#include "nc_writer.h"
#include "paths.h"
#include "text_lines.h"

#include <algorithm>
#include <optional>

namespace nc {
namespace {

constexpr const char* kCutAtNul = "NUL ﾊﾞｲﾄがあるので、ここから後は書き出していません";

// The survey takes the first half of the progress bar, which a second
// survey pass does not move back.
void SurveyFile(const std::string& source, LineEditor& editor, const FormQuestion& ask,
                const Progress& progress) {
    std::uint64_t shown = 0;
    do {
        NcReader reader(source, ask);
        std::string_view block;
        while (reader.NextBlock(block)) {
            const bool more = editor.SurveyBlock(block);
            shown = std::max(shown, reader.bytesDone() / 2);
            if (progress) progress(shown, reader.fileSize());
            if (!more) break;
        }
    } while (editor.EndSurvey());
}

// The editing pass over the text, line by line, as it arrives in blocks of
// whole lines.
class LinePass final {
  public:
    LinePass(LineEditor& editor, ByteBuffer& out) : m_editor(editor), m_out(out) {}

    void Block(std::string_view text) {
        if (m_editor.CopiesUnchangedLines()) {
            CopyUnchangedLines(text);
            return;
        }
        TextLines lines(text);
        std::string_view line;
        while (lines.Next(line))
            EditLine(line, lines);
    }

    std::int64_t lineNumber() const { return m_lineNumber; }
    bool lastLineEnded() const { return m_lastLineEnded; }

  private:
    void EditLine(std::string_view line, const TextLines& lines) {
        const char* lineEnd = line.data() + line.size();
        const std::string_view terminator(lineEnd,
                                          static_cast<std::size_t>(lines.position() - lineEnd));
        const std::size_t before = m_out.size();
        m_editor.Edit(line, terminator, ++m_lineNumber, m_out);
        KeepLineApart(before);
        m_lastLineEnded = !terminator.empty();
    }

    // The lines before the one where the editor may change a byte are
    // written as they stand, in one piece; that line goes through the editor.
    void CopyUnchangedLines(std::string_view text) {
        const char* at = text.data();
        const char* const end = at + text.size();
        while (at != end) {
            // A bare LF after a lone CR must be seen by KeepLineApart.
            const char* change = m_afterLoneCr && *at == '\n' ? at : m_editor.FirstChange(at, end);
            if (change != at) {
                const char* lastBreak = change == end ? nullptr : FindLastLineBreak(at, change);
                const char* unchangedEnd = change == end          ? end
                                           : lastBreak == nullptr ? at
                                                                  : lastBreak + 1;
                if (unchangedEnd != at) {
                    CopyLines(std::string_view(at, static_cast<std::size_t>(unchangedEnd - at)));
                    at = unchangedEnd;
                    if (at == end) return;
                }
            }
            TextLines lines(std::string_view(at, static_cast<std::size_t>(end - at)));
            std::string_view line;
            lines.Next(line);
            EditLine(line, lines);
            at = lines.position();
        }
    }

    void CopyLines(std::string_view lines) {
        m_out.Append(lines);
        const bool ended = lines.back() == '\r' || lines.back() == '\n';
        m_lineNumber += static_cast<std::int64_t>(CountLineEnds(lines)) + (ended ? 0 : 1);
        m_lastLineEnded = ended;
        m_afterLoneCr = lines.back() == '\r';
    }

    // A line written as a bare LF right after a line ended by a lone CR would
    // make one CR LF of the two, and the lines after it would move up: it is
    // ended by a CR instead.
    void KeepLineApart(std::size_t lineStart) {
        const std::string_view written = m_out.view().substr(lineStart);
        if (written.empty()) return;
        if (m_afterLoneCr && written == "\n") {
            m_out.Truncate(lineStart);
            m_out.Append("\r");
            return;
        }
        m_afterLoneCr = written.back() == '\r';
    }

    LineEditor& m_editor;
    ByteBuffer& m_out;
    std::int64_t m_lineNumber = 0;
    bool m_afterLoneCr = false;
    bool m_lastLineEnded = true;
};

} // namespace

void RunEditPass(const std::string& source, const std::string& output, LineEditor& editor,
                 const FormQuestion& ask, EditReport& report, const Progress& progress) {
    if (platform::SameFile(source, output)) throw NcError(CannotCreateMessage(output));
    std::optional<bool> answer;
    const FormQuestion askOnce = [&] {
        if (!answer) answer = ask ? ask() : false;
        return *answer;
    };
    const bool surveys = editor.Surveys();
    if (surveys) SurveyFile(source, editor, askOnce, progress);
    NcReader reader(source, askOnce);
    NcWriter writer(output);
    LinePass pass(editor, writer.buffer());
    std::string_view block;
    while (reader.NextBlock(block)) {
        pass.Block(block);
        writer.FlushIfFull();
        if (progress) {
            const std::uint64_t done = reader.bytesDone();
            progress(surveys ? (reader.fileSize() + done) / 2 : done, reader.fileSize());
        }
    }
    writer.Commit();
    if (reader.endsAtNul() && !reader.textWasEmpty())
        report.Warn(pass.lineNumber() + (pass.lastLineEnded() ? 1 : 0), kCutAtNul);
    if (progress) progress(reader.fileSize(), reader.fileSize());
}

} // namespace nc
