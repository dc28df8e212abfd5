// SPDX-License-Identifier: GPL-3.0-or-later
#include "interpreter.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace toolpath {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// An end farther from the circle than this is drawn but warned about.
constexpr double kRadiusTolerance = 0.01;
// A chord longer than the diameter by at most this is a half circle.
constexpr double kChordTolerance = 0.001;
constexpr double kMmPerInch = 25.4;
// Positions are sums of decimals held in binary: 0.1 + 0.2 is not 0.3 there,
// though it is on the machine. Where the rules draw an exact line (an end
// equal to the start, a distance of exactly a tolerance), differences of this
// part of the coordinates' size count as none: far below any least increment,
// far above the rounding of a program's sums.
constexpr double kRoundingSlack = 1e-12;

// The axes of a plane: horizontal, vertical, normal; and the centre-offset
// letter of each axis.
struct PlaneAxes {
    std::size_t h, v, n;
};

PlaneAxes AxesOf(int plane) {
    if (plane == 18) return {2, 0, 1};
    if (plane == 19) return {1, 2, 0};
    return {0, 1, 2};
}

Plane PlaneOf(int plane) {
    if (plane == 18) return Plane::ZX;
    if (plane == 19) return Plane::YZ;
    return Plane::XY;
}

constexpr char kOffsetLetter[3] = {'I', 'J', 'K'};

Point ToPoint(const Position& position) {
    return Point{position.v[0], position.v[1], position.v[2]};
}

// The angle swept from a0 to a1 in the arc's direction, in [0, 2 pi).
double Sweep(double a0, double a1, bool clockwise) {
    double sweep = std::fmod(clockwise ? a0 - a1 : a1 - a0, kTwoPi);
    if (sweep < 0) sweep += kTwoPi;
    // An end on the start's ray sweeps nothing, whichever way the angles rounded.
    return sweep >= kTwoPi - Arc::kAngleSlack ? 0 : sweep;
}

// The rounding allowed at coordinates of these sizes (at least 1 mm's).
double SlackAt(std::initializer_list<double> coordinates) {
    double size = 1;
    for (double coordinate : coordinates)
        size = std::max(size, std::fabs(coordinate));
    return kRoundingSlack * size;
}

} // namespace

std::string_view Interpreter::PlanArc(const NcBlock& block, const ModalState& state,
                                      Plan& plan) const {
    const PlaneAxes axes = AxesOf(state.plane);
    const bool hasRadius = block.Has('R');
    const char hLetter = kOffsetLetter[axes.h];
    const char vLetter = kOffsetLetter[axes.v];
    const bool hasOffset = block.Has(hLetter) || block.Has(vLetter);
    if (!hasRadius && !hasOffset) {
        // A block under a modal arc with no axis word and no centre (an F
        // alone) moves nothing; one that names G02/G03 itself needs a centre.
        const bool namesArc = block.g.motion == 2 || block.g.motion == 3;
        if (!namesArc && !plan.named[0] && !plan.named[1] && !plan.named[2]) return {};
        return "arc without R or centre";
    }
    plan.kind = PlanKind::Arc;
    const Position& start = state.position;
    const Position& end = plan.target;
    const bool inPlaneKnown = start.known[axes.h] && start.known[axes.v];
    const double sh = start.v[axes.h], sv = start.v[axes.v];
    const double eh = end.v[axes.h], ev = end.v[axes.v];
    const double slack = SlackAt({sh, sv, eh, ev});
    const bool closed = std::fabs(sh - eh) <= slack && std::fabs(sv - ev) <= slack;
    Arc& arc = plan.arc.emplace();
    arc.plane = PlaneOf(state.plane);
    arc.clockwise = state.motion == 2;
    double ch = 0, cv = 0;
    if (hasRadius) {
        const bool anyAxis = plan.named[0] || plan.named[1] || plan.named[2];
        if (!anyAxis || (inPlaneKnown && closed)) return "arc by R ends where it starts";
        const double r = Length(block, 'R', state.inch);
        if (!inPlaneKnown || !end.known[axes.h] || !end.known[axes.v]) return {};
        const double dh = eh - sh, dv = ev - sv;
        const double chord = std::hypot(dh, dv);
        const double radius = std::fabs(r);
        const double chordSlack = slack + kRoundingSlack * radius;
        if (chord > 2 * radius + kChordTolerance + chordSlack)
            return "arc radius shorter than half the chord";
        // The centre lies off the chord's middle: to the left for the shorter
        // counter-clockwise arc, to the right for the shorter clockwise one. A
        // chord a rounding short of the diameter is a half circle: the square
        // root would make that rounding an offset of micrometres.
        const double half = chord / 2;
        const double offset =
            chord >= 2 * radius - chordSlack ? 0 : std::sqrt(radius * radius - half * half);
        const bool left = arc.clockwise == (r < 0);
        const double side = left ? 1 : -1;
        ch = sh + dh / 2 - side * offset * dv / chord;
        cv = sv + dv / 2 + side * offset * dh / chord;
        arc.radius = chord > 2 * radius ? half : radius;
    } else {
        const double oh = block.Has(hLetter) ? Length(block, hLetter, state.inch) : 0;
        const double ov = block.Has(vLetter) ? Length(block, vLetter, state.inch) : 0;
        arc.radius = std::hypot(oh, ov);
        if (!inPlaneKnown) return {};
        ch = sh + oh;
        cv = sv + ov;
        if (end.known[axes.h] && end.known[axes.v]) {
            arc.radiusWarning = std::fabs(std::hypot(eh - ch, ev - cv) - arc.radius) >
                                kRadiusTolerance + SlackAt({sh, sv, eh, ev, ch, cv, arc.radius});
        }
    }
    arc.centre = ToPoint(start);
    double* centre[3] = {&arc.centre.x, &arc.centre.y, &arc.centre.z};
    *centre[axes.h] = ch;
    *centre[axes.v] = cv;
    // An offset from the centre of a rounding is none: an end at the centre
    // lies at angle 0, as the decimals put it.
    const double centreSlack = SlackAt({sh, sv, eh, ev, ch, cv});
    const auto snapped = [centreSlack](double offset) {
        return std::fabs(offset) <= centreSlack ? 0 : offset;
    };
    arc.startAngle = std::atan2(snapped(sv - cv), snapped(sh - ch));
    arc.sweep = closed ? kTwoPi
                       : Sweep(arc.startAngle, std::atan2(snapped(ev - cv), snapped(eh - ch)),
                               arc.clockwise);
    arc.rise = end.v[axes.n] - start.v[axes.n];
    return {};
}

