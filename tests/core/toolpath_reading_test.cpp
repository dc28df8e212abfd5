// SPDX-License-Identifier: GPL-3.0-or-later
// How the interpreter reads a text: lines, blocks, words and numbers.

#include "toolpath_fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace toolpath_test;

// Checks how the interpreter splits text into lines and blocks, reads words and numbers, and
// applies units and the least increment. Most tests run a text or list of lines through the
// fixtures' FiguresOfText or FiguresOf and compare counts or the JSON of the figures. One test
// feeds a long text to a TextInterpreter in chunks of several sizes and expects the JSON of
// InterpretText on the whole text. Others cover million-character lines, which units are reported,
// feeds converted to millimetres, and the decoding of listed texts.
struct CountCase {
    std::string text;
    std::uint64_t lines;
    std::uint64_t blocks;
    std::uint64_t notEvaluated;
};

TEST(ToolpathReading, LinesAndBlocks) {
    // CR, LF and CR LF each end a line, and a last line without a break still counts; "N1\r\n\r\n"
    // gives 2 lines and 1 block. Blank, % and comment-only lines count as lines but not blocks,
    // and so do a lone slash and blanks with NUL. An unclosed parenthesis does not reach into the
    // next line. In the last four rows a stray =, %, ) or mid-block slash makes the block not
    // evaluated.
    const std::vector<CountCase> cases = {
        {"", 0, 0, 0},
        {"N1\r\n", 1, 1, 0},
        {"N1\r\nN2", 2, 2, 0},
        {"N1\rN2\nN3\r\n", 3, 3, 0},
        {"N1\r\n\r\n", 2, 1, 0},
        {"\n\n\n", 3, 0, 0},
        {"%\r\nN1\r\n%\r\n", 3, 1, 0},
        {"  %ANYTHING=#\r\n", 1, 0, 0},
        {"(COMMENT)\r\n", 1, 0, 0},
        {"(OPEN COMMENT\r\nN1\r\n", 2, 1, 0},
        {"/N1\r\n", 1, 1, 0},
        {"/\r\n/ (C)\r\n", 2, 0, 0},
        {";ANYTHING #\r\n", 1, 0, 0},
        {std::string("\t\0 \r\n", 5), 1, 0, 0},
        {"=\r\n", 1, 1, 1},
        {"N1 %\r\n", 1, 1, 1},
        {"N1 )\r\n", 1, 1, 1},
        {"N1 / X1.\r\n", 1, 1, 1},
    };
    for (const auto& c : cases) {
        const auto figures = FiguresOfText(c.text);
        EXPECT_EQ(figures.lines, c.lines) << c.text;
        EXPECT_EQ(figures.blocks, c.blocks) << c.text;
        EXPECT_EQ(figures.notEvaluatedCount, c.notEvaluated) << c.text;
    }
}

// Words read alike however they are written: blanks, case, NUL and tab.
TEST(ToolpathReading, SpellingsOfTheSameBlock) {
    // This form is the reference; every spelling below must give its JSON exactly.
    const std::string plain = FiguresJson(FiguresOf({"G00X0Y0Z0", "G01X10.5Y2.F100."}));
    // The rows place blanks inside numbers and words, use lower case, NUL, tab, a ; comment, a
    // leading slash, an inline comment, a dropped leading zero and a plus sign. They also write
    // 10.5 as 1.05E1 and repeat X, where only the last X counts.
    const std::vector<std::vector<std::string>> spellings = {
        {"G00 X0 Y0 Z0", "G01 X 10. 5 Y 2. F 100."},
        {"g00x0y0z0", "g01x10.5y2.f100."},
        {"G00X0Y0Z0", std::string("G01\0X10.5\tY2.F100.", 18)},
        {"G00X0Y0Z0 ;END", "/G01X10.5(C)Y2.F100."},
        {"G0 X0 Y0 Z0", "G1 X+10.5 Y2. F100"},
        {"G00X0Y0Z0", "G01X1.05E1Y2.F1E2"},
        {"G00X0Y0Z0", "G01 X99. X10.5 Y2. F100."},
        {"G00X0Y0Z0", "G0 1 X1 0.5 Y2 . F1 00."},
    };
    for (const auto& lines : spellings) {
        EXPECT_EQ(FiguresJson(FiguresOf(lines)), plain) << lines[1];
    }
}

