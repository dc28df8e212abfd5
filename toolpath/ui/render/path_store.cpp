// SPDX-License-Identifier: GPL-3.0-or-later
#include "path_store.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace toolpath {
namespace {

// The axes of a plane: horizontal, vertical, normal.
std::array<int, 3> PlaneAxes(Plane plane) {
    switch (plane) {
    case Plane::XY:
        return {0, 1, 2};
    case Plane::ZX:
        return {2, 0, 1};
    default:
        return {1, 2, 0};
    }
}

std::array<float, 3> Floats(const Point& point) {
    return {static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(point.z)};
}

std::array<double, 3> Doubles(const std::array<float, 3>& point) {
    return {point[0], point[1], point[2]};
}

std::uint32_t LineNumber(std::uint64_t line) {
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(line, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace

std::array<double, 3> ArcPointAt(const StoredArc& arc, const std::array<float, 3>& start,
                                 double t) {
    const auto axes = PlaneAxes(arc.plane);
    const double angle = arc.startAngle + (arc.clockwise ? -t : t);
    std::array<double, 3> point{};
    point[axes[0]] = arc.centre[axes[0]] + arc.radius * std::cos(angle);
    point[axes[1]] = arc.centre[axes[1]] + arc.radius * std::sin(angle);
    point[axes[2]] = start[axes[2]] + (arc.sweep > 0 ? arc.rise * t / arc.sweep : 0.0);
    return point;
}

ReportedMove ReportedMove::Of(const Move& move) {
    ReportedMove reported;
    StoredMove& shape = reported.shape;
    shape.start = Floats(move.start);
    shape.end = Floats(move.end);
    shape.line = LineNumber(move.line);
    shape.flags = static_cast<std::uint8_t>((move.kind == MoveKind::Feed ? StoredMove::kFeed : 0) |
                                            (move.toolPending ? StoredMove::kPendingTool : 0));
    reported.tool = move.tool;
    if (!move.isArc) return reported;
    reported.arc.emplace();
    StoredArc& arc = *reported.arc;
    arc.centre = Floats(move.arc.centre);
    arc.radius = static_cast<float>(move.arc.radius);
    arc.startAngle = static_cast<float>(move.arc.startAngle);
    arc.sweep = static_cast<float>(move.arc.sweep);
    arc.rise = static_cast<float>(move.arc.rise);
    arc.plane = move.arc.plane;
    arc.clockwise = move.arc.clockwise;
    return reported;
}

void PathStore::OnMove(const Move& move) {
    const ReportedMove reported = ReportedMove::Of(move);
    Add(reported.shape, reported.tool, reported.arc ? &*reported.arc : nullptr);
}

void PathStore::Add(StoredMove stored, ToolNumber tool, const StoredArc* arc) {
    stored.tool = ToolIndex(tool);
    stored.arc = StoredMove::kNoArc;
    if (arc && m_arcs.size() < StoredMove::kNoArc) {
        stored.arc = static_cast<std::uint32_t>(m_arcs.size());
        stored.flags |= StoredMove::kArc;
        m_arcs.push_back(*arc);
    }
    const Box3 box = BoxOf(stored);
    m_box.Add(box);
    if (m_merging) {
        Merge(stored, box);
        return;
    }
    Keep(stored, box);
    // From the budget on, moves are merged as they come; those kept so far
    // are not gone through again, which would stop the window a while.
    if (m_budget > 0 && m_moves.size() >= m_budget) {
        m_merging = true;
        m_mergedReach = Reach();
    }
}

void PathStore::Keep(const StoredMove& move, const Box3& box) {
    if (move.feed()) ++m_toolFeeds[move.tool];
    m_runBoxes.Add(m_moves.size(), box);
    m_moves.push_back(move);
}

// The newest move is kept aside while the next ones join it. When the
// picture's pixel has doubled, the moves kept are merged again at the new size.
void PathStore::Merge(const StoredMove& move, const Box3& box) {
    const double reach = Reach();
    if (reach > 4 * m_mergedReach) {
        KeepOpen();
        Compact();
    }
    if (m_open && Joins(*m_open, move, reach)) {
        m_open->end = move.end;
        m_open->line = move.line;
        m_openBox.Add(box);
        return;
    }
    KeepOpen();
    m_open = move;
    m_openBox = box;
}

// Once more at the end when the pixel has grown by a quarter since the moves
// were merged.
void PathStore::MergeOverBudget() {
    constexpr double kGrown = 1.25 * 1.25;
    KeepOpen();
    if (m_budget > 0 && m_moves.size() > m_budget &&
        (!m_merging || Reach() > kGrown * m_mergedReach))
        Compact();
}

void PathStore::KeepOpen() {
    if (!m_open) return;
    Keep(*m_open, m_openBox);
    m_open.reset();
}

// The squared length of a pixel of a picture of the box kBudgetPixels wide.
double PathStore::Reach() const {
    double span = 0;
    for (int axis = 0; axis < 3; ++axis)
        span = std::max(span, m_box.max[axis] - m_box.min[axis]);
    const double pixel = span / kBudgetPixels;
    return pixel * pixel;
}

// Whether `move` continues `last` (straight, of one kind and tool) and the
// two stay within `reach` (squared) of the first one's start.
bool PathStore::Joins(const StoredMove& last, const StoredMove& move, double reach) {
    if (move.isArc() || last.isArc() || last.flags != move.flags || last.tool != move.tool ||
        last.end != move.start)
        return false;
    double sum = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const double d = static_cast<double>(last.start[axis]) - move.end[axis];
        sum += d * d;
    }
    return sum <= reach;
}

// Merges each run of moves that join into a single move, in place.
void PathStore::Compact() {
    const double reach = Reach();
    m_mergedReach = reach;
    std::size_t kept = 0;
    std::size_t pendingFrom = m_pendingFrom;
    for (std::size_t index = 0; index < m_moves.size(); ++index) {
        const StoredMove move = m_moves[index];
        if (index == m_pendingFrom) pendingFrom = kept;
        if (kept > 0 && index != m_pendingFrom) {
            StoredMove& last = m_moves[kept - 1];
            if (Joins(last, move, reach)) {
                if (move.feed()) --m_toolFeeds[move.tool];
                last.end = move.end;
                last.line = move.line;
                continue;
            }
        }
        // Unchanged moves are not written again: spilled ones would be
        // written back to their file.
        if (kept != index) m_moves[kept] = move;
        ++kept;
    }
    if (m_pendingFrom >= m_moves.size()) pendingFrom = kept;
    m_pendingFrom = pendingFrom;
    m_moves.Truncate(kept);
    BoxRuns();
    m_merging = true;
    ++m_generation;
}

// Its ends, and the quadrant points of an arc.
Box3 PathStore::BoxOf(const StoredMove& move) const {
    Box3 box;
    box.Add(Doubles(move.start));
    box.Add(Doubles(move.end));
    if (!move.isArc()) return box;
    const StoredArc& arc = m_arcs[move.arc];
    constexpr double kQuarter = std::numbers::pi / 2;
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        const double angle = quadrant * kQuarter;
        double t = arc.clockwise ? arc.startAngle - angle : angle - arc.startAngle;
        t = std::fmod(t, 2 * std::numbers::pi);
        if (t < 0) t += 2 * std::numbers::pi;
        if (t <= arc.sweep) box.Add(ArcPointAt(arc, move.start, t));
    }
    return box;
}

// The boxes of the runs anew, after merging.
void PathStore::BoxRuns() {
    m_runBoxes.clear();
    for (std::size_t index = 0; index < m_moves.size(); ++index)
        m_runBoxes.Add(index, BoxOf(m_moves[index]));
}

void PathStore::OnHole(const Hole& hole) {
    if (!hole.positionKnown) return;
    m_holes.push_back({Floats(hole.position), LineNumber(hole.line)});
}

// Moves reported with a tentative tool keep it when the program changes at
// T words, and belong to tool 0 when it changes at M06.
void PathStore::OnToolRule(ToolRule rule) {
    KeepOpen();
    for (std::size_t index = m_pendingFrom; index < m_moves.size(); ++index) {
        StoredMove& move = m_moves[index];
        if (!(move.flags & StoredMove::kPendingTool)) continue;
        move.flags = static_cast<std::uint8_t>(move.flags & ~StoredMove::kPendingTool);
        if (rule != ToolRule::ChangeAtM06) continue;
        if (move.feed()) --m_toolFeeds[move.tool];
        move.tool = ToolIndex(0);
        if (move.feed()) ++m_toolFeeds[move.tool];
    }
    m_pendingFrom = m_moves.size();
}

void PathStore::OnNotEvaluated(const NotEvaluated& block) {
    ++m_skippedCount;
    if (m_skipped.size() >= kListedSkipped) return;
    m_skipped.push_back(
        {block.line, std::string(block.text.substr(0, 256)), std::string(block.reason)});
}

std::uint16_t PathStore::ToolIndex(ToolNumber tool) {
    // Tools are few; a linear search from the latest is quick.
    for (std::size_t index = m_tools.size(); index-- > 0;) {
        if (m_tools[index] == tool) return static_cast<std::uint16_t>(index);
    }
    if (m_tools.size() >= std::numeric_limits<std::uint16_t>::max()) {
        return static_cast<std::uint16_t>(m_tools.size() - 1);
    }
    m_tools.push_back(tool);
    m_toolFeeds.push_back(0);
    return static_cast<std::uint16_t>(m_tools.size() - 1);
}

// The generation goes on counting: a picture of what was stored before is stale.
void PathStore::Clear() {
    const std::uint64_t generation = m_generation + 1;
    *this = PathStore();
    m_generation = generation;
}

std::size_t PathStore::bytes() const {
    std::size_t total = m_moves.bytes() + m_arcs.capacity() * sizeof(StoredArc) +
                        m_holes.capacity() * sizeof(StoredHole);
    for (const SkippedLine& line : m_skipped)
        total += sizeof(SkippedLine) + line.text.capacity() + line.reason.capacity();
    return total;
}

} // namespace toolpath
