// SPDX-License-Identifier: GPL-3.0-or-later
// Large pictures are drawn newest move first, each under the ones before,
// skipping what is filled: they must be the pictures of drawing in order.
#include "painter_sink.h"
#include "path_renderer.h"
#include "path_store.h"
#include "picture_build.h"
#include "raster_canvas.h"
#include "text_interpreter.h"
#include "whole_picture.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <random>
#include <string>
#include <vector>

namespace {

struct DrawnLine {
    QLineF line;
    QRgb color;
    bool dashed;
};

const QRgb kPaper = qRgb(255, 255, 255);

std::vector<DrawnLine> RandomLines(unsigned seed, int count, QSize size, double reach,
                                   double longest) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> across(-reach * size.width(),
                                                  (1 + reach) * size.width());
    std::uniform_real_distribution<double> down(-reach * size.height(),
                                                (1 + reach) * size.height());
    std::uniform_real_distribution<double> offset(-longest, longest);
    const QRgb colors[] = {qRgb(0, 90, 200), qRgb(220, 90, 0), qRgb(140, 140, 140)};
    std::vector<DrawnLine> lines;
    for (int index = 0; index < count; ++index) {
        const QPointF from(across(random), down(random));
        const QPointF to = from + QPointF(offset(random), offset(random));
        const auto kind = random() % 3;
        lines.push_back({QLineF(from, to), colors[kind], kind == 2});
    }
    return lines;
}

QImage Paper(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kPaper);
    return image;
}

int DifferentPixels(const QImage& first, const QImage& second) {
    int different = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            different += first.pixel(x, y) != second.pixel(x, y);
    return different;
}

// A program of many long moves: rapids, two tools' feeds and arcs, within
// 100 mm of (shiftX, 0, 0).
std::string BusyProgram(unsigned seed, int moves, bool feedsOnly, int shiftX = 0) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> coordinate(-100000, 100000);
    std::string text = "G90 G17 G21\nT1 M06\n";
    for (int index = 0; index < moves; ++index) {
        if (!feedsOnly && index == moves / 2) text += "T2 M06\n";
        const auto kind = feedsOnly ? 1 : random() % 5;
        const int x = coordinate(random) + shiftX * 1000, y = coordinate(random),
                  z = coordinate(random);
        char block[96];
        if (kind == 0)
            std::snprintf(block, sizeof block, "G00 X%d. Y%d. Z%d.\n", x / 1000, y / 1000,
                          z / 1000);
        else if (kind == 4)
            std::snprintf(block, sizeof block, "G02 X%d. Y%d. R150. F500\n", x / 1000, y / 1000);
        else
            std::snprintf(block, sizeof block, "G01 X%.3f Y%.3f Z%.3f F800\n", x / 1000.0,
                          y / 1000.0, z / 1000.0);
        text += block;
    }
    return text;
}

// Feed moves in clusters of about `perCluster` moves around random centres,
// each move at least 6 mm long: many runs of moves fill small parts of the
// picture, and older clusters are partly hidden by newer ones.
std::string ClusteredProgram(unsigned seed, int clusters, int perCluster) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> centre(-90, 90);
    std::uniform_real_distribution<double> reach(3, 8);
    std::string text = "G90 G17 G21\nT1 M06\nG00 X0 Y0 Z0\nG01 F800\n";
    for (int cluster = 0; cluster < clusters; ++cluster) {
        const double x = centre(random), y = centre(random);
        for (int index = 0; index < perCluster; ++index) {
            const double side = index % 2 == 0 ? 1 : -1;
            char block[64];
            std::snprintf(block, sizeof block, "X%.3f Y%.3f\n", x + side * reach(random),
                          y + side * reach(random));
            text += block;
        }
    }
    return text;
}

toolpath::PathStore Interpreted(const std::string& text) {
    toolpath::PathStore store;
    toolpath::InterpretText(text, toolpath::ToolpathSettings{}, store);
    return store;
}

toolpath::ViewFrame Fitted(const toolpath::PathStore& store, toolpath::View view) {
    return toolpath::FitFrame(store.box(), view, false, QSize(320, 240));
}

} // namespace

class RasterDrawingTest final : public QObject {
    Q_OBJECT

  private slots:
    void underNewestFirstIsInOrderOver_data();
    void underNewestFirstIsInOrderOver();
    void lineIsTheSamePixelsBothWays();
    void slicedPictureIsTheWholePicture_data();
    void slicedPictureIsTheWholePicture();
    void largePictureIsTheInOrderDrawing_data();
    void largePictureIsTheInOrderDrawing();
    void movedPictureIsTheNewPicture_data();
    void movedPictureIsTheNewPicture();
    void onlyWholePixelMovesKeepThePicture();
    void grownPictureIsThePictureDrawnAfresh();
    void coveredMeansNoBarePixelIsLeft();
    void bandedPictureIsTheWholePicture_data();
    void bandedPictureIsTheWholePicture();
};

