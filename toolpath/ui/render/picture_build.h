// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "path_store.h"
#include "path_view_frame.h"
#include "pixel_run.h"
#include "raster_canvas.h"

#include <QImage>
#include <QRect>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace toolpath {

// The picture of a path's moves and holes (without highlight or decorations),
// drawn in slices of time so that a window answers while millions of moves
// are drawn. It draws the moves the store holds when it starts; the store may
// grow meanwhile but must not be merged (see PathStore::generation()).
//
// A large path is drawn newest move first, each under the ones drawn before
// (RasterCanvas::Under): the picture of drawing them in order, at the cost of
// the pixels that show. A small one is drawn smooth, in order, through a painter.
class PictureBuild final {
  public:
    using Clock = std::chrono::steady_clock;

    PictureBuild(const PathStore& store, const ViewFrame& frame);
    // Starts from `earlier`, the complete picture of the same moves in a frame
    // that differs by a move of whole pixels (see CanBeMovedTo): what it shows
    // is kept, and only what comes into sight is drawn.
    PictureBuild(const PathStore& store, const ViewFrame& frame, const PictureBuild& earlier);
    // Draws only the rows within `band`, the rest of a large picture left
    // bare, so that parts of one picture can be drawn on threads of their own.
    PictureBuild(const PathStore& store, const ViewFrame& frame, const QRect& band);
    // Starts from `older`, the complete large picture of the same store before
    // it grew (see CanGrow): the newer moves are drawn over it.
    PictureBuild(const PathStore& store, const PictureBuild& older);
    // Whether this complete large picture is of the moves the store began with
    // and the store has grown since.
    bool CanGrow() const;
    // Whether it draws every move and hole the store holds now.
    bool OfTheStoreAsItIs() const;
    // Whether this complete large picture, moved by whole pixels, is `later`'s
    // picture of the store as it is now.
    bool CanBeMovedTo(const ViewFrame& later) const;
    PictureBuild(const PictureBuild&) = delete;
    PictureBuild& operator=(const PictureBuild&) = delete;

    // Draws until the picture is complete or `deadline` has passed; true when complete.
    bool Advance(Clock::time_point deadline);
    bool complete() const { return m_complete; }
    // Complete to the last move of the store.
    void Finish() { Advance(Clock::time_point::max()); }

    const QImage& image() const { return m_image; }
    const ViewFrame& frame() const { return m_frame; }
    std::size_t moves() const { return m_moves; }
    std::size_t holes() const { return m_holes; }
    std::uint64_t generation() const { return m_generation; }

  private:
    void DrawSmooth(Clock::time_point deadline);
    void DrawNewestFirst(Clock::time_point deadline);
    void NarrowNow();
    bool CanAdd(const Box3& box);
    std::optional<QRect> PixelBounds(const Box3& box) const;
    void DrawMove(const StoredMove& move);
    void CloseRun();
    void EmitUnder(const QLineF& line);
    void DrawHoles();

    const PathStore& m_store;
    ViewFrame m_frame;
    PixelMap m_map;
    QImage m_image;
    std::optional<RasterCanvas> m_canvas;
    std::size_t m_moves;
    std::size_t m_holes;
    std::uint64_t m_generation;
    std::size_t m_next;      // moves before this are still to draw
    std::size_t m_first = 0; // moves before this are in the picture already
    bool m_complete = false;
    QRect m_band; // the part drawn
    QRect m_kept; // the part taken from an earlier picture
    std::size_t m_filledWhenNarrowed = 0;
    int m_runsUnnarrowed = 0;
    int m_narrowEvery = 4;
    PixelRun m_run;
    std::optional<std::uint32_t> m_runStroke; // the open run's tool, or rapid
    QRgb m_color = 0;
    bool m_dashed = false;
    std::vector<QLineF> m_arcPieces;
};

} // namespace toolpath
