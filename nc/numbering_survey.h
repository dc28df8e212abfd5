// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "edit_report.h"
#include "jump_targets.h"
#include "sequence_numbering.h"

#include <optional>
#include <string_view>

namespace nc {

// The numbering of an edit and the survey of the jump targets it needs. The
// numbering either waits for the survey or begins before it, as though the
// file held no jump, and stops at the first line that needs the targets:
// most files hold none, and are then read once instead of twice.
class NumberingSurvey final {
  public:
    NumberingSurvey(const RenumberOptions& options, EditReport& report,
                    JumpScout::Prepare prepare = {})
        : m_options(options), m_report(report), m_finder(options.mode, std::move(prepare)) {}

    // The numbering begins now, without the targets.
    void BeginWithoutTargets() { m_numbering.emplace(m_options, m_report); }

    // The survey: a text of whole lines in the current look.
    void SurveyBlock(std::string_view text) { m_finder.Block(text); }
    // Ends the current look; true when the file is to be read once more. At
    // the end the numbering is ready to begin, or to go on from where it
    // stopped, or, when the lines it numbered would come out otherwise, to
    // begin again (see goesOn).
    bool EndSurvey();
    // Whether a numbering that stopped goes on after the survey.
    bool goesOn() const { return m_goesOn; }
    // After EndSurvey gave true, for a first look that began at the line
    // the numbering stopped at: whether the look to come may begin there
    // too, the numbering having recorded what it needs of the lines before.
    bool LookOnFromStop();

    SequenceNumbering& numbering() { return *m_numbering; }
    const SequenceNumbering& numbering() const { return *m_numbering; }

  private:
    RenumberOptions m_options;
    EditReport& m_report;
    JumpTargetFinder m_finder;
    std::optional<SequenceNumbering> m_numbering;
    bool m_goesOn = false;
};

} // namespace nc
