// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit_pass.h"

#include "blocks_ahead.h"
#include "nc_error.h"
#include "nc_writer.h"
#include "paths.h"
#include "text_lines.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace nc {
namespace {

constexpr const char* kCutAtNul = "NUL ﾊﾞｲﾄがあるので、ここから後は書き出していません";

// The survey takes the first half of the progress bar, which a second
// survey pass does not move back. The first pass reads from the line at
// `firstFrom` (a file offset, in a file whose text is not empty) on.
void SurveyFile(const std::string& source, LineEditor& editor, const FormQuestion& ask,
                const Progress& progress, std::uint64_t firstFrom = 0) {
    std::uint64_t shown = 0;
    std::uint64_t from = firstFrom;
    for (;;) {
        std::optional<NcReader> part;
        if (from > 0) part.emplace(source, from, UINT64_MAX);
        NcReader& reader = part ? *part : part.emplace(source, ask);
        BlocksAhead blocks(reader);
        std::string_view block;
        while (blocks.Next(block)) {
            const bool more = editor.SurveyBlock(block);
            shown = std::max(shown, blocks.bytesDone() / 2);
            if (progress) progress(shown, reader.fileSize());
            if (!more) break;
        }
        if (!editor.EndSurvey()) return;
        from = firstFrom > 0 && editor.LookOnFromStop() ? firstFrom : 0;
    }
}

// The editing pass over the text, line by line, as it arrives in blocks of
// whole lines. It stops at a line where the editor stops for its survey.
class LinePass final {
  public:
    // `mayStop`: the editor began before its survey.
    LinePass(LineEditor& editor, ByteBuffer& out, bool mayStop)
        : m_editor(editor), m_out(out), m_quickLines(editor.HasQuickLines()), m_mayStop(mayStop) {}

    // Returns where the editing stopped: the end of the text, or the line
    // at which the editor stopped.
    const char* Block(const char* at, const char* end) {
        if (m_editor.CopiesUnchangedLines()) return CopyUnchangedLines(at, end);
        while (at != end) {
            const char* quickEnd =
                m_quickLines ? m_editor.EditQuickLines(at, end, m_lineNumber, m_out) : at;
            if (quickEnd != at) {
                // Those lines were written with text and LF: none ends with a lone CR.
                m_afterLoneCr = false;
                m_lastLineEnded = true;
                at = quickEnd;
                if (at == end) return end;
            }
            const char* next = EditLine(at, end);
            if (next == at) return at;
            at = next;
        }
        return end;
    }

    std::int64_t lineNumber() const { return m_lineNumber; }
    bool lastLineEnded() const { return m_lastLineEnded; }

  private:
    // Edits the line at `at`; returns where the next one starts, or `at`
    // when the editor stopped there.
    const char* EditLine(const char* at, const char* end) {
        TextLines lines(std::string_view(at, static_cast<std::size_t>(end - at)));
        std::string_view line;
        lines.Next(line);
        const char* lineEnd = line.data() + line.size();
        const std::string_view terminator(lineEnd,
                                          static_cast<std::size_t>(lines.position() - lineEnd));
        const std::size_t before = m_out.size();
        m_editor.Edit(line, terminator, m_lineNumber + 1, m_out);
        if (m_mayStop && m_editor.Stopped()) return at;
        ++m_lineNumber;
        KeepLineApart(before);
        m_lastLineEnded = !terminator.empty();
        return lines.position();
    }

    // The lines before the one where the editor may change a byte are
    // written as they stand, in one piece; that line goes through the editor.
    const char* CopyUnchangedLines(const char* at, const char* end) {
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
                    if (at == end) return end;
                }
            }
            const char* next = EditLine(at, end);
            if (next == at) return at;
            at = next;
        }
        return end;
    }

    void CopyLines(std::string_view lines) {
        const std::size_t lineEnds = AppendCountingLineEnds(lines, m_out);
        const bool ended = lines.back() == '\r' || lines.back() == '\n';
        m_lineNumber += static_cast<std::int64_t>(lineEnds) + (ended ? 0 : 1);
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
    const bool m_quickLines;
    const bool m_mayStop;
    std::int64_t m_lineNumber = 0;
    bool m_afterLoneCr = false;
    bool m_lastLineEnded = true;
};

