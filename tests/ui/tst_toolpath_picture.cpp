// SPDX-License-Identifier: GPL-3.0-or-later
// The toolpath picture drawn to an image: ink where the program's path
// goes in each view and nowhere else; the same picture for a program and
// its decimal-point insertion; a lathe program in its half plane.

#include "line_converters.h"
#include "move_lookup.h"
#include "move_pieces.h"
#include "painter_sink.h"
#include "path_renderer.h"
#include "path_store.h"
#include "store_reading.h"
#include "text_interpreter.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <numbers>
#include <random>
#include <vector>

using toolpath::View;
using Point3 = std::array<double, 3>;

namespace {

// The image size given to FitFrame, and the size ExpectedFrame fits to.
constexpr int kWidth = 640;
constexpr int kHeight = 400;
constexpr double kMargin = 24; // the fit leaves this many pixels on each side

// A square cut with T1, a full circle with T2 and three drilled holes with
// T3, every position written with a point.
const char* const kProgram = "%\n"
                             "O1000\n"
                             "T1 M06\n"
                             "G90 G00 X0 Y0 Z5.\n"
                             "G01 Z-1. F200\n"
                             "X50.\n"
                             "Y50.\n"
                             "X0\n"
                             "Y0\n"
                             "G00 Z5.\n"
                             "T2 M06\n"
                             "X100. Y25.\n"
                             "G01 Z-1.\n"
                             "G02 X100. Y25. I25. J0\n"
                             "G00 Z5.\n"
                             "T3 M06\n"
                             "G81 X0 Y80. Z-10. R2. F100\n"
                             "X25.\n"
                             "X50.\n"
                             "G80\n"
                             "M30\n"
                             "%\n";

// One straight piece of the expected path in mm. Only feed pieces must carry ink along their whole
// length. Rapid pieces merely excuse ink found near them.
struct Segment {
    Point3 from;
    Point3 to;
    bool feed;
};

// The path of kProgram written out by hand; the circle in fine steps.
std::vector<Segment> ExpectedPath() {
    // The square at Z-1 is fed. The climbs back to Z5 and the move to the circle's start are
    // rapids.
    std::vector<Segment> path = {
        {{0, 0, 5}, {0, 0, -1}, true},        {{0, 0, -1}, {50, 0, -1}, true},
        {{50, 0, -1}, {50, 50, -1}, true},    {{50, 50, -1}, {0, 50, -1}, true},
        {{0, 50, -1}, {0, 0, -1}, true},      {{0, 0, -1}, {0, 0, 5}, false},
        {{0, 0, 5}, {100, 25, 5}, false},     {{100, 25, 5}, {100, 25, -1}, true},
        {{100, 25, -1}, {100, 25, 5}, false},
    };
    // The G02 circle is centred at (125,25) with radius 25 and starts at angle π, which is
    // (100,25). The angle falls by π/360 per step, so it turns clockwise. The 720 steps sweep 2π,
    // and at step 360 it reaches (150,25), the box's largest X.
    for (int step = 0; step < 720; ++step) {
        const double a0 = std::numbers::pi - step * std::numbers::pi / 360;
        const double a1 = std::numbers::pi - (step + 1) * std::numbers::pi / 360;
        path.push_back({{125 + 25 * std::cos(a0), 25 + 25 * std::sin(a0), -1},
                        {125 + 25 * std::cos(a1), 25 + 25 * std::sin(a1), -1},
                        true});
    }
    // Each G81 hole is expected as rapid over it at Z5, rapid to R2, feed to Z-10, then rapid back
    // to 2 and on to 5. Each next hole starts from above the previous one.
    Point3 at{100, 25, 5};
    for (const double x : {0.0, 25.0, 50.0}) {
        const Point3 above{x, 80, 5}, level{x, 80, 2}, bottom{x, 80, -10};
        path.push_back({at, above, false});
        path.push_back({above, level, false});
        path.push_back({level, bottom, true});
        path.push_back({bottom, level, false});
        path.push_back({level, above, false});
        at = above;
    }
    return path;
}

// Hole bottoms, where a mark of at least 4 pixels to each side is expected.
const std::vector<Point3> kHoles = {{0, 80, -10}, {25, 80, -10}, {50, 80, -10}};

// Maps a point to the view's 2D plane. Iso takes u = (x−y)·√3/2 and v = z + (x+y)/2, so (150,0,0)
// lands at about (129.9, 75).
QPointF Plane(const Point3& p, View view) {
    switch (view) {
    case View::Plan:
        return {p[0], p[1]};
    case View::Front:
        return {p[0], p[2]};
    case View::Side:
        return {p[1], p[2]};
    default:
        return {(p[0] - p[1]) * std::sqrt(3.0) / 2, p[2] + (p[0] + p[1]) / 2};
    }
}

// Plane to pixel as a fit of the box 0..150 x 0..80 x -10..5 gives it,
// worked out here from the box's corners.
class ExpectedFrame {
  public:
    // The box 0..150 x 0..80 x -10..5 comes from the circle's right edge, the holes' Y and the
    // hole depth. All eight corners are projected so that Iso gets its true extent.
    explicit ExpectedFrame(View view) : m_view(view) {
        double minU = 1e9, maxU = -1e9, minV = 1e9, maxV = -1e9;
        for (const double x : {0.0, 150.0})
            for (const double y : {0.0, 80.0})
                for (const double z : {-10.0, 5.0}) {
                    const QPointF p = Plane({x, y, z}, view);
                    minU = std::min(minU, p.x());
                    maxU = std::max(maxU, p.x());
                    minV = std::min(minV, p.y());
                    maxV = std::max(maxV, p.y());
                }
        // The smaller scale keeps the whole box inside the margins. For Plan, 592/150 ≈ 3.95 beats
        // 352/80 = 4.4, so width limits the fit.
        m_scale = std::min((kWidth - 2 * kMargin) / (maxU - minU),
                           (kHeight - 2 * kMargin) / (maxV - minV));
        // The plane box's centre is mapped to the image centre.
        m_centre = QPointF((minU + maxU) / 2, (minV + maxV) / 2);
    }
    QPointF Pixel(const Point3& p) const {
        const QPointF plane = Plane(p, m_view);
        // V is subtracted because image rows grow downward while plane V grows upward.
        return {kWidth / 2.0 + (plane.x() - m_centre.x()) * m_scale,
                kHeight / 2.0 - (plane.y() - m_centre.y()) * m_scale};
    }

