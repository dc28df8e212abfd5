// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot_sink.h"

#include <QSize>
#include <string>

namespace toolpath {

// Writes the picture as the text of an SVG file, strokes as paths.
class SvgSink final : public PlotSink {
  public:
    explicit SvgSink(QSize size);

    void FillRect(const QRectF& rect, const QColor& color) override;
    void Lines(const Stroke& stroke, const std::vector<QLineF>& lines) override;
    void Circle(const Stroke& stroke, const QPointF& centre, double radius) override;
    void Text(const QPointF& at, const QString& text, const QColor& color) override;
    double TextWidth(const QString& text) const override;

    // The whole document, closed.
    std::string Finish();

  private:
    void Number(double value);
    void StrokeAttributes(const Stroke& stroke);

    std::string m_text;
};

} // namespace toolpath
