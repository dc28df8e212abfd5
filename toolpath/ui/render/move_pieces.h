// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "path_store.h"
#include "path_view_frame.h"

#include <QPointF>

namespace toolpath {

// The number of pieces an arc is drawn with at a scale: each piece's chord
// lies within a quarter pixel of the circle.
int ArcPieces(double radiusPixels, double sweep);

// Calls `piece(from, to)` with the pixels of each straight piece a move is
// drawn with: one for a line, enough for an arc to look round at the
// map's scale.
template <typename Piece>
void ForEachPiece(const PathStore& store, const PixelMap& map, const StoredMove& move,
                  Piece&& piece) {
    const QPointF start = map(move.start);
    const QPointF end = map(move.end);
    if (!move.isArc()) {
        piece(start, end);
        return;
    }
    const StoredArc& arc = store.arcs()[move.arc];
    const int pieces = ArcPieces(arc.radius * map.scale, arc.sweep);
    QPointF from = start;
    for (int index = 1; index < pieces; ++index) {
        const QPointF to =
            map(ArcPointAt(arc, move.start, static_cast<double>(arc.sweep) * index / pieces));
        piece(from, to);
        from = to;
    }
    piece(from, end);
}

} // namespace toolpath
