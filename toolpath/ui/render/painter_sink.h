// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot_sink.h"
#include "raster_canvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <optional>

class QPainter;

namespace toolpath {

// Draws on a painter (a widget or an image), antialiased. Given the image the
// painter draws on (32 bits a pixel), one-pixel strokes are set straight into
// its pixels, many times faster than through the painter.
class PainterSink final : public PlotSink {
  public:
    explicit PainterSink(QPainter& painter, QImage* raster = nullptr);

    void FillRect(const QRectF& rect, const QColor& color) override;
    void Lines(const Stroke& stroke, const std::vector<QLineF>& lines) override;
    void Circle(const Stroke& stroke, const QPointF& centre, double radius) override;
    void Text(const QPointF& at, const QString& text, const QColor& color) override;
    double TextWidth(const QString& text) const override;

  private:
    void Use(const Stroke& stroke);

    QPainter& m_painter;
    std::optional<RasterCanvas> m_raster;
    QFont m_font;
    QFontMetricsF m_metrics;
};

} // namespace toolpath
