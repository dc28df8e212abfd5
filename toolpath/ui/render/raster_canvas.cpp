// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster_canvas.h"

#include "line_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace toolpath {
namespace {

// A dashed line draws the steps whose index modulo kDashPeriod is below kDashOn: steps 0–3 drawn,
// 4–5 skipped, and so on.
constexpr int kDashOn = 4;
constexpr int kDashPeriod = 6;
// Coordinates along the shorter axis are kept in 32.32 fixed point; a value's integer part is its
// pixel.
constexpr std::int64_t kOne = std::int64_t{1} << 32; // the fixed point's unit

// The fewest steps of `increment` (fixed point, nonzero; `inverse` its
// reciprocal) from `at` after which the integer part of the coordinate has
// left the tile [low, low + size): estimated in floating point, then made
// exact.
std::int64_t StepsToLeave(std::int64_t at, std::int64_t increment, double inverse, std::int64_t low,
                          std::int64_t size) {
    // Going up, the edge is the first value whose integer part is low + size. Going down, it is
    // the last value whose integer part is low − 1, which is low·kOne − 1.
    const std::int64_t edge = increment > 0 ? (low + size) * kOne : low * kOne - 1;
    const auto left = [&](std::int64_t steps) {
        const std::int64_t reached = at + steps * increment;
        return increment > 0 ? reached >= edge : reached <= edge;
    };
    // The floating estimate may be off by rounding. It is raised until the tile is left, then
    // lowered while one fewer step still leaves, so the result is the least such count and at
    // least 1.
    auto steps = static_cast<std::int64_t>(static_cast<double>(edge - at) * inverse);
    steps = std::max<std::int64_t>(steps, 1);
    while (!left(steps))
        ++steps;
    while (steps > 1 && left(steps - 1))
        --steps;
    return steps;
}

// Quotients rounded down and up, for a positive divisor.
std::int64_t FloorDivide(std::int64_t dividend, std::int64_t divisor) {
    // C++ division truncates toward zero, so a negative dividend is adjusted. FloorDivide(−7, 2) =
    // −((7 + 1) / 2) = −4.
    return dividend >= 0 ? dividend / divisor : -((-dividend + divisor - 1) / divisor);
}

std::int64_t CeilDivide(std::int64_t dividend, std::int64_t divisor) {
    // CeilDivide(7, 2) = −FloorDivide(−7, 2) = 4.
    return -FloorDivide(-dividend, divisor);
}

} // namespace

// Keeps a pointer into the image's pixel memory, so that memory must stay put while the canvas
// draws. The extra tile and block column holds a partial, or wholly outside, tile at the right;
// the stride counts 32-bit pixels.
RasterCanvas::RasterCanvas(QImage& image)
    : m_bits(reinterpret_cast<QRgb*>(image.bits())), m_stride(image.bytesPerLine() / 4),
      m_width(image.width()), m_height(image.height()),
      m_tilesAcross(static_cast<std::size_t>((image.width() >> kTileShift) + 1)),
      m_blocksAcross(static_cast<std::size_t>((image.width() >> kBlockShift) + 1)) {}

void RasterCanvas::Over(const QLineF& line, QRgb color, bool dashed) {
    // Paints every pixel of the line and leaves the filled map untouched.
    Draw<false>(line, color, dashed);
}

void RasterCanvas::Under(const QLineF& line, QRgb color, bool dashed) {
    // The filled map is made on first use, so a canvas drawn only with Over never allocates it.
    PrepareUnder();
    Draw<true>(line, color, dashed);
}

void RasterCanvas::PrepareUnder() {
    // Built once; later calls return at once, and the map keeps what was filled before.
    if (!m_filled.empty()) return;
    // One byte per pixel, 0 while the pixel is bare.
    m_filled.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0);
    const auto rows = [this](int shift) {
        return static_cast<std::size_t>((m_height >> shift) + 1);
    };
    m_tileFilled.assign(m_tilesAcross * rows(kTileShift), 0);
    m_blockFilled.assign(m_blocksAcross * rows(kBlockShift), 0);
    CountPixelsOutside();
    // Everything starts bare; NarrowBareBounds later shrinks this.
    m_bare = QRect(0, 0, m_width, m_height);
}

