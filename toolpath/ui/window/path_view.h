// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "path_renderer.h"
#include "path_store.h"
#include "path_view_frame.h"
#include "picture_build.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

namespace toolpath {

// The drawing of a path: keys 1 to 4 choose the view (plan, front, side,
// isometric), Home fits the whole path, the wheel and + / - zoom about the
// pointer, a drag or the arrow keys pan; a click names the line of the
// nearest move. The picture is kept in an image; a large path is drawn again
// in slices of time between events (the last picture, moved and scaled, shown
// meanwhile), so that the window answers while millions of moves are drawn.
class PathView final : public QWidget {
    Q_OBJECT

  public:
    explicit PathView(const PathStore& store, QWidget* parent = nullptr);

    void SetLathe(bool lathe);
    void SetView(View view);
    View view() const { return m_frame.view; }
    // Fits the whole path and follows it while it grows.
    void FitAll();
    void ZoomAbout(const QPointF& pixel, double factor);
    void Pan(const QPointF& pixels);
    const ViewFrame& frame() const { return m_frame; }
    bool followsWholePath() const { return m_following; }

    // The store has new moves at its end, or was emptied.
    void StoreGrew();
    void StoreReset();
    // The whole file is read: a small path is fitted exactly; a large one
    // keeps the frame it was drawn in while that shows all of it, so that it
    // is not drawn again (Home fits it exactly).
    void StoreComplete();
    void SetHighlightLine(std::optional<std::uint32_t> line);
    std::optional<std::uint32_t> highlightLine() const { return m_highlight; }
    // Sets the accessible description: the extents.
    void Describe(const QString& extents);
    // Whether the picture shown is that of every stored move in the current frame.
    bool pictureComplete() const { return PictureCurrent() && !m_build; }

  signals:
    void LineClicked(std::uint64_t line);
    void FrameChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void SetFrame(const ViewFrame& frame, bool following);
    bool PictureCurrent() const;
    void BringPictureUpToDate();
    void ContinuePicture();
    std::unique_ptr<PictureBuild> NextPicture() const;
    void DrawPicture(QPainter& painter) const;
    QPointF ZoomPoint() const;

    const PathStore& m_store;
    ViewFrame m_frame;
    bool m_lathe = false;
    bool m_following = true;
    std::unique_ptr<PictureBuild> m_shown; // complete
    std::unique_ptr<PictureBuild> m_build;
    QTimer m_buildSlices;
    PictureBuild::Clock::time_point m_shownAt;
    bool m_growing = false; // moves are still arriving
    std::optional<std::uint32_t> m_highlight;
    QPoint m_pressAt;
    QPointF m_dragFrom;
    bool m_dragging = false;
};

} // namespace toolpath
