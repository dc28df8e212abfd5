// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "path_store.h"
#include "path_view_frame.h"
#include "plot_sink.h"

#include <QColor>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace toolpath {

struct RenderOptions {
    bool decorations = true; // origin and axes, scale bar, tool legend
    // The moves of this line are drawn again, thick, on top.
    std::optional<std::uint32_t> highlightLine;
};

// A tool as the legend and the window name it: "T101", "T1.5".
QString ToolName(ToolNumber tool);
// The colour of a tool's feed moves, by its index in PathStore::tools().
QColor ToolColor(std::size_t toolIndex);
const QColor& BackgroundColor();

// Up to some thousands of moves are drawn smooth and wide; beyond, one pixel
// wide without smoothing, which is many times faster.
bool DrawnSmooth(const PathStore& store);
// How a move is drawn: rapid moves thin and dashed, feed moves in their tool's colour.
Stroke MoveStroke(const StoredMove& move, bool smooth);

// The whole picture: background, moves, holes, highlight, decorations.
void RenderPath(const PathStore& store, const ViewFrame& frame, PlotSink& sink,
                const RenderOptions& options = {});

// Only the moves from `firstMove` up to `endMove` (all when 0) and the holes
// from `firstHole` on, drawn over a picture of the earlier ones.
void RenderMoves(const PathStore& store, const ViewFrame& frame, PlotSink& sink,
                 std::size_t firstMove, std::size_t firstHole, std::size_t endMove = 0);

// The holes from the given index on, over the moves.
void RenderHoles(const PathStore& store, const ViewFrame& frame, PlotSink& sink,
                 std::size_t firstHole);

void RenderHighlight(const PathStore& store, const ViewFrame& frame, PlotSink& sink,
                     std::uint32_t line);
void RenderDecorations(const PathStore& store, const ViewFrame& frame, PlotSink& sink);

} // namespace toolpath
