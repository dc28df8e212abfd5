// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean_up.h"

#include "edit_pass.h"
#include "numbering_survey.h"

#include <optional>

namespace nc {
namespace {

RenumberOptions RemoveNumbers() {
    RenumberOptions numbering;
    numbering.mode = NumberMode::Remove;
    return numbering;
}

class CleanEditor final : public LineEditor {
  public:
    CleanEditor(const CleanOptions& options, EditReport& report)
        : m_options(options), m_report(report),
          m_numbering(RemoveNumbers(), report,
                      [this](std::string_view line) { return BeforeNumbers(line, false); }) {}

    bool Surveys() const override { return m_options.numbers; }

    // Without the steps that change every line or look at its words, a line
    // without a byte to clean comes out as it stands.
    bool CopiesUnchangedLines() const override {
        return !m_options.numbers && m_options.blanks == BlankRule::Keep && !m_options.blankLines &&
               m_options.lineEnds == LineEnd::Keep;
    }

    const char* FirstChange(const char* at, const char* end) const override {
        return FindByteToClean(at, end, m_bytesToClean);
    }

    // The numbers are looked at as the steps before them leave the line: a
    // quick look for jumps first, then, in a file with jumps, every line.
    bool SurveyBlock(std::string_view text) override {
        m_numbering.SurveyBlock(text);
        return true;
    }

    bool EndSurvey() override { return m_numbering.EndSurvey(); }

    bool BeginsBeforeSurvey() override {
        m_numbering.BeginWithoutTargets();
        return true;
    }
    bool Stopped() const override { return m_options.numbers && m_numbering.numbering().stopped(); }
    void StopAtNextLine() override { m_numbering.numbering().StopAtNextLine(); }
    bool GoesOn() const override { return m_numbering.goesOn(); }
    bool LookOnFromStop() override { return m_numbering.LookOnFromStop(); }

    void Edit(std::string_view line, std::string_view terminator, std::int64_t lineNumber,
              ByteBuffer& out) override {
        // A line the numbering stops at is left for later, uncounted.
        const std::uint64_t commentsBefore = m_report.commentsRemoved;
        const auto before = BeforeNumbers(line, true);
        if (!before) {
            ++m_report.linesRemoved;
            return;
        }
        std::string_view text = *before;
        if (m_options.numbers) {
            m_numbered.clear();
            m_numbering.numbering().Edit(text, lineNumber, m_numbered);
            if (m_numbering.numbering().stopped()) {
                m_report.commentsRemoved = commentsBefore;
                return;
            }
            text = m_numbered.view();
        }
        text = Step(text, [this](std::string_view in, std::string& cleaned) {
            return SetBlanks(in, m_options.blanks, cleaned);
        });
        if (m_options.upperCase) text = Step(text, UpperCaseWords);
        if (m_options.blankLines && IsBlankLine(text)) {
            ++m_report.linesRemoved;
            return;
        }
        out.Append(text);
        out.Append(Terminator(terminator));
    }

    // With only the steps that leave a line without a byte to clean as it
    // stands and then remove its number, such a line takes the numbering's
    // quick path.
    bool HasQuickLines() const override {
        return m_options.numbers && m_options.blanks == BlankRule::Keep && !m_options.upperCase &&
               !m_options.blankLines && m_options.lineEnds == LineEnd::Keep;
    }

    const char* EditQuickLines(const char* at, const char* end, std::int64_t& lineNumber,
                               ByteBuffer& out) override {
        LineStops stops;
        stops.commentOpeners = m_options.comments;
        stops.controlBytes = m_options.controlBytes;
        return m_numbering.numbering().EditCommonLines(at, end, lineNumber, out, stops);
    }

  private:
    // The line after the control bytes and comments went; nothing when
    // removing its comments left it blank. `counted`: in the report.
    std::optional<std::string_view> BeforeNumbers(std::string_view line, bool counted) {
        std::string_view text = line;
        if (m_options.controlBytes) text = Step(text, RemoveControlBytes);
        if (!m_options.comments) return text;
        std::size_t removed = 0;
        text = Step(text, [&removed](std::string_view in, std::string& out) {
            removed = RemoveComments(in, out);
            return removed > 0;
        });
        if (counted) m_report.commentsRemoved += removed;
        if (removed > 0 && IsBlankLine(text)) return std::nullopt;
        return text;
    }

    // Runs one step into the next scratch buffer; the line as it was when the
    // step changes nothing.
    template <typename Clean> std::string_view Step(std::string_view text, Clean clean) {
        std::string& scratch = m_scratch[m_nextScratch];
        scratch.clear();
        if (!clean(text, scratch)) return text;
        m_nextScratch ^= 1;
        return scratch;
    }

    std::string_view Terminator(std::string_view terminator) const {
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

    CleanOptions m_options;
    BytesToClean m_bytesToClean{m_options.controlBytes, m_options.comments, m_options.upperCase};
    EditReport& m_report;
    NumberingSurvey m_numbering;
    ByteBuffer m_numbered;
    std::string m_scratch[2];
    int m_nextScratch = 0;
};

} // namespace

void CleanUp(const std::string& source, const std::string& output, const CleanOptions& options,
             const FormQuestion& ask, EditReport& report, const Progress& progress) {
    CleanEditor editor(options, report);
    RunEditPass(source, output, editor, ask, report, progress);
}

} // namespace nc
