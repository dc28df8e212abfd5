// SPDX-License-Identifier: GPL-3.0-or-later
#include "renumber.h"

#include "edit_pass.h"
#include "numbering_survey.h"

namespace nc {
namespace {

class RenumberEditor final : public LineEditor {
  public:
    RenumberEditor(const RenumberOptions& options, EditReport& report)
        : m_numbering(options, report) {}

    bool Surveys() const override { return true; }

    // A quick look for jumps first; only a file with jumps is surveyed line
    // by line for the numbers they lead to.
    bool SurveyBlock(std::string_view text) override {
        m_numbering.SurveyBlock(text);
        return true;
    }

    bool EndSurvey() override { return m_numbering.EndSurvey(); }

    bool BeginsBeforeSurvey() override {
        m_numbering.BeginWithoutTargets();
        return true;
    }
    bool Stopped() const override { return m_numbering.numbering().stopped(); }
    void StopAtNextLine() override { m_numbering.numbering().StopAtNextLine(); }
    bool GoesOn() const override { return m_numbering.goesOn(); }
    bool LookOnFromStop() override { return m_numbering.LookOnFromStop(); }

    void Edit(std::string_view line, std::string_view terminator, std::int64_t lineNumber,
              ByteBuffer& out) override {
        SequenceNumbering& numbering = m_numbering.numbering();
        numbering.Edit(line, lineNumber, out);
        if (!numbering.stopped()) out.Append(terminator);
    }

    bool HasQuickLines() const override { return true; }
    const char* EditQuickLines(const char* at, const char* end, std::int64_t& lineNumber,
                               ByteBuffer& out) override {
        return m_numbering.numbering().EditCommonLines(at, end, lineNumber, out);
    }

  private:
    NumberingSurvey m_numbering;
};

} // namespace

void Renumber(const std::string& source, const std::string& output, const RenumberOptions& options,
              const FormQuestion& ask, EditReport& report, const Progress& progress) {
    RenumberEditor editor(options, report);
    RunEditPass(source, output, editor, ask, report, progress);
}

} // namespace nc
