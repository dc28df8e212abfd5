// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "path_store.h"

#include <QPointF>
#include <QSize>
#include <array>
#include <optional>
#include <string_view>

namespace toolpath {

// The direction the path is looked at from. A lathe program is always drawn
// in its X-Z half plane: Z to the right, X (a radius) up.
enum class View { Plan, Front, Side, Iso };

std::optional<View> ViewFromText(std::string_view text); // xy xz yz iso
const char* ViewText(View view);

// The view's plane coordinates of a point, in millimetres, v upwards.
QPointF Project(const std::array<double, 3>& point, View view, bool lathe);

// Which part of the plane is shown and how large: `scale` pixels per
// millimetre, `centre` the plane point at the middle of the picture.
struct ViewFrame {
    View view = View::Plan;
    bool lathe = false;
    QSize size{800, 600};
    double scale = 1;
    QPointF centre;

    QPointF ToPixel(const QPointF& plane) const;
    QPointF ToPixel(const std::array<double, 3>& point) const;
    QPointF ToPlane(const QPointF& pixel) const;
    // Scales by `factor` keeping the plane point under `pixel` where it is.
    void ZoomAbout(const QPointF& pixel, double factor);
    void Pan(const QPointF& pixels);
    // Where the top left corner of a picture drawn in `earlier` lies in this frame.
    QPointF CornerOf(const ViewFrame& earlier) const {
        return ToPixel(earlier.ToPlane(QPointF(0, 0)));
    }

    bool operator==(const ViewFrame&) const = default;
};

// A frame's ToPixel as one affine map, for the millions of points of a drawing.
struct PixelMap {
    explicit PixelMap(const ViewFrame& frame);
    template <typename Number> QPointF operator()(const std::array<Number, 3>& point) const {
        const double x = point[0], y = point[1], z = point[2];
        return {u[0] * x + u[1] * y + u[2] * z + u[3], v[0] * x + v[1] * y + v[2] * z + v[3]};
    }
    double scale;
    std::array<double, 4> u; // pixel column: weights of x, y, z and a constant
    std::array<double, 4> v; // pixel row
};

// The frame that shows the whole box with a margin.
ViewFrame FitFrame(const Box3& box, View view, bool lathe, QSize size);

} // namespace toolpath
