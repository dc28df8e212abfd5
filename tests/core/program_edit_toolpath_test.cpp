// SPDX-License-Identifier: GPL-3.0-or-later
// Renumbering and cleaning up a program change its text, never what the
// machine does: the toolpath figures of the edited program are those of the
// original, read with the same settings.
//
// What an edit may change, by design, and how it is checked instead:
// - the text of the blocks listed as not evaluated (the edit rewrote them);
// - `lines` and the line numbers of that list, when lines are removed: the
//   lines drop by what the report says went, the reasons keep their order;
// - `blocks`, where a sequence number was all a line held: removing it leaves
//   no block; and numbering every block gives a line that is only a ";"
//   remark a number, which makes it a block. Both are counted from the text.
// Left out of the programs: NUL bytes (the edits read a text to its first NUL,
// as the conversions do, while the figures read NUL as a blank), control bytes
// the interpreter refuses (cleaning them away is meant to change the figures:
// the cleaned program reads as if they had never been there, checked below),
// and comments inside a word ("X1(A)0"), which keep its parts apart only as
// long as the comment is there.

#include "clean_up.h"
#include "renumber.h"
#include "temp_dir.h"
#include "text_lines.h"
#include "toolpath_fixtures.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

using namespace toolpath_test;
using testsupport::ReadFile;
using testsupport::TempDir;

struct Edited {
    std::string text;
    nc::EditReport report;
};

// One edit with its settings, and what it may change by design.
struct ProgramEdit {
    std::string name;
    std::function<void(const std::string& source, const std::string& output, nc::EditReport&)> run;
    bool numbersEveryBlock = false; // renumbering in mode "all"
    bool removesNumbers = false;
};

Edited RunEdit(const ProgramEdit& edit, const TempDir& dir, const std::string& source) {
    Edited edited;
    const std::string output = dir.File("EDITED.NC");
    edit.run(source, output, edited.report);
    edited.text = ReadFile(output);
    return edited;
}

std::string ModeName(nc::NumberMode mode) {
    switch (mode) {
    case nc::NumberMode::All:
        return "all";
    case nc::NumberMode::Numbered:
        return "numbered";
    case nc::NumberMode::Remove:
        return "remove";
    }
    return {};
}

ProgramEdit RenumberEdit(const nc::RenumberOptions& options) {
    ProgramEdit edit;
    edit.name = "renumber " + ModeName(options.mode) + " start " + std::to_string(options.start) +
                " step " + std::to_string(options.step) + " width " +
                std::to_string(options.width) + (options.restart ? " restart" : " no restart");
    edit.run = [options](const std::string& source, const std::string& output,
                         nc::EditReport& report) {
        nc::Renumber(source, output, options, {}, report);
    };
    edit.numbersEveryBlock = options.mode == nc::NumberMode::All;
    edit.removesNumbers = options.mode == nc::NumberMode::Remove;
    return edit;
}

// The clean-up steps from letters: t control bytes, c comments, n numbers,
// 0 / 1 no or one blank, u upper case, b blank lines, r CR LF, l LF.
ProgramEdit CleanEdit(std::string_view letters) {
    nc::CleanOptions options;
    for (const char letter : letters) {
        options.controlBytes |= letter == 't';
        options.comments |= letter == 'c';
        options.numbers |= letter == 'n';
        options.upperCase |= letter == 'u';
        options.blankLines |= letter == 'b';
        if (letter == '0') options.blanks = nc::BlankRule::None;
        if (letter == '1') options.blanks = nc::BlankRule::One;
        if (letter == 'r') options.lineEnds = nc::LineEnd::CrLf;
        if (letter == 'l') options.lineEnds = nc::LineEnd::Lf;
    }
    ProgramEdit edit;
    edit.name = "clean " + std::string(letters);
    edit.run = [options](const std::string& source, const std::string& output,
                         nc::EditReport& report) {
        nc::CleanUp(source, output, options, {}, report);
    };
    edit.removesNumbers = options.numbers;
    return edit;
}

