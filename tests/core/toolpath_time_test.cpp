// SPDX-License-Identifier: GPL-3.0-or-later
// Time: feeds per minute and per revolution, rapids, dwells, the lathe's G96.

#include "toolpath_fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace toolpath_test;

struct TimeCase {
    std::vector<std::string> lines;
    double feedSeconds;
    std::uint64_t noFeedMoves = 0;
};

void ExpectTimes(const std::vector<TimeCase>& cases, const ToolpathSettings& settings) {
    for (const auto& c : cases) {
        const auto figures = FiguresOf(c.lines, settings);
        EXPECT_NEAR(figures.feedSeconds, c.feedSeconds, 1e-9 * (1 + c.feedSeconds))
            << c.lines.back();
        EXPECT_EQ(figures.noFeedMoves, c.noFeedMoves) << c.lines.back();
    }
}

TEST(ToolpathTime, MillFeeds) {
    ExpectTimes(
        {
            {{"G00 X0 Y0 Z0", "G01 X100. F200"}, 30},
            {{"G00 X0 Y0 Z0", "G95 S1000 G01 X100. F0.1"}, 60},
            {{"G00 X0 Y0 Z0", "G95 G01 X100. F0.1"}, 0, 1},
            {{"G00 X0 Y0 Z0", "G01 X100."}, 0, 1},
            {{"G00 X0 Y0 Z0", "G01 X100. F0"}, 0, 1},
            {{"G00 X0 Y0 Z0", "G01 X0 F100"}, 0},
            {{"G00 X0 Y0 Z0", "G01 X100. F200", "G95 S500 X0 F0.4", "G94 X100. F100"},
             30 + 30 + 60},
            // F stays through a program, across cycles.
            {{"G00 X0 Y0 Z10.", "G01 Z9. F60", "G81 X10. Z-5. R2.", "G80 G01 X0"}, 1 + 7 + 10},
        },
        Mill());
}

TEST(ToolpathTime, RapidsAndDwells) {
    ToolpathSettings slow;
    slow.rapidRate = 5000;
    EXPECT_DOUBLE_EQ(FiguresOf({"G00 X0 Y0 Z0", "X100."}).rapidSeconds, 0.6);
    EXPECT_DOUBLE_EQ(FiguresOf({"G00 X0 Y0 Z0", "X100."}, slow).rapidSeconds, 1.2);
    const std::vector<std::pair<std::string, double>> dwells = {
        {"G04 P1500", 1.5},     {"G04 X1500", 1.5},   {"G04 X1.5", 1.5},
        {"G20 G04 X1500", 1.5}, {"G04 P1.5", 0.0015}, {"G04", 0},
    };
    for (const auto& [line, seconds] : dwells) {
        EXPECT_DOUBLE_EQ(FiguresOf({line}).dwellSeconds, seconds) << line;
    }
    ToolpathSettings coarse;
    coarse.incrementDecimals = 2;
    EXPECT_DOUBLE_EQ(FiguresOf({"G04 X150"}, coarse).dwellSeconds, 1.5);
    const auto figures = FiguresOf({"G00 X0 Y0 Z0", "X100.", "G01 X0 F200", "G04 P2000"});
    EXPECT_DOUBLE_EQ(figures.TotalSeconds(), 0.6 + 30 + 2);
}

// Under G96 S is a surface speed: rev/min = 1000 S / (pi D), at the move's
// start, capped by the last G50 S or else the setting.
TEST(ToolpathTime, LatheSpindleSpeeds) {
    const double atDiameter100 = 1000 * 100 / (kPi * 100);
    ExpectTimes(
        {
            {{"G96 S100", "G00 X100. Z0", "G01 Z-10. F0.1"}, 10 / (0.1 * atDiameter100) * 60},
            {{"G50 S200", "G96 S100", "G00 X20. Z0", "G01 Z-10. F0.1"}, 30},
            {{"G96 S100", "G00 X0 Z0", "G01 Z-10. F0.1"}, 1.5},
            {{"G97 S500", "G00 X100. Z0", "G01 Z-10. F0.1"}, 12},
            {{"G97 S500", "G96 S100", "G97", "G00 X100. Z0", "G01 Z-10. F0.1"}, 12},
            {{"G98 G00 X100. Z0", "G01 Z-10. F100"}, 6},
            {{"G00 X100. Z0", "G01 Z-10. F0.1"}, 0, 1},
            // The speed at the start of a facing cut, not along it.
            {{"G96 S100", "G00 X100. Z0", "G01 X0 F0.1"}, 50 / (0.1 * atDiameter100) * 60},
            // Inch: ft/min and inches.
            {{"G20 G96 S100", "G00 X4. Z0", "G01 Z-1. F0.01"},
             25.4 / (0.254 * (12 * 100 / (kPi * 4))) * 60},
            // G50 S0 caps at 0: no feed per minute is known.
            {{"G50 S0", "G96 S100", "G00 X20. Z0", "G01 Z-10. F0.1"}, 0, 1},
            // G50 with other words sets no cap; O clears it.
            {{"G50 S200", "O1", "G96 S100", "G00 X0 Z0", "G01 Z-10. F0.1"}, 1.5},
        },
        Lathe());
    ToolpathSettings capped = Lathe();
    capped.maxSpindle = 100;
    ExpectTimes({{{"G96 S100", "G00 X10. Z0", "G01 Z-10. F0.1"}, 60}}, capped);
    const auto figures =
        FiguresOf({"G96 S100", "G00 X100. Z0", "G01 Z-10. F0.1", "G97 S800 Z-20."}, Lathe());
    EXPECT_NEAR(figures.spindleRange.min, atDiameter100, 1e-9);
    EXPECT_DOUBLE_EQ(figures.spindleRange.max, 800);
}

TEST(ToolpathTime, FeedAndSpindleRangesComeFromCountedFeedMoves) {
    const auto figures =
        FiguresOf({"S3000 G00 X0 Y0 Z0 F999", "G01 X1. F100 S1200", "X2. F300", "S5000", "G00 X0"});
    EXPECT_DOUBLE_EQ(figures.feedRange.min, 100);
    EXPECT_DOUBLE_EQ(figures.feedRange.max, 300);
    EXPECT_DOUBLE_EQ(figures.spindleRange.min, 1200);
    EXPECT_DOUBLE_EQ(figures.spindleRange.max, 1200);
    const auto none = FiguresOf({"G01 X1. F100 S100", "G00 X0 Y0 Z0", "X5."});
    EXPECT_TRUE(none.feedRange.empty);
    EXPECT_NE(FiguresJson(none).find("\"feed\":null,\"spindle\":null"), std::string::npos);
}

} // namespace
