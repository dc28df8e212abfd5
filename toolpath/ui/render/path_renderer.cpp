// SPDX-License-Identifier: GPL-3.0-or-later
#include "path_renderer.h"

#include "line_clip.h"
#include "move_lookup.h"
#include "move_pieces.h"
#include "pixel_run.h"

#include <QLocale>
#include <QRectF>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace toolpath {
namespace {

const QColor kBackground(255, 255, 255);
const QColor kRapidColor(140, 140, 140);
const QColor kHoleColor(200, 0, 0);
const QColor kHighlightColor(255, 0, 160);
const QColor kScaleColor(0, 0, 0);
constexpr double kFeedWidth = 1.5;
constexpr double kHighlightWidth = 3.5;
constexpr double kHoleRadius = 4;
constexpr double kAxisPixels = 40;
constexpr std::size_t kBatch = 4096;
constexpr int kMaxArcPieces = 4096;
// Beyond this many moves they are drawn one pixel wide without smoothing,
// which a painter does many times faster.
constexpr std::size_t kSmoothMoves = 50000;

// Straight pieces of one stroke, gathered and drawn in batches.
class Batch final {
  public:
    Batch(PlotSink& sink, Stroke stroke, const QRectF& clip)
        : m_sink(sink), m_stroke(std::move(stroke)), m_clip(clip) {}
    ~Batch() { Flush(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    void Add(const QPointF& from, const QPointF& to) {
        m_run.Add(from, to, [this](const QLineF& line) { Emit(line); });
    }

    void Flush() {
        m_run.Close([this](const QLineF& line) { Emit(line); });
        if (m_lines.empty()) return;
        m_sink.Lines(m_stroke, m_lines);
        m_lines.clear();
    }

  private:
    void Emit(QLineF line) {
        if (!ClipLine(line, m_clip)) return;
        m_lines.push_back(line);
        if (m_lines.size() >= kBatch) {
            m_sink.Lines(m_stroke, m_lines);
            m_lines.clear();
        }
    }

    PlotSink& m_sink;
    Stroke m_stroke;
    QRectF m_clip;
    std::vector<QLineF> m_lines;
    PixelRun m_run;
};

QRectF ClipRect(const ViewFrame& frame) {
    return QRectF(QPointF(0, 0), QSizeF(frame.size)).adjusted(-8, -8, 8, 8);
}

// A length for the scale bar: 1, 2 or 5 times a power of ten, 60 to 150 pixels long.
double ScaleBarLength(double scale) {
    const double target = 100 / scale;
    const double power = std::pow(10.0, std::floor(std::log10(target)));
    for (const double step : {1.0, 2.0, 5.0, 10.0}) {
        if (step * power * scale >= 60) return step * power;
    }
    return 10 * power;
}

QString NumberText(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

void DrawAxes(const ViewFrame& frame, PlotSink& sink) {
    const QPointF origin = frame.ToPixel(std::array<double, 3>{0, 0, 0});
    struct Axis {
        std::array<double, 3> unit;
        const char* name;
        QColor color;
    };
    const Axis axes[] = {{{1, 0, 0}, "X", QColor(220, 0, 0)},
                         {{0, 1, 0}, "Y", QColor(0, 160, 0)},
                         {{0, 0, 1}, "Z", QColor(0, 0, 220)}};
    for (const Axis& axis : axes) {
        const QPointF direction = Project(axis.unit, frame.view, frame.lathe);
        const double length = std::hypot(direction.x(), direction.y());
        if (length < 0.1) continue;
        const QPointF step(direction.x() / length, -direction.y() / length);
        const QPointF tip = origin + step * kAxisPixels;
        sink.Lines({axis.color, 1, false}, {QLineF(origin, tip)});
        sink.Text(tip + step * 4 + QPointF(-3, 4), axis.name, axis.color);
    }
}

void DrawScaleBar(const ViewFrame& frame, PlotSink& sink) {
    const double length = ScaleBarLength(frame.scale);
    const double pixels = length * frame.scale;
    const double y = frame.size.height() - 12.0;
    const double x = 12;
    sink.Lines({kScaleColor, 1, false}, {QLineF(x, y, x + pixels, y), QLineF(x, y - 4, x, y + 1),
                                         QLineF(x + pixels, y - 4, x + pixels, y + 1)});
    sink.Text(QPointF(x, y - 6), NumberText(length) + " mm", kScaleColor);
}

void DrawLegend(const PathStore& store, const ViewFrame& frame, PlotSink& sink) {
    constexpr int kMaxEntries = 16;
    double y = 16;
    int shown = 0;
    for (std::size_t index = 0; index < store.tools().size() && shown < kMaxEntries; ++index) {
        if (!store.toolCuts(index)) continue;
        const QString name = ToolName(store.tools()[index]);
        const double right = frame.size.width() - 8.0;
        const double textLeft = right - sink.TextWidth(name);
        sink.Lines({ToolColor(index), 3, false},
                   {QLineF(textLeft - 24, y - 4, textLeft - 6, y - 4)});
        sink.Text(QPointF(textLeft, y), name, QColor(0, 0, 0));
        y += 15;
        ++shown;
    }
}

} // namespace

const QColor& BackgroundColor() {
    return kBackground;
}

QString ToolName(ToolNumber tool) {
    return "T" + QString::number(tool, 'f', QLocale::FloatingPointShortest);
}

QColor ToolColor(std::size_t toolIndex) {
    static const QColor kColors[] = {
        QColor(0, 90, 200),  QColor(220, 90, 0),  QColor(0, 150, 60),  QColor(150, 40, 170),
        QColor(190, 150, 0), QColor(0, 160, 190), QColor(160, 20, 50), QColor(90, 90, 200),
        QColor(110, 70, 20), QColor(0, 110, 110),
    };
    return kColors[toolIndex % (sizeof kColors / sizeof kColors[0])];
}

int ArcPieces(double radiusPixels, double sweep) {
    constexpr double kTolerance = 0.25;
    if (!(radiusPixels > kTolerance) || !(sweep > 0)) return 1;
    const double step = 2 * std::acos(1 - kTolerance / radiusPixels);
    const double pieces = std::ceil(sweep / step);
    return static_cast<int>(std::clamp(pieces, 1.0, static_cast<double>(kMaxArcPieces)));
}

bool DrawnSmooth(const PathStore& store) {
    return store.moves().size() <= kSmoothMoves;
}

Stroke MoveStroke(const StoredMove& move, bool smooth) {
    if (!move.feed()) return {kRapidColor, smooth ? 1.0 : 0.0, true};
    return {ToolColor(move.tool), smooth ? kFeedWidth : 0.0, false};
}

void RenderMoves(const PathStore& store, const ViewFrame& frame, PlotSink& sink,
                 std::size_t firstMove, std::size_t firstHole, std::size_t endMove) {
    const QRectF clip = ClipRect(frame);
    const bool smooth = DrawnSmooth(store);
    {
        std::vector<std::unique_ptr<Batch>> feeds;
        Batch rapids(sink, MoveStroke(StoredMove{}, smooth), clip);
        const MoveBlocks& moves = store.moves();
        const std::size_t end = endMove == 0 ? moves.size() : std::min(endMove, moves.size());
        const PixelMap map(frame);
        for (std::size_t index = firstMove; index < end; ++index) {
            const StoredMove& move = moves[index];
            Batch* batch = &rapids;
            if (move.feed()) {
                if (move.tool >= feeds.size()) feeds.resize(move.tool + 1u);
                auto& feed = feeds[move.tool];
                if (!feed) feed = std::make_unique<Batch>(sink, MoveStroke(move, smooth), clip);
                batch = feed.get();
            }
            ForEachPiece(store, map, move,
                         [batch](const QPointF& from, const QPointF& to) { batch->Add(from, to); });
        }
    }
    RenderHoles(store, frame, sink, firstHole);
}

void RenderHoles(const PathStore& store, const ViewFrame& frame, PlotSink& sink,
                 std::size_t firstHole) {
    const QRectF clip = ClipRect(frame);
    const Stroke hole{kHoleColor, 1, false};
    for (std::size_t index = firstHole; index < store.holes().size(); ++index) {
        const auto& position = store.holes()[index].position;
        const QPointF at = frame.ToPixel({position[0], position[1], position[2]});
        if (!clip.contains(at)) continue;
        sink.Circle(hole, at, kHoleRadius);
        sink.Lines(hole, {QLineF(at - QPointF(kHoleRadius, 0), at + QPointF(kHoleRadius, 0)),
                          QLineF(at - QPointF(0, kHoleRadius), at + QPointF(0, kHoleRadius))});
    }
}

void RenderHighlight(const PathStore& store, const ViewFrame& frame, PlotSink& sink,
                     std::uint32_t line) {
    const auto [first, last] = MovesOfLine(store.moves(), line);
    Batch batch(sink, {kHighlightColor, kHighlightWidth, false}, ClipRect(frame));
    const PixelMap map(frame);
    for (std::size_t index = first; index < last; ++index) {
        ForEachPiece(store, map, store.moves()[index],
                     [&batch](const QPointF& from, const QPointF& to) { batch.Add(from, to); });
    }
}

void RenderDecorations(const PathStore& store, const ViewFrame& frame, PlotSink& sink) {
    DrawAxes(frame, sink);
    DrawScaleBar(frame, sink);
    DrawLegend(store, frame, sink);
}

void RenderPath(const PathStore& store, const ViewFrame& frame, PlotSink& sink,
                const RenderOptions& options) {
    sink.FillRect(QRectF(QPointF(0, 0), QSizeF(frame.size)), BackgroundColor());
    RenderMoves(store, frame, sink, 0, 0);
    if (options.highlightLine) RenderHighlight(store, frame, sink, *options.highlightLine);
    if (options.decorations) RenderDecorations(store, frame, sink);
}

} // namespace toolpath
