// SPDX-License-Identifier: GPL-3.0-or-later
#include "renumber.h"

#include "edit_pass.h"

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
        m_finder.Block(text);
        return true;
    }

    bool EndSurvey() override {
        if (m_finder.EndLook()) return true;
        m_numbering.emplace(m_options, std::move(m_finder).Finish(), m_report);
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
    JumpTargetFinder m_finder{m_options.mode};
    std::optional<SequenceNumbering> m_numbering;
};

} // namespace

void Renumber(const std::string& source, const std::string& output, const RenumberOptions& options,
              const FormQuestion& ask, EditReport& report, const Progress& progress) {
    RenumberEditor editor(options, report);
    RunEditPass(source, output, editor, ask, report, progress);
}

} // namespace nc