void RasterDrawingTest::underNewestFirstIsInOrderOver_data() {
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("count");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("reach");   // how far ends lie outside, as a share of the size
    QTest::addColumn<double>("longest"); // pixels

    QTest::newRow("few lines inside") << 1u << 40 << QSize(64, 48) << 0.0 << 60.0;
    QTest::newRow("points and one-pixel lines") << 2u << 500 << QSize(40, 30) << 0.0 << 1.5;
    QTest::newRow("ends far outside") << 3u << 300 << QSize(100, 70) << 3.0 << 2000.0;
    QTest::newRow("filled many times over") << 4u << 20000 << QSize(200, 150) << 0.1 << 400.0;
    QTest::newRow("size not a multiple of a tile") << 5u << 8000 << QSize(131, 67) << 0.2 << 300.0;
    QTest::newRow("steep and flat lines") << 6u << 3000 << QSize(257, 190) << 0.0 << 40.0;
}

// Filled tiles and blocks are skipped only where nothing could still show.
void RasterDrawingTest::underNewestFirstIsInOrderOver() {
    QFETCH(unsigned, seed);
    QFETCH(int, count);
    QFETCH(QSize, size);
    QFETCH(double, reach);
    QFETCH(double, longest);
    const auto lines = RandomLines(seed, count, size, reach, longest);

    QImage inOrder = Paper(size);
    toolpath::RasterCanvas over(inOrder);
    for (const DrawnLine& drawn : lines)
        over.Over(drawn.line, drawn.color, drawn.dashed);

    QImage newestFirst = Paper(size);
    toolpath::RasterCanvas under(newestFirst);
    for (auto drawn = lines.rbegin(); drawn != lines.rend(); ++drawn)
        under.Under(drawn->line, drawn->color, drawn->dashed);

    QCOMPARE(DifferentPixels(inOrder, newestFirst), 0);
    QVERIFY(DifferentPixels(inOrder, Paper(size)) > 0);
}

void RasterDrawingTest::lineIsTheSamePixelsBothWays() {
    const QSize size(90, 70);
    for (const DrawnLine& drawn : RandomLines(7, 200, size, 0.5, 150)) {
        QImage forwards = Paper(size), backwards = Paper(size);
        toolpath::RasterCanvas(forwards).Over(drawn.line, drawn.color, false);
        toolpath::RasterCanvas(backwards).Over(QLineF(drawn.line.p2(), drawn.line.p1()),
                                               drawn.color, false);
        QCOMPARE(DifferentPixels(forwards, backwards), 0);
    }
}

void RasterDrawingTest::slicedPictureIsTheWholePicture_data() {
    QTest::addColumn<int>("moves");
    QTest::addColumn<int>("view");
    QTest::newRow("small, smooth") << 3000 << int(toolpath::View::Plan);
    QTest::newRow("large, newest first, plan") << 70000 << int(toolpath::View::Plan);
    QTest::newRow("large, newest first, isometric") << 70000 << int(toolpath::View::Iso);
}

// A window draws in slices between events; the slices must add up to the picture.
void RasterDrawingTest::slicedPictureIsTheWholePicture() {
    QFETCH(int, moves);
    QFETCH(int, view);
    const auto store = Interpreted(BusyProgram(11, moves, false));
    const auto frame = Fitted(store, static_cast<toolpath::View>(view));

    toolpath::PictureBuild whole(store, frame);
    whole.Finish();
    toolpath::PictureBuild sliced(store, frame);
    int slices = 0;
    while (!sliced.Advance(toolpath::PictureBuild::Clock::now()))
        ++slices;

    QVERIFY(sliced.complete());
    QVERIFY(moves < 50000 || slices > 10);
    QCOMPARE(DifferentPixels(whole.image(), sliced.image()), 0);
    QVERIFY(DifferentPixels(whole.image(), Paper(frame.size)) > 1000);
}

void RasterDrawingTest::largePictureIsTheInOrderDrawing_data() {
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("farPart");
    QTest::addColumn<bool>("clustered");
    QTest::addColumn<QSize>("size");
    const QSize even(320, 240);
    QTest::newRow("fitted") << 1.0 << false << false << even;
    // The newest moves soon cover every pixel; the older ones cannot show.
    QTest::newRow("zoomed in, soon covered") << 8.0 << false << false << even;
    // Tiles and blocks cut by the picture's edges are filled all the same.
    QTest::newRow("zoomed in, odd size") << 8.0 << false << false << QSize(333, 251);
    // The runs of moves far away are out of sight.
    QTest::newRow("zoomed on one part") << 1.0 << true << false << even;
    // Runs of moves each in a small part, some hidden, some partly.
    QTest::newRow("clusters") << 1.0 << false << true << even;
    QTest::newRow("clusters, zoomed") << 4.0 << false << true << even;
    QTest::newRow("clusters, odd size") << 4.0 << false << true << QSize(251, 333);
}

