// SPDX-License-Identifier: GPL-3.0-or-later
#include "renumber.h"

#include "edit_pass.h"
#include "text_lines.h"

#include <optional>

namespace nc {
namespace {

class RenumberEditor final : public LineEditor {
  public:
    RenumberEditor(const RenumberOptions& options, EditReport& report)
        : m_options(options), m_report(report) {}

    bool Surveys() const override { return true; }

    // A quick look for jumps first; only a file with jumps is surveyed line
    // by line for the numbers they lead to.
    bool SurveyBlock(std::string_view text) override {
        if (!m_surveying) {
            m_scout.Block(text);
            return true;
        }
        TextLines lines(text);
        std::string_view line;
        while (lines.Next(line))
            m_survey->Line(line);
        return true;
    }

    bool EndSurvey() override {
        if (!m_surveying) {
            auto named = std::move(m_scout).Finish();
            if (!named.empty()) {
                m_survey.emplace(m_options.mode, std::move(named));
                m_surveying = true;
                return true;
            }
        }
        m_numbering.emplace(m_options, m_survey ? std::move(*m_survey).Finish() : JumpTargets{},
                            m_report);
        return false;
    }

    void Edit(std::string_view line, std::string_view terminator, std::int64_t lineNumber,
              ByteBuffer& out) override {
        m_numbering->Edit(line, lineNumber, out);
        out.Append(terminator);
    }

  private:
    RenumberOptions m_options;
    EditReport& m_report;
    JumpScout m_scout;
    bool m_surveying = false;
    std::optional<JumpTargetSurvey> m_survey;
    std::optional<SequenceNumbering> m_numbering;
};

} // namespace

void Renumber(const std::string& source, const std::string& output, const RenumberOptions& options,
              const FormQuestion& ask, EditReport& report, const Progress& progress) {
    RenumberEditor editor(options, report);
    RunEditPass(source, output, editor, ask, progress);
}

} // namespace nc