// The same text cut into chunks anywhere, CR LF split included, reads alike.
TEST(ToolpathReading, ChunksOfAnySize) {
    // The text mixes CR, LF and CR LF endings with a canned cycle, a macro line, a 5000-character
    // comment and a number with 3000 leading zeros, so long items and line breaks fall across
    // chunk edges.
    const std::string text =
        "%\r\nO100(PART)\r\nG90G00X0Y0Z10.\rT1M06\nG01Z-1.F200\r\nG02X10.Y10.R10.\r\n"
        "G81X5.Y5.Z-3.R1.\r\nX8.\r\nG80\r\n#1=2\r\n(LONG COMMENT " +
        std::string(5000, 'C') + ")\r\nG00X" + std::string(3000, '0') + "1.\r\nM30\r\n%";
    toolpath::ToolpathStats whole(Machine::Mill);
    toolpath::InterpretText(text, Mill(), whole);
    const std::string expected = FiguresJson(whole.figures());
    // substr clips the last chunk to what remains. The small sizes split every CR LF and number
    // somewhere, and 4097 splits the long comment and the run of zeros.
    for (std::size_t chunk : {1u, 2u, 3u, 7u, 64u, 4097u}) {
        toolpath::ToolpathStats stats(Machine::Mill);
        toolpath::TextInterpreter interpreter(Mill(), stats);
        for (std::size_t at = 0; at < text.size(); at += chunk)
            interpreter.Feed(std::string_view(text).substr(at, chunk));
        interpreter.Finish();
        EXPECT_EQ(FiguresJson(stats.figures()), expected) << "chunks of " << chunk;
    }
}

TEST(ToolpathReading, LinesOfAMillionCharacters) {
    // The zeros lead the X value and follow the point in Y1., so X reads as 1 and Y as just over
    // 1, giving 2 mm of feed from the origin. The Z line ends in # and is the one not evaluated.
    // The comment line is a line but not a block, so 5 lines make 4 blocks.
    const std::string comment = "(" + std::string(1'000'000, 'C') + ")";
    const std::string zeros = std::string(1'000'000, '0');
    const auto figures = FiguresOf({"G00X0Y0Z0", comment, "G01X" + zeros + "1.F100",
                                    "G01Y1." + zeros + "1", "G01Z" + zeros + "#"});
    EXPECT_EQ(figures.lines, 5u);
    EXPECT_EQ(figures.blocks, 4u);
    EXPECT_DOUBLE_EQ(figures.feedLength, 2.0);
    ASSERT_EQ(figures.notEvaluated.size(), 1u);
    EXPECT_EQ(figures.notEvaluated[0].line, 5u);
    // The listed text of a very long line is its beginning.
    EXPECT_EQ(figures.notEvaluated[0].text.size(), std::size_t{1} << 14);
}

// The expected feed length is in millimetres, and the increment is three decimals unless a row
// gives another.
struct ValueCase {
    std::vector<std::string> lines; // after G00 X0 Y0 Z0
    double feedLength;
    int incrementDecimals = 3;
};

