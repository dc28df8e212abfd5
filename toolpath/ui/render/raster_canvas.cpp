// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster_canvas.h"

#include "line_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace toolpath {
namespace {

constexpr int kDashOn = 4;
constexpr int kDashPeriod = 6;
constexpr std::int64_t kOne = std::int64_t{1} << 32; // the fixed point's unit

// Steps of `increment` (fixed point, nonzero) from `at` until the integer
// part of the coordinate leaves the tile [low, low + size).
std::int64_t StepsToLeave(std::int64_t at, std::int64_t increment, std::int64_t low,
                          std::int64_t size) {
    if (increment > 0) return ((low + size) * kOne - at + increment - 1) / increment;
    return (at - low * kOne) / -increment + 1;
}

} // namespace

RasterCanvas::RasterCanvas(QImage& image)
    : m_bits(reinterpret_cast<QRgb*>(image.bits())), m_stride(image.bytesPerLine() / 4),
      m_width(image.width()), m_height(image.height()),
      m_tilesAcross(static_cast<std::size_t>((image.width() >> kTileShift) + 1)),
      m_blocksAcross(static_cast<std::size_t>((image.width() >> kBlockShift) + 1)) {}

void RasterCanvas::Over(const QLineF& line, QRgb color, bool dashed) {
    Draw<false>(line, color, dashed);
}

void RasterCanvas::Under(const QLineF& line, QRgb color, bool dashed) {
    if (m_filled.empty()) {
        m_filled.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0);
        const auto rows = [this](int shift) {
            return static_cast<std::size_t>((m_height >> shift) + 1);
        };
        m_tileFilled.assign(m_tilesAcross * rows(kTileShift), 0);
        m_blockFilled.assign(m_blocksAcross * rows(kBlockShift), 0);
    }
    Draw<true>(line, color, dashed);
}

void RasterCanvas::FillUnder(int x, int y, QRgb color) {
    std::uint8_t& filled =
        m_filled[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                 static_cast<std::size_t>(x)];
    if (filled) return;
    filled = 1;
    m_bits[y * m_stride + x] = color;
    if (++m_tileFilled[Tile(x, y)] == kTilePixels) ++m_blockFilled[Block(x, y)];
}

// The size (as a shift) of the largest filled square around a pixel; 0: none.
int RasterCanvas::FilledShift(int x, int y) const {
    if (m_blockFilled[Block(x, y)] == kBlockTiles) return kBlockShift;
    if (m_tileFilled[Tile(x, y)] == kTilePixels) return kTileShift;
    return 0;
}

// A digital line from pixel to pixel along its longer axis, the shorter one
// followed in 32.32 fixed point.
template <bool kUnder> void RasterCanvas::Draw(const QLineF& line, QRgb color, bool dashed) {
    if (m_width <= 0 || m_height <= 0) return;
    if (!std::isfinite(line.x1()) || !std::isfinite(line.y1()) || !std::isfinite(line.x2()) ||
        !std::isfinite(line.y2()))
        return;
    QLineF clipped = line;
    constexpr double kInside = 1e-6;
    if (!ClipLine(clipped, QRectF(0, 0, m_width - kInside, m_height - kInside))) return;
    // Rounding in the cut may leave an end a hair outside.
    const auto column = [this](double x) {
        return std::clamp(static_cast<int>(std::floor(x)), 0, m_width - 1);
    };
    const auto row = [this](double y) {
        return std::clamp(static_cast<int>(std::floor(y)), 0, m_height - 1);
    };
    const int x0 = column(clipped.x1()), y0 = row(clipped.y1());
    const int dx = column(clipped.x2()) - x0, dy = row(clipped.y2()) - y0;
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const int majorStep = (alongX ? dx : dy) < 0 ? -1 : 1;
    const int major0 = alongX ? x0 : y0;
    const int minorSpan = alongX ? dy : dx;
    const std::int64_t start = std::int64_t{alongX ? y0 : x0} * kOne + kOne / 2;
    const std::int64_t increment = steps == 0 ? 0 : std::int64_t{minorSpan} * kOne / steps;
    for (int step = 0; step <= steps;) {
        const int major = major0 + step * majorStep;
        const std::int64_t minorFixed = start + step * increment;
        const int minor = static_cast<int>(minorFixed >> 32);
        const int x = alongX ? major : minor, y = alongX ? minor : major;
        if constexpr (kUnder) {
            const int filledShift = FilledShift(x, y);
            if (filledShift > 0) {
                const int tile = 1 << filledShift;
                const int inTile = major & (tile - 1);
                std::int64_t skip = majorStep > 0 ? tile - inTile : inTile + 1;
                if (increment != 0) {
                    const std::int64_t low = minor & ~(tile - 1);
                    skip = std::min(skip, StepsToLeave(minorFixed, increment, low, tile));
                }
                step += static_cast<int>(skip);
                continue;
            }
        }
        if (!dashed || step % kDashPeriod < kDashOn) {
            if constexpr (kUnder)
                FillUnder(x, y, color);
            else
                m_bits[y * m_stride + x] = color;
        }
        ++step;
    }
}

} // namespace toolpath
