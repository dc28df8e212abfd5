// SPDX-License-Identifier: GPL-3.0-or-later
#include "path_view_frame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace toolpath {
namespace {

// Cosine of 30 degrees: the iso view shortens x and y by it across the picture.
constexpr double kCos30 = 0.86602540378443865;
// Left bare on each side of the fitted picture: FitFrame takes it twice from the width and from
// the height.
constexpr double kMarginPixels = 24;
constexpr double kSmallestSpan = 1e-3; // mm: a single point is shown as 1 µm wide
constexpr double kLargestScale = 1e7;  // pixels per mm

} // namespace

// Only these four exact lower-case names are known. Any other text, such as "XY", gives nullopt.
std::optional<View> ViewFromText(std::string_view text) {
    if (text == "xy") return View::Plan;
    if (text == "xz") return View::Front;
    if (text == "yz") return View::Side;
    if (text == "iso") return View::Iso;
    return std::nullopt;
}

const char* ViewText(View view) {
    switch (view) {
    case View::Plan:
        return "xy";
    case View::Front:
        return "xz";
    case View::Side:
        return "yz";
    // Only Iso reaches here, so ViewText gives back the text that ViewFromText reads.
    default:
        return "iso";
    }
}

QPointF Project(const std::array<double, 3>& point, View view, bool lathe) {
    // A lathe program ignores `view`: u is Z and v is X, whichever view is asked for.
    if (lathe) return {point[2], point[0]};
    switch (view) {
    case View::Plan:
        return {point[0], point[1]};
    case View::Front:
        return {point[0], point[2]};
    case View::Side:
        return {point[1], point[2]};
    default:
        // Iso: u = (x − y)·cos30, v = z + (x + y)/2. For example, (1, 0, 0) lands at (0.866, 0.5)
        // and (0, 1, 0) at (−0.866, 0.5).
        return {(point[0] - point[1]) * kCos30, point[2] + (point[0] + point[1]) * 0.5};
    }
}

// The plane's v is negated because pixel rows grow downwards. With size 800×600, centre (10, 0)
// and scale 2, plane (20, 5) goes to (400 + 20, 300 − 10) = (420, 290).
QPointF ViewFrame::ToPixel(const QPointF& plane) const {
    return {size.width() / 2.0 + (plane.x() - centre.x()) * scale,
            size.height() / 2.0 - (plane.y() - centre.y()) * scale};
}

QPointF ViewFrame::ToPixel(const std::array<double, 3>& point) const {
    return ToPixel(Project(point, view, lathe));
}

// Built from the pixels of the origin and the three unit points, as the
// projection is linear.
PixelMap::PixelMap(const ViewFrame& frame) : scale(frame.scale) {
    const QPointF origin = frame.ToPixel(std::array<double, 3>{0, 0, 0});
    for (int axis = 0; axis < 3; ++axis) {
        std::array<double, 3> unit{0, 0, 0};
        unit[static_cast<std::size_t>(axis)] = 1;
        // Taking the origin's pixel away leaves only the linear part, so this is the column of
        // weights for `axis`.
        const QPointF pixel = frame.ToPixel(unit) - origin;
        u[static_cast<std::size_t>(axis)] = pixel.x();
        v[static_cast<std::size_t>(axis)] = pixel.y();
    }
    u[3] = origin.x();
    v[3] = origin.y();
}

// The inverse of ToPixel, so `scale` must not be zero.
QPointF ViewFrame::ToPlane(const QPointF& pixel) const {
    return {centre.x() + (pixel.x() - size.width() / 2.0) / scale,
            centre.y() - (pixel.y() - size.height() / 2.0) / scale};
}

void ViewFrame::ZoomAbout(const QPointF& pixel, double factor) {
    // The plane point under `pixel` is found before the scale changes. After rescaling it lands
    // elsewhere, and Pan shifts it back under `pixel`.
    const QPointF fixed = ToPlane(pixel);
    // The clamp keeps the scale positive, which ToPlane needs since it divides by it.
    scale = std::clamp(scale * factor, 1e-9, kLargestScale);
    const QPointF moved = ToPixel(fixed);
    Pan(pixel - moved);
}

void ViewFrame::Pan(const QPointF& pixels) {
    // Dragging by (10, 4) pixels at scale 2 moves the centre by (−5, +2): left in u, and up in v
    // because pixel y runs downwards.
    centre -= QPointF(pixels.x() / scale, -pixels.y() / scale);
}

ViewFrame FitFrame(const Box3& box, View view, bool lathe, QSize size) {
    ViewFrame frame;
    frame.view = view;
    frame.lathe = lathe;
    frame.size = size;
    // Nothing drawn yet: 100 mm about the origin.
    double minU = -50, maxU = 50, minV = -50, maxV = 50;
    if (!box.empty) {
        // Starting from ±infinity lets the first corner set all four bounds.
        minU = minV = std::numeric_limits<double>::infinity();
        maxU = maxV = -std::numeric_limits<double>::infinity();
        // Bits 0, 1 and 2 of `corner` choose max or min of x, y and z. The projection is linear,
        // so the box's extremes in the plane lie at its corners.
        for (int corner = 0; corner < 8; ++corner) {
            const std::array<double, 3> point{corner & 1 ? box.max[0] : box.min[0],
                                              corner & 2 ? box.max[1] : box.min[1],
                                              corner & 4 ? box.max[2] : box.min[2]};
            const QPointF plane = Project(point, view, lathe);
            minU = std::min(minU, plane.x());
            maxU = std::max(maxU, plane.x());
            minV = std::min(minV, plane.y());
            maxV = std::max(maxV, plane.y());
        }
    }
    // A flat or one-point box would give a zero span and a division by zero.
    const double width = std::max(maxU - minU, kSmallestSpan);
    const double height = std::max(maxV - minV, kSmallestSpan);
    // Kept at least one pixel so that a window smaller than the margins still gives a positive
    // scale.
    const double usableWidth = std::max(1.0, size.width() - 2 * kMarginPixels);
    const double usableHeight = std::max(1.0, size.height() - 2 * kMarginPixels);
    // The smaller fit wins, so both directions fit. For an 800×600 window and a 100 by 50 mm
    // projection, that is min(752/100, 552/50) = 7.52 pixels per mm.
    frame.scale = std::min({usableWidth / width, usableHeight / height, kLargestScale});
    frame.centre = QPointF((minU + maxU) / 2, (minV + maxV) / 2);
    return frame;
}

} // namespace toolpath
