// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolpath_events.h"
#include "toolpath_settings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace toolpath {

// The smallest box holding a set of points, axis by axis.
struct Extents {
    std::array<double, 3> min{std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::infinity()};
    std::array<double, 3> max{-std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    bool empty = true;

    // Inline and written out axis by axis: several times for every move.
    void Add(const Point& point) {
        min[0] = std::min(min[0], point.x);
        min[1] = std::min(min[1], point.y);
        min[2] = std::min(min[2], point.z);
        max[0] = std::max(max[0], point.x);
        max[1] = std::max(max[1], point.y);
        max[2] = std::max(max[2], point.z);
        empty = false;
    }
    void Add(const Extents& other) {
        if (other.empty) return;
        min[0] = std::min(min[0], other.min[0]);
        min[1] = std::min(min[1], other.min[1]);
        min[2] = std::min(min[2], other.min[2]);
        max[0] = std::max(max[0], other.max[0]);
        max[1] = std::max(max[1], other.max[1]);
        max[2] = std::max(max[2], other.max[2]);
        empty = false;
    }
};

struct Range {
    double min = 0;
    double max = 0;
    bool empty = true;
    void Add(double value) {
        min = empty ? value : std::min(min, value);
        max = empty ? value : std::max(max, value);
        empty = false;
    }
};

struct ToolFigures {
    ToolNumber tool = 0;
    double feedLength = 0;
    double feedSeconds = 0;
    Extents feedExtents;
    void Add(const ToolFigures& other);
};

struct NotEvaluatedLine {
    std::uint64_t line = 0;
    std::string text; // as read (CP932)
    std::string reason;
};

// What a program amounts to: the figures of `tornwel-nc stats`.
struct ToolpathFigures {
    Machine machine = Machine::Mill;
    std::uint64_t lines = 0;
    std::uint64_t blocks = 0;
    std::vector<double> programs;
    std::uint64_t programCount = 0;
    bool metricUsed = false;
    bool inchUsed = false;
    Extents all;  // every counted move
    Extents feed; // feed moves
    double rapidLength = 0;
    double feedLength = 0;
    double rapidSeconds = 0;
    double feedSeconds = 0;
    double dwellSeconds = 0;
    Range feedRange;                // mm per minute or revolution
    Range spindleRange;             // rev/min
    std::vector<ToolFigures> tools; // in order of first use
    std::uint64_t holes = 0;
    std::uint64_t radiusWarnings = 0;
    std::uint64_t noFeedMoves = 0;
    std::uint64_t notEvaluatedCount = 0;
    std::vector<NotEvaluatedLine> notEvaluated; // the first ones

    double TotalSeconds() const { return feedSeconds + rapidSeconds + dwellSeconds; }
};

// Sums the events of an interpreter into figures.
class ToolpathStats final : public ToolpathConsumer {
  public:
    static constexpr std::size_t kListedNotEvaluated = 100;
    // Beyond these the lists stop growing (the counts go on), so that a
    // hostile text cannot make memory grow without end.
    static constexpr std::size_t kListedPrograms = 100000;
    static constexpr std::size_t kListedTools = 10000;

    explicit ToolpathStats(Machine machine);

    void OnProgram(const ProgramStart& program) override;
    void OnMove(const Move& move) override;
    void OnHole(const Hole& hole) override;
    void OnDwell(const Dwell& dwell) override;
    void OnToolRule(ToolRule rule) override;
    void OnNotEvaluated(const NotEvaluated& block) override;
    void OnEnd(const TextSummary& summary) override;

    const ToolpathFigures& figures() const { return m_figures; }

  private:
    // The figures of a tool in a list, added to it when it is new.
    static ToolFigures* Entry(std::vector<ToolFigures>& list,
                              std::unordered_map<ToolNumber, std::size_t>& index, ToolNumber tool);

    // The entry of the tool of a feed move, the one of the last such move
    // when it is the same.
    ToolFigures* FeedEntry(ToolNumber tool, bool pending);

    ToolpathFigures m_figures;
    std::unordered_map<ToolNumber, std::size_t> m_toolIndex;
    // The entry of the last feed move: most moves are of the tool before.
    ToolNumber m_lastTool = 0;
    bool m_lastPending = false;
    std::size_t m_lastEntry = SIZE_MAX; // SIZE_MAX: none kept
    // Feed moves whose tool waits for the program to show whether it uses M06.
    std::vector<ToolFigures> m_pending;
    std::unordered_map<ToolNumber, std::size_t> m_pendingIndex;
};

} // namespace toolpath