// Values without a point are counts of the least increment (ten times finer
// under G20), with a point millimetres or inches.
TEST(ToolpathReading, UnitsAndIncrements) {
    // Without a point, X1000 at three decimals is 1000 × 0.001 = 1 mm. Under G20 it is 1000 ×
    // 0.0001 in = 0.1 in = 2.54 mm. 15E-1 is 1.5 counts, 0.0015 mm. In the G20/G21 row the second
    // move goes from 25.4 to 1, adding 24.4. The last two rows give no feed length.
    const std::vector<ValueCase> cases = {
        {{"G01 X1000 F100"}, 1},
        {{"G01 X1000. F100"}, 1000},
        {{"G01 X-1000 F100"}, 1},
        {{"G01 X.5 F100"}, 0.5},
        {{"G01 X. F100"}, 0},
        {{"G01 X1E3 F100"}, 1},
        {{"G01 X1.E3 F100"}, 1000},
        {{"G01 X15E-1 F100"}, 0.0015},
        {{"G20", "G01 X1000 F100"}, 2.54},
        {{"G20", "G01 X1. F100"}, 25.4},
        {{"G20 G01 X1. F100", "G21 G01 X1. F100"}, 25.4 + 24.4},
        {{"G01 X1000 F100"}, 10, 2},
        {{"G01 X1000 F100"}, 1000, 0},
        {{"G01 X1000 F100"}, 0.001, 6},
        {{"G20", "G01 X1000 F100"}, 0.254, 4},
        {{"G01 X1000000000. F100"}, 1e9},
        {{"G01 X1000000000.001 F100"}, 0},
        {{"G01 X1E10 F100"}, 0},
    };
    for (const auto& c : cases) {
        ToolpathSettings settings;
        settings.incrementDecimals = c.incrementDecimals;
        std::vector<std::string> lines = {"G00 X0 Y0 Z0"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        // The tolerance grows with the expected length: 1e-9 plus 1e-9 times the length.
        EXPECT_NEAR(FiguresOf(lines, settings).feedLength, c.feedLength, 1e-9 * (1 + c.feedLength))
            << c.lines.back() << " at 10^-" << c.incrementDecimals;
    }
}

TEST(ToolpathReading, UnitsReportedAreThoseOfBlocksWithLengthsOrFeeds) {
    // Only blocks carrying a length or a feed set the reported units. G20 alone leaves mm, the X1.
    // after O2 counts as mm, and the G21 in a block that is not evaluated counts for nothing.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"N1", "M30"}, "\"units\":\"mm\""},
        {{"G20", "M30"}, "\"units\":\"mm\""},
        {{"G20 X1."}, "\"units\":\"inch\""},
        {{"G20 F10."}, "\"units\":\"inch\""},
        {{"G21 X1.", "G20 Y1."}, "\"units\":\"mixed\""},
        {{"G20 X1.", "O2", "X1."}, "\"units\":\"mixed\""},
        {{"G20 X1.", "G21 #1=1"}, "\"units\":\"inch\""},
    };
    for (const auto& [lines, units] : cases) {
        EXPECT_NE(FiguresJson(FiguresOf(lines)).find(units), std::string::npos) << lines[0];
    }
}

TEST(ToolpathReading, FeedIsReportedInMillimetres) {
    // F10. under G20 is 10 in/min = 254 mm/min, and the 1 in = 25.4 mm move takes 25.4 / 254 min =
    // 6 s.
    const auto figures = FiguresOf({"G20 G00 X0 Y0 Z0", "G01 X1. F10."});
    ASSERT_FALSE(figures.feedRange.empty);
    EXPECT_DOUBLE_EQ(figures.feedRange.max, 254);
    EXPECT_DOUBLE_EQ(figures.feedSeconds, 25.4 / 254 * 60);
}

TEST(ToolpathReading, NotEvaluatedTextIsDecodedFromCp932) {
    // Each of the three lines holds a block that is not evaluated, so each text appears in the
    // JSON in its decoded form.
    const auto figures = FiguresOf({"(\x83\x65\x83\x58\x83\x67) #1=1", "X1. \x83\x65", "X\xff"});
    ASSERT_EQ(figures.notEvaluated.size(), 3u);
    const std::string json = FiguresJson(figures);
    EXPECT_NE(json.find("\"text\":\"(\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88) #1=1\""),
              std::string::npos);
    EXPECT_NE(json.find("\"text\":\"X1. \xE3\x83\x86\""), std::string::npos);
    EXPECT_NE(json.find("\"text\":\"X\xEF\xBF\xBD\""), std::string::npos);
}

} // namespace
