// SPDX-License-Identifier: GPL-3.0-or-later
#include "nc_error.h"
#include "renumber.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;

// Pairs the bytes that Renumber wrote to its output file with the report it filled in, so that one
// call can be checked for both.
struct Renumbered {
    std::string text;
    nc::EditReport report;
};

// Writes text as PART.NC in a fresh temporary folder, renumbers it into PART_R.NC and reads that
// file back. The callback hands back readPieces whenever Renumber asks it, and every table row
// keeps the default false.
Renumbered RenumberText(const std::string& text, const nc::RenumberOptions& options,
                        bool readPieces = false) {
    // The folder only lives as long as this call, so the output has to be read into result.text
    // before the function returns.
    TempDir dir;
    const std::string source = dir.Write("PART.NC", text);
    Renumbered result;
    // The output gets its own name because Renumber refuses to write over its source (see
    // NeverWritesOverItsSource).
    nc::Renumber(
        source, dir.File("PART_R.NC"), options, [readPieces] { return readPieces; }, result.report);
    result.text = ReadFile(dir.File("PART_R.NC"));
    return result;
}

// Flattens the kept warnings into one "line: text" row per warning, so a whole list compares as
// one string. No warnings give the empty string. Only the kept warnings appear here, and
// KeepsTheFirstWarningsAndCountsAll shows that this list is capped while warningCount is not.
std::string Warnings(const nc::EditReport& report) {
    std::string text;
    for (const auto& warning : report.warnings)
        text += std::to_string(warning.line) + ": " + warning.text + "\n";
    return text;
}

// The defaults are start 10, step 10, width 0 and restart true. Width 0 adds no padding, while
// Options(All, 10, 10, 4) writes N0010. The braces fill RenumberOptions in member order, so this
// list must follow that order.
nc::RenumberOptions Options(nc::NumberMode mode, std::uint64_t start = 10, std::uint64_t step = 10,
                            int width = 0, bool restart = true) {
    return {mode, start, step, width, restart};
}

// One table row. warnings defaults to the empty string, so a row that gives none expects no
// warning at all. input is a std::string so that a row can carry a NUL byte, built with an
// explicit length.
struct RenumberCase {
    const char* name;
    nc::RenumberOptions options;
    std::string input;
    const char* expected;
    const char* warnings = "";
};

// Lets gtest print a failing parameter as its name instead of dumping every field.
void PrintTo(const RenumberCase& c, std::ostream* out) {
    *out << c.name;
}

class RenumberRules : public testing::TestWithParam<RenumberCase> {};

// Checks the whole output byte for byte, line ends included, together with every kept warning in
// order.
TEST_P(RenumberRules, WritesTheExpectedBytesAndWarnings) {
    const RenumberCase& c = GetParam();
    const auto result = RenumberText(c.input, c.options);
    EXPECT_EQ(result.text, c.expected);
    EXPECT_EQ(Warnings(result.report), c.warnings);
}

using enum nc::NumberMode;

// A program line, an unnumbered block, a number followed by a blank, a zero-padded number with no
// blank, and M30, each ending in CRLF. In All the program line gets no number, G90 becomes "N10
// G90" with a blank added, N5 becomes N20, N0007X2 becomes N30X2 with no blank added, and M30 gets
// N40. Numbered only changes the two lines that already have a number, to 10 and 20. Remove takes
// away each number and the blank after it.
constexpr const char* kProgram = "O100\r\nG90\r\nN5 G01 X1\r\nN0007X2\r\nM30\r\n";

