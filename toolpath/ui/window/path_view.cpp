// SPDX-License-Identifier: GPL-3.0-or-later
#include "path_view.h"

#include "move_lookup.h"
#include "painter_sink.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <chrono>
#include <cmath>

namespace toolpath {
namespace {

constexpr double kWheelStep = 1.25;             // zoom per notch of the wheel and per + / -
constexpr double kArrowStep = 40;               // pixels per arrow key
constexpr int kDragStart = 3;                   // pixels a press moves before it is a drag
constexpr double kClickReach = 8;               // pixels from a move that a click still finds it
constexpr double kGrowthRoom = 1.5;             // while a file is read, the fit leaves room to grow
constexpr std::size_t kRefitMoves = 50000;      // up to this many moves a final fit is quick
constexpr std::chrono::milliseconds kSlice(15); // drawing between two looks at the events
// While a file is read, the picture of the moves so far is drawn again at
// most this often, so that the reading is not kept waiting.
constexpr std::chrono::milliseconds kGrowingRedraw(300);

// Whether the frame shows the whole box.
bool Shows(const ViewFrame& frame, const Box3& box) {
    if (box.empty) return true;
    const QRectF visible(QPointF(0, 0), QSizeF(frame.size));
    for (int corner = 0; corner < 8; ++corner) {
        const std::array<double, 3> point{corner & 1 ? box.max[0] : box.min[0],
                                          corner & 2 ? box.max[1] : box.min[1],
                                          corner & 4 ? box.max[2] : box.min[2]};
        if (!visible.contains(frame.ToPixel(point))) return false;
    }
    return true;
}

Box3 Grown(const Box3& box, double factor) {
    Box3 grown = box;
    for (int axis = 0; axis < 3; ++axis) {
        const double middle = (box.min[axis] + box.max[axis]) / 2;
        const double half = (box.max[axis] - box.min[axis]) / 2 * factor;
        grown.min[axis] = middle - half;
        grown.max[axis] = middle + half;
    }
    return grown;
}

} // namespace

PathView::PathView(const PathStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName("pathView");
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);
    setAccessibleName("ﾂｰﾙﾊﾟｽ図");
    m_frame = FitFrame(m_store.box(), View::Plan, false, size());
    m_buildSlices.setSingleShot(true);
    connect(&m_buildSlices, &QTimer::timeout, this, &PathView::ContinuePicture);
}

void PathView::SetLathe(bool lathe) {
    m_lathe = lathe;
    FitAll();
}

void PathView::SetView(View view) {
    m_frame.view = view;
    FitAll();
}

void PathView::FitAll() {
    SetFrame(FitFrame(m_store.box(), m_frame.view, m_lathe, size()), true);
}

void PathView::ZoomAbout(const QPointF& pixel, double factor) {
    ViewFrame frame = m_frame;
    frame.ZoomAbout(pixel, factor);
    SetFrame(frame, false);
}

void PathView::Pan(const QPointF& pixels) {
    ViewFrame frame = m_frame;
    frame.Pan(pixels);
    SetFrame(frame, false);
}

void PathView::SetFrame(const ViewFrame& frame, bool following) {
    m_frame = frame;
    m_following = following;
    update();
    emit FrameChanged();
}

void PathView::StoreGrew() {
    m_growing = true;
    if (m_following && !Shows(m_frame, m_store.box())) {
        SetFrame(FitFrame(Grown(m_store.box(), kGrowthRoom), m_frame.view, m_lathe, size()), true);
        return;
    }
    update();
}

void PathView::StoreComplete() {
    // A picture of part of the moves would only be followed by the whole one.
    m_growing = false;
    if (m_build && m_build->moves() != m_store.moves().size()) m_build.reset();
    update();
    if (!m_following) return;
    if (m_store.moves().size() <= kRefitMoves)
        FitAll();
    else
        StoreGrew();
}

void PathView::StoreReset() {
    m_highlight.reset();
    m_build.reset();
    m_shown.reset();
    FitAll();
}

void PathView::SetHighlightLine(std::optional<std::uint32_t> line) {
    if (m_highlight == line) return;
    m_highlight = line;
    update();
}

void PathView::Describe(const QString& extents) {
    setAccessibleDescription(extents);
}

bool PathView::PictureCurrent() const {
    return m_shown && m_shown->frame() == m_frame && m_shown->OfTheStoreAsItIs();
}

