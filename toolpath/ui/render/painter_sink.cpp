// SPDX-License-Identifier: GPL-3.0-or-later
#include "painter_sink.h"

#include <QPainter>
#include <QPen>

namespace toolpath {
namespace {

QFont SmallFont() {
    QFont font;
    font.setPixelSize(11);
    return font;
}

} // namespace

PainterSink::PainterSink(QPainter& painter, QImage* raster)
    : m_painter(painter), m_font(SmallFont()), m_metrics(m_font) {
    if (raster && raster->depth() == 32) m_raster.emplace(*raster);
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setFont(m_font);
}

void PainterSink::FillRect(const QRectF& rect, const QColor& color) {
    m_painter.fillRect(rect, color);
}

void PainterSink::Use(const Stroke& stroke) {
    QPen pen(stroke.color, stroke.width, stroke.dashed ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setRenderHint(QPainter::Antialiasing, stroke.width > 0);
}

void PainterSink::Lines(const Stroke& stroke, const std::vector<QLineF>& lines) {
    if (m_raster && stroke.width == 0) {
        for (const QLineF& line : lines)
            m_raster->Over(line, stroke.color.rgb(), stroke.dashed);
        return;
    }
    Use(stroke);
    m_painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

void PainterSink::Circle(const Stroke& stroke, const QPointF& centre, double radius) {
    Use(stroke);
    m_painter.drawEllipse(centre, radius, radius);
}

void PainterSink::Text(const QPointF& at, const QString& text, const QColor& color) {
    m_painter.setPen(color);
    m_painter.drawText(at, text);
}

double PainterSink::TextWidth(const QString& text) const {
    return m_metrics.horizontalAdvance(text);
}

} // namespace toolpath
