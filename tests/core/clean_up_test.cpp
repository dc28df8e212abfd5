// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean_steps.h"
#include "clean_up.h"
#include "nc_error.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;

// The written bytes together with the report CleanUp filled in.
struct Cleaned {
    std::string text;
    nc::EditReport report;
};

// The text is written to PART.NC in a new folder and cleaned into PART_C.NC, which is read back
// whole.
Cleaned CleanText(const std::string& text, const nc::CleanOptions& options) {
    TempDir dir;
    const std::string source = dir.Write("PART.NC", text);
    Cleaned result;
    nc::CleanUp(source, dir.File("PART_C.NC"), options, {}, result.report);
    result.text = ReadFile(dir.File("PART_C.NC"));
    return result;
}

using testsupport::CleanSteps;

struct CleanCase {
    const char* name;
    const char* steps;
    std::string input;
    std::string expected;
};

void PrintTo(const CleanCase& c, std::ostream* out) {
    *out << c.name;
}

class CleanRules : public testing::TestWithParam<CleanCase> {};

// The case's step letters are turned into options by CleanSteps; the case names show what each
// letter asks for, such as "c" for comments and "n" for sequence numbers.
TEST_P(CleanRules, WritesTheExpectedBytes) {
    const CleanCase& c = GetParam();
    EXPECT_EQ(CleanText(c.input, CleanSteps(c.steps)).text, c.expected);
}

// Lower case, doubled blanks, a tab, lone CR and LF, a blank line, CP932 bytes, comments and a
// final "%" with no terminator: with no step asked, every one of these bytes must come back.
const std::string kMixed = "G0 x1 (a  b)\r\n\n  \rN5\t\x83\x61 (\x83\x65)\r\n%";