// A change starts a new picture, which a running one of the same frame
// finishes first; after a pan the shown picture's part still in sight is kept.
void PathView::BringPictureUpToDate() {
    if (PictureCurrent()) return;
    if (m_build &&
        (!(m_build->frame() == m_frame) || m_build->generation() != m_store.generation()))
        m_build.reset();
    if (!m_build && m_growing && m_shown && m_shown->frame() == m_frame &&
        m_shown->generation() == m_store.generation()) {
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
            m_shownAt + kGrowingRedraw - PictureBuild::Clock::now());
        if (wait.count() > 0) {
            m_buildSlices.start(static_cast<int>(wait.count()));
            return;
        }
    }
    if (!m_build) m_build = NextPicture();
    if (!m_build->Advance(PictureBuild::Clock::now() + kSlice)) {
        m_buildSlices.start(0);
        return;
    }
    m_shown = std::move(m_build);
    m_shownAt = PictureBuild::Clock::now();
    if (!PictureCurrent()) m_buildSlices.start(0);
}

// The shown picture grown by the newer moves, or moved by a pan, or else a
// picture drawn afresh.
std::unique_ptr<PictureBuild> PathView::NextPicture() const {
    if (m_shown && m_shown->frame() == m_frame && m_shown->CanGrow())
        return std::make_unique<PictureBuild>(m_store, *m_shown);
    if (m_shown && m_shown->CanBeMovedTo(m_frame))
        return std::make_unique<PictureBuild>(m_store, m_frame, *m_shown);
    return std::make_unique<PictureBuild>(m_store, m_frame);
}

// The last picture, moved and scaled to the current frame while a new one is
// drawn; a picture of another view is not shown.
void PathView::DrawPicture(QPainter& painter) const {
    painter.fillRect(rect(), BackgroundColor());
    if (!m_shown) return;
    const ViewFrame& shown = m_shown->frame();
    if (shown == m_frame) {
        painter.drawImage(0, 0, m_shown->image());
        return;
    }
    if (shown.view != m_frame.view || shown.lathe != m_frame.lathe) return;
    const double factor = m_frame.scale / shown.scale;
    const QPointF origin = m_frame.CornerOf(shown);
    painter.save();
    painter.setTransform(QTransform(factor, 0, 0, factor, origin.x(), origin.y()));
    painter.drawImage(0, 0, m_shown->image());
    painter.restore();
}

// The slices after the first, between events rather than in paint events,
// which would follow one another before the other events get their turn.
void PathView::ContinuePicture() {
    const PictureBuild* shown = m_shown.get();
    BringPictureUpToDate();
    if (m_shown.get() != shown) update();
}

void PathView::paintEvent(QPaintEvent*) {
    if (!m_buildSlices.isActive()) BringPictureUpToDate();
    QPainter painter(this);
    DrawPicture(painter);
    PainterSink sink(painter);
    if (m_highlight) RenderHighlight(m_store, m_frame, sink, *m_highlight);
    RenderDecorations(m_store, m_frame, sink);
}

void PathView::resizeEvent(QResizeEvent*) {
    if (m_following) {
        FitAll();
        return;
    }
    m_frame.size = size();
}

QPointF PathView::ZoomPoint() const {
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    return rect().contains(pointer) ? QPointF(pointer) : QPointF(width() / 2.0, height() / 2.0);
}

void PathView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_1:
        SetView(View::Plan);
        break;
    case Qt::Key_2:
        SetView(View::Front);
        break;
    case Qt::Key_3:
        SetView(View::Side);
        break;
    case Qt::Key_4:
        SetView(View::Iso);
        break;
    case Qt::Key_Home:
        FitAll();
        break;
    case Qt::Key_Plus:
        ZoomAbout(ZoomPoint(), kWheelStep);
        break;
    case Qt::Key_Minus:
        ZoomAbout(ZoomPoint(), 1 / kWheelStep);
        break;
    case Qt::Key_Left:
        Pan({kArrowStep, 0});
        break;
    case Qt::Key_Right:
        Pan({-kArrowStep, 0});
        break;
    case Qt::Key_Up:
        Pan({0, kArrowStep});
        break;
    case Qt::Key_Down:
        Pan({0, -kArrowStep});
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PathView::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0) ZoomAbout(event->position(), std::pow(kWheelStep, notches));
    event->accept();
}

void PathView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return;
    m_pressAt = event->position().toPoint();
    m_dragFrom = event->position();
    m_dragging = false;
}

void PathView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    if (!m_dragging && (event->position().toPoint() - m_pressAt).manhattanLength() < kDragStart)
        return;
    m_dragging = true;
    Pan(event->position() - m_dragFrom);
    m_dragFrom = event->position();
}

void PathView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_dragging) {
        m_dragging = false;
        return;
    }
    const auto nearest = NearestMove(m_store, m_frame, event->position(), kClickReach);
    if (nearest) emit LineClicked(m_store.moves()[*nearest].line);
}

} // namespace toolpath