std::vector<ProgramEdit> EveryEdit() {
    using enum nc::NumberMode;
    std::vector<ProgramEdit> edits;
    for (const nc::NumberMode mode : {All, Numbered, Remove}) {
        for (const nc::RenumberOptions& options :
             {nc::RenumberOptions{mode, 10, 10, 0, true}, nc::RenumberOptions{mode, 1, 1, 0, false},
              nc::RenumberOptions{mode, 100, 5, 4, true}, nc::RenumberOptions{mode, 0, 2, 6, false},
              nc::RenumberOptions{mode, 99990, 1000, 0, true}}) {
            edits.push_back(RenumberEdit(options));
        }
    }
    for (const char* letters : {"t", "c", "n", "0", "1", "u", "b", "r", "l", "cb", "cn", "n0", "n1",
                                "0u", "1ub", "tcn1ubr", "tcn0ubl", "c0l", "nbr"}) {
        edits.push_back(CleanEdit(letters));
    }
    return edits;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    nc::TextLines reader(text);
    std::string_view line;
    while (reader.Next(line))
        lines.push_back(line);
    return lines;
}

// What follows a line's blanks, its "/" (with a skip switch number) and its
// comments.
std::string_view AfterLineStart(std::string_view line) {
    const auto skipBlanks = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
    };
    skipBlanks();
    if (!line.empty() && line.front() == '/') {
        line.remove_prefix(1);
        if (!line.empty() && line.front() >= '1' && line.front() <= '9') line.remove_prefix(1);
    }
    skipBlanks();
    while (!line.empty() && line.front() == '(') {
        const std::size_t close = line.find(')');
        line.remove_prefix(close == std::string_view::npos ? line.size() : close + 1);
        skipBlanks();
    }
    return line;
}

bool IsRemarkOnly(std::string_view line) {
    return AfterLineStart(line).starts_with(';');
}

// A line whose only word is a sequence number of digits (blanks may stand
// among them), with comments or a ";" remark at most.
bool IsNumberOnly(std::string_view line) {
    std::string_view rest = AfterLineStart(line);
    if (rest.empty() || (rest.front() != 'N' && rest.front() != 'n')) return false;
    rest.remove_prefix(1);
    bool digits = false;
    for (std::size_t at = 0; at < rest.size(); ++at) {
        const char c = rest[at];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '(') {
            at = std::min(rest.find(')', at), rest.size());
        } else if (c == ';') {
            break;
        } else if (c != ' ' && c != '\t') {
            return false;
        }
    }
    return digits;
}

// The blocks the edit is to leave: those of the original, less the lines
// that held only a sequence number it removed (a jump target keeps its
// number, and is reported), plus the ";" remarks it numbered.
std::uint64_t ExpectedBlocks(const ProgramEdit& edit, std::string_view original,
                             std::uint64_t blocks, const nc::EditReport& report) {
    std::set<std::int64_t> kept;
    for (const auto& warning : report.warnings) {
        if (warning.text.find("飛び先のｼｰｹﾝｽ番号を残しました") == 0) kept.insert(warning.line);
    }
    const auto lines = Lines(original);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const auto lineNumber = static_cast<std::int64_t>(index + 1);
        if (edit.removesNumbers && IsNumberOnly(lines[index]) && !kept.contains(lineNumber))
            --blocks;
        if (edit.numbersEveryBlock && IsRemarkOnly(lines[index])) ++blocks;
    }
    return blocks;
}