  private:
    View m_view;
    double m_scale = 1;
    QPointF m_centre;
};

toolpath::PathStore Interpreted(const std::string& text, toolpath::ToolpathSettings settings = {}) {
    toolpath::PathStore store;
    toolpath::InterpretText(text, settings, store);
    return store;
}

// Draws through the same FitFrame that the expected frames copy. decorations adds the scale bar
// and legend that the pixel checks mostly leave out.
QImage Drawn(const toolpath::PathStore& store, View view, bool lathe = false,
             bool decorations = false) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    toolpath::PainterSink sink(painter);
    toolpath::RenderOptions options;
    options.decorations = decorations;
    toolpath::RenderPath(store, toolpath::FitFrame(store.box(), view, lathe, image.size()), sink,
                         options);
    return image;
}

bool Ink(const QImage& image, int x, int y) {
    const QRgb pixel = image.pixel(x, y);
    // Any channel below 220 counts as ink, so the background and the faintest antialiased fringes
    // do not.
    return qRed(pixel) < 220 || qGreen(pixel) < 220 || qBlue(pixel) < 220;
}

// Looks at the (2·reach+1)² square around the rounded point, skipping pixels outside the image.
// For example, reach 1 checks 3x3.
bool InkNear(const QImage& image, const QPointF& at, int reach) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int x = qRound(at.x()) + dx, y = qRound(at.y()) + dy;
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && Ink(image, x, y))
                return true;
        }
    return false;
}

double DistanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF ab = b - a;
    const double length = QPointF::dotProduct(ab, ab);
    // Projects p onto the segment and clamps t to 0..1, so points beyond an end measure to that
    // end. A zero-length segment measures to a. For example, p=(5,5), a=(0,0), b=(10,0) gives
    // t=0.5 and a distance of 5.
    const double t = length > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length, 0.0, 1.0) : 0;
    const QPointF off = p - (a + ab * t);
    return std::hypot(off.x(), off.y());
}

} // namespace

class TestToolpathPicture : public QObject {
    Q_OBJECT

