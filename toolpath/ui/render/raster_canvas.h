// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QLineF>
#include <QRect>
#include <cstdint>
#include <optional>
#include <vector>

namespace toolpath {

// One-pixel lines set straight into the pixels of a 32-bit image, many times
// faster than through a painter. Rapid moves are dashed four pixels on, two off.
//
// A picture of millions of moves mostly paints pixels that later moves paint
// again. Drawn newest first with Under(), each line fills only the pixels no
// line has filled yet, which gives the picture of drawing them in order with
// Over(); and a tile (8 by 8 pixels) or a block (64 by 64) whose pixels are
// all filled is crossed in one step, a line within filled blocks skipped at
// once, so such a picture costs about what its visible pixels cost.
class RasterCanvas final {
  public:
    explicit RasterCanvas(QImage& image);

    void Over(const QLineF& line, QRgb color, bool dashed);
    void Under(const QLineF& line, QRgb color, bool dashed);
    // The pixels of `rect` hold their final colours already: Under() leaves them.
    void MarkFilled(const QRect& rect);

    // Whether Under() can add nothing within `rect` (inside the image): it
    // holds no bare pixel.
    bool Covered(const QRect& rect);
    // A rectangle that holds every pixel Under() may still fill; lines
    // outside it are passed over at once.
    const QRect& bareBounds() const { return m_bare; }
    // Makes bareBounds() the smallest such rectangle: a scan of it.
    void NarrowBareBounds();
    std::size_t filledPixels() const { return m_filledPixels; }

  private:
    static constexpr int kTileShift = 3;
    static constexpr int kTilePixels = 1 << (2 * kTileShift);
    static constexpr int kBlockShift = 6;
    static constexpr int kBlockTiles = 1 << (2 * (kBlockShift - kTileShift));

    struct PixelLine {
        int x0, y0, x1, y1;
    };
    std::optional<PixelLine> PixelEnds(const QLineF& line) const;
    template <bool kUnder> void Draw(const QLineF& line, QRgb color, bool dashed);
    bool OutsideBare(const QLineF& line) const;
    struct StepRange {
        int first, last;
    };
    StepRange BareSteps(bool alongX, int major0, std::int64_t start, std::int64_t increment,
                        StepRange range) const;
    void PrepareUnder();
    void CountPixelsOutside();
    void FillUnder(int x, int y, QRgb color);
    void CountFilled(int x, int y);
    // The size (as a shift) of the largest filled square around a pixel; 0: none.
    int FilledShift(int x, int y) const {
        if (m_blockFilled[Block(x, y)] == kBlockTiles) return kBlockShift;
        if (m_tileFilled[Tile(x, y)] == kTilePixels) return kTileShift;
        return 0;
    }
    std::size_t Block(int x, int y) const {
        return static_cast<std::size_t>(y >> kBlockShift) * m_blocksAcross +
               static_cast<std::size_t>(x >> kBlockShift);
    }
    bool AllFilled(int left, int top, int right, int bottom);
    bool HasBarePixel(const QRect& rect);
    void SumFilledBlocks();
    std::uint8_t& Filled(int x, int y) {
        return m_filled[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                        static_cast<std::size_t>(x)];
    }
    std::size_t Tile(int x, int y) const {
        return static_cast<std::size_t>(y >> kTileShift) * m_tilesAcross +
               static_cast<std::size_t>(x >> kTileShift);
    }

    QRgb* m_bits;
    std::ptrdiff_t m_stride;
    int m_width;
    int m_height;
    std::size_t m_tilesAcross;
    std::size_t m_blocksAcross;
    std::vector<std::uint8_t> m_filled; // a pixel filled by Under(); allocated on first use
    std::size_t m_filledPixels = 0;
    QRect m_bare;
    QPoint m_lastBare{-1, -1};               // the bare pixel HasBarePixel found last
    std::vector<std::uint8_t> m_tileFilled;  // filled pixels of each tile
    std::vector<std::uint8_t> m_blockFilled; // filled tiles of each block
    // Filled blocks above and left of each block corner (a summed-area table),
    // redone when a block fills, which happens once per block at most.
    std::vector<int> m_filledBlocksBefore;
    bool m_blockSumsStale = true;
};

} // namespace toolpath
