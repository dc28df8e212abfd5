// SPDX-License-Identifier: GPL-3.0-or-later
#include "move_lookup.h"

#include "move_pieces.h"

#include <QLineF>
#include <limits>

namespace toolpath {
namespace {

// The first move whose line is not below `line`.
std::size_t LowerBound(const MoveBlocks& moves, std::uint32_t line) {
    std::size_t first = 0, last = moves.size();
    while (first < last) {
        const std::size_t middle = first + (last - first) / 2;
        if (moves[middle].line < line)
            first = middle + 1;
        else
            last = middle;
    }
    return first;
}

double SquaredDistance(const QPointF& point, const QPointF& from, const QPointF& to) {
    const QPointF span = to - from;
    const double length = QPointF::dotProduct(span, span);
    double t = length > 0 ? QPointF::dotProduct(point - from, span) / length : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF offset = point - (from + span * t);
    return QPointF::dotProduct(offset, offset);
}

} // namespace

std::pair<std::size_t, std::size_t> MovesOfLine(const MoveBlocks& moves, std::uint32_t line) {
    const std::size_t first = LowerBound(moves, line);
    std::size_t last = first;
    while (last < moves.size() && moves[last].line == line)
        ++last;
    return {first, last};
}

std::optional<std::size_t> LastMoveUpTo(const MoveBlocks& moves, std::uint32_t line) {
    const std::size_t after = line == std::numeric_limits<std::uint32_t>::max()
                                  ? moves.size()
                                  : LowerBound(moves, line + 1);
    if (after == 0) return std::nullopt;
    return after - 1;
}

std::optional<std::size_t> NearestMove(const PathStore& store, const ViewFrame& frame,
                                       const QPointF& pixel, double reach) {
    std::optional<std::size_t> nearest;
    double best = reach * reach;
    const MoveBlocks& moves = store.moves();
    const PixelMap map(frame);
    for (std::size_t index = 0; index < moves.size(); ++index) {
        ForEachPiece(store, map, moves[index], [&](const QPointF& from, const QPointF& to) {
            const double distance = SquaredDistance(pixel, from, to);
            if (distance <= best) {
                best = distance;
                nearest = index;
            }
        });
    }
    return nearest;
}

} // namespace toolpath