// In DecimalNumbersStay only N8 goes: N5.5, N6. and N7E3 are not plain integer numbers, so the "n"
// step leaves them. In Numbers, N6 goes but N5 stays because GOTO5 jumps to it.
INSTANTIATE_TEST_SUITE_P(
    EachStep, CleanRules,
    testing::Values(
        CleanCase{"NothingAskedKeepsEveryByte", "", kMixed, kMixed},
        CleanCase{"ControlBytes", "t", std::string("G0\x01X1\x7F\tY2\x1B(\x02)\x0B\x0C\x1F\n"),
                  "G0X1\tY2()\n"},
        CleanCase{"Comments", "c", "G0 (A) X1\n(ONLY)\n  (B)  \nX2(open\n\nY(1)(2)3\n",
                  "G0  X1\nX2\n\nY3\n"},
        CleanCase{"Numbers", "n", "N5 G0\nN6 GOTO5\nN7  X1\n", "N5 G0\nGOTO5\n X1\n"},
        CleanCase{"DecimalNumbersStay", "n", "N5.5 G0\r\nN6. X1\r\nN7E3\r\nN8 Y1\r\n",
                  "N5.5 G0\r\nN6. X1\r\nN7E3\r\nY1\r\n"},
        CleanCase{"NoBlanks", "0", "  G0  X1 (A  B)\t\nO1 (P)\n", "G0X1(A  B)\nO1(P)\n"},
        CleanCase{"OneBlankBetweenWords", "1",
                  "  G0  X1(A  B) Y2\t\nG01X10Y-5.F100\nIF[#1GT2]GOTO5\n#1=#2+1\nN10G01\n"
                  "G65P9010A1.B2.\nX[#1+2]Y3\n",
                  "G0 X1(A  B) Y2\nG01 X10 Y-5. F100\nIF[#1GT2] GOTO5\n#1=#2+1\nN10 G01\n"
                  "G65 P9010 A1. B2.\nX[#1+2] Y3\n"},
        CleanCase{"UpperCase", "u", "g01 x1 (abc) y2\nX1 \x83\x61 y\n",
                  "G01 X1 (abc) Y2\nX1 \x83\x61 Y\n"},
        CleanCase{"BlankLines", "b", "G0\n\n \t\nX1\n", "G0\nX1\n"},
        CleanCase{"LineEndsCrLf", "r", "A\rB\nC\r\nD", "A\r\nB\r\nC\r\nD"},
        CleanCase{"LineEndsLf", "l", "A\rB\nC\r\nD\r\n", "A\nB\nC\nD\n"},
        CleanCase{"LinesKeptApartAfterALoneCr", "cn", "G0\r(A)\r\n\nX1\rN5\nG1", "G0\r\rX1\r\rG1"},
        CleanCase{"LinesKeptApartAfterALoneCrAmongUnchangedLines", "c",
                  "G0\r(A)\r\n\nX1\r(B)\n\nG1\rG2\n\n", "G0\r\rX1\r\rG1\rG2\n\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// Each step sees the line as the steps before it left it.
INSTANTIATE_TEST_SUITE_P(
    Order, CleanRules,
    testing::Values(
        CleanCase{"CommentsLeaveEarlierBlankLines", "c", "(A)\n\nG0\n", "\nG0\n"},
        CleanCase{"BlankLinesAfterComments", "cb", "(A)\n\nG0\n", "G0\n"},
        CleanCase{"ControlBeforeComments", "tc", "\x01(A)\n", ""},
        CleanCase{"CommentsWithoutControl", "c", "\x01(A)\n", "\x01\n"},
        CleanCase{"NumbersAfterComments", "cn", "(C)N5 G0\n", "G0\n"},
        CleanCase{"NumbersAfterControl", "tn", "N\x01\x35 G0\n", "G0\n"},
        CleanCase{"JumpsSeenAfterControl", "tn", "N5 G0\nGO\x01TO5\n", "N5 G0\nGOTO5\n"},
        CleanCase{"JumpsSeenAfterComments", "cn", "N5 G0\nGO(X)TO5\n", "N5 G0\nGOTO5\n"},
        CleanCase{"BlanksAfterNumbers", "n0", "N5  G0\n", "G0\n"},
        CleanCase{"UpperAfterBlanks", "1u", "g0x1\n", "G0 X1\n"},
        CleanCase{"BlankLinesAfterNumbers", "nb", "N5\nG0\n", "G0\n"},
        CleanCase{"LineEndsLast", "cbl", "(A)\r\nG0\r(B)\r\n", "G0\n"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CleanUp, NumbersKeepJumpTargetsAndReportThem) {
    const auto result = CleanText("N5 G0\nN6 G1\nIF[#1EQ1]GOTO5\nGOTO8\n", CleanSteps("n"));
    EXPECT_EQ(result.text, "N5 G0\nG1\nIF[#1EQ1]GOTO5\nGOTO8\n");
    ASSERT_EQ(result.report.warnings.size(), 2u);
    EXPECT_EQ(result.report.warnings[0].line, 1);
    EXPECT_EQ(result.report.warnings[0].text, "飛び先のｼｰｹﾝｽ番号を残しました: N5");
    EXPECT_EQ(result.report.warnings[1].line, 4);
    EXPECT_EQ(result.report.numbersRemoved, 1u);
}

// The text ends at its first NUL byte, as for the conversions: what follows
// is not written, and the report says from which line.
TEST(CleanUp, TextEndingAtANulIsReported) {
    const auto result = CleanText(std::string("G0 (A)\nG1\0 X1\nG2\n", 16), CleanSteps("tc"));
    EXPECT_EQ(result.text, "G0 \nG1");
    ASSERT_EQ(result.report.warnings.size(), 1u);
    EXPECT_EQ(result.report.warnings[0].line, 2);
    EXPECT_EQ(result.report.warnings[0].text, "NUL ﾊﾞｲﾄがあるので、ここから後は書き出していません");
}

// Lines that no step changes are written in runs: each keeps its bytes and
// its number.
TEST(CleanUp, RunsOfUnchangedLinesKeepTheirBytesAndNumbers) {
    // Every 700th line (0, 700, ..., 2800, five in all) has lower case, a comment and a control
    // byte for the steps to change. The other lines need no change and keep both CRLF and LF
    // terminators.
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += i % 700 == 0 ? "g1 (a)\x01\r" : i % 3 == 0 ? "G1 X1.\r\n" : "G0\tY2.\n";
    // The explicit length keeps the NUL and the "G3" after it in the text.
    text += std::string("G2\0G3\n", 6);
    std::string expected;
    for (int i = 0; i < 3000; ++i)
        expected += i % 700 == 0 ? "G1 \r" : i % 3 == 0 ? "G1 X1.\r\n" : "G0\tY2.\n";
    expected += "G2";
    const auto result = CleanText(text, CleanSteps("tcu"));
    EXPECT_EQ(result.text, expected);
    ASSERT_EQ(result.report.warnings.size(), 1u);
    EXPECT_EQ(result.report.warnings[0].line, 3001);
    EXPECT_EQ(result.report.commentsRemoved, 5u);
}

// "(A)" and "(B)(C)" hold three comments. The line left empty by "(A)" and the blank line are the
// two lines removed.
TEST(CleanUp, ReportsWhatWentAway) {
    const auto result = CleanText("(A)\nG0(B)(C)\n\n", CleanSteps("cb"));
    EXPECT_EQ(result.text, "G0\n");
    EXPECT_EQ(result.report.commentsRemoved, 3u);
    EXPECT_EQ(result.report.linesRemoved, 2u);
}

// With the output path the same as the source, CleanUp throws NcError and the source keeps its
// bytes.
TEST(CleanUp, NeverWritesOverItsSource) {
    TempDir dir;
    const std::string source = dir.Write("PART.NC", "G0 (A)\n");
    nc::EditReport report;
    EXPECT_THROW(nc::CleanUp(source, source, CleanSteps("c"), {}, report), nc::NcError);
    EXPECT_EQ(ReadFile(source), "G0 (A)\n");
}

// N5 stays as GOTO5's target while N6 goes, the comment-only and blank lines go and every line
// ends in CRLF. Running all steps again over that result changes nothing.
TEST(CleanUp, EveryStepTwiceGivesTheSameFile) {
    const std::string text = "\x01n5 g0  x1(c)\r\n(only)\r\n\r\nN6 IF[#1GT2]GOTO5\r\ng01x1.y2\n";
    const auto once = CleanText(text, CleanSteps("tcn1ubr"));
    EXPECT_EQ(once.text, "N5 G0 X1\r\nIF[#1GT2] GOTO5\r\nG01 X1. Y2\r\n");
    EXPECT_EQ(CleanText(once.text, CleanSteps("tcn1ubr")).text, once.text);
}

} // namespace