// Warnings given before a late survey, held back until it shows that the
// lines they are about stand. Past this many the survey is made at once.
constexpr std::size_t kMostHeldWarnings = 1000;

class EditRun final {
  public:
    EditRun(const std::string& source, const std::string& output, LineEditor& editor,
            const FormQuestion& ask, EditReport& report, const Progress& progress)
        : m_source(source), m_output(output), m_editor(editor), m_ask(ask), m_report(report),
          m_progress(progress), m_listener(std::move(report.onWarning)), m_start(report) {}

    ~EditRun() { m_report.onWarning = std::move(m_listener); }
    EditRun(const EditRun&) = delete;
    EditRun& operator=(const EditRun&) = delete;

    void Run() {
        const bool surveys = m_editor.Surveys();
        m_surveyLate = surveys && m_editor.BeginsBeforeSurvey();
        if (surveys && !m_surveyLate) SurveyFile(m_source, m_editor, m_ask, m_progress);
        HoldWarnings(m_surveyLate);
        while (!EditFile()) {
            // What was written before the survey does not stand.
            m_held.clear();
            m_report = m_start;
            HoldWarnings(false);
        }
        HoldWarnings(false);
    }

  private:
    // Returns false when the edit is to start over.
    bool EditFile() {
        NcReader reader(m_source, m_ask);
        NcWriter writer(m_output);
        LinePass pass(m_editor, writer.buffer(), m_surveyLate);
        BlocksAhead blocks(reader);
        std::string_view block;
        const bool halves = m_editor.Surveys() && !m_surveyLate;
        while (blocks.Next(block)) {
            const char* at = block.data();
            const char* const end = at + block.size();
            while ((at = pass.Block(at, end)) != end) {
                // The lines before the one stopped at hold no jump.
                const std::uint64_t stoppedAt =
                    reader.textWasEmpty()
                        ? 0
                        : blocks.bytesDone() - static_cast<std::uint64_t>(end - at);
                SurveyFile(m_source, m_editor, m_ask, {}, stoppedAt);
                if (!m_editor.GoesOn()) return false;
                HoldWarnings(false);
            }
            writer.FlushIfFull();
            if (m_progress) {
                const std::uint64_t done = blocks.bytesDone();
                // An edit that starts over does not move the bar back.
                m_shown = std::max(m_shown, halves ? (reader.fileSize() + done) / 2 : done);
                m_progress(m_shown, reader.fileSize());
            }
        }
        writer.Commit();
        if (reader.endsAtNul() && !reader.textWasEmpty())
            m_report.Warn(pass.lineNumber() + (pass.lastLineEnded() ? 1 : 0), kCutAtNul);
        if (m_progress) m_progress(reader.fileSize(), reader.fileSize());
        return true;
    }

    // Holds warnings back, or passes on those held and every later one.
    void HoldWarnings(bool hold) {
        if (hold) {
            m_report.onWarning = [this](const EditWarning& warning) {
                m_held.push_back(warning);
                if (m_held.size() == kMostHeldWarnings) m_editor.StopAtNextLine();
            };
            return;
        }
        m_report.onWarning = m_listener;
        if (m_listener) {
            for (const EditWarning& warning : m_held)
                m_listener(warning);
        }
        m_held.clear();
    }

    const std::string& m_source;
    const std::string& m_output;
    LineEditor& m_editor;
    const FormQuestion& m_ask;
    EditReport& m_report;
    const Progress& m_progress;
    std::function<void(const EditWarning&)> m_listener;
    EditReport m_start; // the report as it was, for starting over
    std::vector<EditWarning> m_held;
    bool m_surveyLate = false;
    std::uint64_t m_shown = 0;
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
    EditRun(source, output, editor, askOnce, report, progress).Run();
}

} // namespace nc