  private slots:
    void inkOnThePathOfEachView_data();
    void inkOnThePathOfEachView();
    void decimalInsertionDrawsTheSamePixels();
    void latheDrawnInItsHalfPlaneWithXAsRadius();
    void arcsStayWithinAQuarterPixelAtAnyScale_data();
    void arcsStayWithinAQuarterPixelAtAnyScale();
    void decorationsShowScaleBarAndLegend();
    void mergedShortMovesDrawTheSamePictureToAPixel();
    void spilledMovesAreTheMovesKept();
    void storeReadOnItsOwnThreadIsTheStoreReadDirectly();
    void storeReadingReportsAFileThatCannotBeRead();
};

void TestToolpathPicture::inkOnThePathOfEachView_data() {
    QTest::addColumn<View>("view");
    QTest::newRow("plan xy") << View::Plan;
    QTest::newRow("front xz") << View::Front;
    QTest::newRow("side yz") << View::Side;
    QTest::newRow("iso") << View::Iso;
}

void TestToolpathPicture::inkOnThePathOfEachView() {
    QFETCH(View, view);
    const QImage image = Drawn(Interpreted(kProgram), view);
    const ExpectedFrame frame(view);
    const auto path = ExpectedPath();
    // Every feed move is drawn solid along its whole length.
    for (const Segment& segment : path) {
        if (!segment.feed) continue;
        const QPointF a = frame.Pixel(segment.from), b = frame.Pixel(segment.to);
        // Nine samples per feed piece, both ends included.
        for (int step = 0; step <= 8; ++step) {
            const QPointF at = a + (b - a) * (step / 8.0);
            QVERIFY2(InkNear(image, at, 1),
                     qPrintable(QString("no ink at %1,%2").arg(at.x()).arg(at.y())));
        }
    }
    // Holes are marked.
    for (const Point3& hole : kHoles) {
        const QPointF at = frame.Pixel(hole);
        QVERIFY(InkNear(image, at + QPointF(4, 0), 1));
        QVERIFY(InkNear(image, at - QPointF(4, 0), 1));
    }
    // Nothing else is drawn.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!Ink(image, x, y)) continue;
            const QPointF pixel(x + 0.5, y + 0.5);
            bool explained = false;
            for (const Segment& segment : path) {
                if (DistanceToSegment(pixel, frame.Pixel(segment.from), frame.Pixel(segment.to)) <
                    2.5) {
                    explained = true;
                    break;
                }
            }
            for (const Point3& hole : kHoles) {
                const QPointF off = pixel - frame.Pixel(hole);
                explained = explained || std::hypot(off.x(), off.y()) < 6;
            }
            QVERIFY2(explained, qPrintable(QString("stray ink at %1,%2").arg(x).arg(y)));
        }
    }
}

void TestToolpathPicture::decimalInsertionDrawsTheSamePixels() {
    // Integer counts of 0.001 mm, and the same with points inserted.
    const std::string counts = "O2000\nT1 M06\nG90 G00 X0 Y0 Z5000\nG01 Z-1500 F300\n"
                               "X40000 Y10000\nG03 X20000 Y30000 R20000\nG02 X0 Y0 I-10000 "
                               "J-15000\nG00 Z5000\nG83 X60000 Y60000 Z-20000 R2000 Q5000\n"
                               "Y70000\nG80\nM30\n";
    // With 3 places, counts become millimetres, for example X40000 becomes X40. as checked below.
    nc::DecimalInsertion insertion("ONGMSDHTP", 3);
    std::string inserted;
    std::size_t start = 0;
    // Each line is converted on its own and its newline added back. The text ends in "\n", so the
    // last find lands on the final character.
    while (start < counts.size()) {
        const std::size_t end = counts.find('\n', start);
        std::string line;
        insertion.ConvertLine(std::string_view(counts).substr(start, end - start), line);
        inserted += line + "\n";
        start = end + 1;
    }
    QVERIFY(inserted != counts);
    QVERIFY(inserted.find("X40.") != std::string::npos);
    for (const View view : {View::Plan, View::Front, View::Side, View::Iso}) {
        // Decorations are on, so the scale bar and legend must match too.
        const QImage original = Drawn(Interpreted(counts), view, false, true);
        const QImage converted = Drawn(Interpreted(inserted), view, false, true);
        QCOMPARE(converted, original);
        // Rules out both pictures being empty and so trivially equal.
        QVERIFY(original != Drawn(toolpath::PathStore(), view, false, true));
    }
}

