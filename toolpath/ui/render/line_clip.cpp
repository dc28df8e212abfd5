// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_clip.h"

#include <algorithm>

namespace toolpath {

// Each edge pairs p with q. Where p is negative the line enters across that edge; where p is
// positive it leaves. t0 becomes the latest entry and t1 the earliest exit; t0 above t1 means no
// part lies inside.
bool ClipLine(QLineF& line, const QRectF& clip) {
    const double dx = line.dx(), dy = line.dy();
    double t0 = 0, t1 = 1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {line.x1() - clip.left(), clip.right() - line.x1(), line.y1() - clip.top(),
                        clip.bottom() - line.y1()};
    for (int edge = 0; edge < 4; ++edge) {
        // A line parallel to an edge misses the rectangle for good when its start lies outside
        // that edge, meaning q is negative.
        if (p[edge] == 0) {
            if (q[edge] < 0) return false;
            continue;
        }
        const double t = q[edge] / p[edge];
        if (p[edge] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const QPointF start = line.p1();
    // Both ends are taken from the original start and delta; with t0 0 and t1 1 the line is
    // unchanged.
    line = QLineF(start + QPointF(dx, dy) * t0, start + QPointF(dx, dy) * t1);
    return true;
}

} // namespace toolpath
