// SPDX-License-Identifier: GPL-3.0-or-later
// Canned cycles: the moves of each hole, repeats, pecks and cycle data.

#include "toolpath_fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace toolpath_test;

struct CycleCase {
    std::vector<std::string> lines; // after G00 X0 Y0 Z10.
    double rapid;
    double feed;
    double dwell;
    std::uint64_t holes;
};

void ExpectCycles(const std::vector<CycleCase>& cases) {
    for (const auto& c : cases) {
        std::vector<std::string> lines = {"G00 X0 Y0 Z10."};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        const auto figures = FiguresOf(lines);
        const std::string name = c.lines[0] + (c.lines.size() > 1 ? " / " + c.lines[1] : "");
        EXPECT_NEAR(figures.rapidLength, c.rapid, 1e-9) << name;
        EXPECT_NEAR(figures.feedLength, c.feed, 1e-9) << name;
        EXPECT_NEAR(figures.dwellSeconds, c.dwell, 1e-12) << name;
        EXPECT_EQ(figures.holes, c.holes) << name;
        EXPECT_EQ(figures.notEvaluatedCount, 0u) << name;
    }
}

// From Z10 (the initial level) to X10: rapid 10 across, 8 down to R2, 7 to
// the bottom Z-5, out to R (7) and under G98 back up to the initial level (8).
TEST(ToolpathCycles, EachCycleWithG98AndG99) {
    ExpectCycles({
        {{"G81 X10. Z-5. R2. F100"}, 10 + 8 + 7 + 8, 7, 0, 1},
        {{"G99 G81 X10. Z-5. R2. F100"}, 10 + 8 + 7, 7, 0, 1},
        {{"G82 X10. Z-5. R2. P500 F100"}, 33, 7, 0.5, 1},
        {{"G82 X10. Z-5. R2. F100"}, 33, 7, 0, 1},
        {{"G86 X10. Z-5. R2. F100"}, 33, 7, 0, 1},
        {{"G76 X10. Z-5. R2. F100"}, 33, 7, 0, 1},
        {{"G76 X10. Z-5. R2. P300 F100"}, 33, 7, 0.3, 1},
        // Out at feed to R.
        {{"G85 X10. Z-5. R2. F100"}, 10 + 8 + 8, 14, 0, 1},
        {{"G89 X10. Z-5. R2. P1000 F100"}, 26, 14, 1, 1},
        {{"G84 X10. Z-5. R2. F100"}, 26, 14, 0, 1},
        {{"G84 X10. Z-5. R2. P200 F100"}, 26, 14, 0.2, 1},
        {{"G74 X10. Z-5. R2. P200 F100"}, 26, 14, 0.2, 1},
        {{"G99 G85 X10. Z-5. R2. F100"}, 18, 14, 0, 1},
        // The initial level below R: G98 stays at R.
        {{"G00 Z0", "G81 X10. Z-5. R2. F100"}, 10 + 10 + 2 + 7, 7, 0, 1},
    });
}

TEST(ToolpathCycles, HolesRepeatsAndCycleData) {
    ExpectCycles({
        // A second hole from R (G99): across at Z2, nothing down.
        {{"G99 G81 X10. Z-5. R2. F100", "X20."}, 25 + 10 + 7, 14, 0, 2},
        // The cycle's own block makes a hole where the tool is.
        {{"G81 Z-5. R2. F100"}, 8 + 7 + 8, 7, 0, 1},
        // K0 stores the data; a later X makes the hole.
        {{"G81 Z-5. R2. K0 F100", "X10."}, 33, 7, 0, 1},
        // L2 under G90: twice at the same place; K wins over L.
        {{"G99 G81 X10. Z-5. R2. L2 F100"}, 25 + 7, 14, 0, 2},
        {{"G99 G81 X10. Z-5. R2. K2 L5 F100"}, 32, 14, 0, 2},
        // G91: R from the initial level, Z from R; repeats move again.
        {{"G91 G81 X10. Z-7. R-8. F100"}, 33, 7, 0, 1},
        {{"G91 G99 G81 X10. Z-7. R-8. K3 F100"}, 25 + 2 * 17, 21, 0, 3},
        // Another cycle code keeps Z and R.
        {{"G99 G81 X10. Z-5. R2. F100", "G82 X20. P100"}, 42, 14, 0.1, 2},
        // G01 ends the cycle: X20 is a straight feed at Z10.
        {{"G81 X10. Z-5. R2. F100", "G01 X20."}, 33, 17, 0, 1},
        // A block with Z only stores it.
        {{"G99 G81 X10. Z-5. R2. F100", "Z-6.", "X20."}, 25 + 10 + 8, 15, 0, 2},
    });
    const auto figures = FiguresOf({"G00 X0 Y0 Z10.", "G91 G99 G81 X10. Z-7. R-8. K3 F100"});
    EXPECT_EQ(Box(figures.all), (std::vector<double>{0, 30, 0, 0, -5, 10}));
    EXPECT_EQ(Box(figures.feed), (std::vector<double>{10, 30, 0, 0, -5, 2}));
}