void TestToolpathPicture::latheDrawnInItsHalfPlaneWithXAsRadius() {
    toolpath::ToolpathSettings lathe;
    lathe.machine = toolpath::Machine::Lathe;
    // A diameter of 40 turned over 30 mm, then faced up to a diameter of 80.
    const auto store = Interpreted("G00 X40. Z0\nG01 Z-30. F0.2\nX80.\n", lathe);
    const QImage image = Drawn(store, View::Plan, true);
    // Z across from -30 to 0, X (radius) up from 20 to 40: the turned line is
    // at the bottom edge of the fitted picture, the facing on its left.
    const double scale = std::min((kWidth - 2 * kMargin) / 30.0, (kHeight - 2 * kMargin) / 20.0);
    const auto pixel = [&](double z, double radius) {
        return QPointF(kWidth / 2.0 + (z + 15) * scale, kHeight / 2.0 - (radius - 30) * scale);
    };
    for (int step = 0; step <= 10; ++step) {
        // The turned line is sampled every 3 mm along radius 20, and the facing every 2 mm of
        // radius at Z-30.
        QVERIFY(InkNear(image, pixel(-3.0 * step, 20), 1));
        QVERIFY(InkNear(image, pixel(-30, 20 + 2.0 * step), 1));
    }
    // Nothing is drawn near the centre, far from both lines.
    QVERIFY(!InkNear(image, pixel(-15, 30), 10));
    // A lathe picture comes out the same whatever view is asked for.
    QCOMPARE(Drawn(store, View::Iso, true), image);
}

void TestToolpathPicture::arcsStayWithinAQuarterPixelAtAnyScale_data() {
    QTest::addColumn<double>("radiusPixels");
    QTest::addColumn<double>("sweep");
    QTest::newRow("tiny") << 0.6 << 2 * std::numbers::pi;
    QTest::newRow("small") << 10.0 << std::numbers::pi / 2;
    QTest::newRow("screen") << 400.0 << 2 * std::numbers::pi;
    QTest::newRow("deep zoom") << 1e6 << 0.01;
}

void TestToolpathPicture::arcsStayWithinAQuarterPixelAtAnyScale() {
    QFETCH(double, radiusPixels);
    QFETCH(double, sweep);
    // ArcPieces gives the chord count for a radius in pixels and a sweep in radians.
    const int pieces = toolpath::ArcPieces(radiusPixels, sweep);
    QVERIFY(pieces >= 1);
    // The sagitta of one chord spanning sweep/pieces is r·(1−cos(θ/2)). For r=400 and a full
    // circle, 89 pieces give about 0.249 and 88 about 0.255, so exactly 89 satisfies both checks.
    const double sagitta = radiusPixels * (1 - std::cos(sweep / pieces / 2));
    QVERIFY2(sagitta <= 0.25 + 1e-9, qPrintable(QString::number(sagitta)));
    // Not needlessly many: one piece fewer would be off by more.
    if (pieces > 1) QVERIFY(radiusPixels * (1 - std::cos(sweep / (pieces - 1) / 2)) > 0.25);
}

void TestToolpathPicture::decorationsShowScaleBarAndLegend() {
    const auto store = Interpreted(kProgram);
    const QImage bare = Drawn(store, View::Plan);
    const QImage decorated = Drawn(store, View::Plan, false, true);
    // The scale bar sits at the bottom left, the legend at the top right,
    // both in the empty margin of the bare picture.
    QVERIFY(!InkNear(bare, QPointF(40, kHeight - 12), 6));
    QVERIFY(InkNear(decorated, QPointF(40, kHeight - 12), 1));
    QVERIFY(!InkNear(bare, QPointF(kWidth - 20, 12), 6));
    // The legend is checked with a wider reach than the bar.
    QVERIFY(InkNear(decorated, QPointF(kWidth - 20, 12), 6));
}

