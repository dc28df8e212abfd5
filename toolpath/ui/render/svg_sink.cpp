// SPDX-License-Identifier: GPL-3.0-or-later
#include "svg_sink.h"

#include <charconv>
#include <cmath>

namespace toolpath {
namespace {

// Text() writes the 11 literally, so it and this value must change together.
constexpr double kFontPixels = 11;

// HexRgb gives #rrggbb; any alpha is dropped.
std::string ColorText(const QColor& color) {
    return color.name(QColor::HexRgb).toStdString();
}

// Only <, > and & are escaped, which is enough for element text. Each byte of the UTF-8 text is
// handled on its own, and multibyte bytes never match these characters, so they pass through
// unchanged.
std::string Escaped(const QString& text) {
    std::string escaped;
    for (const char c : text.toStdString()) {
        switch (c) {
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '&':
            escaped += "&amp;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

// Width, height and viewBox are equal, so one user unit is one pixel of the view.
SvgSink::SvgSink(QSize size) {
    m_text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
             std::to_string(size.width()) + "\" height=\"" + std::to_string(size.height()) +
             "\" viewBox=\"0 0 " + std::to_string(size.width()) + " " +
             std::to_string(size.height()) + "\">\n";
}

// Two decimals, whatever the locale.
void SvgSink::Number(double value) {
    char buffer[40];
    // Rounds to hundredths: 3.14159 becomes 314.159, then 314, then 3.14.
    const double rounded = std::round(value * 100) / 100;
    // A value such as -0.004 rounds to -0.0; passing 0.0 instead keeps "-0" out of the text.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded,
                                      std::chars_format::fixed);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // 1.50 -> 1.5, 2.00 -> 2
    if (text.find('.') != std::string_view::npos) {
        // The dot check above guarantees this stops at the '.' at the latest; without it, "100"
        // would lose its zeros.
        while (text.back() == '0')
            text.remove_suffix(1);
        if (text.back() == '.') text.remove_suffix(1);
    }
    m_text += text;
}

void SvgSink::StrokeAttributes(const Stroke& stroke) {
    m_text += " fill=\"none\" stroke=\"" + ColorText(stroke.color) + "\" stroke-width=\"";
    Number(stroke.width);
    m_text += "\" stroke-linecap=\"round\"";
    // Four units on, two off, the same pattern as the raster drawing's rapid moves.
    if (stroke.dashed) m_text += " stroke-dasharray=\"4 2\"";
}

void SvgSink::FillRect(const QRectF& rect, const QColor& color) {
    m_text += "<rect x=\"";
    Number(rect.x());
    m_text += "\" y=\"";
    Number(rect.y());
    m_text += "\" width=\"";
    Number(rect.width());
    m_text += "\" height=\"";
    Number(rect.height());
    m_text += "\" fill=\"" + ColorText(color) + "\"/>\n";
}

void SvgSink::Lines(const Stroke& stroke, const std::vector<QLineF>& lines) {
    if (lines.empty()) return;
    m_text += "<path";
    StrokeAttributes(stroke);
    m_text += " d=\"";
    // A NaN coordinate never compares equal, so the first line always begins with an M.
    QPointF pen(std::nan(""), 0);
    for (const QLineF& line : lines) {
        // Lines that join share one subpath: (0,0)-(1,0) then (1,0)-(1,1) gives "M0 0L1 0L1 1".
        if (line.p1() != pen) {
            m_text += 'M';
            Number(line.x1());
            m_text += ' ';
            Number(line.y1());
        }
        m_text += 'L';
        Number(line.x2());
        m_text += ' ';
        Number(line.y2());
        pen = line.p2();
    }
    m_text += "\"/>\n";
}

void SvgSink::Circle(const Stroke& stroke, const QPointF& centre, double radius) {
    m_text += "<circle cx=\"";
    Number(centre.x());
    m_text += "\" cy=\"";
    Number(centre.y());
    m_text += "\" r=\"";
    Number(radius);
    m_text += '"';
    StrokeAttributes(stroke);
    m_text += "/>\n";
}

void SvgSink::Text(const QPointF& at, const QString& text, const QColor& color) {
    m_text += "<text x=\"";
    Number(at.x());
    m_text += "\" y=\"";
    Number(at.y());
    m_text += "\" font-family=\"sans-serif\" font-size=\"11\" fill=\"" + ColorText(color) + "\">" +
              Escaped(text) + "</text>\n";
}

double SvgSink::TextWidth(const QString& text) const {
    // An estimate of 0.6 of the font size per UTF-16 unit: 10 characters give 66 pixels.
    return 0.6 * kFontPixels * static_cast<double>(text.size());
}

std::string SvgSink::Finish() {
    // Returns a closed copy and leaves m_text open, so a second call gives the same document.
    return m_text + "</svg>\n";
}

} // namespace toolpath
