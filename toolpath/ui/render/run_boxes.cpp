// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_boxes.h"

namespace toolpath {

void Box3::Add(const std::array<double, 3>& point) {
    for (int axis = 0; axis < 3; ++axis) {
        if (empty || point[axis] < min[axis]) min[axis] = point[axis];
        if (empty || point[axis] > max[axis]) max[axis] = point[axis];
    }
    empty = false;
}

void Box3::Add(const Box3& other) {
    if (other.empty) return;
    Add(other.min);
    Add(other.max);
}

void RunBoxes::Add(std::size_t index, const Box3& box) {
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