void TestToolpathPicture::mergedShortMovesDrawTheSamePictureToAPixel() {
    // A spiral of 0.01 mm steps (far below a pixel of the fitted 100 mm
    // picture) between a few long moves, with two tools.
    std::string text = "G90 G00 X0 Y0 Z0\nT1 M06\nG01 F100\n";
    // The radius grows from 10 to 50 mm over a small part of a turn, so each step is far below a
    // pixel.
    for (int step = 0; step < 20000; ++step) {
        const double angle = step * 0.0001, radius = 10 + step * 0.002;
        text += "X" + std::to_string(radius * std::cos(angle)) + " Y" +
                std::to_string(radius * std::sin(angle)) + "\n";
    }
    text += "G00 X100. Y100.\nT2 M06\nG01 X0 Y100.\nX0 Y0\n";
    const auto whole = Interpreted(text);
    toolpath::PathStore budgeted;
    // A budget far below the 20000-odd moves forces short moves to be merged.
    budgeted.SetMoveBudget(1000);
    toolpath::InterpretText(text, {}, budgeted);
    QVERIFY(budgeted.moves().size() < whole.moves().size() / 3);
    QVERIFY(budgeted.generation() > 0);
    // Merging must not lose or reorder tool changes.
    QCOMPARE(budgeted.tools(), whole.tools());
    for (const View view : {View::Plan, View::Iso}) {
        const QImage exact = Drawn(whole, view);
        const QImage merged = Drawn(budgeted, view);
        // The check runs both ways: any ink in one picture must have ink within 2 pixels in the
        // other.
        for (int y = 0; y < exact.height(); ++y) {
            for (int x = 0; x < exact.width(); ++x) {
                if (Ink(exact, x, y))
                    QVERIFY2(InkNear(merged, QPointF(x, y), 2),
                             qPrintable(QString("%1,%2").arg(x).arg(y)));
                if (Ink(merged, x, y))
                    QVERIFY2(InkNear(exact, QPointF(x, y), 2),
                             qPrintable(QString("%1,%2").arg(x).arg(y)));
            }
        }
    }
    // The tool after a line stays where it was, to a pixel.
    const auto last = toolpath::LastMoveUpTo(budgeted.moves(), 20003);
    QVERIFY(last);
    QCOMPARE(budgeted.moves()[*last].line, 20003u);
}

// Moves beyond the blocks kept in memory go to a spill file and come back
// unchanged, also where the tool of earlier moves is settled later and where
// short moves are merged; the picture is the same.
void TestToolpathPicture::spilledMovesAreTheMovesKept() {
    QTemporaryDir cache;
    // Points the XDG cache location at a temporary directory that is removed when the test ends.
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    // A fixed seed gives the same program on every run.
    std::mt19937 random(21);
    std::uniform_int_distribution<int> coordinate(-50000, 50000);
    std::string text = "G90 G00 X0 Y0 Z0\nT2\nG01 F100\n";
    // Four blocks' worth of moves with only two allowed in memory guarantees that blocks spill.
    const int moves = 4 * static_cast<int>(toolpath::MoveBlocks::kBlockSize);
    for (int index = 0; index < moves; ++index) {
        // T2 is named at the start but only changed in halfway.
        if (index == moves / 2) text += "M06\n";
        // Runs of short steps, which the budget merges, between long moves.
        const bool shortStep = index % 8 != 0;
        // Seven of every eight moves are steps of at most 0.007 mm. Every eighth jumps to a random
        // point within ±50 mm.
        const double x = shortStep ? 0.001 * (index % 8) : coordinate(random) / 1000.0;
        const double y = shortStep ? 0.001 * (index % 5) : coordinate(random) / 1000.0;
        text += "X" + std::to_string(x) + " Y" + std::to_string(y) + "\n";
    }
    // Each budget is given to both stores, so they differ only in the memory limit.
    for (const std::size_t budget : {std::size_t{0}, std::size_t{150000}}) {
        toolpath::PathStore kept;
        kept.SetMoveBudget(budget);
        toolpath::InterpretText(text, {}, kept);
        toolpath::PathStore spilled;
        spilled.SetMoveBudget(budget);
        spilled.LimitMoveBlocksInMemory(2);
        toolpath::InterpretText(text, {}, spilled);

        QVERIFY(spilled.moves().spilledBytes() > 0);
        // At most two blocks stay in memory, matching the limit set above.
        QVERIFY(spilled.moves().bytes() <= 2 * toolpath::MoveBlocks::kBlockBytes);
        QCOMPARE(spilled.moves().size(), kept.moves().size());
        QCOMPARE(spilled.tools(), kept.tools());
        for (std::size_t index = 0; index < kept.moves().size(); ++index) {
            const toolpath::StoredMove& a = kept.moves()[index];
            const toolpath::StoredMove& b = spilled.moves()[index];
            QVERIFY2(a.start == b.start && a.end == b.end && a.line == b.line && a.tool == b.tool &&
                         a.flags == b.flags,
                     qPrintable(QString("move %1").arg(index)));
        }
        QCOMPARE(Drawn(spilled, View::Plan), Drawn(kept, View::Plan));
    }
}

