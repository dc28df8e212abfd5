// SPDX-License-Identifier: GPL-3.0-or-later
#include "painter_sink.h"

#include <QPainter>
#include <QPen>
#include <cmath>
#include <cstdlib>

namespace toolpath {
namespace {

QFont SmallFont() {
    QFont font;
    font.setPixelSize(11);
    return font;
}

} // namespace

PainterSink::PainterSink(QPainter& painter, QImage* raster)
    : m_painter(painter), m_raster(raster && raster->depth() == 32 ? raster : nullptr),
      m_font(SmallFont()), m_metrics(m_font) {
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setFont(m_font);
}

void PainterSink::FillRect(const QRectF& rect, const QColor& color) {
    m_painter.fillRect(rect, color);
}

void PainterSink::Use(const Stroke& stroke) {
    QPen pen(stroke.color, stroke.width, stroke.dashed ? Qt::DashLine : Qt::SolidLine,
             Qt::RoundCap, Qt::RoundJoin);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setRenderHint(QPainter::Antialiasing, stroke.width > 0);
}

void PainterSink::Lines(const Stroke& stroke, const std::vector<QLineF>& lines) {
    if (m_raster && stroke.width == 0) {
        for (const QLineF& line : lines)
            RasterLine(line, stroke.color.rgb(), stroke.dashed);
        return;
    }
    Use(stroke);
    m_painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

// Bresenham's line, dashed four pixels on and two off.
void PainterSink::RasterLine(const QLineF& line, QRgb color, bool dashed) {
    int x = static_cast<int>(std::floor(line.x1())), y = static_cast<int>(std::floor(line.y1()));
    const int x1 = static_cast<int>(std::floor(line.x2())), y1 = static_cast<int>(std::floor(line.y2()));
    const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
    const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
    const int width = m_raster->width(), height = m_raster->height();
    const auto stride = static_cast<std::ptrdiff_t>(m_raster->bytesPerLine() / 4);
    auto* bits = reinterpret_cast<QRgb*>(m_raster->bits());
    int error = dx + dy;
    for (int step = 0;; ++step) {
        if (x >= 0 && y >= 0 && x < width && y < height && (!dashed || step % 6 < 4))
            bits[y * stride + x] = color;
        if (x == x1 && y == y1) break;
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x += sx;
        }
        if (doubled <= dx) {
            error += dx;
            y += sy;
        }
    }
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
