// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolpath_stats.h"

#include "arc_points.h"

#include <algorithm>

namespace toolpath {

// Adds lengths, seconds and the box, but keeps this entry's own tool number; OnToolRule uses it to
// fold pending figures into a settled tool.
void ToolFigures::Add(const ToolFigures& other) {
    feedLength += other.feedLength;
    feedSeconds += other.feedSeconds;
    feedExtents.Add(other.feedExtents);
}

ToolpathStats::ToolpathStats(Machine machine) {
    m_figures.machine = machine;
}

// A new tool gets the next position in the list, so the list stays in order of first use. Once
// kListedTools entries exist, a new tool gets nullptr and has no per-tool figures, while the
// totals in OnMove still count its moves.
ToolFigures* ToolpathStats::Entry(std::vector<ToolFigures>& list,
                                  std::unordered_map<ToolNumber, std::size_t>& index,
                                  ToolNumber tool) {
    const auto found = index.find(tool);
    if (found != index.end()) return &list[found->second];
    if (list.size() >= kListedTools) return nullptr;
    index.emplace(tool, list.size());
    list.push_back(ToolFigures{tool, 0, 0, {}});
    return &list.back();
}

// The count covers every program; only the list of numbers stops at kListedPrograms.
void ToolpathStats::OnProgram(const ProgramStart& program) {
    ++m_figures.programCount;
    if (m_figures.programs.size() < kListedPrograms) m_figures.programs.push_back(program.number);
}

// The move's box is built once from its bounding points and reused for the overall, feed and tool
// boxes. A rapid adds only to the overall box and the rapid totals: no feed range, spindle range
// or tool figures.
void ToolpathStats::OnMove(const Move& move) {
    ToolpathFigures& f = m_figures;
    Extents extents;
    ForEachBoundingPoint(move, [&extents](const Point& point) { extents.Add(point); });
    f.all.Add(extents);
    if (move.kind == MoveKind::Rapid) {
        f.rapidLength += move.length;
        f.rapidSeconds += move.seconds;
        return;
    }
    f.feed.Add(extents);
    f.feedLength += move.length;
    f.feedSeconds += move.seconds;
    // An unknown feed of 0 stays out of the range, so its minimum is a real feed.
    if (move.feed > 0) f.feedRange.Add(move.feed);
    f.spindleRange.Add(move.spindle);
    // Adds segments rather than 1, since a summed run of pecks stands for that many moves.
    if (!move.feedKnown) f.noFeedMoves += move.segments;
    if (move.isArc && move.arc.radiusWarning) ++f.radiusWarnings;
    // A pending tool's figures go to m_pending until OnToolRule settles them.
    ToolFigures* tool = FeedEntry(move.tool, move.toolPending);
    if (tool == nullptr) return;
    tool->feedLength += move.length;
    tool->feedSeconds += move.seconds;
    tool->feedExtents.Add(extents);
}

// Consecutive feed moves with the same tool and pending flag reuse the cached index without
// hashing. An index is kept, not a pointer, because Entry's push_back can reallocate the list. A
// full list is cached as SIZE_MAX, so each such move looks the tool up again.
ToolFigures* ToolpathStats::FeedEntry(ToolNumber tool, bool pending) {
    std::vector<ToolFigures>& list = pending ? m_pending : m_figures.tools;
    if (m_lastEntry != SIZE_MAX && tool == m_lastTool && pending == m_lastPending)
        return &list[m_lastEntry];
    ToolFigures* entry = pending ? Entry(m_pending, m_pendingIndex, tool)
                                 : Entry(m_figures.tools, m_toolIndex, tool);
    m_lastEntry = entry == nullptr ? SIZE_MAX : static_cast<std::size_t>(entry - list.data());
    m_lastTool = tool;
    m_lastPending = pending;
    return entry;
}

// The moves of a program that named tools before any M06 now get their tool:
// the one they were made with, or tool 0 when the program changes by M06.
void ToolpathStats::OnToolRule(ToolRule rule) {
    // With ChangeAtM06 all pending entries merge into tool 0; otherwise each joins its own tool's
    // entry, created when new. The cache is reset because its index may point into the cleared
    // pending list.
    for (const ToolFigures& pending : m_pending) {
        const ToolNumber tool = rule == ToolRule::ChangeAtM06 ? 0 : pending.tool;
        if (ToolFigures* entry = Entry(m_figures.tools, m_toolIndex, tool)) entry->Add(pending);
    }
    m_pending.clear();
    m_pendingIndex.clear();
    m_lastEntry = SIZE_MAX;
}

// Adds count, which exceeds 1 for a run of repeats.
void ToolpathStats::OnHole(const Hole& hole) {
    m_figures.holes += hole.count;
}

void ToolpathStats::OnDwell(const Dwell& dwell) {
    m_figures.dwellSeconds += dwell.seconds;
}

// The count goes on past the list limit. Text and reason are copied because the views are valid
// only during the call.
void ToolpathStats::OnNotEvaluated(const NotEvaluated& block) {
    ++m_figures.notEvaluatedCount;
    if (m_figures.notEvaluated.size() >= kListedNotEvaluated) return;
    m_figures.notEvaluated.push_back(
        NotEvaluatedLine{block.line, std::string(block.text), std::string(block.reason)});
}

// Overwrites rather than adds; the interpreter reports the summary once, at the end.
void ToolpathStats::OnEnd(const TextSummary& summary) {
    m_figures.lines = summary.lines;
    m_figures.blocks = summary.blocks;
    m_figures.metricUsed = summary.metricUsed;
    m_figures.inchUsed = summary.inchUsed;
}

} // namespace toolpath
