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

// The colour of a tool's feed moves, by its index in PathStore::tools().
QColor ToolColor(std::size_t toolIndex);

// The whole picture: background, moves, holes, highlight, decorations.
void RenderPath(const PathStore& store, const ViewFrame& frame, PlotSink& sink,
                const RenderOptions& options = {});

// Only the moves and holes from the given indices on (drawn over a picture
// of the earlier ones).
void RenderMoves(const PathStore& store, const ViewFrame& frame, PlotSink& sink,
                 std::size_t firstMove, std::size_t firstHole);

void RenderHighlight(const PathStore& store, const ViewFrame& frame, PlotSink& sink,
                     std::uint32_t line);
void RenderDecorations(const PathStore& store, const ViewFrame& frame, PlotSink& sink);


} // namespace toolpath
