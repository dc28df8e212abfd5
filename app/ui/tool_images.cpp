// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace app {
namespace {

const QColor kInk(40, 40, 40);
const QColor kFolderYellow(240, 200, 80);
const QColor kPaper(250, 250, 250);
const QColor kBlue(40, 90, 190);
const QColor kRed(200, 40, 40);
const QColor kGreen(30, 140, 60);

void Folder(QPainter& p) {
    // Coordinates end in .5 so that 1-pixel lines fall on pixel centres of the 16×16 image.
    p.setPen(QPen(kInk, 1));
    p.setBrush(kFolderYellow);
    QPainterPath path;
    // The outline runs along the tab from x 1.5 to 6.5 at y 4.5, steps down to y 5.5 at x 7.5,
    // then forms the body out to 14.5 by 13.5.
    path.moveTo(1.5, 4.5);
    path.lineTo(6.5, 4.5);
    path.lineTo(7.5, 5.5);
    path.lineTo(14.5, 5.5);
    path.lineTo(14.5, 13.5);
    path.lineTo(1.5, 13.5);
    path.closeSubpath();
    p.drawPath(path);
}

void Page(QPainter& p, qreal x, qreal y, qreal w, qreal h) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    // The rectangle is inset by half a pixel and shrunk by one, so its stroke stays inside x..x+w:
    // Page(p, 1, 1, 9, 11) strokes 1.5..9.5 by 1.5..11.5.
    p.drawRect(QRectF(x + 0.5, y + 0.5, w - 1, h - 1));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    // Unit direction of the shaft; std::max with 1 keeps the division defined when from equals to.
    const QPointF d = (to - from) / std::max(1.0, std::hypot((to - from).x(), (to - from).y()));
    // n is d turned a quarter turn, giving the sideways offset of the head.
    const QPointF n(-d.y(), d.x());
    // Each head stroke ends 3.5 back and 3 to the side: for (8,13) to (8,3), d is (0,-1), n is
    // (1,0), and the strokes end at (11,6.5) and (5,6.5).
    p.drawLine(to, to - d * 3.5 + n * 3);
    p.drawLine(to, to - d * 3.5 - n * 3);
}

// Signs are drawn as strokes, not text: no font has to be loaded for them.
void Strokes(QPainter& p, const QColor& colour, std::initializer_list<QLineF> lines) {
    // One round-capped pen is used for every stroke in the list.
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QLineF& line : lines)
        p.drawLine(line);
}

void Plus(QPainter& p, const QColor& colour) {
    // A plus centred at (8,8), 8 pixels across each way.
    Strokes(p, colour, {{8, 4, 8, 12}, {4, 8, 12, 8}});
}

void Hash(QPainter& p, const QColor& colour) {
    // Two slanted uprights crossed by two horizontals.
    Strokes(p, colour, {{6.5, 4, 5.5, 13}, {10.5, 4, 9.5, 13}, {4, 7, 12, 7}, {4, 10.5, 12, 10.5}});
}

void PointZero(QPainter& p, const QColor& colour) {
    p.setPen(QPen(colour, 1.6));
    p.setBrush(Qt::NoBrush);
    // A zero as an unfilled 5×8 ellipse, then a small filled dot at lower left as the decimal
    // point.
    p.drawEllipse(QRectF(7.5, 4, 5, 8));
    p.setBrush(colour);
    p.drawEllipse(QRectF(3.5, 10.5, 1.5, 1.5));
}

void TimesTwo(QPainter& p, const QColor& colour) {
    // A small cross on the left; the "2" on the right is a path of two curves and a base line.
    Strokes(p, colour, {{1.5, 6, 6.5, 11}, {6.5, 6, 1.5, 11}});
    QPainterPath two;
    two.moveTo(9, 6);
    two.cubicTo(9, 3.5, 14, 3.5, 14, 6);
    two.cubicTo(14, 8, 9, 10, 9, 13);
    two.lineTo(14.5, 13);
    // No brush, so the open path of the "2" is not filled.
    p.setBrush(Qt::NoBrush);
    p.drawPath(two);
}

void Magnifier(QPainter& p) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(200, 230, 255));
    // The lens and handle are drawn last in each caller, so they cover the page or folder beneath.
    p.drawEllipse(QRectF(2, 2, 8, 8));
    p.drawLine(QPointF(9, 9), QPointF(14, 14));
}

using Drawing = std::function<void(QPainter&)>;

