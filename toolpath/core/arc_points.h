// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolpath_events.h"

#include <cmath>
#include <numbers>

namespace toolpath {

// The points that bound a move: its start and end and, for an arc, every
// quadrant point of its circle (of the start radius) within the sweep. A
// quadrant point at the sweep's end is within it, whichever way the
// rounding of the angles went.
template <typename PointSink> void ForEachBoundingPoint(const Move& move, PointSink sink) {
    sink(move.start);
    sink(move.end);
    if (!move.isArc) return;
    const Arc& arc = move.arc;
    constexpr double kQuarter = std::numbers::pi / 2;
    constexpr double kTwoPi = 2 * std::numbers::pi;
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        const double angle = quadrant * kQuarter;
        double travel =
            std::fmod(arc.clockwise ? arc.startAngle - angle : angle - arc.startAngle, kTwoPi);
        if (travel < 0) travel += kTwoPi;
        if (travel > arc.sweep + Arc::kAngleSlack) continue;
        const double h = quadrant == 0 ? arc.radius : quadrant == 2 ? -arc.radius : 0;
        const double v = quadrant == 1 ? arc.radius : quadrant == 3 ? -arc.radius : 0;
        Point point = move.start;
        switch (arc.plane) {
        case Plane::XY:
            point.x = arc.centre.x + h;
            point.y = arc.centre.y + v;
            break;
        case Plane::ZX:
            point.z = arc.centre.z + h;
            point.x = arc.centre.x + v;
            break;
        case Plane::YZ:
            point.y = arc.centre.y + h;
            point.z = arc.centre.z + v;
            break;
        }
        sink(point);
    }
}

} // namespace toolpath
