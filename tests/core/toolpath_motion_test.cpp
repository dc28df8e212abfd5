// SPDX-License-Identifier: GPL-3.0-or-later
// Positions, straight moves and arcs.

#include "toolpath_fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace toolpath_test;

struct PathCase {
    std::vector<std::string> lines;
    double rapid;
    double feed;
};

void ExpectPaths(const std::vector<PathCase>& cases, const ToolpathSettings& settings = Mill()) {
    for (const auto& c : cases) {
        const auto figures = FiguresOf(c.lines, settings);
        EXPECT_NEAR(figures.rapidLength, c.rapid, 1e-9) << c.lines.back();
        EXPECT_NEAR(figures.feedLength, c.feed, 1e-9) << c.lines.back();
    }
}

// A segment counts only when every axis is known at both its ends.
TEST(ToolpathPositions, UnknownAxes) {
    ExpectPaths({
        {{"G01 X10. Y10. Z0 F100"}, 0, 0},
        {{"G00 X0 Y0", "G01 X10. F100"}, 0, 0},
        {{"G00 X0 Y0", "Z5.", "G01 X10. F100"}, 0, 10},
        {{"G91 G00 X10. Y10. Z10.", "G90 X0 Y0 Z0", "G01 X1. F100"}, 0, 1},
        {{"G00 X0 Y0 Z0", "G91 X5.", "G90 G01 X0 F100"}, 5, 5},
        // G28 goes to its intermediate point, then the named axes are unknown.
        {{"G00 X0 Y0 Z0", "G28 Z10.", "G01 X5. F100"}, 10, 0},
        {{"G00 X0 Y0 Z0", "G91 G28 Z0", "G90 G01 X5. F100", "Z1.", "X6."}, 0, 1},
        {{"G00 X0 Y0 Z0", "G30 X1.", "G01 X5. F100", "Y5."}, 0, 5},
        {{"G00 X0 Y0 Z0", "G53 Z-100.", "G01 X5. F100"}, 0, 0},
        // Offsets and compensation change nothing.
        {{"G00 X0 Y0 Z0", "G92 X100. Y100.", "G52 X5.", "G54 G43 H1 G41 D1 G01 X1. F100"}, 0, 1},
        {{"G00 X0 Y0 Z0", "G55 G40 G49 G44 G42 G56 G57 G58 G59 G01 X1. F100"}, 0, 1},
        // A dwell's X is time.
        {{"G00 X0 Y0 Z0", "G04 X1.", "G01 X1. F100"}, 0, 1},
    });
}

TEST(ToolpathPositions, AbsoluteAndIncremental) {
    ExpectPaths({
        {{"G00 X0 Y0 Z0", "G91 G01 X10. F100", "X10.", "G90 X0"}, 0, 40},
        {{"G00 X0 Y0 Z0", "G91 G00 X3. Y4.", "G90 X0 Y0"}, 10, 0},
        {{"G00 X0 Y0 Z0", "G01 X10. F100", "X10."}, 0, 10},
    });
    const auto figures = FiguresOf({"G00 X0 Y0 Z0", "G91 G01 X10. Y-5. Z2. F100", "X10."});
    EXPECT_EQ(Box(figures.all), (std::vector<double>{0, 20, -5, 0, 0, 2}));
}

TEST(ToolpathPositions, ModalStateAtProgramStart) {
    // O resets G91, G20, the feed and every position.
    const auto figures =
        FiguresOf({"G00 X0 Y0 Z0", "G91 G20 G01 X1. F100", "O0200", "G01 X1. Y0 Z0 F100", "X2.",
                   "O300", "G00 X0 Y0 Z0", "G01 X1."});
    EXPECT_NEAR(figures.feedLength, 25.4 + 1 + 1, 1e-12);
    EXPECT_EQ(figures.programs, (std::vector<double>{200, 300}));
    EXPECT_EQ(figures.noFeedMoves, 1u);
    // G00 is the motion at the start: a move before any G code is rapid.
    const auto rapid = FiguresOf({"X0 Y0 Z0", "X10."});
    EXPECT_DOUBLE_EQ(rapid.rapidLength, 10);
}

