// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "path_store.h"
#include "toolpath_events.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace toolpath {

// What an interpreter reported on one thread, kept to be replayed into a
// PathStore on another, in the same order.
struct RecordedEvents {
    // Moves in the store's form, with their arcs apart (`shape.arc` indexes
    // `arcs`): a fifth of the bytes of the moves as reported.
    struct RecordedMove {
        StoredMove shape;
        ToolNumber tool = 0;
    };
    std::vector<RecordedMove> moves;
    std::vector<StoredArc> arcs;
    std::vector<Hole> holes;
    // A rule settles the tools of the moves before its position in `moves`.
    std::vector<std::pair<std::size_t, ToolRule>> rules;
    std::vector<SkippedLine> skipped;
    std::uint64_t skippedCount = 0;

    bool empty() const {
        return moves.empty() && holes.empty() && rules.empty() && skippedCount == 0;
    }
    void ReplayInto(PathStore& store) const;
};

// Records events as they come, to be taken away in batches.
class EventRecorder final : public ToolpathConsumer {
  public:
    void OnMove(const Move& move) override;
    void OnHole(const Hole& hole) override { m_events.holes.push_back(hole); }
    void OnToolRule(ToolRule rule) override {
        m_events.rules.emplace_back(m_events.moves.size(), rule);
    }
    void OnNotEvaluated(const NotEvaluated& block) override;

    std::size_t size() const { return m_events.moves.size() + m_events.holes.size(); }
    RecordedEvents Take();

  private:
    RecordedEvents m_events;
    std::uint64_t m_skippedListed = 0;
};

// Passes every event to two consumers.
class TeeConsumer final : public ToolpathConsumer {
  public:
    TeeConsumer(ToolpathConsumer& first, ToolpathConsumer& second)
        : m_first(first), m_second(second) {}
    void OnProgram(const ProgramStart& e) override { m_first.OnProgram(e), m_second.OnProgram(e); }
    void OnMove(const Move& e) override { m_first.OnMove(e), m_second.OnMove(e); }
    void OnHole(const Hole& e) override { m_first.OnHole(e), m_second.OnHole(e); }
    void OnDwell(const Dwell& e) override { m_first.OnDwell(e), m_second.OnDwell(e); }
    void OnToolChange(const ToolChange& e) override {
        m_first.OnToolChange(e), m_second.OnToolChange(e);
    }
    void OnToolRule(ToolRule e) override { m_first.OnToolRule(e), m_second.OnToolRule(e); }
    void OnNotEvaluated(const NotEvaluated& e) override {
        m_first.OnNotEvaluated(e), m_second.OnNotEvaluated(e);
    }
    void OnEnd(const TextSummary& e) override { m_first.OnEnd(e), m_second.OnEnd(e); }

  private:
    ToolpathConsumer& m_first;
    ToolpathConsumer& m_second;
};

} // namespace toolpath