// With one stroke and moves longer than a pixel, drawing newest first under
// gives exactly the picture of drawing every move in order over, whatever
// runs of moves it passes over as unable to show.
void RasterDrawingTest::largePictureIsTheInOrderDrawing() {
    QFETCH(double, zoom);
    QFETCH(bool, farPart);
    QFETCH(bool, clustered);
    QFETCH(QSize, size);
    const std::string near =
        clustered ? ClusteredProgram(16, 120, 1024) : BusyProgram(12, 60000, true);
    const auto nearStore = Interpreted(near);
    // Moves 1 m away, between the first half and the second.
    const std::size_t half = near.find('\n', near.size() / 2) + 1;
    std::string program = near.substr(0, half);
    if (farPart) program += BusyProgram(15, 30000, true, 1000);
    program += near.substr(half);
    const auto store = Interpreted(program);
    QVERIFY(!toolpath::DrawnSmooth(store));
    auto frame = toolpath::FitFrame(nearStore.box(), toolpath::View::Plan, false, size);
    frame.ZoomAbout(QPointF(size.width() / 2, size.height() / 2), zoom);

    QImage inOrder = Paper(frame.size);
    {
        QPainter painter(&inOrder);
        toolpath::PainterSink sink(painter, &inOrder);
        toolpath::RenderMoves(store, frame, sink, 0, 0);
    }
    toolpath::PictureBuild build(store, frame);
    build.Finish();
    QCOMPARE(DifferentPixels(inOrder, build.image()), 0);
    QVERIFY(DifferentPixels(inOrder, Paper(frame.size)) > 1000);
}

void RasterDrawingTest::movedPictureIsTheNewPicture_data() {
    QTest::addColumn<QPointF>("pan");
    QTest::newRow("right and up") << QPointF(37, -23);
    QTest::newRow("left, a little") << QPointF(-1, 0);
    QTest::newRow("down") << QPointF(0, 55);
}

// After a pan the part still in sight is kept and the rest drawn: the same
// picture as drawn afresh, holes included. (The path stays inside the
// picture: a line cut at the picture's edge may take other pixels.)
void RasterDrawingTest::movedPictureIsTheNewPicture() {
    QFETCH(QPointF, pan);
    const auto store = Interpreted(BusyProgram(13, 60000, false) +
                                   "G81 X10. Y10. Z-5. R2. F100\nX-30.\nY40.\nX60. Y-70.\nG80\n");
    QVERIFY(!toolpath::DrawnSmooth(store));
    QVERIFY(store.holes().size() >= 4);
    auto frame = Fitted(store, toolpath::View::Plan);
    frame.ZoomAbout(QPointF(160, 120), 0.5);
    toolpath::PictureBuild earlier(store, frame);
    earlier.Finish();

    toolpath::ViewFrame later = frame;
    later.Pan(pan);
    QVERIFY(earlier.CanBeMovedTo(later));
    toolpath::PictureBuild moved(store, later, earlier);
    moved.Finish();
    toolpath::PictureBuild afresh(store, later);
    afresh.Finish();
    QCOMPARE(DifferentPixels(moved.image(), afresh.image()), 0);
}

void RasterDrawingTest::onlyWholePixelMovesKeepThePicture() {
    const auto store = Interpreted(BusyProgram(14, 60000, false));
    const auto frame = Fitted(store, toolpath::View::Plan);
    toolpath::PictureBuild picture(store, frame);
    QVERIFY(!picture.CanBeMovedTo(frame)); // not complete yet
    picture.Finish();
    QVERIFY(picture.CanBeMovedTo(frame));

    toolpath::ViewFrame halfPixel = frame;
    halfPixel.Pan({0.5, 0});
    QVERIFY(!picture.CanBeMovedTo(halfPixel));
    toolpath::ViewFrame zoomed = frame;
    zoomed.ZoomAbout({100, 100}, 1.25);
    QVERIFY(!picture.CanBeMovedTo(zoomed));
    toolpath::ViewFrame side = frame;
    side.view = toolpath::View::Side;
    QVERIFY(!picture.CanBeMovedTo(side));
}

