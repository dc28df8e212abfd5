#pragma once

#include "plot_sink.h"

#include <QFont>
#include <QFontMetricsF>

class QPainter;

namespace toolpath {

// Draws on a painter (a widget or an image), antialiased.
class PainterSink final : public PlotSink {
  public:
    explicit PainterSink(QPainter& painter);

    void FillRect(const QRectF& rect, const QColor& color) override;
    void Lines(const Stroke& stroke, const std::vector<QLineF>& lines) override;
    void Circle(const Stroke& stroke, const QPointF& centre, double radius) override;
    void Text(const QPointF& at, const QString& text, const QColor& color) override;
    double TextWidth(const QString& text) const override;

  private:
    void Use(const Stroke& stroke);

    QPainter& m_painter;
    QFont m_font;
    QFontMetricsF m_metrics;
};

} // namespace toolpath
