// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbering_survey.h"

namespace nc {

bool NumberingSurvey::EndSurvey() {
    if (m_finder.EndLook()) return true;
    JumpTargets targets = std::move(m_finder).Finish();
    if (!m_numbering) {
        m_numbering.emplace(m_options, std::move(targets), m_report);
        return false;
    }
    const SequenceNumbering::Position stoppedAt = m_numbering->position();
    JumpTargets spare = targets;
    m_numbering.emplace(m_options, std::move(targets), m_report);
    m_goesOn = m_numbering->GoOnFrom(stoppedAt);
    if (!m_goesOn) m_numbering.emplace(m_options, std::move(spare), m_report);
    return false;
}

} // namespace nc
