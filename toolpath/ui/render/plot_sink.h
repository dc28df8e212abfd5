// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

namespace toolpath {

struct Stroke {
    QColor color;
    double width = 1; // 0: one pixel, not smoothed
    bool dashed = false;
};

// Where a picture of a path goes: a painter, or the text of an SVG file.
class PlotSink {
  public:
    virtual ~PlotSink() = default;
    virtual void FillRect(const QRectF& rect, const QColor& color) = 0;
    virtual void Lines(const Stroke& stroke, const std::vector<QLineF>& lines) = 0;
    virtual void Circle(const Stroke& stroke, const QPointF& centre, double radius) = 0;
    // Text with its baseline starting at `at`, in the sink's small font.
    virtual void Text(const QPointF& at, const QString& text, const QColor& color) = 0;
    // The width of a text in that font, in pixels.
    virtual double TextWidth(const QString& text) const = 0;
};

} // namespace toolpath
