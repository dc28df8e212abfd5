// SPDX-License-Identifier: GPL-3.0-or-later
// Blocks the interpreter does not follow: listed with line and reason, and
// changing no state.

#include "toolpath_fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace toolpath_test;

// Blanks stand anywhere in a word, also among the letters of a macro word.
TEST(ToolpathNotEvaluated, MacroWordsWithBlanksAmongTheirLetters) {
    // With its blanks ignored, each text reads as GOTO, WHILE, END, IF or DO, and must give
    // exactly one entry with the reason "macro statement".
    for (const auto& line :
         {"GO TO 5", "G OTO5", "WH ILE [#1 LT 3] DO 1", "EN D 1", "I F[#1EQ1]GOTO5", "D O1"}) {
        const auto figures = FiguresOf({line});
        ASSERT_EQ(figures.notEvaluated.size(), 1u) << line;
        EXPECT_EQ(figures.notEvaluated[0].reason, "macro statement") << line;
    }
    // "G O" is not read as GOTO: the G stands as an address with no number after it.
    const auto figures = FiguresOf({"G O X1."});
    ASSERT_EQ(figures.notEvaluated.size(), 1u);
    EXPECT_EQ(figures.notEvaluated[0].reason, "address G without a number");
}

TEST(ToolpathNotEvaluated, MacrosCallsUnknownCodesAndLetters) {
    // The mill rejects each of these: macro variables and statements, subprogram and macro calls,
    // codes it does not take, letters it has no use for, and malformed words.
    const std::vector<std::string> mill = {
        "#1=2",
        "G01 X[#1]",
        "IF[#1EQ1]GOTO10",
        "WHILE[#1LT3]DO1",
        "END1",
        "GOTO5",
        "DO2",
        "M98 P100",
        "M198 P100",
        "G65 P100 A1",
        "G66 P100",
        "G12",
        "G54.1 P1",
        "G87 X1. Z-1. R1.",
        "G88 X1. Z-1. R1.",
        "G50 S1000",
        "G96 S100",
        "G97 S100",
        "A10.",
        "B1.",
        "C1.",
        "E1.",
        "U1.",
        "V1.",
        "W1.",
        "X",
        "X-",
        "X1..",
        "X1=2",
        "X1*2",
        "X1E",
        "X1E+",
        "N1 (C) )",
        "G01 X1. \x8e",
        "G01 X1. :",
        "O",
        "G-1",
        "X1000000001.",
        "F1E10",
    };
    for (const auto& line : mill) {
        const auto figures = FiguresOf({"N1", line});
        EXPECT_EQ(figures.notEvaluatedCount, 1u) << line;
        ASSERT_EQ(figures.notEvaluated.size(), 1u) << line;
        EXPECT_EQ(figures.notEvaluated[0].line, 2u) << line;
        EXPECT_EQ(figures.notEvaluated[0].text, line);
        EXPECT_FALSE(figures.notEvaluated[0].reason.empty()) << line;
    }
    // The lathe rejects these; several of them are evaluated on the mill.
    const std::vector<std::string> lathe = {
        "G17",         "G19",       "G91 X1.",     "G95",         "G81 X1. Z-1. R1.",
        "G80",         "G83",       "G90 X1. Z1.", "G92 X1. Z1.", "G94 X1. Z1.",
        "G71 U1. R1.", "G70 P1 Q2", "G76 X1. Z1.", "G73 U1.",     "J1.",
        "V1.",         "Y1.",       "A1.",
    };
    for (const auto& line : lathe) {
        EXPECT_EQ(FiguresOf({line}, Lathe()).notEvaluatedCount, 1u) << line;
    }
    // The same codes where they belong are evaluated.
    for (const auto& line : {"G50 S1000", "G96 S100", "G97 S100", "U1. W1.", "G98", "G99"}) {
        EXPECT_EQ(FiguresOf({line}, Lathe()).notEvaluatedCount, 0u) << line;
    }
    // The mill evaluates these. Text inside parentheses or after ";" is not read as a macro, and
    // "O1000" starts a program.
    for (const auto& line : {"G17", "G19", "G91", "G95", "G80", "G98", "G99", "D1 H1", "L1 Q1 P1",
                             "M3 M8 M30", "G1.0 X1.", "G04 P10", "(#1=2)", "X1. ;#1=2", "O1000"}) {
        EXPECT_EQ(FiguresOf({line}).notEvaluatedCount, 0u) << line;
    }
}

TEST(ToolpathNotEvaluated, ChangesNoState) {
    // Each rejected block also holds a change: G91, program O5, or tool T7 with M06.
    const std::vector<std::string> blocks = {"G91 #1=1",     "G91 M98 P1",      "G91 G12",
                                             "G91 X",        "O5 #1=1",         "G91 A1.",
                                             "G91 T7 M06 =", "G91 G02 X20. R5."};
    for (const auto& block : blocks) {
        // Had G91 taken effect, X10. twice would feed 10 + 10 = 20; kept absolute, the second X10.
        // moves nothing and the feed is 10. An empty programs list shows O5 was not started.
        const auto figures = FiguresOf({"G00 X0 Y0 Z0", block, "G01 X10. F100", "X10."});
        EXPECT_DOUBLE_EQ(figures.feedLength, 10) << block;
        EXPECT_TRUE(figures.programs.empty()) << block;
        // Only the starting tool 0 is listed, so T7 was not taken.
        ASSERT_EQ(figures.tools.size(), 1u) << block;
        EXPECT_EQ(figures.tools[0].tool, 0) << block;
    }
}

TEST(ToolpathNotEvaluated, TheFirstHundredAreListedAndAllCounted) {
    std::vector<std::string> lines;
    // Odd i give a macro assignment and even i an N block, so 75 of the 150 lines are rejected.
    for (int i = 0; i < 150; ++i)
        lines.push_back(i % 2 ? "#" + std::to_string(i) + "=1" : "N" + std::to_string(i));
    const auto figures = FiguresOf(lines);
    EXPECT_EQ(figures.notEvaluatedCount, 75u);
    EXPECT_EQ(figures.notEvaluated.size(), 75u);
    const std::vector<std::string> once = lines;
    // Doubled to 300 lines: all 150 are counted, but only the first 100 are listed.
    lines.insert(lines.end(), once.begin(), once.end());
    const auto twice = FiguresOf(lines);
    EXPECT_EQ(twice.notEvaluatedCount, 150u);
    ASSERT_EQ(twice.notEvaluated.size(), 100u);
    EXPECT_EQ(twice.notEvaluated[0].line, 2u);
    EXPECT_EQ(twice.notEvaluated[99].line, 200u);
}

} // namespace