struct ArcCase {
    std::vector<std::string> lines; // after G00 X0 Y0 Z0
    double length;
    std::vector<double> box; // of all moves
    std::uint64_t radiusWarnings = 0;
};

TEST(ToolpathArcs, FormsPlanesAndDirections) {
    const std::vector<ArcCase> cases = {
        // Full circle: start equal to end.
        {{"G17 G03 X0 Y0 I10. F100"}, 20 * kPi, {0, 20, -10, 10, 0, 0}},
        {{"G02 I5. F100"}, 10 * kPi, {0, 10, -5, 5, 0, 0}},
        {{"G91 G03 X0 Y0 J-5. F100"}, 10 * kPi, {-5, 5, -10, 0, 0, 0}},
        // A quarter seen from +Z: counter-clockwise 90 degrees, clockwise 270.
        {{"G03 X10. Y10. J10. F100"}, 5 * kPi, {0, 10, 0, 10, 0, 0}},
        {{"G02 X10. Y10. J10. F100"}, 15 * kPi, {-10, 10, 0, 20, 0, 0}},
        // R: the shorter arc for R > 0, the longer for R < 0.
        {{"G02 X10. Y10. R10. F100"}, 5 * kPi, {0, 10, 0, 10, 0, 0}},
        {{"G02 X10. Y10. R-10. F100"}, 15 * kPi, {-10, 10, 0, 20, 0, 0}},
        {{"G03 X10. Y10. R10. F100"}, 5 * kPi, {0, 10, 0, 10, 0, 0}},
        {{"G03 X10. Y10. R-10. F100"}, 15 * kPi, {0, 20, -10, 10, 0, 0}},
        {{"G02 X20. R10. F100"}, 10 * kPi, {0, 20, 0, 10, 0, 0}},
        {{"G03 X20. R10. F100"}, 10 * kPi, {0, 20, -10, 0, 0, 0}},
        // R wins over I J K.
        {{"G02 X20. R10. J-50. F100"}, 10 * kPi, {0, 20, 0, 10, 0, 0}},
        // A chord longer than 2R by at most 0.001 is a half circle.
        {{"G02 X20.0008 R10. F100"}, 10.0004 * kPi, {0, 20.0008, 0, 10.0004, 0, 0}},
        // G18: Z across, X up, seen from +Y; G19: Y across, Z up, seen from +X.
        {{"G18 G02 X10. Z10. I10. F100"}, 15 * kPi, {0, 20, 0, 0, -10, 10}},
        {{"G18 G03 X10. Z10. I10. F100"}, 5 * kPi, {0, 10, 0, 0, 0, 10}},
        {{"G19 G03 Y10. Z10. K10. F100"}, 5 * kPi, {0, 0, 0, 10, 0, 10}},
        {{"G19 G02 Y10. Z10. K10. F100"}, 15 * kPi, {0, 0, -10, 10, 0, 20}},
        // A helix: the third axis moves with the angle.
        {{"G03 X0 Y0 Z5. I10. F100"}, std::hypot(20 * kPi, 5), {0, 20, -10, 10, 0, 5}},
        {{"G18 G02 X0 Y4. Z0 K-3. F100"}, std::hypot(6 * kPi, 4), {-3, 3, 0, 4, -6, 0}},
        // An end off the circle: drawn, warned, extents by the start radius
        // (the quadrant point at the end's angle lies beyond the end).
        {{"G02 X20. I10.02 F100"}, 10.02 * kPi, {0, 20.04, 0, 10.02, 0, 0}, 1},
        {{"G02 X20. I10.004 F100"}, 10.004 * kPi, {0, 20.008, 0, 10.004, 0, 0}, 0},
        // A centre at the start: radius 0, a zero-length arc, its end warned.
        {{"G02 X10. I0 J0 F100"}, 0, {0, 10, 0, 0, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = {"G00 X0 Y0 Z0"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        const auto figures = FiguresOf(lines);
        EXPECT_NEAR(figures.feedLength, c.length, 1e-9) << c.lines[0];
        ASSERT_FALSE(figures.all.empty) << c.lines[0];
        const auto box = Box(figures.all);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_NEAR(box[i], c.box[i], 1e-9) << c.lines[0] << " bound " << i;
        EXPECT_EQ(figures.radiusWarnings, c.radiusWarnings) << c.lines[0];
        EXPECT_EQ(figures.notEvaluatedCount, 0u) << c.lines[0];
    }
}

// Positions are decimals summed in binary (0.1 + 0.2 is not 0.3 there); the
// rules' exact lines are drawn on the decimals, as the machine draws them.
TEST(ToolpathArcs, ExactLinesHoldForSummedDecimals) {
    const double warned = std::hypot(13.186, 0.09);
    const std::vector<ArcCase> cases = {
        // An end equal to the start after incremental moves: a full circle.
        {{"G91 G01 X.1 F100", "X.2", "G90 G02 X.3 Y0 I5."}, 0.3 + 10 * kPi, {0, 10.3, -5, 5, 0, 0}},
        // An end exactly 0.01 off the circle is not warned about.
        {{"G03 X20.01 Y0 I10. F100"}, 10 * kPi, {0, 20.01, -10, 0, 0, 0}},
        // A chord exactly 0.001 longer than 2R is a half circle.
        {{"G02 X1.01 R.5045 F100"}, 0.505 * kPi, {0, 1.01, 0, 0.505, 0, 0}},
        // A chord of exactly 2R: the centre is the chord's middle.
        {{"G00 X23.99 Y42.232", "G02 X-4.27 Y42.232 R14.13 F100"},
         14.13 * kPi,
         {-4.27, 23.99, 28.102, 42.232, 0, 0}},
        // A warned arc ending straight below its centre takes in that
        // quadrant point of its start radius.
        {{"G00 X3.727 Y-4.256", "G02 X-9.459 Y-9.094 I-13.186 J.09 F100"},
         warned * (kPi / 2 - std::atan2(0.09, 13.186)),
         {-9.459, 3.727, -4.166 - warned, -4.256, 0, 0},
         1},
        // An end at the centre lies at angle 0: three quarters clockwise
        // from straight below, in the ZX plane, rising along Y.
        {{"G18 G00 X-65931 Y-0.849 Z42.142", "G02 I6.383 Y-55643 J-27.025 X-59.548 F100"},
         std::hypot(6.383 * 1.5 * kPi, 55.643 - 0.849),
         {-65.931, -53.165, -55.643, -0.849, 35.759, 48.525},
         1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = {"G00 X0 Y0 Z0"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        const auto figures = FiguresOf(lines);
        EXPECT_EQ(figures.notEvaluatedCount, 0u) << c.lines.back();
        EXPECT_NEAR(figures.feedLength, c.length, 1e-9) << c.lines.back();
        ASSERT_FALSE(figures.feed.empty) << c.lines.back();
        const auto box = Box(figures.feed);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_NEAR(box[i], c.box[i], 1e-9) << c.lines.back() << " bound " << i;
        EXPECT_EQ(figures.radiusWarnings, c.radiusWarnings) << c.lines.back();
    }
    // By R, an end equal to the start is not evaluated.
    const auto closedByR =
        FiguresOf({"G00 X0 Y0 Z0", "G91 G01 X.1 F100", "X.2", "G90 G02 X.3 Y0 R5."});
    EXPECT_EQ(closedByR.notEvaluatedCount, 1u);
}

TEST(ToolpathArcs, ArcEventsCarryTheirCircle) {
    const auto events = EventsOf({"G00 X0 Y0 Z0", "G19 G02 Y10. Z10. K10. F100"});
    ASSERT_EQ(events.moves.size(), 1u);
    const toolpath::Move& move = events.moves[0];
    EXPECT_TRUE(move.isArc);
    EXPECT_EQ(move.arc.plane, toolpath::Plane::YZ);
    EXPECT_TRUE(move.arc.clockwise);
    EXPECT_DOUBLE_EQ(move.arc.centre.z, 10);
    EXPECT_DOUBLE_EQ(move.arc.radius, 10);
    EXPECT_NEAR(move.arc.sweep, 1.5 * kPi, 1e-12);
    EXPECT_NEAR(move.arc.startAngle, -0.5 * kPi, 1e-12);
    EXPECT_EQ(move.line, 2u);
}

TEST(ToolpathArcs, BlocksThatCannotBeDrawnAreNotEvaluated) {
    const std::vector<std::vector<std::string>> cases = {
        {"G02 X30. R10. F100"},    // R cannot reach the end
        {"G02 X0 Y0 R10. F100"},   // R arc ending where it starts
        {"G02 R10. F100"},         // the same, without axis words
        {"G02 X10. F100"},         // no centre
        {"G02 F100"},              // naming the arc, without axis words or centre
        {"G17 G02 X10. K5. F100"}, // no centre in the plane
        {"G18 G03 X10. J5. F100"}, // J is not in the ZX plane
    };
    for (const auto& lines : cases) {
        std::vector<std::string> program = {"G00 X0 Y0 Z0"};
        program.insert(program.end(), lines.begin(), lines.end());
        program.push_back("X1.");
        const auto figures = FiguresOf(program);
        EXPECT_EQ(figures.notEvaluatedCount, 1u) << lines[0];
        // The block changed nothing: the motion is still G00.
        EXPECT_EQ(figures.feedLength, 0) << lines[0];
        EXPECT_DOUBLE_EQ(figures.rapidLength, 1) << lines[0];
    }
    // A modal arc block with nothing to move is evaluated and moves nothing.
    const auto figures = FiguresOf({"G00 X0 Y0 Z0", "G02 X0 Y0 I1. F100", "F200", "K5."});
    EXPECT_EQ(figures.notEvaluatedCount, 0u);
}

TEST(ToolpathArcs, ArcFromAnUnknownStartSetsTheEnd) {
    const auto figures = FiguresOf({"G00 X0 Y0", "G02 X10. Y0 R5. F100", "G00 Z0", "G01 X11."});
    EXPECT_EQ(figures.notEvaluatedCount, 0u);
    EXPECT_DOUBLE_EQ(figures.feedLength, 1);
}

TEST(ToolpathLathe, DiameterAxesAndArcs) {
    ExpectPaths(
        {
            // X is a diameter: lengths use its half.
            {{"G00 X0 Z0", "G01 X20. F0.1"}, 0, 10},
            {{"G00 X0 Z0", "G01 U20. W-5. F0.1"}, 0, std::hypot(10, 5)},
            {{"G00 X0 Z0", "G03 X20. Z-10. K-10. F0.1"}, 0, 5 * kPi},
            {{"G00 X0 Z0", "G02 X20. Z10. I10. F0.1"}, 0, 15 * kPi},
            {{"G00 X0 Z0", "G03 U20. W-10. R10. F0.1"}, 0, 5 * kPi},
            // G50 with axis words is data, G28 as on a mill.
            {{"G00 X0 Z0", "G50 X100. Z100.", "G01 X2. F0.1"}, 0, 1},
            {{"G00 X10. Z0", "G28 U0 W0", "G01 X20. Z5."}, 0, 0},
        },
        Lathe());
    const auto figures = FiguresOf({"G00 X0 Z0", "G03 X20. Z-10. K-10. F0.1"}, Lathe());
    // Kept as the tool tip's radius, reported as a diameter.
    EXPECT_EQ(Box(figures.all), (std::vector<double>{0, 10, 0, 0, -10, 0}));
    EXPECT_NE(FiguresJson(figures).find("\"all\":{\"x\":[0,20],\"y\":null,\"z\":[-10,0]}"),
              std::string::npos);
}

} // namespace