void ExpectSameFigures(const ProgramEdit& edit, std::string_view original, const Edited& edited,
                       const ToolpathSettings& settings) {
    ToolpathFigures before = FiguresOfText(original, settings);
    ToolpathFigures after = FiguresOfText(edited.text, settings);
    // Every warning is kept, so that those of kept jump targets can be counted.
    ASSERT_LT(edited.report.warnings.size(), nc::EditReport::kKeptWarnings);
    EXPECT_EQ(after.blocks, ExpectedBlocks(edit, original, before.blocks, edited.report));
    EXPECT_EQ(after.lines, before.lines - edited.report.linesRemoved);
    ASSERT_EQ(after.notEvaluated.size(), before.notEvaluated.size());
    for (std::size_t i = 0; i < before.notEvaluated.size(); ++i) {
        EXPECT_EQ(after.notEvaluated[i].reason, before.notEvaluated[i].reason)
            << "original line " << before.notEvaluated[i].line << ": "
            << before.notEvaluated[i].text << "\nedited line " << after.notEvaluated[i].line << ": "
            << after.notEvaluated[i].text;
        if (edited.report.linesRemoved == 0) {
            EXPECT_EQ(after.notEvaluated[i].line, before.notEvaluated[i].line);
        }
    }
    for (ToolpathFigures* figures : {&before, &after}) {
        figures->blocks = 0;
        figures->lines = 0;
        figures->notEvaluated.clear();
    }
    EXPECT_EQ(toolpath::FiguresJson(after), toolpath::FiguresJson(before));
}

// Checks every edit on a program; the program itself must have figures worth
// keeping.
void ExpectEveryEditKeepsFigures(const std::string& program, const ToolpathSettings& settings) {
    const ToolpathFigures figures = FiguresOfText(program, settings);
    ASSERT_GT(figures.feedLength + figures.rapidLength + static_cast<double>(figures.holes), 0);
    TempDir dir;
    const std::string source = dir.Write("PART.NC", program);
    for (const ProgramEdit& edit : EveryEdit()) {
        SCOPED_TRACE(edit.name);
        const Edited edited = RunEdit(edit, dir, source);
        ExpectSameFigures(edit, program, edited, settings);
        if (testing::Test::HasFailure()) return;
    }
}

struct Program {
    const char* name;
    Machine machine;
    std::string text;
};

void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

class EditedPrograms : public testing::TestWithParam<Program> {};

TEST_P(EditedPrograms, KeepTheirToolpathFigures) {
    const Program& program = GetParam();
    ExpectEveryEditKeepsFigures(program.text, program.machine == Machine::Lathe ? Lathe() : Mill());
}

// "加工" in CP932 and a half-width katakana word in comments.
const std::string kJapanese = "\x89\xc1\x8d\x48 \xb6\xba\xb3";