void Interpreter::MoveTo(MoveKind kind, MoveCause cause, const Position& target) {
    const Position from = m_state.position;
    m_state.position = target;
    if (!from.AllKnown() || !target.AllKnown()) return;
    Move& move = m_straightMove;
    move.kind = kind;
    move.cause = cause;
    move.feedKnown = true;
    const double dx = target.v[0] - from.v[0];
    const double dy = target.v[1] - from.v[1];
    const double dz = target.v[2] - from.v[2];
    move.length = std::sqrt(dx * dx + dy * dy + dz * dz);
    move.end = ToPoint(target);
    Report(move, from, 1);
}

void Interpreter::ArcTo(const Position& target, const Arc& arc) {
    const Position from = m_state.position;
    m_state.position = target;
    if (!from.AllKnown() || !target.AllKnown()) return;
    Move move;
    move.kind = MoveKind::Feed;
    move.isArc = true;
    move.arc = arc;
    // The arc was planned before the block's end was known in every axis.
    move.arc.rise = target.v[AxesOf(m_state.plane).n] - from.v[AxesOf(m_state.plane).n];
    const double around = arc.radius * arc.sweep;
    move.length = std::sqrt(around * around + move.arc.rise * move.arc.rise);
    move.end = ToPoint(target);
    Report(move, from, 1);
}

// The spindle speed at a position: under G96 the surface speed over the
// circumference at the tool's diameter, capped.
double Interpreter::SpindleAt(const Position& from) const {
    if (!m_lathe || !m_state.constantSurface) return m_state.rpm;
    if (m_state.surfaceSpeed <= 0) return 0;
    const double cap = m_state.hasSpindleCap ? m_state.spindleCap : m_settings.maxSpindle;
    const double diameter = 2 * std::fabs(from.v[0]);
    const double speed =
        m_state.inch ? 12 * m_state.surfaceSpeed / (std::numbers::pi * diameter / kMmPerInch)
                     : 1000 * m_state.surfaceSpeed / (std::numbers::pi * diameter);
    return std::min(speed, cap);
}

// Fills in time, feed, spindle and tool, and reports a move of `segments`
// equal parts (its length the sum), times the weight of summed holes.
void Interpreter::Report(Move& move, const Position& from, std::uint64_t segments) {
    const ModalState& state = m_state;
    move.line = m_line;
    move.start = ToPoint(from);
    move.tool = state.tool;
    move.toolPending = state.toolPending;
    move.spindle = SpindleAt(from);
    move.feed = state.feed;
    move.feedPerRevolution = state.perRevolution;
    if (move.kind == MoveKind::Rapid) {
        move.seconds = move.length / m_settings.rapidRate * 60;
    } else {
        const double perMinute = state.perRevolution ? state.feed * move.spindle : state.feed;
        move.feedKnown = perMinute > 0;
        move.seconds = move.feedKnown ? move.length / perMinute * 60 : 0;
    }
    if (m_weight != 1) {
        move.length *= m_weight;
        move.seconds *= m_weight;
    }
    const double count = static_cast<double>(segments) * m_weight;
    move.segments = count < 1.8e19 ? static_cast<std::uint64_t>(count) : UINT64_MAX;
    m_consumer.OnMove(move);
}

void Interpreter::ReportDwell(double seconds) {
    m_consumer.OnDwell(Dwell{m_line, seconds * m_weight});
}

} // namespace toolpath