// Pixels of the tiles and blocks at the right and bottom that lie past the
// image's edge count as filled, so that such a tile or block can be filled
// too: a picture that is wholly filled is then known to be.
void RasterCanvas::CountPixelsOutside() {
    static constexpr int kTileSide = 1 << kTileShift;
    // The number of a tile's rows or columns that lie inside the image, from 0 up to the tile's
    // side.
    const auto inside = [](int size, int from) { return std::clamp(size - from, 0, kTileSide); };
    const std::size_t tileRows = m_tileFilled.size() / m_tilesAcross;
    for (std::size_t row = 0; row < tileRows; ++row) {
        const int top = static_cast<int>(row) * kTileSide;
        for (std::size_t column = 0; column < m_tilesAcross; ++column) {
            const int left = static_cast<int>(column) * kTileSide;
            const int pixels = inside(m_width, left) * inside(m_height, top);
            // Tiles wholly inside start at zero.
            if (pixels == kTilePixels) continue;
            // The outside pixels are counted in advance, so the tile's count reaches kTilePixels
            // exactly when its inside pixels are all filled.
            m_tileFilled[Tile(left, top)] = static_cast<std::uint8_t>(kTilePixels - pixels);
            // A tile with no pixel inside is full from the start, and so counts toward its block.
            if (pixels == 0) ++m_blockFilled[Block(left, top)];
        }
    }
    m_blockSumsStale = true;
}

void RasterCanvas::MarkFilled(const QRect& rect) {
    PrepareUnder();
    // Clipped to the image. Pixels already filled are skipped so that none is counted twice.
    const QRect inside = rect.intersected(QRect(0, 0, m_width, m_height));
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            std::uint8_t& filled = Filled(x, y);
            if (filled) continue;
            filled = 1;
            CountFilled(x, y);
        }
    }
}

