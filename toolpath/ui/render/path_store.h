// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "move_blocks.h"
#include "run_boxes.h"
#include "toolpath_events.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace toolpath {

struct StoredArc {
    std::array<float, 3> centre{};
    float radius = 0;
    float startAngle = 0;
    float sweep = 0;
    float rise = 0;
    Plane plane = Plane::XY;
    bool clockwise = false;
};

struct StoredHole {
    std::array<float, 3> position{};
    std::uint32_t line = 0;
};

struct SkippedLine {
    std::uint64_t line = 0;
    std::string text; // as read (CP932)
    std::string reason;
};

// A move in the form the store keeps, before its tool is looked up: what a
// recorder keeps to hand over to a store on another thread (a fifth of a Move).
struct ReportedMove {
    StoredMove shape; // all but the tool and the arc
    ToolNumber tool = 0;
    std::optional<StoredArc> arc;
    static ReportedMove Of(const Move& move);
};

// A point of an arc `t` radians along its sweep from its start.
std::array<double, 3> ArcPointAt(const StoredArc& arc, const std::array<float, 3>& start, double t);

// Keeps what an interpreter reports, compactly, for drawing and for finding
// the moves of a line.
class PathStore final : public ToolpathConsumer {
  public:
    // The not-evaluated blocks listed; the count goes on beyond.
    static constexpr std::size_t kListedSkipped = 100000;

    void OnMove(const Move& move) override;
    // A move as OnMove takes it, in its reported form; `arc` may be null.
    void Add(StoredMove shape, ToolNumber tool, const StoredArc* arc);
    void OnHole(const Hole& hole) override;
    void OnToolRule(ToolRule rule) override;
    void OnNotEvaluated(const NotEvaluated& block) override;
    // At the end, the move kept aside is stored, and the moves are merged
    // again when the picture's pixel has grown since.
    void OnEnd(const TextSummary&) override { MergeOverBudget(); }
    void MergeOverBudget();

    void Clear();
    // Beyond this many moves, runs of moves that stay within a pixel of a
    // picture fitted to kBudgetPixels are merged into one each; the picture
    // at that size or smaller stays exact to a pixel. 0: no budget.
    static constexpr double kBudgetPixels = 4096;
    void SetMoveBudget(std::size_t moves) { m_budget = moves; }
    // Beyond this many blocks of moves in memory, the oldest are spilled to
    // a file (MoveBlocks).
    void LimitMoveBlocksInMemory(std::size_t blocks) { m_moves.LimitResidentBlocks(blocks); }
    // Counts the merges: indices of moves taken before a change are stale.
    std::uint64_t generation() const { return m_generation; }
    // Not-evaluated blocks beyond the listed ones, counted only.
    void CountMoreSkipped(std::uint64_t count) { m_skippedCount += count; }

    const MoveBlocks& moves() const { return m_moves; }
    const std::vector<StoredArc>& arcs() const { return m_arcs; }
    const std::vector<StoredHole>& holes() const { return m_holes; }
    const std::vector<SkippedLine>& skipped() const { return m_skipped; }
    std::uint64_t skippedCount() const { return m_skippedCount; }
    // Tool numbers as written, in order of first report.
    const std::vector<ToolNumber>& tools() const { return m_tools; }
    // Whether a tool (by index) has a feed move, for the legend.
    bool toolCuts(std::size_t index) const { return m_toolFeeds[index] > 0; }
    const Box3& box() const { return m_box; }
    const RunBoxes& runBoxes() const { return m_runBoxes; }
    // An approximate count of the bytes held.
    std::size_t bytes() const;

  private:
    std::uint16_t ToolIndex(ToolNumber tool);
    void Keep(const StoredMove& move, const Box3& box);
    void Merge(const StoredMove& move, const Box3& box);
    void KeepOpen();
    double Reach() const;
    static bool Joins(const StoredMove& last, const StoredMove& move, double reach);
    void Compact();
    Box3 BoxOf(const StoredMove& move) const;
    void BoxRuns();

    MoveBlocks m_moves;
    std::vector<StoredArc> m_arcs;
    std::vector<StoredHole> m_holes;
    std::vector<SkippedLine> m_skipped;
    std::uint64_t m_skippedCount = 0;
    std::vector<ToolNumber> m_tools;
    std::vector<std::uint64_t> m_toolFeeds;
    std::size_t m_pendingFrom = 0; // moves before this have a settled tool
    Box3 m_box;
    RunBoxes m_runBoxes;
    std::size_t m_budget = 0;
    bool m_merging = false;           // the budget was reached: moves are merged as they come
    std::optional<StoredMove> m_open; // the newest move while merging, not kept yet
    Box3 m_openBox;
    double m_mergedReach = 0; // Reach() when the moves were last merged
    std::uint64_t m_generation = 0;
};

} // namespace toolpath
