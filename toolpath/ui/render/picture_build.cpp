// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_build.h"

#include "move_pieces.h"
#include "painter_sink.h"
#include "path_renderer.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>

namespace toolpath {
namespace {

constexpr std::size_t kSmoothMovesPerClockLook = 128;
constexpr std::uint32_t kRapidStroke = 0x10000; // past every tool index

} // namespace

PictureBuild::PictureBuild(const PathStore& store, const ViewFrame& frame)
    : m_store(store), m_frame(frame), m_map(frame), m_image(frame.size, QImage::Format_RGB32),
      m_moves(store.moves().size()), m_holes(store.holes().size()),
      m_generation(store.generation()), m_next(m_moves), m_band(m_image.rect()) {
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

PictureBuild::PictureBuild(const PathStore& store, const ViewFrame& frame, const QRect& band)
    : PictureBuild(store, frame) {
    if (!m_canvas) return;
    m_band = band.intersected(m_image.rect());
    for (const QRect& outside : QRegion(m_image.rect()).subtracted(m_band))
        m_canvas->MarkFilled(outside);
    m_canvas->NarrowBareBounds();
}

PictureBuild::PictureBuild(const PathStore& store, const PictureBuild& older)
    : PictureBuild(store, older.m_frame) {
    if (!m_canvas) return;
    m_image = older.m_image.copy();
    m_canvas.emplace(m_image);
    m_first = std::min(older.m_moves, m_moves);
    m_next = m_moves;
}

bool PictureBuild::CanGrow() const {
    return m_complete && m_canvas && m_generation == m_store.generation() &&
           m_moves <= m_store.moves().size() && m_holes <= m_store.holes().size() &&
           !OfTheStoreAsItIs() && !DrawnSmooth(m_store);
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
    if (m_next > m_first) return false;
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

// Run by run (RunBoxes), newest first, passing over a run that cannot add a
// pixel; when the older moves together cannot, the picture is complete.
void PictureBuild::DrawNewestFirst(Clock::time_point deadline) {
    const MoveBlocks& moves = m_store.moves();
    const RunBoxes& boxes = m_store.runBoxes();
    while (m_next > m_first) {
        const std::size_t run = (m_next - 1) / RunBoxes::kRunMoves;
        const std::size_t first = std::max(run * RunBoxes::kRunMoves, m_first);
        if (CanAdd(boxes.run(run))) {
            for (; m_next > first; --m_next)
                DrawMove(moves[m_next - 1]);
        }
        // Runs of pixels end with each run of moves, so that the lines drawn
        // do not depend on which runs were passed over.
        CloseRun();
        m_next = first;
        NarrowNow();
        if (m_next > m_first && !CanAdd(boxes.upTo(run - 1))) m_next = m_first;
        if (m_next > m_first && Clock::now() >= deadline) return;
    }
}

// Narrows the canvas's bare bounds every few runs that filled pixels; less
// often while that does not narrow them, as where the path leaves paper bare.
void PictureBuild::NarrowNow() {
    constexpr int kFewestRuns = 4, kMostRuns = 256;
    if (m_canvas->filledPixels() == m_filledWhenNarrowed || ++m_runsUnnarrowed < m_narrowEvery)
        return;
    const QRect before = m_canvas->bareBounds();
    m_canvas->NarrowBareBounds();
    m_filledWhenNarrowed = m_canvas->filledPixels();
    m_runsUnnarrowed = 0;
    m_narrowEvery =
        m_canvas->bareBounds() == before ? std::min(2 * m_narrowEvery, kMostRuns) : kFewestRuns;
}

// Whether moves within `box` may fill a pixel still bare.
bool PictureBuild::CanAdd(const Box3& box) {
    const std::optional<QRect> pixels = PixelBounds(box);
    if (!pixels) return true;
    return !pixels->isEmpty() && !m_canvas->Covered(*pixels);
}

// The pixels a box's picture may touch, within the image (empty when it is
// out of sight); none when that cannot be told.
std::optional<QRect> PictureBuild::PixelBounds(const Box3& box) const {
    if (box.empty) return QRect();
    double left = m_map.u[3], right = left, top = m_map.v[3], bottom = top;
    for (int axis = 0; axis < 3; ++axis) {
        const double low = box.min[axis], high = box.max[axis];
        const auto spread = [low, high](double weight, double& from, double& to) {
            from += std::min(weight * low, weight * high);
            to += std::max(weight * low, weight * high);
        };
        spread(m_map.u[axis], left, right);
        spread(m_map.v[axis], top, bottom);
    }
    if (!std::isfinite(left + right + top + bottom)) return std::nullopt;
    // A hair of margin, for a point projected in another order of rounding
    // than its box; not a whole pixel, which would take in pixels no move
    // reaches, such as the paper around a path, and so the picture would never
    // be found complete. Clamped before the cast to int.
    constexpr double kRounding = 1e-3;
    const auto clamp = [](double value, int size) {
        return static_cast<int>(std::floor(std::clamp(value, -2.0, size + 2.0)));
    };
    const QRect bounds(
        QPoint(clamp(left - kRounding, m_image.width()), clamp(top - kRounding, m_image.height())),
        QPoint(clamp(right + kRounding, m_image.width()),
               clamp(bottom + kRounding, m_image.height())));
    return bounds.intersected(m_image.rect());
}

// Its pieces backwards, so that runs join as they do forwards.
void PictureBuild::DrawMove(const StoredMove& move) {
    // Rapid moves share one stroke whatever their tool.
    const std::uint32_t stroke = move.feed() ? move.tool : kRapidStroke;
    if (m_runStroke != stroke) {
        CloseRun();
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

void PictureBuild::CloseRun() {
    m_run.Close([this](const QLineF& line) { EmitUnder(line); });
}

void PictureBuild::EmitUnder(const QLineF& line) {
    m_canvas->Under(line, m_color, m_dashed);
}

// Within the band drawn; not again over a kept part, where they are drawn already.
void PictureBuild::DrawHoles() {
    QPainter painter(&m_image);
    if (!m_kept.isEmpty() || m_band != m_image.rect())
        painter.setClipRegion(QRegion(m_band).subtracted(m_kept));
    PainterSink sink(painter);
    RenderHoles(m_store, m_frame, sink, 0);
}

} // namespace toolpath