void RasterCanvas::NarrowBareBounds() {
    PrepareUnder();
    if (m_bare.isEmpty()) return;
    const auto width = static_cast<std::size_t>(m_bare.width());
    // left and right start crossed, so the first bare row found sets them.
    int left = m_bare.right() + 1, right = m_bare.left() - 1, top = -1, bottom = -1;
    for (int y = m_bare.top(); y <= m_bare.bottom(); ++y) {
        const std::uint8_t* row = &Filled(m_bare.left(), y);
        // The first and last zero bytes of the row within the old bounds give this row's leftmost
        // and rightmost bare pixels.
        const void* first = std::memchr(row, 0, width);
        if (!first) continue;
        const void* last = ::memrchr(row, 0, width);
        left = std::min(left, m_bare.left() +
                                  static_cast<int>(static_cast<const std::uint8_t*>(first) - row));
        right = std::max(right, m_bare.left() +
                                    static_cast<int>(static_cast<const std::uint8_t*>(last) - row));
        if (top < 0) top = y;
        bottom = y;
    }
    // An empty rectangle when no pixel is bare; later Under lines are then rejected at once by
    // OutsideBare.
    m_bare = top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

bool RasterCanvas::Covered(const QRect& rect) {
    PrepareUnder();
    // No pixel outside the bare bounds is bare, so only the overlap needs looking at.
    const QRect open = rect.intersected(m_bare);
    if (open.isEmpty() || AllFilled(open.left(), open.top(), open.right(), open.bottom()))
        return true;
    return !HasBarePixel(open);
}

// Block by block, passing over filled ones. The bare pixel found last is
// looked at first: it mostly stays bare a while, and the question is asked
// for every run of moves.
bool RasterCanvas::HasBarePixel(const QRect& rect) {
    if (rect.contains(m_lastBare) && !Filled(m_lastBare.x(), m_lastBare.y())) return true;
    constexpr int kBlockSide = 1 << kBlockShift;
    // Block steps start at the block boundary at or before the rectangle's edge, found by masking
    // off the low bits.
    for (int blockTop = rect.top() & ~(kBlockSide - 1); blockTop <= rect.bottom();
         blockTop += kBlockSide) {
        for (int blockLeft = rect.left() & ~(kBlockSide - 1); blockLeft <= rect.right();
             blockLeft += kBlockSide) {
            // A full block has no bare pixel.
            if (m_blockFilled[Block(blockLeft, blockTop)] == kBlockTiles) continue;
            const QRect part = QRect(blockLeft, blockTop, kBlockSide, kBlockSide).intersected(rect);
            const auto width = static_cast<std::size_t>(part.width());
            for (int y = part.top(); y <= part.bottom(); ++y) {
                const std::uint8_t* row = &Filled(part.left(), y);
                const void* bare = std::memchr(row, 0, width);
                if (!bare) continue;
                m_lastBare = QPoint(
                    part.left() + static_cast<int>(static_cast<const std::uint8_t*>(bare) - row),
                    y);
                return true;
            }
        }
    }
    return false;
}

// Whether a line lies wholly on one side of the bare bounds.
bool RasterCanvas::OutsideBare(const QLineF& line) const {
    const double x1 = line.x1(), x2 = line.x2(), y1 = line.y1(), y2 = line.y2();
    // QRect's right and bottom are inclusive, while pixel x covers [x, x + 1), hence the + 1.
    return std::max(x1, x2) < m_bare.left() || std::min(x1, x2) >= m_bare.right() + 1 ||
           std::max(y1, y2) < m_bare.top() || std::min(y1, y2) >= m_bare.bottom() + 1;
}

void RasterCanvas::FillUnder(int x, int y, QRgb color) {
    std::uint8_t& filled = Filled(x, y);
    // The first colour to reach a pixel stays. Since moves come newest first, this gives the
    // picture of drawing them in order.
    if (filled) return;
    filled = 1;
    m_bits[y * m_stride + x] = color;
    CountFilled(x, y);
}

void RasterCanvas::CountFilled(int x, int y) {
    ++m_filledPixels;
    // The block's count rises only when a tile has just become full, and the sums are rebuilt only
    // when a block has just become full.
    if (++m_tileFilled[Tile(x, y)] == kTilePixels && ++m_blockFilled[Block(x, y)] == kBlockTiles)
        m_blockSumsStale = true;
}

// A summed-area table with an extra leading row and column of zeros: entry (r, c) counts the full
// blocks in rows below r and columns below c.
void RasterCanvas::SumFilledBlocks() {
    const std::size_t across = m_blocksAcross + 1;
    const std::size_t down = m_blockFilled.size() / m_blocksAcross + 1;
    m_filledBlocksBefore.assign(across * down, 0);
    for (std::size_t row = 1; row < down; ++row) {
        for (std::size_t column = 1; column < across; ++column) {
            const bool full = m_blockFilled[(row - 1) * m_blocksAcross + column - 1] == kBlockTiles;
            // Inclusion–exclusion: this block, plus the table above and to the left, less their
            // overlap that was counted twice.
            m_filledBlocksBefore[row * across + column] =
                (full ? 1 : 0) + m_filledBlocksBefore[(row - 1) * across + column] +
                m_filledBlocksBefore[row * across + column - 1] -
                m_filledBlocksBefore[(row - 1) * across + column - 1];
        }
    }
    m_blockSumsStale = false;
}

// Whether every block the pixel rectangle touches is filled.
bool RasterCanvas::AllFilled(int left, int top, int right, int bottom) {
    if (m_blockSumsStale) SumFilledBlocks();
    const std::size_t across = m_blocksAcross + 1;
    const auto x0 = static_cast<std::size_t>(left >> kBlockShift);
    const auto y0 = static_cast<std::size_t>(top >> kBlockShift);
    const auto x1 = static_cast<std::size_t>(right >> kBlockShift) + 1;
    const auto y1 = static_cast<std::size_t>(bottom >> kBlockShift) + 1;
    // The number of full blocks in block rows y0..y1−1 and columns x0..x1−1, read from four table
    // entries.
    const int filled =
        m_filledBlocksBefore[y1 * across + x1] - m_filledBlocksBefore[y0 * across + x1] -
        m_filledBlocksBefore[y1 * across + x0] + m_filledBlocksBefore[y0 * across + x0];
    // True only when every touched block is full. A whole full block covers every pixel of the
    // rectangle inside it.
    return filled == static_cast<int>((x1 - x0) * (y1 - y0));
}

// The pixels of a line's ends inside the image, the one with the smaller
// coordinate along the longer axis first, so that a line is the same pixels
// whichever way it is drawn.
std::optional<RasterCanvas::PixelLine> RasterCanvas::PixelEnds(const QLineF& line) const {
    // Lines that cannot be drawn give nullopt: those on an image with no pixels, and (next) those
    // with a non-finite end.
    if (m_width <= 0 || m_height <= 0) return std::nullopt;
    if (!std::isfinite(line.x1()) || !std::isfinite(line.y1()) || !std::isfinite(line.x2()) ||
        !std::isfinite(line.y2()))
        return std::nullopt;
    constexpr double kInside = 1e-6;
    // The clip box stops a hair short of the far edges, so an end there floors to the last column
    // or row, not one past it.
    const double right = m_width - kInside, bottom = m_height - kInside;
    const auto inside = [right, bottom](const QPointF& point) {
        return point.x() >= 0 && point.y() >= 0 && point.x() <= right && point.y() <= bottom;
    };
    QLineF clipped = line;
    // ClipLine is needed only when an end lies outside; nullopt when the line misses the image.
    if (!(inside(line.p1()) && inside(line.p2())) &&
        !ClipLine(clipped, QRectF(0, 0, right, bottom)))
        return std::nullopt;
    // Rounding in the cut may leave an end a hair outside.
    const auto column = [this](double x) {
        return std::clamp(static_cast<int>(std::floor(x)), 0, m_width - 1);
    };
    const auto row = [this](double y) {
        return std::clamp(static_cast<int>(std::floor(y)), 0, m_height - 1);
    };
    PixelLine ends{column(clipped.x1()), row(clipped.y1()), column(clipped.x2()),
                   row(clipped.y2())};
    const bool alongX = std::abs(ends.x1 - ends.x0) >= std::abs(ends.y1 - ends.y0);
    // Ends are swapped so the walk always goes up its longer axis; equal spans count as along X.
    if (alongX ? ends.x1 < ends.x0 : ends.y1 < ends.y0) ends = {ends.x1, ends.y1, ends.x0, ends.y0};
    return ends;
}

// A digital line from pixel to pixel along its longer axis, the shorter one
// followed in 32.32 fixed point.
template <bool kUnder> void RasterCanvas::Draw(const QLineF& line, QRgb color, bool dashed) {
    if constexpr (kUnder) {
        // A cheap test on the unclipped line before any clipping.
        if (OutsideBare(line)) return;
    }
    const auto ends = PixelEnds(line);
    if (!ends) return;
    const auto [x0, y0, x1, y1] = *ends;
    if constexpr (kUnder) {
        // When every block under the line's pixel box is full, no pixel can be filled.
        if (AllFilled(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)))
            return;
    }
    const bool alongX = std::abs(x1 - x0) >= std::abs(y1 - y0);
    const int steps = alongX ? x1 - x0 : y1 - y0;
    const int major0 = alongX ? x0 : y0;
    const int minorSpan = alongX ? y1 - y0 : x1 - x0;
    // Starts at the pixel's middle, so the integer part gives the nearest pixel. From (0, 3) to
    // (8, 5) the increment is 0.25, so step 2 gives 3.5 + 0.5 = 4.0, which is row 4.
    const std::int64_t start = std::int64_t{alongX ? y0 : x0} * kOne + kOne / 2;
    // A line of one pixel has no steps and no slope.
    const std::int64_t increment = steps == 0 ? 0 : std::int64_t{minorSpan} * kOne / steps;
    const double inverse = increment == 0 ? 0 : 1 / static_cast<double>(increment);
    StepRange range{0, steps};
    if constexpr (kUnder) {
        // Only steps within the bare bounds are walked; an empty range means the line fills
        // nothing.
        range = BareSteps(alongX, major0, start, increment, range);
        if (range.first > range.last) return;
    }
    for (int step = range.first; step <= range.last;) {
        const int major = major0 + step;
        const std::int64_t minorFixed = start + step * increment;
        const int minor = static_cast<int>(minorFixed >> 32);
        const int x = alongX ? major : minor, y = alongX ? minor : major;
        if constexpr (kUnder) {
            // A positive shift is taken as a filled aligned square of side 1 << shift holding the
            // pixel. The walk jumps to the first step that leaves it along either axis.
            if (const int filledShift = FilledShift(x, y); filledShift > 0) {
                const int tile = 1 << filledShift;
                // The steps to the next multiple of `tile` on the longer axis.
                std::int64_t skip = tile - (major & (tile - 1));
                if (increment != 0) {
                    const std::int64_t low = minor & ~(tile - 1);
                    skip = std::min(skip, StepsToLeave(minorFixed, increment, inverse, low, tile));
                }
                step += static_cast<int>(skip);
                continue;
            }
        }
        // Dashes follow the step index, not the pixels drawn, so skipped steps do not shift the
        // dash pattern.
        if (!dashed || step % kDashPeriod < kDashOn) {
            if constexpr (kUnder)
                FillUnder(x, y, color);
            else
                m_bits[y * m_stride + x] = color;
        }
        ++step;
    }
}