INSTANTIATE_TEST_SUITE_P(
    Programs, EditedPrograms,
    testing::Values(
        Program{"MillArcsAndHelixCrLf", Machine::Mill,
                "%\r\nO1000 (PLATE " + kJapanese +
                    ")\r\nN0010 G21 G17 G40 G49 G80 G90\r\nN0020 T1 M06 (FACE MILL)\r\n"
                    "N0030 G54 G00 X-10. Y0 S1200 M03\r\nN0040 G43 Z5. H01\r\n"
                    "N0050 G01 Z-1. F300\r\nN0060 X110.\r\nN0070 G02 X120. Y10. I0 J10.\r\n"
                    "N0080 G03 X110. Y20. R10.\r\nN0090 G01 X0\r\n"
                    "N0100 G02 X0 Y20. I0 J-10. Z-3. (HELIX)\r\n"
                    "N0110 G18 G03 X20. Z-3. I10. K0\r\nN0120 G17 G00 Z50.\r\n"
                    "N0130 T2 M6\r\nN0140 G91 G01 X10. Y-10. F150\r\nN0150 G90 G28 Z0\r\n"
                    "N0160 M30\r\n%\r\n"},
        Program{"MillCannedCyclesLfWithoutNumbers", Machine::Mill,
                "O2000\nG90 G17 G80\nT2 M6\nG0 X0 Y0 Z50 S2000 M3\n"
                "G99 G81 X10. Y10. Z-5. R2. F120\nX20.\nY20.\n"
                "G98 G83 X30. Y30. Z-20. R2. Q5. F80\nG91 X10. K3\n"
                "G90 G73 X0 Y50. Z-10. R2. Q2.\nG82 X5. Y5. Z-3. R1. P500\nG80\n"
                "G04 P1000\nG4 X1.5\nG95 S1000 G1 X40. F0.1\nG94 F500\nY-20.\nM30\n"},
        Program{"LatheConstantSurfaceSpeedCrLf", Machine::Lathe,
                "O3000\r\nN1 G50 S2500\r\nN2 T0101\r\nN3 G96 S180 M03\r\nN4 G00 X52. Z2.\r\n"
                "N5 G01 Z-30. F0.2\r\nN6 X60. W-2.\r\nN7 G02 U10. W-5. R5.\r\n"
                "N8 G03 X80. Z-45. I0 K-5.\r\nN9 G97 S800\r\nN10 G00 X100. Z100.\r\n"
                "N11 T0202\r\nN12 G98 G01 X40. F100\r\nN13 G28 U0 W0\r\nN14 M30\r\n"},
        Program{"SubprogramsAndJumps", Machine::Mill,
                "O4000 (MAIN)\nN10 G90 G0 X0 Y0 Z10.\nN20 #1=0\nN30 M98 P4100 L2\n"
                "N40 IF [#1 GT 2] GOTO 70\nN50 #1=#1+1\nN60 GOTO30\nN70 M97 P90\n"
                "N75 GOTO #2\nN76 GOTO 999\nN80 M30\nN90 G1 X5. F100\nN100 M99\n%\n"
                "O4100 (SUB)\nN1 G91 G1 X10. F200\nN2 Y10.\nN3 G90\nN4 IF[#3EQ1]GOTO2\n"
                "N5\nN6 G0 X1.\nN7 M99 P5\n"},
        Program{"OddSpacingCaseAndLineEnds", Machine::Mill,
                "g0 x0 y0 z0\rn5 g1 x1 0 y 2. 5 f100\n/ N7 G1 X3.\r\n/2 G1 Y4.\n"
                "\tG1\tX5.\tY5.\nG01X10.Y10.\n; REMARK\nG1 X1 ; TRAILING REMARK\n"
                "(ONLY A COMMENT)\nN8\n\n   \nN9 G1 x1e1\ng2 x0 y0 i-5. j-5.\n"
                "  N 10   G1   Y-3.  \nN1 1 G1 X7.\nN 1 2\tX8.\nGO TO 5\nWH ILE [#1 LT 3] DO 1\n5 G1 X3.\nG1 "
                "X2. Y3."},
        Program{"CommentsHidingMotion", Machine::Mill,
                "G0 X0 Y0 Z0\nG1 X10. F100 (G0 X100. Y100.)\n(G1 X50.) G1 Y20.\n"
                "G1 X5. (UNCLOSED G0 X999.\nG1 X20. (A)(B) Y5.\nN9 (N10 GOTO 20) G1 X1.\n"
                "(" +
                    kJapanese + ") G1 Y7.\nG1 Z-1. (" + kJapanese + "\n"},
        Program{"InchAndIncrementalLathe", Machine::Lathe,
                "%\nO5000\nG20\nT0303\nG97 S1200 M3\nG0 X2.0 Z0.1\nG1 Z-1.5 F.008\n"
                "U.25 W-.1\nG21\nG0 X60000 Z5000\nG1 W-10000 F0.15\nM30\n%\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// Plausible programs of either machine, decorated as files come: numbers or
// none, comments, remarks, case, blanks, line ends, programs and jumps.
class ProgramMaker {
  public:
    ProgramMaker(unsigned seed, Machine machine) : m_random(seed), m_machine(machine) {}

    std::string Program(int length) {
        std::string text = Origin() + LineEnd();
        for (int i = 0; i < length; ++i)
            text += Line() + LineEnd();
        text += Decorated(m_machine == Machine::Lathe ? "G1 X" + Length() + " Z" + Length()
                                                      : "G1 X" + Length() + " Y" + Length());
        if (Chance(2)) text += LineEnd();
        return text;
    }

  private:
    bool Chance(int oneIn) { return Pick(0, oneIn - 1) == 0; }
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    std::string Value(int low, int high) { return std::to_string(Pick(low, high)); }
    std::string Length() {
        if (Chance(3)) return Value(-200, 200) + "." + Value(0, 999);
        return Value(-200000, 200000);
    }

    // A program starts where every axis is unknown.
    std::string Origin() const { return m_machine == Machine::Lathe ? "G0 X0 Z0" : "G0 X0 Y0 Z0"; }

    std::string LineEnd() {
        switch (m_lineEnds) {
        case 0:
            return "\r\n";
        case 1:
            return "\n";
        default:
            return std::array<const char*, 3>{"\r\n", "\n",
                                              "\r"}[static_cast<std::size_t>(Pick(0, 2))];
        }
    }

    // A sequence number (some of them jump targets), comments, a remark,
    // blanks doubled or made tabs, letters in lower case.
    std::string Decorated(std::string line) {
        if (Chance(4)) line = "(" + Comment() + ") " + line;
        if (Chance(5)) line += " (" + Comment() + (Chance(4) ? "" : ")");
        if (Chance(10)) line += " ; " + Comment();
        if (m_numbered && !Chance(8)) {
            m_lastNumber += static_cast<std::uint64_t>(Pick(1, 3));
            m_numbers.push_back(m_lastNumber);
            std::string number = std::to_string(m_lastNumber);
            if (Chance(3))
                number = std::string(4 - std::min<std::size_t>(number.size(), 4), '0') + number;
            line = (Chance(6) ? "N " : "N") + number + (Chance(5) ? "" : " ") + line;
        }
        if (Chance(10)) line = "/" + line;
        std::string out;
        for (const char c : line) {
            // A blank among the digits of a number, which the control reads
            // past.
            if (c >= '0' && c <= '9' && !out.empty() && out.back() >= '0' && out.back() <= '9' &&
                Chance(25)) {
                out += ' ';
            }
            if (c == ' ' && Chance(4)) {
                out += Chance(2) ? "\t" : "  ";
            } else if (c >= 'A' && c <= 'Z' && m_lowerCase && Chance(2)) {
                out += static_cast<char>(c - 'A' + 'a');
            } else {
                out += c;
            }
        }
        return out;
    }

    std::string Comment() {
        static const std::array<const char*, 5> texts = {"ROUGH", "G0 X999. Y999.", "t1 m6",
                                                         "\x89\xc1\x8d\x48", "N5 GOTO 5"};
        return texts[static_cast<std::size_t>(Pick(0, 4))];
    }

    std::string Jump() {
        const std::string target = m_numbers.empty()
                                       ? Value(1, 50)
                                       : std::to_string(m_numbers[static_cast<std::size_t>(
                                             Pick(0, static_cast<int>(m_numbers.size()) - 1))]);
        switch (Pick(0, 3)) {
        case 0:
            return "GOTO " + target;
        case 1:
            return "IF [#1 GT " + Value(0, 9) + "] GOTO" + target;
        case 2:
            return "M99 P" + target;
        default:
            return "M97 P" + target;
        }
    }

    // Blank lines, "%" and program lines stay as they are; blocks are decorated.
    std::string Line() {
        switch (Pick(0, 11)) {
        case 0:
            return Decorated(Jump());
        case 1:
            m_numbers.clear();
            if (Chance(2)) m_lastNumber = 0;
            m_numbered = !Chance(3);
            return "O" + Value(1, 9999) + (Chance(2) ? " (" + Comment() + ")" : "") + LineEnd() +
                   Origin();
        case 2:
            return Chance(2) ? "" : "%";
        case 3:
            return Decorated(std::array<const char*, 4>{
                "(NOTE)", "; REMARK", "#1=#1+1", "M98 P100"}[static_cast<std::size_t>(Pick(0, 3))]);
        default:
            return Decorated(m_machine == Machine::Lathe ? LatheLine() : MillLine());
        }
    }

    std::string MillLine() {
        switch (Pick(0, 13)) {
        case 0:
            return "G00 X" + Length() + " Y" + Length() + " Z" + Length();
        case 1:
            return "G01 X" + Length() + " Y" + Length() + " F" + Value(1, 3000);
        case 2:
            return "G02 X" + Length() + " Y" + Length() + " I" + Length() + " J" + Length();
        case 3:
            return "G03 X" + Length() + " Y" + Length() + " R" + Length();
        case 4:
            return "G91 G01 X" + Value(-5000, 5000) + " Z" + Value(-5000, 5000);
        case 5:
            return "G90";
        case 6:
            return "G99 G81 X" + Length() + " Y" + Length() + " Z" + Length() + " R" + Length();
        case 7:
            return "G98 G83 X" + Length() + " Z-" + Value(0, 20000) + " R" + Value(0, 5000) + " Q" +
                   Value(1, 3000);
        case 8:
            return "G80";
        case 9:
            return "G04 X" + Value(0, 5000);
        case 10:
            return "T" + Value(1, 5) + " M06";
        case 11:
            return "G18 G03 X" + Length() + " Z" + Length() + " I" + Length() + " K" + Length();
        case 12:
            return "G17 G28 Z" + Length();
        default:
            return "Y" + Length() + " X" + Length();
        }
    }

    std::string LatheLine() {
        switch (Pick(0, 9)) {
        case 0:
            return "G00 X" + Length() + " Z" + Length();
        case 1:
            return "G01 X" + Length() + " Z" + Length() + " F0." + Value(1, 5);
        case 2:
            return "G02 U" + Value(-5000, 5000) + " W" + Value(-5000, 5000) + " R" +
                   Value(1000, 20000);
        case 3:
            return "G03 X" + Length() + " Z" + Length() + " I" + Length() + " K" + Length();
        case 4:
            return "G50 S" + Value(1000, 4000);
        case 5:
            return "G96 S" + Value(50, 300) + " M03";
        case 6:
            return "G97 S" + Value(100, 3000);
        case 7:
            return "T0" + Value(1, 9) + "0" + Value(1, 9);
        case 8:
            return "G98 G01 W-" + Value(0, 9000) + " F" + Value(10, 500);
        default:
            return "G99 G01 U" + Value(-5000, 5000) + " F." + Value(1, 9);
        }
    }

    std::mt19937 m_random;
    Machine m_machine;
    int m_lineEnds = Pick(0, 2); // CR LF, LF or mixed
    bool m_lowerCase = Chance(4);
    bool m_numbered = !Chance(3);
    std::uint64_t m_lastNumber = 0;
    std::vector<std::uint64_t> m_numbers;
};

TEST(EditedPrograms, RandomProgramsKeepTheirToolpathFigures) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        const Machine machine = seed % 3 == 0 ? Machine::Lathe : Machine::Mill;
        const std::string program = ProgramMaker(seed, machine).Program(40);
        SCOPED_TRACE("seed " + std::to_string(seed) + ":\n" + program);
        ExpectEveryEditKeepsFigures(program, machine == Machine::Lathe ? Lathe() : Mill());
        if (HasFailure()) return;
    }
}

// Debris of serial transfers in a program: the interpreter refuses the blocks
// it stands in, and removing the control bytes gives the program's own figures.
TEST(EditedPrograms, RemovingControlBytesGivesTheFiguresOfTheProgramWithoutThem) {
    const std::string program = "G0 X0 Y0 Z0\r\nG1 X10. F100\r\nG2 X0 Y10. R10.\r\nG1 Y0\r\n";
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        std::string debris;
        for (const char c : program) {
            // Not between CR and LF: there a byte makes two line ends of one.
            if (c != '\n' && std::uniform_int_distribution<int>(0, 5)(random) == 0)
                debris +=
                    "\x12\x14\x1a\x7f\x0b\x01"[std::uniform_int_distribution<int>(0, 5)(random)];
            debris += c;
        }
        SCOPED_TRACE(debris);
        ASSERT_GT(FiguresOfText(debris).notEvaluatedCount, 0u);
        TempDir dir;
        const std::string source = dir.Write("PART.NC", debris);
        for (const char* letters : {"t", "tc", "tcn1ubl"}) {
            const ProgramEdit edit = CleanEdit(letters);
            const Edited edited = RunEdit(edit, dir, source);
            ExpectSameFigures(edit, program, edited, Mill());
        }
    }
}

} // namespace
