// SPDX-License-Identifier: GPL-3.0-or-later
// The figures as JSON and as a table.

#include "toolpath_fixtures.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace toolpath_test;

// Checks how the figures are written out. NumberText gives the shortest text that reads back as
// the same double. FiguresJson writes the figures in a fixed key order, with null for absent
// ranges and for values that are not finite. FiguresTable lays out labelled rows and clock times,
// the latter from ClockText. The expected outputs come from small programs read through the
// fixtures' FiguresOf and FiguresOfText.
TEST(ToolpathReport, NumbersInTheirShortestRoundTripForm) {
    // -0.0 prints as 0, exponents carry a sign and at least two digits, and 0.1 + 0.2 needs
    // seventeen significant digits to read back.
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {1e21, "1e+21"},
        {1.0 / 3, "0.3333333333333333"},
        {100000, "100000"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-7, "1e-07"},
        {123456789012.5, "123456789012.5"},
        {0.00012, "0.00012"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(toolpath::NumberText(value), text);
        // Reading the text back with stod must give the same double, the round-trip half of the
        // rule.
        EXPECT_EQ(std::stod(text), value);
    }
}

TEST(ToolpathReport, JsonOfAnEmptyText) {
    // With no input the units are mm, extents, feed and spindle are null, and every count, length
    // and time is 0.
    EXPECT_EQ(
        FiguresJson(FiguresOfText("")),
        "{\"lines\":0,\"blocks\":0,\"programs\":[],\"units\":\"mm\",\"extents\":{\"all\":null,"
        "\"feed\":null},\"length\":{\"rapid\":0,\"feed\":0},\"time\":{\"rapid\":0,\"feed\":0,"
        "\"dwell\":0,\"total\":0},\"feed\":null,\"spindle\":null,\"tools\":[],\"holes\":0,"
        "\"radius_warnings\":0,\"no_feed_moves\":0,\"not_evaluated_count\":0,\"not_evaluated\":[]"
        "}");
}

TEST(ToolpathReport, JsonOfAProgram) {
    // Feed length is 10 for the G01, 5π for the half circle of radius 5 from X10 to X20, and 2 for
    // the drill from R1 to Z-1. At F600 that takes length / 10 seconds, and the 18 mm of rapids
    // take 0.108 s at 10000 mm/min. The G91 line is listed as a macro statement, its quote and
    // backslash escaped in the JSON.
    const auto figures = FiguresOf({"O0100", "G00 X0 Y0 Z0", "G01 X10. F600 S1000", "G02 X20. I5.",
                                    "G91 #1=\"2\\", "G81 X5. Z-1. R1."});
    EXPECT_EQ(
        FiguresJson(figures),
        "{\"lines\":6,\"blocks\":6,\"programs\":[100],\"units\":\"mm\",\"extents\":{\"all\":{\"x\":"
        "[0,20],"
        "\"y\":[0,5],\"z\":[-1,1]},\"feed\":{\"x\":[0,20],\"y\":[0,5],\"z\":[-1,1]}},\"length\":{"
        "\"rapid\":"
        "18,\"feed\":" +
            toolpath::NumberText(10 + 5 * kPi + 2) + "},\"time\":{\"rapid\":0.108,\"feed\":" +
            toolpath::NumberText((10 + 5 * kPi + 2) / 10) +
            ",\"dwell\":0,\"total\":" + toolpath::NumberText((10 + 5 * kPi + 2) / 10 + 0.108) +
            "},\"feed\":{\"min\":600,\"max\":600},\"spindle\":{\"min\":1000,\"max\":1000},"
            "\"tools\":[{\"t\":0,"
            "\"feed_length\":" +
            toolpath::NumberText(10 + 5 * kPi + 2) +
            ",\"feed_time\":" + toolpath::NumberText((10 + 5 * kPi + 2) / 10) +
            ",\"extents\":{\"x\":[0,20],\"y\":[0,5],\"z\":[-1,1]}}],\"holes\":1,\"radius_"
            "warnings\":0,"
            "\"no_feed_moves\":0,\"not_evaluated_count\":1,\"not_evaluated\":[{\"line\":5,\"text\":"
            "\"G91 #1=\\\"2\\\\\",\"reason\":\"macro statement\"}]}");
}

TEST(ToolpathReport, FiguresThatOverflowAreNull) {
    // One length is infinite and one time is NaN; each prints as null, as does the total that
    // includes the NaN, while the other times stay 0.
    ToolpathFigures figures;
    figures.feedLength = std::numeric_limits<double>::infinity();
    figures.rapidSeconds = std::numeric_limits<double>::quiet_NaN();
    const std::string json = FiguresJson(figures);
    EXPECT_NE(json.find("\"length\":{\"rapid\":0,\"feed\":null}"), std::string::npos);
    EXPECT_NE(json.find("\"time\":{\"rapid\":null,\"feed\":0,\"dwell\":0,\"total\":null}"),
              std::string::npos);
}

TEST(ToolpathReport, Table) {
    // F6 over 10 mm is 10 / 6 min = 100 s = 0:01:40. G04 P1500 is 1.5 s and shows as 0:00:02, and
    // the total of 101.5 s shows as 0:01:42. The #1=1 line is the one listed as not evaluated.
    const auto figures =
        FiguresOf({"O0100", "G00 X0 Y0 Z0", "T2 M06", "G01 X10. F6 S1000", "#1=1", "G04 P1500"});
    const std::string table = FiguresTable(figures);
    for (const char* part :
         {"lines 6, blocks 6, units mm", "programs        O100",
          "  X                   0.000       10.000        0.000       10.000",
          "length (mm)     rapid 0.000, feed 10.000",
          "time            0:01:42 = rapid 0:00:00 + feed 0:01:40 + dwell 0:00:02",
          "feed            6.000 .. 6.000", "  T2          10.000   0:01:40",
          "not evaluated   1 blocks", "  line 5: #1=1  (macro statement)"}) {
        EXPECT_NE(table.find(part), std::string::npos) << part << "\n" << table;
    }
    // 3725.4 s is 1 h 2 min 5.4 s, shown as 1:02:05.
    EXPECT_EQ(toolpath::ClockText(3725.4), "1:02:05");
}

// Figures wider than their column stay apart.
TEST(ToolpathReport, TableKeepsWideFiguresApart) {
    // Moves of 900000000 mm give figures wider than the table's usual columns.
    const auto figures =
        FiguresOf({"G90 G00 X0 Y0 Z0", "G01 X900000000. Y-900000000. F1.", "X-900000000."});
    const std::string table = FiguresTable(figures);
    // The T0 feed length is 900000000 × √2 + 1800000000 ≈ 3072792206.136 mm. At F1 that is as many
    // minutes, about 51213203 hours.
    for (const char* part :
         {"  X            -900000000.000 900000000.000 -900000000.000 900000000.000",
          "  Y            -900000000.000        0.000 -900000000.000        0.000",
          "  T0     3072792206.136 51213203:26:08   X "}) {
        EXPECT_NE(table.find(part), std::string::npos) << part << "\n" << table;
    }
    // 59.5 s rounds up to a whole minute, so the carry reaches the minutes column.
    EXPECT_EQ(toolpath::ClockText(59.5), "0:01:00");
}

} // namespace