// The steps of a line (as Draw walks it) whose pixels lie within the bare
// bounds: only they may fill a pixel.
RasterCanvas::StepRange RasterCanvas::BareSteps(bool alongX, int major0, std::int64_t start,
                                                std::int64_t increment, StepRange range) const {
    const int majorLow = alongX ? m_bare.left() : m_bare.top();
    const int majorHigh = alongX ? m_bare.right() : m_bare.bottom();
    const std::int64_t minorLow = std::int64_t{alongX ? m_bare.top() : m_bare.left()} * kOne;
    const std::int64_t minorEnd =
        std::int64_t{(alongX ? m_bare.bottom() : m_bare.right()) + 1} * kOne;
    // The step must keep its longer-axis pixel within the bare bounds.
    std::int64_t first = std::max(range.first, majorLow - major0);
    std::int64_t last = std::min(range.last, majorHigh - major0);
    if (increment > 0) {
        // With a rising slope, start + s·increment must lie within [minorLow, minorEnd), which
        // gives s ≥ ⌈(minorLow − start)/increment⌉ and s ≤ ⌊(minorEnd − 1 − start)/increment⌋.
        first = std::max(first, CeilDivide(minorLow - start, increment));
        last = std::min(last, FloorDivide(minorEnd - 1 - start, increment));
    } else if (increment < 0) {
        // For a falling slope the same bounds hold with the signs turned round.
        first = std::max(first, CeilDivide(start - (minorEnd - 1), -increment));
        last = std::min(last, FloorDivide(start - minorLow, -increment));
    } else if (start < minorLow || start >= minorEnd) {
        // {1, 0} is an empty range, since first > last.
        return {1, 0};
    }
    if (first > last) return {1, 0};
    return {static_cast<int>(first), static_cast<int>(last)};
}

} // namespace toolpath
