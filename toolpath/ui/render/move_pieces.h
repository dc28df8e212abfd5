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
// frame's scale.
template <typename Piece>
void ForEachPiece(const PathStore& store, const ViewFrame& frame, const StoredMove& move,
                  Piece&& piece) {
    const QPointF start = frame.ToPixel({move.start[0], move.start[1], move.start[2]});
    const QPointF end = frame.ToPixel({move.end[0], move.end[1], move.end[2]});
    if (!move.isArc()) {
        piece(start, end);
        return;
    }
    const StoredArc& arc = store.arcs()[move.arc];
    const int pieces = ArcPieces(arc.radius * frame.scale, arc.sweep);
    QPointF from = start;
    for (int index = 1; index < pieces; ++index) {
        const QPointF to = frame.ToPixel(
            ArcPointAt(arc, move.start, static_cast<double>(arc.sweep) * index / pieces));
        piece(from, to);
        from = to;
    }
    piece(from, end);
}

} // namespace toolpath