// The position in this array is the index ToolImage takes and the number the header lists.
const Drawing kDrawings[kToolImageCount] = {
    // 0 browse for a folder
    [](QPainter& p) {
        Folder(p);
        Magnifier(p);
    },
    // 1 up one level
    [](QPainter& p) {
        Folder(p);
        Arrow(p, {8, 13}, {8, 3}, kGreen);
    },
    // 2 delete
    [](QPainter& p) {
        p.setPen(QPen(kRed, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 3), QPointF(13, 13));
        p.drawLine(QPointF(13, 3), QPointF(3, 13));
    },
    // 3 copy
    [](QPainter& p) {
        Page(p, 1, 1, 9, 11);
        // Later strokes cover earlier ones, so the second page hides part of the first.
        Page(p, 6, 4, 9, 11);
    },
    // 4 move
    [](QPainter& p) {
        Page(p, 1, 1, 8, 10);
        Arrow(p, {5, 12}, {14, 12}, kBlue);
    },
    // 5 new folder
    [](QPainter& p) {
        Folder(p);
        p.setPen(QPen(kGreen, 2));
        p.drawLine(QPointF(11, 1), QPointF(11, 7));
        p.drawLine(QPointF(8, 4), QPointF(14, 4));
    },
    // 6 double one axis
    [](QPainter& p) { TimesTwo(p, kBlue); },
    // 7 search and filter
    [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(200, 230, 255));
        // A funnel: wide at the top, narrowing to a stem.
        p.drawPolygon(QPolygonF({{1, 2}, {15, 2}, {10, 8}, {10, 14}, {6, 14}, {6, 8}}));
    },
    // 8 file search
    [](QPainter& p) {
        Page(p, 1, 1, 10, 13);
        Magnifier(p);
    },
    // 9 join files
    [](QPainter& p) {
        Page(p, 1, 1, 7, 7);
        Page(p, 8, 8, 7, 7);
        Plus(p, kGreen);
    },
    // 10 split files
    [](QPainter& p) {
        Page(p, 1, 1, 14, 14);
        p.setPen(QPen(kRed, 1, Qt::DashLine));
        p.drawLine(QPointF(1, 8), QPointF(15, 8));
    },
    // 11 insert decimal points
    [](QPainter& p) { PointZero(p, kGreen); },
    // 12 remove decimal points
    [](QPainter& p) {
        PointZero(p, kRed);
        // A red diagonal struck over the red zero.
        Strokes(p, kRed, {{2, 14, 14, 2}});
    },
    // 13 variable list
    [](QPainter& p) {
        Page(p, 2, 1, 12, 14);
        Hash(p, kBlue);
    },
    // 14 calculator
    [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(220, 220, 220));
        p.drawRect(QRectF(2.5, 1.5, 11, 13));
        p.setBrush(QColor(190, 230, 190));
        p.drawRect(QRectF(4.5, 3.5, 7, 3));
        // A 3×2 grid of key points at x 5, 8, 11 and y 9, 12, under the display.
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 3; ++col)
                p.drawPoint(5 + col * 3, 9 + row * 3);
        }
    },
    // 15 a file without an icon of its own
    [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawPolygon(QPolygonF({{3.5, 1.5}, {10.5, 1.5}, {13.5, 4.5}, {13.5, 14.5}, {3.5, 14.5}}));
        p.setPen(QPen(QColor(150, 150, 150), 1));
        // Four ruled lines at y 6, 8, 10 and 12.
        for (int y = 6; y <= 12; y += 2)
            p.drawLine(5, y, 12, y);
    },
    // 16 folder
    [](QPainter& p) { Folder(p); },
    // 17 toolpath preview: a dashed rapid to a cut square with a hole
    [](QPainter& p) {
        p.setPen(QPen(QColor(140, 140, 140), 1, Qt::DashLine));
        // A grey dashed line for the rapid move, then the blue cut and the red hole.
        p.drawLine(QPointF(1.5, 14.5), QPointF(5.5, 8.5));
        p.setPen(QPen(kBlue, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(5.5, 2.5, 9, 6));
        p.setPen(QPen(kRed, 1.2));
        p.drawEllipse(QPointF(10, 12), 2.5, 2.5);
    },
};

} // namespace

// The index must lie in 0..kToolImageCount-1; it is used without a check.
QIcon ToolImage(int index) {
    QPixmap pixmap(16, 16);
    // Transparent fill, so only the strokes show against the tool bar or list.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Antialiasing gives the half-pixel coordinates and curves smooth edges.
    painter.setRenderHint(QPainter::Antialiasing);
    kDrawings[index](painter);
    // Painting ends before the pixmap is handed to QIcon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace app
