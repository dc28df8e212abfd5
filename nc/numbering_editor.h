// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "edit_pass.h"
#include "numbering_survey.h"

#include <string_view>
#include <utility>

namespace nc {

// A line editor that numbers or removes sequence numbers: the survey of the
// jump targets and the stop for it are the numbering's. It looks quickly
// for jumps first; only a file with jumps is surveyed line by line for the
// numbers they lead to.
class NumberingEditor : public LineEditor {
  public:
    NumberingEditor(const RenumberOptions& options, EditReport& report,
                    JumpScout::Prepare prepare = {})
        : m_numbering(options, report, std::move(prepare)) {}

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

  protected:
    SequenceNumbering& numbering() { return m_numbering.numbering(); }

  private:
    NumberingSurvey m_numbering;
};

} // namespace nc
