// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorded_events.h"

namespace toolpath {

// Each rule is fed just before the move whose index it recorded, so tool rules reach the store at
// the same place among the moves as they were reported. Holes and skipped lines follow after every
// move of the batch.
void RecordedEvents::ReplayInto(PathStore& store) const {
    std::size_t rule = 0;
    for (std::size_t index = 0; index < moves.size(); ++index) {
        for (; rule < rules.size() && rules[rule].first == index; ++rule)
            store.OnToolRule(rules[rule].second);
        const RecordedMove& move = moves[index];
        const bool isArc = move.shape.arc != StoredMove::kNoArc;
        store.Add(move.shape, move.tool, isArc ? &arcs[move.shape.arc] : nullptr);
    }
    // Rules recorded after the last move carry the index moves.size(), which the loop above never
    // reaches, so they are passed here.
    for (; rule < rules.size(); ++rule)
        store.OnToolRule(rules[rule].second);
    for (const Hole& hole : holes)
        store.OnHole(hole);
    for (const SkippedLine& line : skipped)
        store.OnNotEvaluated({line.line, line.text, line.reason});
    // skippedCount counts every skipped block, while `skipped` lists only some of them; for
    // example, 300 counted with 100 listed reports 200 more.
    store.CountMoreSkipped(skippedCount - skipped.size());
}

void EventRecorder::OnMove(const Move& move) {
    ReportedMove reported = ReportedMove::Of(move);
    if (reported.arc) {
        // The index is taken before push_back, so it names the arc that is pushed next.
        reported.shape.arc = static_cast<std::uint32_t>(m_events.arcs.size());
        m_events.arcs.push_back(*reported.arc);
    }
    m_events.moves.push_back({reported.shape, reported.tool});
}

void EventRecorder::OnNotEvaluated(const NotEvaluated& block) {
    ++m_events.skippedCount;
    // m_skippedListed is not reset by Take, so the limit spans the recorder's whole life. Later
    // batches only count skipped blocks. Listed texts are cut to 256 characters.
    if (m_skippedListed >= PathStore::kListedSkipped) return;
    ++m_skippedListed;
    m_events.skipped.push_back(
        {block.line, std::string(block.text.substr(0, 256)), std::string(block.reason)});
}

RecordedEvents EventRecorder::Take() {
    RecordedEvents taken = std::move(m_events);
    // A moved-from vector is valid but unspecified, so this resets the batch to a known empty
    // state.
    m_events = RecordedEvents();
    // The next batch is likely as large: growing it step by step costs copies.
    m_events.moves.reserve(taken.moves.size());
    return taken;
}

} // namespace toolpath
