// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace toolpath {

// The box around drawn geometry, in millimetres.
struct Box3 {
    std::array<double, 3> min{};
    std::array<double, 3> max{};
    bool empty = true;
    // Inline: millions of moves are added one by one.
    void Add(const std::array<double, 3>& point) {
        for (int axis = 0; axis < 3; ++axis) {
            if (empty || point[axis] < min[axis]) min[axis] = point[axis];
            if (empty || point[axis] > max[axis]) max[axis] = point[axis];
        }
        empty = false;
    }
    void Add(const Box3& other) {
        if (other.empty) return;
        Add(other.min);
        Add(other.max);
    }
};

// The boxes of runs of consecutive moves, and of every move up to the end of
// each run: a drawing passes over a run, or over all older moves, that can
// add no pixel to its picture.
class RunBoxes final {
  public:
    static constexpr std::size_t kRunMoves = 1024;

    // The box of move `index`; moves come in order, each once.
    void Add(std::size_t index, const Box3& box);
    void clear();
    std::size_t size() const { return m_runs.size(); }
    // The moves [run * kRunMoves, (run + 1) * kRunMoves).
    const Box3& run(std::size_t run) const { return m_runs[run]; }
    // The moves [0, (run + 1) * kRunMoves).
    const Box3& upTo(std::size_t run) const { return m_upTo[run]; }

  private:
    std::vector<Box3> m_runs;
    std::vector<Box3> m_upTo;
};

} // namespace toolpath