// Pecks of 2 from R2 to Z-5 with the clearance 0.1: feeds of 2, 2.1, 2.1 and
// 1.1; G73 rises by the clearance, G83 to R and back to 0.1 above the depth.
TEST(ToolpathCycles, Pecks) {
    ExpectCycles({
        {{"G73 X10. Z-5. R2. Q2. F100"}, 33 + 0.3, 7.3, 0, 1},
        {{"G83 X10. Z-5. R2. Q2. F100"}, 33 + 2 + 1.9 + 4 + 3.9 + 6 + 5.9, 7.3, 0, 1},
        {{"G83 X10. Z-5. R2. Q-2. F100"}, 56.7, 7.3, 0, 1},
        {{"G83 X10. Z-5. R2. Q2000 F100"}, 56.7, 7.3, 0, 1},
        // A depth of whole pecks takes that many, however the binary
        // fractions round: 10 pecks each.
        {{"G99 G73 Z-1. R0 Q0.1 F100"}, 10 + 0.9 + 1, 1.9, 0, 1},
        {{"G99 G73 Z-1. R2. Q0.3 F100"}, 8 + 0.9 + 3, 3.9, 0, 1},
        // A peck deeper than the hole: one feed.
        {{"G83 X10. Z-5. R2. Q9. F100"}, 33, 7, 0, 1},
    });
    ToolpathSettings settings;
    settings.peckClearance = 0.5;
    const auto figures = FiguresOf({"G00 X0 Y0 Z10.", "G73 X10. Z-5. R2. Q2. F100"}, settings);
    EXPECT_NEAR(figures.feedLength, 7 + 3 * 0.5, 1e-9);
}

TEST(ToolpathCycles, HolesWithoutDataAreNotEvaluated) {
    const std::vector<std::vector<std::string>> cases = {
        {"G81 X10. R2. F100"},
        {"G81 X10. Z-5. F100"},
        {"G83 X10. Z-5. R2. F100"},
        {"G73 X10. Z-5. R2. Q0 F100"},
        {"G81 X10. Z-5. R2. F100", "G80", "G81 X20."},
        {"G81 X10. Z-5. R2. F100", "G00 X0", "G81 X20."},
        {"G81 X10. Z-5. R2. F100", "O2", "G81 X20."},
    };
    for (const auto& lines : cases) {
        std::vector<std::string> program = {"G00 X0 Y0 Z10."};
        program.insert(program.end(), lines.begin(), lines.end());
        const auto figures = FiguresOf(program);
        EXPECT_EQ(figures.notEvaluatedCount, 1u) << lines.back();
    }
}

// Holes count wherever the tool is; their moves only from where Z is known:
// under G90 the R level (2) makes it known, and the feed to Z-5 counts.
TEST(ToolpathCycles, HolesAreCountedWhereThePositionIsUnknown) {
    const auto figures = FiguresOf({"G81 X10. Y10. Z-5. R2. F100", "X20.", "G91 X5. K2"});
    EXPECT_EQ(figures.holes, 4u);
    EXPECT_DOUBLE_EQ(figures.feedLength, 14);
    EXPECT_DOUBLE_EQ(figures.rapidLength, 14);
}

