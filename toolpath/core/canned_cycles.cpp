// SPDX-License-Identifier: GPL-3.0-or-later
#include "interpreter.h"

#include <algorithm>
#include <cmath>

namespace toolpath {
namespace {

// Beyond these counts the repeated holes and the pecks of one hole are summed
// rather than walked, so that one block takes bounded time.
constexpr double kWalkedHoles = 1000;
constexpr double kWalkedPecks = 10000;
// A quotient of depth by peck this close (relatively) to a whole number is it.
constexpr double kPeckRounding = 1e-9;

// The sum of |a + k d - c| for k = 0 .. n-1 (d > 0): the terms below c and
// those above it, each an arithmetic series.
double SumOfDistances(double a, double d, double n, double c) {
    const double below = std::clamp(std::ceil((c - a) / d), 0.0, n);
    const auto series = [&](double from, double count) {
        return count * (a - c) + d * count * (2 * from + count - 1) / 2;
    };
    return -series(0, below) + series(below, n - below);
}

bool IsPecking(int cycle) {
    return cycle == 73 || cycle == 83;
}

bool FeedsOut(int cycle) {
    return cycle == 85 || cycle == 89 || cycle == 74 || cycle == 84;
}

} // namespace

std::string_view Interpreter::PlanHoles(const NcBlock& block, const ModalState& state,
                                        Plan& plan) const {
    const bool named = block.g.motion == state.cycle;
    if (!named && !block.Has('X') && !block.Has('Y')) return {};
    double count = 1;
    if (block.Has('K') || block.Has('L')) {
        count = std::floor(static_cast<double>(block.Value(block.Has('K') ? 'K' : 'L')));
        count = std::max(count, 0.0);
    }
    if (count == 0) return {};
    const CycleData& data = state.cycleData;
    if (!data.hasBottom || !data.hasLevel) return "hole without Z or R";
    if (IsPecking(state.cycle) && (!data.hasPeck || data.peck == 0)) return "peck without Q";
    plan.kind = PlanKind::Holes;
    plan.holes = count;
    return {};
}

void Interpreter::MakeHoles(const NcBlock& block, double count) {
    const bool xGiven = block.Has('X');
    const bool yGiven = block.Has('Y');
    const double x = xGiven ? Length(block, 'X', m_state.inch) : 0;
    const double y = yGiven ? Length(block, 'Y', m_state.inch) : 0;
    const bool incremental = m_state.incremental;
    // Under G91 each repeat moves by X Y again.
    const auto next = [&](double& to, bool& known, std::size_t axis, double value, bool given) {
        const Position& at = m_state.position;
        known = at.known[axis] || (given && !incremental);
        to = !given ? at.v[axis] : incremental ? at.v[axis] + value : value;
    };
    const auto hole = [&] {
        double hx = 0, hy = 0;
        bool xKnown = false, yKnown = false;
        next(hx, xKnown, 0, x, xGiven);
        next(hy, yKnown, 1, y, yGiven);
        MakeHole(hx, xKnown, hy, yKnown);
    };
    if (count <= kWalkedHoles) {
        for (double i = 0; i < count; ++i)
            hole();
        return;
    }
    // Holes 1, 2 and the last are walked; the ones between are the third
    // one weighted, after which the position is that of the last but one.
    hole();
    hole();
    const Position second = m_state.position;
    m_weight = count - 3;
    hole();
    m_weight = 1;
    m_state.position = second;
    if (incremental) {
        m_state.position.v[0] += (count - 3) * (xGiven ? x : 0);
        m_state.position.v[1] += (count - 3) * (yGiven ? y : 0);
    }
    hole();
}

void Interpreter::MakeHole(double x, bool xKnown, double y, bool yKnown) {
    const int cycle = m_state.cycle;
    const CycleData& data = m_state.cycleData;
    Position target = m_state.position;
    target.v[0] = x;
    target.known[0] = xKnown;
    target.v[1] = y;
    target.known[1] = yKnown;
    MoveTo(MoveKind::Rapid, MoveCause::Cycle, target);
    // Under G91 R is measured from the initial level and Z from R.
    const bool incremental = m_state.incremental;
    const bool levelKnown = !incremental || data.initialKnown;
    const double level = incremental ? data.initial + data.level : data.level;
    const double bottom = incremental ? level + data.bottom : data.bottom;
    target.v[2] = level;
    target.known[2] = levelKnown;
    MoveTo(MoveKind::Rapid, MoveCause::Cycle, target);
    Drill(level, bottom, levelKnown);
    const bool alwaysDwells = cycle == 82 || cycle == 89;
    const bool dwellsWhenGiven = cycle == 74 || cycle == 84 || cycle == 76;
    if (alwaysDwells || (dwellsWhenGiven && data.hasDwell)) ReportDwell(data.dwellMs / 1000);
    target.v[2] = level;
    MoveTo(FeedsOut(cycle) ? MoveKind::Feed : MoveKind::Rapid, MoveCause::Cycle, target);
    if (m_state.returnToInitial) {
        if (!data.initialKnown) {
            m_state.position.known[2] = false;
        } else if (!levelKnown || data.initial > level) {
            target.v[2] = data.initial;
            target.known[2] = true;
            MoveTo(MoveKind::Rapid, MoveCause::Cycle, target);
        }
    }
    Hole hole;
    hole.line = m_line;
    hole.count = static_cast<std::uint64_t>(m_weight);
    hole.cycle = cycle;
    hole.positionKnown = xKnown && yKnown && levelKnown;
    hole.position = Point{x, y, bottom};
    m_consumer.OnHole(hole);
}

// From the R level down to the bottom: one feed, or pecks.
void Interpreter::Drill(double level, double bottom, bool known) {
    const double peck = m_state.cycleData.peck;
    Position target = m_state.position;
    if (!known || !IsPecking(m_state.cycle) || level - bottom <= peck) {
        target.v[2] = bottom;
        target.known[2] = known;
        MoveTo(MoveKind::Feed, MoveCause::Cycle, target);
        return;
    }
    Pecks(level, bottom);
}

void Interpreter::Pecks(double level, double bottom) {
    const double peck = m_state.cycleData.peck;
    // A depth that is a whole number of pecks takes that many, though the
    // binary quotient may land a hair above it.
    const double ratio = (level - bottom) / peck;
    const double whole = std::round(ratio);
    const double pecks =
        std::fabs(ratio - whole) <= kPeckRounding * std::max(1.0, whole) ? whole : std::ceil(ratio);
    // The depth reached by peck k; the last stops at the bottom.
    const auto depth = [&](double k) { return k >= pecks ? bottom : level - k * peck; };
    Position target = m_state.position;
    target.v[2] = depth(1);
    MoveTo(MoveKind::Feed, MoveCause::Cycle, target);
    const double steps = pecks - 1;
    double k = 1;
    if (steps > kWalkedPecks) {
        // The first step, the middle ones summed, then the rest walked.
        PeckStep(level, depth(1), depth(2));
        SummedPecks(level, depth(2), steps - 2);
        k = steps;
        m_state.position.v[2] = depth(k);
    }
    for (; k < pecks; ++k)
        PeckStep(level, depth(k), depth(k + 1));
}

// Back out by the clearance (G73) or to R and back (G83), then feed on.
void Interpreter::PeckStep(double level, double last, double next) {
    const double clearance = m_settings.peckClearance;
    Position target = m_state.position;
    if (m_state.cycle == 83) {
        target.v[2] = level;
        MoveTo(MoveKind::Rapid, MoveCause::Cycle, target);
    }
    target.v[2] = last + clearance;
    MoveTo(MoveKind::Rapid, MoveCause::Cycle, target);
    target.v[2] = next;
    MoveTo(MoveKind::Feed, MoveCause::Cycle, target);
}

// `steps` peck steps from the depth `first` on, as two summed moves.
void Interpreter::SummedPecks(double level, double first, double steps) {
    if (!(steps >= 1)) return;
    const double peck = m_state.cycleData.peck;
    const double clearance = m_settings.peckClearance;
    const Position& at = m_state.position;
    // A tiny peck on a deep hole counts more steps than a count holds.
    constexpr double kCountable = 1.8e19;
    const std::uint64_t segments =
        steps < kCountable ? static_cast<std::uint64_t>(steps) : UINT64_MAX;
    // Depths first, first - peck, ...: a G83 step rises to R and falls back
    // to the clearance above the depth; a G73 step rises by the clearance.
    const double lastDepth = first - (steps - 1) * peck;
    double rapid = steps * clearance;
    std::uint64_t rapidSegments = segments;
    if (m_state.cycle == 83) {
        // Each rise is level - depth; each fall |level - depth - clearance|.
        const double risen = steps * level - steps * (first + lastDepth) / 2;
        rapid = risen + SumOfDistances(level - first, peck, steps, clearance);
        rapidSegments = segments <= UINT64_MAX / 2 ? 2 * segments : UINT64_MAX;
    }
    Move up;
    up.kind = MoveKind::Rapid;
    up.cause = MoveCause::Cycle;
    up.length = rapid;
    Position from = at;
    from.v[2] = first;
    Position to = at;
    to.v[2] = std::min(level, first + clearance);
    up.end = Point{to.v[0], to.v[1], to.v[2]};
    Report(up, from, rapidSegments);
    Move down;
    down.kind = MoveKind::Feed;
    down.cause = MoveCause::Cycle;
    down.length = steps * (clearance + peck);
    down.end = Point{at.v[0], at.v[1], lastDepth - peck};
    Report(down, to, segments);
}

} // namespace toolpath
