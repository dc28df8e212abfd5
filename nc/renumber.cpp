#include "renumber.h"

#include "edit_pass.h"

#include <optional>

namespace nc {
namespace {

class RenumberEditor final : public LineEditor {
  public:
    RenumberEditor(const RenumberOptions& options, EditReport& report)
        : m_options(options), m_report(report), m_survey(options.mode) {}

    bool Surveys() const override { return true; }
    void Survey(std::string_view line) override { m_survey.Line(line); }
    void EndSurvey() override {
        m_numbering.emplace(m_options, std::move(m_survey).Finish(), m_report);
    }
    void Edit(std::string_view line, std::string_view terminator, std::int64_t lineNumber,
              ByteBuffer& out) override {
        m_numbering->Edit(line, lineNumber, out);
        out.Append(terminator);
    }

  private:
    RenumberOptions m_options;
    EditReport& m_report;
    JumpTargetSurvey m_survey;
    std::optional<SequenceNumbering> m_numbering;
};

} // namespace

void Renumber(const std::string& source, const std::string& output, const RenumberOptions& options,
              const FormQuestion& ask, EditReport& report, const Progress& progress) {
    RenumberEditor editor(options, report);
    RunEditPass(source, output, editor, ask, progress);
}

} // namespace nc
