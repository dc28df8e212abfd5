// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_boxes.h"

namespace toolpath {

void RunBoxes::Add(std::size_t index, const Box3& box) {
    // Moves come in order, so `run` is the last run or the next one. A new run's upTo starts from
    // the previous total.
    const std::size_t run = index / kRunMoves;
    if (run == m_runs.size()) {
        m_runs.emplace_back();
        m_upTo.push_back(m_upTo.empty() ? Box3{} : m_upTo.back());
    }
    m_runs[run].Add(box);
    m_upTo[run].Add(box);
}

void RunBoxes::clear() {
    m_runs.clear();
    m_upTo.clear();
}

} // namespace toolpath