// A billion repeats or pecks take one block's time: the run between the first
// and the last is summed, with the same figures as walking it would give.
TEST(ToolpathCycles, LongRunsAreSummed) {
    // G99 G83 from the initial level 10 to R2 and Z-5 by Q2: each hole feeds
    // 7.3 and rapids 1 across, 23.7 in pecks and 7 out; the first goes 8 down.
    for (const double count : {900.0, 1e6}) {
        const auto figures =
            FiguresOf({"G00 X0 Y0 Z10.",
                       "G91 G99 G83 X1. Z-7. R-8. Q2. K" + std::to_string(int(count)) + " F100"});
        EXPECT_EQ(figures.holes, static_cast<std::uint64_t>(count));
        EXPECT_NEAR(figures.feedLength, count * 7.3, 1e-9 * count);
        EXPECT_NEAR(figures.rapidLength, 8 + count * 31.7, 1e-9 * count);
        EXPECT_EQ(Box(figures.all), (std::vector<double>{0, count, 0, 0, -5, 10}));
    }
    const auto billion = FiguresOf({"G00 X0 Y0 Z10.", "G91 G81 X1. Z-7. R-8. K1000000000 F100"});
    EXPECT_EQ(billion.holes, 1000000000u);
    EXPECT_NEAR(billion.feedLength, 7e9, 1);

    // G73 by 0.001 to 100000 deep: 10^8 pecks, each rising by the clearance
    // (0.1). The count of pecks may be off by the last tiny one: within 1.
    const auto pecks = FiguresOf({"G00 X0 Y0 Z0", "G73 Z-100000. R0 Q0.001 F100"});
    EXPECT_NEAR(pecks.feedLength, 100000 + (1e8 - 1) * 0.1, 1);
    EXPECT_NEAR(pecks.rapidLength, (1e8 - 1) * 0.1 + 100000, 1);
    // G83 rises to R each time and falls back to the clearance above the
    // depth, walked for 80 pecks and summed for 16000 (values exact in binary).
    const auto rapids = [](double depth, double peck, double clearance) {
        const double steps = depth / peck - 1;
        double sum = depth;
        for (double k = 1; k <= steps; ++k)
            sum += k * peck + std::fabs(k * peck - clearance);
        return sum;
    };
    for (const auto& [depth, clearance] : {std::pair{10.0, 0.0625}, std::pair{2000.0, 0.0625},
                                           std::pair{10.0, 0.5}, std::pair{2000.0, 0.5}}) {
        ToolpathSettings settings;
        settings.peckClearance = clearance;
        const auto figures = FiguresOf(
            {"G00 X0 Y0 Z0", "G83 Z-" + std::to_string(int(depth)) + ". R0 Q0.125 F100"}, settings);
        const double expected = rapids(depth, 0.125, clearance);
        EXPECT_NEAR(figures.rapidLength, expected, 1e-7 * expected) << depth << " " << clearance;
    }
}

// More pecks than a count holds: the moves say the most a count holds, and
// the lengths stay those of the summed pecks.
TEST(ToolpathCycles, CountlessPecksSaturate) {
    for (const std::string cycle : {"G73", "G83"}) {
        const auto events = EventsOf({"G00 X0 Y0 Z0", cycle + " Z-100. R0 Q1.E-25 F100"});
        std::uint64_t most = 0;
        for (const auto& move : events.moves)
            most = std::max(most, move.segments);
        EXPECT_EQ(most, UINT64_MAX) << cycle;
        const auto figures = FiguresOf({"G00 X0 Y0 Z0", cycle + " Z-100. R0 Q1.E-25 F100"});
        EXPECT_EQ(figures.holes, 1u) << cycle;
    }
}

TEST(ToolpathCycles, HoleEvents) {
    const auto events = EventsOf({"G00 X0 Y0 Z10.", "G82 X10. Y5. Z-5. R2. P250 F100"});
    ASSERT_EQ(events.holes.size(), 1u);
    EXPECT_EQ(events.holes[0].cycle, 82);
    EXPECT_TRUE(events.holes[0].positionKnown);
    EXPECT_DOUBLE_EQ(events.holes[0].position.x, 10);
    EXPECT_DOUBLE_EQ(events.holes[0].position.z, -5);
    EXPECT_EQ(events.dwells, (std::vector<double>{0.25}));
    ASSERT_EQ(events.moves.size(), 5u);
    for (const auto& move : events.moves)
        EXPECT_EQ(move.cause, toolpath::MoveCause::Cycle);
}

} // namespace
