// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_build.h"

#include "move_pieces.h"
#include "painter_sink.h"
#include "path_renderer.h"

#include <QPainter>
#include <QRegion>
#include <cmath>

namespace toolpath {
namespace {

constexpr std::size_t kMovesPerClockLook = 1024;
constexpr std::size_t kSmoothMovesPerClockLook = 128;
constexpr std::uint32_t kRapidStroke = 0x10000; // past every tool index

} // namespace

PictureBuild::PictureBuild(const PathStore& store, const ViewFrame& frame)
    : m_store(store), m_frame(frame), m_map(frame), m_image(frame.size, QImage::Format_RGB32),
      m_moves(store.moves().size()), m_holes(store.holes().size()),
      m_generation(store.generation()), m_next(m_moves) {
    m_image.fill(BackgroundColor());
    if (!DrawnSmooth(store)) m_canvas.emplace(m_image);
}

PictureBuild::PictureBuild(const PathStore& store, const ViewFrame& frame,
                           const PictureBuild& earlier)
    : PictureBuild(store, frame) {
    if (!m_canvas) return;
    const QPoint moved = frame.CornerOf(earlier.m_frame).toPoint();
    m_kept = QRect(moved, earlier.m_image.size()).intersected(m_image.rect());
    {
        QPainter painter(&m_image);
        painter.drawImage(m_kept.topLeft(), earlier.m_image, m_kept.translated(-moved));
    }
    m_canvas->MarkFilled(m_kept);
}

bool PictureBuild::OfTheStoreAsItIs() const {
    return m_moves == m_store.moves().size() && m_holes == m_store.holes().size() &&
           m_generation == m_store.generation();
}

bool PictureBuild::CanBeMovedTo(const ViewFrame& later) const {
    constexpr double kWholePixel = 1e-6;
    if (!m_complete || !m_canvas || !OfTheStoreAsItIs() || later.view != m_frame.view ||
        later.lathe != m_frame.lathe || later.scale != m_frame.scale)
        return false;
    const QPointF moved = later.CornerOf(m_frame);
    return std::abs(moved.x() - std::round(moved.x())) < kWholePixel &&
           std::abs(moved.y() - std::round(moved.y())) < kWholePixel;
}

bool PictureBuild::Advance(Clock::time_point deadline) {
    if (m_complete) return true;
    if (m_canvas)
        DrawNewestFirst(deadline);
    else
        DrawSmooth(deadline);
    if (m_next > 0) return false;
    DrawHoles();
    m_complete = true;
    return true;
}

// Forwards through a painter, a slice of moves at a time.
void PictureBuild::DrawSmooth(Clock::time_point deadline) {
    QPainter painter(&m_image);
    PainterSink sink(painter, &m_image);
    while (m_next > 0) {
        const std::size_t first = m_moves - m_next;
        const std::size_t end = first + std::min(m_next, kSmoothMovesPerClockLook);
        RenderMoves(m_store, m_frame, sink, first, m_store.holes().size(), end);
        m_next = m_moves - end;
        if (m_next > 0 && Clock::now() >= deadline) return;
    }
}

void PictureBuild::DrawNewestFirst(Clock::time_point deadline) {
    const MoveBlocks& moves = m_store.moves();
    while (m_next > 0) {
        const std::size_t stop = m_next > kMovesPerClockLook ? m_next - kMovesPerClockLook : 0;
        for (; m_next > stop; --m_next)
            DrawMove(moves[m_next - 1]);
        if (m_next > 0 && Clock::now() >= deadline) return;
    }
    m_run.Close([this](const QLineF& line) { EmitUnder(line); });
}

// Its pieces backwards, so that runs join as they do forwards.
void PictureBuild::DrawMove(const StoredMove& move) {
    // Rapid moves share one stroke whatever their tool.
    const std::uint32_t stroke = move.feed() ? move.tool : kRapidStroke;
    if (m_runStroke != stroke) {
        m_run.Close([this](const QLineF& line) { EmitUnder(line); });
        const Stroke drawn = MoveStroke(move, false);
        m_runStroke = stroke;
        m_color = drawn.color.rgb();
        m_dashed = drawn.dashed;
    }
    const auto under = [this](const QLineF& line) { EmitUnder(line); };
    if (!move.isArc()) {
        m_run.Add(m_map(move.end), m_map(move.start), under);
        return;
    }
    m_arcPieces.clear();
    ForEachPiece(m_store, m_map, move, [this](const QPointF& from, const QPointF& to) {
        m_arcPieces.emplace_back(from, to);
    });
    for (auto piece = m_arcPieces.rbegin(); piece != m_arcPieces.rend(); ++piece)
        m_run.Add(piece->p2(), piece->p1(), under);
}

void PictureBuild::EmitUnder(const QLineF& line) {
    m_canvas->Under(line, m_color, m_dashed);
}

// Not again over a kept part, where they are drawn already.
void PictureBuild::DrawHoles() {
    QPainter painter(&m_image);
    if (!m_kept.isEmpty()) painter.setClipRegion(QRegion(m_image.rect()).subtracted(m_kept));
    PainterSink sink(painter);
    RenderHoles(m_store, m_frame, sink, 0);
}

} // namespace toolpath