// Batches of events handed from the reading thread give the store of reading
// on one thread: arcs, a tool settled after its moves, holes, skipped lines.
void TestToolpathPicture::storeReadOnItsOwnThreadIsTheStoreReadDirectly() {
    std::string text = "G90 G17 G21\nT2\nG00 X0 Y0 Z5.\nG01 Z-1. F200\n";
    for (int index = 0; index < 100000; ++index) {
        // Every seventh line is a full G02 circle, so arcs and their records are exercised
        // alongside straight moves.
        text += index % 7 == 0 ? std::string("G02 I5.\n")
                               : "G01 X" + std::to_string(index % 90) + ".5 Y" +
                                     std::to_string(index % 70) + ".\n";
        // Tool change, a variable line and a drilling cycle, all halfway through. Both readings
        // must report exactly one skipped line.
        if (index == 50000) text += "M06\n#1=5\nG81 X10. Y10. Z-5. R2. F100\nX20.\nG80\n";
    }
    QTemporaryDir folder;
    const std::string path = folder.filePath("THREADED.NC").toStdString();
    {
        // The scope closes the stream, so the file is complete before StoreReading opens it.
        std::ofstream file(path, std::ios::binary);
        file << text;
    }
    toolpath::PathStore direct;
    toolpath::InterpretText(text, {}, direct);
    toolpath::PathStore threaded;
    toolpath::StoreReading(path, {}).ReadInto(threaded);

    // More than one move per loop line, counting the setup moves.
    QVERIFY(direct.moves().size() > 100000);
    QCOMPARE(threaded.moves().size(), direct.moves().size());
    for (std::size_t index = 0; index < direct.moves().size(); ++index) {
        const toolpath::StoredMove& a = direct.moves()[index];
        const toolpath::StoredMove& b = threaded.moves()[index];
        QVERIFY2(a.start == b.start && a.end == b.end && a.line == b.line && a.arc == b.arc &&
                     a.tool == b.tool && a.flags == b.flags,
                 qPrintable(QString("move %1").arg(index)));
    }
    QCOMPARE(threaded.arcs().size(), direct.arcs().size());
    QCOMPARE(threaded.tools(), direct.tools());
    QCOMPARE(threaded.holes().size(), direct.holes().size());
    QCOMPARE(threaded.skippedCount(), direct.skippedCount());
    QCOMPARE(threaded.skippedCount(), 1u);
    QCOMPARE(Drawn(threaded, View::Plan), Drawn(direct, View::Plan));
}

void TestToolpathPicture::storeReadingReportsAFileThatCannotBeRead() {
    QTemporaryDir folder;
    toolpath::PathStore store;
    try {
        // ReadInto must throw for a missing file rather than leave the store empty.
        toolpath::StoreReading(folder.filePath("MISSING.NC").toStdString(), {}).ReadInto(store);
        QFAIL("no failure");
    } catch (const std::system_error& failure) {
        // The error code must be ENOENT, the missing file itself, not a later reading failure.
        QCOMPARE(failure.code().value(), ENOENT);
    }
    // A reading given up before its moves were taken ends all the same.
    const std::string path = folder.filePath("LONG.NC").toStdString();
    {
        std::ofstream file(path, std::ios::binary);
        // 200000 lines, enough that reading is still going on when the object is discarded.
        for (int index = 0; index < 200000; ++index)
            file << "G01 X" << index % 100 << " Y1.\n";
    }
    // ReadInto is never called. The test only passes if destroying this object at the end of the
    // function returns.
    const toolpath::StoreReading unread(path, {});
}

QTEST_MAIN(TestToolpathPicture)
#include "tst_toolpath_picture.moc"
