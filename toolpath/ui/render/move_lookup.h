// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "path_store.h"
#include "path_view_frame.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace toolpath {

// The moves of one line: [first, second) of PathStore::moves(), which are
// in line order.
std::pair<std::size_t, std::size_t> MovesOfLine(const MoveBlocks& moves, std::uint32_t line);

// The move the tool made last by the end of a line, if any.
std::optional<std::size_t> LastMoveUpTo(const MoveBlocks& moves, std::uint32_t line);

// The move drawn nearest to a pixel, within `reach` pixels.
std::optional<std::size_t> NearestMove(const PathStore& store, const ViewFrame& frame,
                                       const QPointF& pixel, double reach);

} // namespace toolpath
