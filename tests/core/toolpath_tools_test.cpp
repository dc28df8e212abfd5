// SPDX-License-Identifier: GPL-3.0-or-later
// Tools: T selects, M06 changes; programs without M06 change at T.

#include "toolpath_fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace toolpath_test;

struct ToolCase {
    std::vector<std::string> lines;
    std::vector<std::pair<double, double>> tools; // t and feed length, in order
};

TEST(ToolpathTools, WhichToolMakesEachFeedMove) {
    const std::vector<ToolCase> cases = {
        // With M06: T2 only selects until the next M06.
        {{"T1 M06", "G00 X0 Y0 Z0", "G01 X10. F100", "T2", "X20.", "M06", "X30."},
         {{1, 20}, {2, 10}}},
        // Without M06 the tool changes at T.
        {{"G00 X0 Y0 Z0", "T1", "G01 X10. F100", "T2", "X15."}, {{1, 10}, {2, 5}}},
        // With an M06 later in the program: tool 0 until then.
        {{"G00 X0 Y0 Z0", "T1", "G01 X10. F100", "M06", "X15."}, {{0, 10}, {1, 5}}},
        {{"G00 X0 Y0 Z0", "G01 X10. F100", "T3 M6", "X15."}, {{0, 10}, {3, 5}}},
        // T as written; first use orders the list.
        {{"G00 X0 Y0 Z0", "T0101", "G01 X1. F100", "T0202", "X2.", "T0101", "X3."},
         {{101, 2}, {202, 1}}},
        // With a point too: T.5 is not tool 0, T1.5 not tool 1.
        {{"G00 X0 Y0 Z0", "T.5", "G01 X1. F100", "T1.5", "X3.", "T1", "X6."},
         {{0.5, 1}, {1.5, 2}, {1, 3}}},
        // Each program decides for itself, and O resets the tool to 0.
        {{"G00 X0 Y0 Z0", "T5", "G01 X10. F100", "O2", "G00 X0 Y0 Z0", "T6", "G01 X1. F100", "M06",
          "X3.", "O3", "G00 X0 Y0 Z0", "G01 X7. F100"},
         {{5, 10}, {0, 8}, {6, 2}}},
        // The last M word of a block is its M: M06 then M08 changes nothing.
        {{"T1 M06", "G00 X0 Y0 Z0", "T2 M06 M08", "G01 X10. F100", "T3 M08 M06", "X15."},
         {{1, 10}, {3, 5}}},
        // An M06 in a block that is not evaluated does not count.
        {{"G00 X0 Y0 Z0", "T1", "G01 X10. F100", "M06 #1=1"}, {{1, 10}}},
        // Rapids make no tool entry.
        {{"G00 X0 Y0 Z0", "T1 M06", "X10."}, {}},
    };
    for (const auto& c : cases) {
        const auto figures = FiguresOf(c.lines);
        std::vector<std::pair<double, double>> tools;
        for (const auto& tool : figures.tools)
            tools.emplace_back(tool.tool, tool.feedLength);
        EXPECT_EQ(tools, c.tools) << c.lines[1] << " " << c.lines[2];
    }
}

TEST(ToolpathTools, ToolWrittenWithAPointIsReportedAsWritten) {
    const auto figures = FiguresOf({"G00 X0 Y0 Z0", "T1.5", "G01 X1. F100", "T123456789", "X2."});
    EXPECT_NE(FiguresJson(figures).find("\"tools\":[{\"t\":1.5,"), std::string::npos);
    const std::string table = FiguresTable(figures);
    EXPECT_NE(table.find("\n  T1.5 "), std::string::npos) << table;
    EXPECT_NE(table.find("\n  T123456789 "), std::string::npos) << table;
}

TEST(ToolpathTools, TimesAndExtentsPerTool) {
    const auto figures =
        FiguresOf({"G00 X0 Y0 Z0", "T1 M06", "G01 X10. F600", "T2 M06", "G00 Y5.", "G01 Z-3. F60"});
    ASSERT_EQ(figures.tools.size(), 2u);
    EXPECT_DOUBLE_EQ(figures.tools[0].feedSeconds, 1);
    EXPECT_EQ(Box(figures.tools[0].feedExtents), (std::vector<double>{0, 10, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(figures.tools[1].feedSeconds, 3);
    EXPECT_EQ(Box(figures.tools[1].feedExtents), (std::vector<double>{10, 10, 5, 5, -3, 0}));
    const std::string json = FiguresJson(figures);
    EXPECT_NE(
        json.find(
            "\"tools\":[{\"t\":1,\"feed_length\":10,\"feed_time\":1,\"extents\":{\"x\":[0,10],"
            "\"y\":[0,0],\"z\":[0,0]}},{\"t\":2,"),
        std::string::npos);
}

// The preview learns the tool of each move as the program goes, and how the
// tentative ones settle.
TEST(ToolpathTools, PendingToolsSettle) {
    const auto lathe = EventsOf({"G00 X0 Z0", "T0101", "G01 X1. F0.1", "M30"}, Lathe());
    ASSERT_EQ(lathe.moves.size(), 1u);
    EXPECT_TRUE(lathe.moves[0].toolPending);
    EXPECT_EQ(lathe.moves[0].tool, 101);
    EXPECT_EQ(lathe.rules, (std::vector<toolpath::ToolRule>{toolpath::ToolRule::ChangeAtToolWord}));
    const auto mill = EventsOf({"G00 X0 Y0 Z0", "T1", "G01 X1. F100", "M06", "X2."});
    ASSERT_EQ(mill.moves.size(), 2u);
    EXPECT_TRUE(mill.moves[0].toolPending);
    EXPECT_FALSE(mill.moves[1].toolPending);
    EXPECT_EQ(mill.moves[1].tool, 1);
    EXPECT_EQ(mill.rules, (std::vector<toolpath::ToolRule>{toolpath::ToolRule::ChangeAtM06}));
}

} // namespace
