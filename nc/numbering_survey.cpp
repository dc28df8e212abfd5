// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbering_survey.h"

namespace nc {

bool NumberingSurvey::EndSurvey() {
    // While EndLook asks for another look, the targets stay with the finder.
    if (m_finder.EndLook()) return true;
    JumpTargets targets = std::move(m_finder).Finish();
    if (!m_numbering) {
        m_numbering.emplace(m_options, std::move(targets), m_report);
        return false;
    }
    const SequenceNumbering::Position stoppedAt = m_numbering->position();
    // Copied before the move: when the numbering cannot go on from where it stopped, a fresh one
    // begins again with the same targets.
    JumpTargets spare = targets;
    m_numbering.emplace(m_options, std::move(targets), m_report);
    m_goesOn = m_numbering->GoOnFrom(stoppedAt);
    if (!m_goesOn) m_numbering.emplace(m_options, std::move(spare), m_report);
    return false;
}

bool NumberingSurvey::LookOnFromStop() {
    if (!m_numbering || !m_numbering->stopped()) return false;
    const SequenceNumbering::Position at = m_numbering->position();
    // The next look begins at the stopped line, counted from its program's base, with the numbers
    // the numbering recorded before it.
    return m_finder.StartSurveyAt(at.program, at.counter - at.programBase, m_numbering->record());
}

} // namespace nc