// While a file is read, the picture of the moves so far grows by the newer
// ones drawn over it: the same as the picture drawn afresh, holes on top.
void RasterDrawingTest::grownPictureIsThePictureDrawnAfresh() {
    toolpath::PathStore store;
    toolpath::InterpretText(BusyProgram(17, 60000, true), toolpath::ToolpathSettings{}, store);
    const auto frame = Fitted(store, toolpath::View::Plan);
    toolpath::PictureBuild older(store, frame);
    QVERIFY(!older.CanGrow());
    older.Finish();
    // The newer moves with another tool, so that they show in another colour.
    std::string newer = BusyProgram(18, 300, true);
    newer.replace(newer.find("T1"), 2, "T2");
    toolpath::InterpretText(newer + "G81 X10. Y10. Z-5. R2. F100\nX-30.\nY40.\nG80\n",
                            toolpath::ToolpathSettings{}, store);
    QVERIFY(older.CanGrow());
    toolpath::PictureBuild grown(store, older);
    grown.Finish();
    toolpath::PictureBuild afresh(store, frame);
    afresh.Finish();
    QVERIFY(grown.OfTheStoreAsItIs());
    QCOMPARE(DifferentPixels(grown.image(), afresh.image()), 0);
    QVERIFY(DifferentPixels(grown.image(), older.image()) > 1000);
}

// Exactly: a rectangle with one bare pixel is not covered, wherever that pixel
// is, in tiles and blocks cut by the picture's edges too.
void RasterDrawingTest::coveredMeansNoBarePixelIsLeft() {
    QImage image = Paper(QSize(203, 141));
    toolpath::RasterCanvas canvas(image);
    QVERIFY(!canvas.Covered(QRect(5, 5, 1, 1)));
    canvas.MarkFilled(QRect(0, 0, 100, 70));
    QVERIFY(canvas.Covered(QRect(0, 0, 100, 70)));
    QVERIFY(canvas.Covered(QRect(20, 30, 7, 9)));
    QVERIFY(!canvas.Covered(QRect(0, 0, 101, 70)));
    QVERIFY(!canvas.Covered(QRect(99, 69, 2, 2)));
    const QRect whole = image.rect();
    for (const QPoint bare : {QPoint(202, 140), QPoint(0, 140), QPoint(130, 64), QPoint(101, 3)}) {
        toolpath::RasterCanvas other(image);
        for (const QRect& part : QRegion(whole).subtracted(QRect(bare, QSize(1, 1))))
            other.MarkFilled(part);
        QVERIFY(!other.Covered(whole));
        QVERIFY(!other.Covered(QRect(bare - QPoint(1, 1), QSize(2, 2)).intersected(whole)));
        // The rows above it are filled.
        if (bare.y() > 0) QVERIFY(other.Covered(QRect(0, 0, 203, bare.y())));
        other.MarkFilled(QRect(bare, QSize(1, 1)));
        QVERIFY(other.Covered(whole));
    }
}

void RasterDrawingTest::bandedPictureIsTheWholePicture_data() {
    QTest::addColumn<int>("bands");
    QTest::addColumn<double>("zoom");
    QTest::newRow("two bands") << 2 << 1.0;
    QTest::newRow("three bands, zoomed") << 3 << 3.0;
    QTest::newRow("seven bands of odd heights") << 7 << 1.0;
}

// Bands of rows drawn apart, holes and all, add up to the whole picture;
// so does the picture drawn on several threads.
void RasterDrawingTest::bandedPictureIsTheWholePicture() {
    QFETCH(int, bands);
    QFETCH(double, zoom);
    const auto store = Interpreted(BusyProgram(19, 60000, false) +
                                   "G81 X10. Y10. Z-5. R2. F100\nX-30.\nY40.\nX60. Y-70.\nG80\n");
    QVERIFY(!toolpath::DrawnSmooth(store));
    auto frame = Fitted(store, toolpath::View::Plan);
    frame.ZoomAbout(QPointF(160, 120), zoom);
    toolpath::PictureBuild whole(store, frame);
    whole.Finish();

    QImage joined = Paper(frame.size);
    for (int band = 0; band < bands; ++band) {
        const int top = 240 * band / bands, bottom = 240 * (band + 1) / bands;
        toolpath::PictureBuild part(store, frame, QRect(0, top, 320, bottom - top));
        part.Finish();
        QCOMPARE(part.image().copy(0, 0, 320, top), Paper(QSize(320, top)));
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 320; ++x)
                joined.setPixel(x, y, part.image().pixel(x, y));
    }
    QCOMPARE(DifferentPixels(joined, whole.image()), 0);
    QCOMPARE(DifferentPixels(toolpath::WholePicture(store, frame), whole.image()), 0);
}

QTEST_GUILESS_MAIN(RasterDrawingTest)
#include "tst_raster_drawing.moc"