// Each mode, the start, step and width, restarts, and the lines that never
// get a number.
INSTANTIATE_TEST_SUITE_P(
    Modes, RenumberRules,
    testing::Values(
        RenumberCase{"AllInsertsAndReplaces", Options(All), kProgram,
                     "O100\r\nN10 G90\r\nN20 G01 X1\r\nN30X2\r\nN40 M30\r\n"},
        RenumberCase{"NumberedOnlyRenumbers", Options(Numbered), kProgram,
                     "O100\r\nG90\r\nN10 G01 X1\r\nN20X2\r\nM30\r\n"},
        RenumberCase{"RemoveTakesTheBlankAfter", Options(Remove), kProgram,
                     "O100\r\nG90\r\nG01 X1\r\nX2\r\nM30\r\n"},
        RenumberCase{"StartAndStep", Options(All, 1, 1), "G0\nG1\nN9G2\n", "N1 G0\nN2 G1\nN3G2\n"},
        RenumberCase{"PaddedToTheWidth", Options(All, 10, 10, 4), "N1\nG1\n", "N0010\nN0020 G1\n"},
        RenumberCase{"WiderNumbersWrittenWhole", Options(Numbered, 90, 10, 2), "N1\nN2\n",
                     "N90\nN100\n"},
        RenumberCase{"AboveFiveDigitsReportedOnce", Options(All, 99990, 10), "G0\nG1\nG2\n",
                     "N99990 G0\nN100000 G1\nN100010 G2\n",
                     "2: ｼｰｹﾝｽ番号が 99999 を超えました: N100000\n"},
        RenumberCase{"RestartAtEveryProgramLine", Options(All), "G0\nO1\nG1\nG2\n:2\nG3\n",
                     "N10 G0\nO1\nN10 G1\nN20 G2\n:2\nN10 G3\n"},
        RenumberCase{"NoRestartRunsOn", Options(All, 10, 10, 0, false), "G0\nO1\nG1\no2\nG3\n",
                     "N10 G0\nO1\nN20 G1\no2\nN30 G3\n"},
        RenumberCase{"LinesThatNeverGetANumber", Options(All),
                     "\n   \n%\n %N5\nO1(N5)\n:2\n(C)\n (A) (B) \n/\n/2 (X)\n",
                     "\n   \n%\n %N5\nO1(N5)\n:2\n(C)\n (A) (B) \n/\n/2 (X)\n"},
        RenumberCase{"LineBeginningWithADigitGetsNone", Options(All), "5 G1\n(C) 12X1\n/ 7\n",
                     "5 G1\n(C) 12X1\n/ 7\n",
                     "1: 先頭が数字の行にはｼｰｹﾝｽ番号を付けません: 5\n"
                     "2: 先頭が数字の行にはｼｰｹﾝｽ番号を付けません: 12\n"
                     "3: 先頭が数字の行にはｼｰｹﾝｽ番号を付けません: 7\n"},
        RenumberCase{"AfterBlanksAndSlash", Options(All), "  G0\n/G1\n/ N5 G2\n/2X1\n",
                     "  N10 G0\n/N20 G1\n/ N30 G2\n/2N40 X1\n"},
        RenumberCase{"CommentsBeforeTheFirstWord", Options(All), "(C) G0\n(C)N5G1\n",
                     "N10 (C) G0\n(C)N20G1\n"},
        RenumberCase{"CommentsUntouched", Options(All), "G0 (N5 GOTO 5 M99 P5)\n",
                     "N10 G0 (N5 GOTO 5 M99 P5)\n"},
        RenumberCase{"OnlyTheFirstWordIsTheNumber", Options(Remove), "G0 N5\nN6 N7\n",
                     "G0 N5\nN7\n"},
        RenumberCase{"LetterCaseAndBlankInTheWord", Options(All), "n5 G0\nN 6 G1\n",
                     "n10 G0\nN20 G1\n"},
        RenumberCase{"NumberThatIsNoDigitsStays", Options(All), "N#1 G0\nG1\n", "N#1 G0\nN10 G1\n",
                     "1: ｼｰｹﾝｽ番号が数字ではないので変更しません: N#1\n"},
        RenumberCase{"LineEndsKept", Options(All), "G0\rG1\nG2\r\nG3",
                     "N10 G0\rN20 G1\nN30 G2\r\nN40 G3"},
        RenumberCase{"LineLeftEmptyAfterALoneCrStaysALine", Options(Remove), "G0\rN5\nG1\n",
                     "G0\r\rG1\n"},
        RenumberCase{"BlanksAmongTheDigitsOfTheNumber", Options(Remove), "N5 1 G1\nN 6\t2X1\n",
                     "G1\nX1\n"},
        RenumberCase{"BlanksAmongTheDigitsReplaced", Options(All, 10, 10, 3), "N5 1 G1\n",
                     "N010 G1\n"},
        RenumberCase{"TextEndingAtANulInALineIsReported", Options(All),
                     std::string("G0\nG1\0 X1\nG2\n", 12), "N10 G0\nN20 G1",
                     "2: NUL ﾊﾞｲﾄがあるので、ここから後は書き出していません\n"},
        RenumberCase{"TextEndingAtANulAfterALineIsReported", Options(All),
                     std::string("G0\r\n\0G1\n", 9), "N10 G0\r\n",
                     "2: NUL ﾊﾞｲﾄがあるので、ここから後は書き出していません\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// A number that goes on as a decimal is no plain number in any mode: left
// alone whole and reported, and not counted; a "#" or a word after the
// digits leaves it plain.
constexpr const char* kDecimalNumbers =
    "N5.5 G1\nN5. G1\nN5 .5 G1\nN5E3 G1\nn5e-3 G1\nN5#1=2\nN5END1\nG1\n";
// Only the first five lines are warned about. N5#1=2 and N5END1 hold plain numbers, and the last
// line has none. The warned lines are not counted, so in All N5#1=2 receives the first number, 10.
constexpr const char* kDecimalWarnings = "1: ｼｰｹﾝｽ番号が数字ではないので変更しません: N5.5\n"
                                         "2: ｼｰｹﾝｽ番号が数字ではないので変更しません: N5.\n"
                                         "3: ｼｰｹﾝｽ番号が数字ではないので変更しません: N5 .5\n"
                                         "4: ｼｰｹﾝｽ番号が数字ではないので変更しません: N5E3\n"
                                         "5: ｼｰｹﾝｽ番号が数字ではないので変更しません: n5e-3\n";

// The same input is run in each of the three modes. A line that begins with a point is treated
// like one that begins with a digit. A decimal number gives no jump target, so GOTO5 finds no N5
// in the last row and is also warned about.
INSTANTIATE_TEST_SUITE_P(
    DecimalNumbers, RenumberRules,
    testing::Values(
        RenumberCase{"All", Options(All), kDecimalNumbers,
                     "N5.5 G1\nN5. G1\nN5 .5 G1\nN5E3 G1\nn5e-3 G1\nN10#1=2\nN20END1\nN30 G1\n",
                     kDecimalWarnings},
        RenumberCase{"Numbered", Options(Numbered), kDecimalNumbers,
                     "N5.5 G1\nN5. G1\nN5 .5 G1\nN5E3 G1\nn5e-3 G1\nN10#1=2\nN20END1\nG1\n",
                     kDecimalWarnings},
        RenumberCase{"Remove", Options(Remove), kDecimalNumbers,
                     "N5.5 G1\nN5. G1\nN5 .5 G1\nN5E3 G1\nn5e-3 G1\n#1=2\nEND1\nG1\n",
                     kDecimalWarnings},
        RenumberCase{"LineBeginningWithAPointGetsNone", Options(All), ".5 G1\n(C) .X1\nG1\n",
                     ".5 G1\n(C) .X1\nN10 G1\n",
                     "1: 先頭が数字の行にはｼｰｹﾝｽ番号を付けません: .5\n"
                     "2: 先頭が数字の行にはｼｰｹﾝｽ番号を付けません: .\n"},
        RenumberCase{"IsNoJumpTarget", Options(All), "N5.5 G1\nN6 GOTO5\n",
                     "N5.5 G1\nN10 GOTO5\n",
                     "1: ｼｰｹﾝｽ番号が数字ではないので変更しません: N5.5\n"
                     "2: 飛び先のｼｰｹﾝｽ番号がありません: GOTO5\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// Jumps name the first block of their program whose old number is theirs.
INSTANTIATE_TEST_SUITE_P(
    Jumps, RenumberRules,
    testing::Values(
        RenumberCase{"GotoForward", Options(All), "O1\nN5 #1=1\nGOTO 7\nN7 M30\n",
                     "O1\nN10 #1=1\nN20 GOTO 30\nN30 M30\n"},
        RenumberCase{"IfGoto", Options(All), "N1 IF[#1GT2]GOTO3\nN2 #1=1\nN3 M30\n",
                     "N10 IF[#1GT2]GOTO30\nN20 #1=1\nN30 M30\n"},
        RenumberCase{"LowerCaseGoto", Options(All), "N1 G0\nN2 goto1\n", "N10 G0\nN20 goto10\n"},
        RenumberCase{"BlanksAmongTheLettersOfGoto", Options(All),
                     "N1 G0\nN2 GO TO 1\nN3 IF[#1EQ0] G O T O1\n",
                     "N10 G0\nN20 GO TO 10\nN30 IF[#1EQ0] G O T O10\n"},
        RenumberCase{"M99P", Options(All), "N1 G0\nN2 M99 P1\n", "N10 G0\nN20 M99 P10\n"},
        RenumberCase{"M97P", Options(All), "N1 M97 P3\nN2 M30\nN3 G0\nN4 M99\n",
                     "N10 M97 P30\nN20 M30\nN30 G0\nN40 M99\n"},
        RenumberCase{"PBeforeM99", Options(All), "N1 G0\nN2 P1 M99\n", "N10 G0\nN20 P10 M99\n"},
        RenumberCase{"BlanksAmongTheDigitsOfJumps", Options(All),
                     "N1 2 G0\nN2 GOTO1 2\nN3 M9 9 P 1 2\n", "N10 G0\nN20 GOTO10\nN30 M9 9 P 10\n"},
        RenumberCase{"PWithM98IsAProgram", Options(All), "N1 M98 P1\n", "N10 M98 P1\n"},
        RenumberCase{"ZerosInTheTarget", Options(All), "N0005 G0\nN6 GOTO5\n",
                     "N10 G0\nN20 GOTO10\n"},
        RenumberCase{"FirstOfTwoEqualNumbers", Options(All), "N5 G0\nN5 G1\nN6 GOTO5\n",
                     "N10 G0\nN20 G1\nN30 GOTO10\n"},
        RenumberCase{"UnchangedTargetKeepsItsDigits", Options(All), "N0010 G0\nN20 GOTO0010\n",
                     "N10 G0\nN20 GOTO0010\n"},
        RenumberCase{"TargetPaddedLikeNumbers", Options(All, 10, 10, 4), "N1 G0\nN2 GOTO1\n",
                     "N0010 G0\nN0020 GOTO0010\n"},
        RenumberCase{"NumberedMode", Options(Numbered), "G0\nN5 G1\nGOTO5\n",
                     "G0\nN10 G1\nGOTO10\n"},
        RenumberCase{"NoRestartCountsOn", Options(All, 10, 10, 0, false),
                     "O1\nN1 G0\nO2\nN1 G1\nN2 GOTO1\n", "O1\nN10 G0\nO2\nN20 G1\nN30 GOTO20\n"},
        RenumberCase{"MissingTarget", Options(All), "N1 GOTO 9\n", "N10 GOTO 9\n",
                     "1: 飛び先のｼｰｹﾝｽ番号がありません: GOTO 9\n"},
        RenumberCase{"TargetInAnotherProgram", Options(All), "O1\nN5 G0\nO2\nN1 G1\nN2 GOTO5\n",
                     "O1\nN10 G0\nO2\nN10 G1\nN20 GOTO5\n",
                     "5: 飛び先のｼｰｹﾝｽ番号がありません: GOTO5\n"},
        RenumberCase{"ExpressionTargets", Options(All), "N1 GOTO#5\nN2 GOTO[#1+1]\nN3 M99 P#2\n",
                     "N10 GOTO#5\nN20 GOTO[#1+1]\nN30 M99 P#2\n",
                     "1: 飛び先が式なので変更しません: GOTO#5\n"
                     "2: 飛び先が式なので変更しません: GOTO[#1+1]\n"
                     "3: 飛び先が式なので変更しません: P#2\n"},
        RenumberCase{"RemoveKeepsTargets", Options(Remove), "N5 G0\nN6 G1\nN7 GOTO5\n",
                     "N5 G0\nG1\nGOTO5\n", "1: 飛び先のｼｰｹﾝｽ番号を残しました: N5\n"},
        RenumberCase{"RemoveKeepsOnlyTheFirstOfEqualNumbers", Options(Remove),
                     "N5 G0\nN5 G1\nM99 P5\n", "N5 G0\nG1\nM99 P5\n",
                     "1: 飛び先のｼｰｹﾝｽ番号を残しました: N5\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// Trace: all four blocks receive a number, whether replaced or inserted, so numbersWritten is 4.
// GOTO1 becomes GOTO10, so jumpsRewritten is 1. GOTO4 names no block, which gives the single
// warning.
TEST(Renumber, ReportsWhatItChanged) {
    const auto result = RenumberText("N1 G0\nG1\nN3 GOTO1\nGOTO4\n", Options(All));
    EXPECT_EQ(result.report.numbersWritten, 4u);
    EXPECT_EQ(result.report.jumpsRewritten, 1u);
    EXPECT_EQ(result.report.warningCount, 1u);
}

// The 250 lines each jump to a number that no block has, which gives one warning per line. All of
// them are counted and all are passed to onWarning, but only kKeptWarnings are stored.
TEST(Renumber, KeepsTheFirstWarningsAndCountsAll) {
    std::string text;
    for (int i = 0; i < 250; ++i)
        text += "GOTO99999\n";
    std::size_t heard = 0;
    TempDir dir;
    const std::string source = dir.Write("PART.NC", text);
    nc::EditReport report;
    // Called for every warning, including those that are no longer kept.
    report.onWarning = [&heard](const nc::EditWarning&) { ++heard; };
    nc::Renumber(source, dir.File("OUT.NC"), Options(All), {}, report);
    EXPECT_EQ(report.warningCount, 250u);
    EXPECT_EQ(heard, 250u);
    // ASSERT, so that back() is never reached on a list of the wrong size.
    ASSERT_EQ(report.warnings.size(), nc::EditReport::kKeptWarnings);
    EXPECT_EQ(report.warnings.back().line,
              static_cast<std::int64_t>(nc::EditReport::kKeptWarnings));
}

// A comment-only line, a % line and a program line get no number, so their double-byte bytes and
// CRLF ends must come out exactly as read.
TEST(Renumber, Cp932BytesOfUntouchedLinesStayExact) {
    const std::string text = "(\x83\x65\x83\x58\x83\x67)\r\n%\r\nO1(\x89\xC1\x8D\x48)\r\n";
    // In the second check, the P after the lead byte \x83 is that character's second byte, so "P1"
    // is not taken as a jump target; only the line numbers change.
    EXPECT_EQ(RenumberText(text, Options(All)).text, text);
    // A double-byte character whose second byte is "P" is no word.
    EXPECT_EQ(RenumberText("N1 G0\nM99 \x83P1\n", Options(All)).text, "N10 G0\nN20 M99 \x83P1\n");
}

// The source begins with a NUL byte. With a true answer, the output holds the two later lines,
// numbered, with CRLF ends. With a false answer, the output file is empty.
TEST(Renumber, FileFormAnswerIsAskedOnceForBothPasses) {
    TempDir dir;
    // The explicit length 13 is needed because the literal begins with NUL. Built from the pointer
    // alone, the string would stop there and be empty.
    const std::string source = dir.Write("PART.NC", std::string("\0G0\nX1\nGOTO2\n", 13));
    int asked = 0;
    nc::EditReport report;
    nc::Renumber(
        source, dir.File("OUT.NC"), Options(All),
        [&asked] {
            ++asked;
            return true;
        },
        report);
    // Renumber asks once per call, even though the test's name says it reads the source twice.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadFile(dir.File("OUT.NC")), "N10 X1\r\nN20 GOTO2\r\n");
    // The same report object is reused for a second run, which answers false.
    nc::Renumber(
        source, dir.File("NONE.NC"), Options(All), [] { return false; }, report);
    EXPECT_EQ(ReadFile(dir.File("NONE.NC")), "");
}

// Giving the source path as the output path throws NcError, and the source keeps its bytes.
TEST(Renumber, NeverWritesOverItsSource) {
    TempDir dir;
    const std::string source = dir.Write("PART.NC", "G0\n");
    nc::EditReport report;
    EXPECT_THROW(nc::Renumber(source, source, Options(All), {}, report), nc::NcError);
    EXPECT_EQ(ReadFile(source), "G0\n");
}

// A program of random blocks with numbers, jumps, comments and line ends.
std::string RandomProgram(unsigned seed) {
    // A fixed seed per run, so a failing seed can be repeated. std::mt19937 gives the same
    // sequence on every standard library.
    std::mt19937 random(seed);
    // Returns a value in [0, n).
    const auto pick = [&random](int n) { return static_cast<int>(random() % n); };
    // All three kinds of line end are mixed, including a lone CR.
    const char* const ends[] = {"\r\n", "\n", "\r"};
    // ".5" and "E3" placed after a number give decimal numbers such as "N5 .5" and "N5E3". "(C
    // N3)" puts an N inside a comment, and M97 comes with no P.
    const char* const words[] = {"G01X1.", "M99", "#1=2", "(C N3)", "Y-2", "M97", ".5", "E3"};
    std::string text;
    for (int line = 0; line < 400; ++line) {
        // Cases 0 to 4 each come up once in twelve lines; the other seven in twelve are plain
        // blocks.
        switch (pick(12)) {
        case 0:
            text += "O" + std::to_string(pick(9000));
            break;
        case 1:
            text += "GOTO" + std::to_string(pick(60) * 5);
            break;
        case 2:
            text += "IF[#1GT2]GOTO" + std::to_string(pick(60) * 5);
            break;
        case 3:
            text += "M99 P" + std::to_string(pick(60) * 5);
            break;
        case 4:
            text += "(ONLY)";
            break;
        default:
            // Two blocks in three get a number, either with a blank after it or without.
            if (pick(3) != 0) text += "N" + std::to_string(pick(60) * 5) + (pick(2) ? " " : "");
            text += words[pick(8)];
        }
        // Every line gets an end, so the text never stops partway through a line.
        text += ends[pick(3)];
    }
    return text;
}

class RenumberTwice : public testing::TestWithParam<nc::RenumberOptions> {};

// Renumbering the output again must give the same bytes. Its numbers are already in sequence for
// the same options, and its jumps already name the new numbers. This runs 20 seeds for each option
// set.
TEST_P(RenumberTwice, GivesTheSameFile) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const auto once = RenumberText(RandomProgram(seed), GetParam());
        const auto twice = RenumberText(once.text, GetParam());
        // Stops at the first seed that fails and names it.
        ASSERT_EQ(twice.text, once.text) << "seed " << seed;
    }
}

// The three modes, plus a padded width of 5 with start and step 1, plus no restart with step 5.
INSTANTIATE_TEST_SUITE_P(EveryMode, RenumberTwice,
                         testing::Values(Options(All), Options(Numbered), Options(Remove),
                                         Options(All, 1, 1, 5), Options(All, 100, 5, 0, false)));

} // namespace
