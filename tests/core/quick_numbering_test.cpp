// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean_up.h"
#include "jump_targets.h"
#include "numbering_paths.h"
#include "renumber.h"
#include "sequence_numbering.h"
#include "temp_dir.h"
#include "text_lines.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

using enum nc::NumberMode;
using testsupport::ReadFile;
using testsupport::TempDir;

nc::RenumberOptions Options(nc::NumberMode mode, std::uint64_t start = 10, std::uint64_t step = 10,
                            int width = 0) {
    return {mode, start, step, width, true};
}

struct Edited {
    std::string text;
    std::uint64_t written = 0;
    std::uint64_t removed = 0;
    std::string warnings;
};

nc::JumpTargets NoJumps() {
    nc::JumpTargets targets;
    targets.setMayHoldJumps(false);
    return targets;
}

std::string Warnings(const nc::EditReport& report) {
    std::string text;
    for (const auto& warning : report.warnings)
        text += std::to_string(warning.line) + ": " + warning.text + "\n";
    return text;
}

Edited Result(const nc::ByteBuffer& out, const nc::EditReport& report) {
    return {std::string(out.view()), report.numbersWritten, report.numbersRemoved,
            Warnings(report)};
}

// Every line through Edit, as the general path edits it.
Edited EditLineByLine(const std::string& text, const nc::RenumberOptions& options) {
    nc::EditReport report;
    nc::SequenceNumbering numbering(options, NoJumps(), report);
    nc::ByteBuffer out;
    testsupport::EditEveryLine(numbering, text, out, false);
    return Result(out, report);
}

// The quick path where it takes the lines, Edit elsewhere; the text lies in
// a buffer of its exact size, so that a read past it is an error to the
// sanitizers.
Edited EditQuickly(const std::string& text, const nc::RenumberOptions& options,
                   nc::LineStops stops = {}) {
    const auto bytes = std::make_unique<char[]>(text.size());
    text.copy(bytes.get(), text.size());
    nc::EditReport report;
    nc::SequenceNumbering numbering(options, NoJumps(), report);
    nc::ByteBuffer out;
    const char* at = bytes.get();
    const char* const end = at + text.size();
    std::int64_t lineNumber = 0;
    while (at != end) {
        at = numbering.EditCommonLines(at, end, lineNumber, out, stops);
        if (at == end) break;
        nc::TextLines lines(std::string_view(at, static_cast<std::size_t>(end - at)));
        std::string_view line;
        lines.Next(line);
        numbering.Edit(line, ++lineNumber, out);
        const char* lineEnd = line.data() + line.size();
        out.Append(std::string_view(lineEnd, static_cast<std::size_t>(lines.position() - lineEnd)));
        at = lines.position();
    }
    return Result(out, report);
}

void ExpectSame(const Edited& quick, const Edited& general) {
    EXPECT_EQ(quick.text, general.text);
    EXPECT_EQ(quick.written, general.written);
    EXPECT_EQ(quick.removed, general.removed);
    EXPECT_EQ(quick.warnings, general.warnings);
}

// Lines the quick path takes and lines near them that it must leave alone.
const char* const kLines[] = {
    "N1 G01X1.0Y2.0Z3.0F100.",
    "N123G01X1.",
    "N0010 G0",
    "N5",
    "N5 ",
    "N5\t\tX1",
    "N1 0 G1", // one number, N10
    "N1  2X1", // N12
    "N1 \t3",  // N13
    "N7 (N8 COMMENT) X1",
    "N123456789012345678 X1",  // 18 digits
    "N1234567890123456789 X1", // 19: too long to read exactly
    "N00000000000000000000001 X1",
    "n5 G1",
    "N G1",
    "N#1 G1",
    "N5.5 G1", // decimals: not plain numbers
    "N5.",
    "N5 .5",
    "N5E3 X1",
    "N5e-3",
    "N5E", // plain, as are the two after it
    "N5END1",
    "N5#1=2",
    " N5 G1",
    "/N5 G1",
    "G01 X1",
    "5 X1",
    "O100",
    "%",
    "",
    "(ONLY A COMMENT)",
    "N5 M03 S1000",
    "N6 GOTO5",
    "N8 \x83\x65\x83\x58\x83\x67 X1",
    "N9 \x83(X1",
    "N9 X1\x01\x7F",
    "N10 X1 ; A RATHER LONGER LINE THAT GOES ON AND ON PAST SIXTEEN BYTES AND THIRTY-TWO",
};

const char* const kEnds[] = {"\r\n", "\n", "\r", ""};

class QuickNumbering : public testing::TestWithParam<nc::RenumberOptions> {};

// Each line with each terminator, between common lines and at the text's
// very end, where the quick path may not read ahead.
TEST_P(QuickNumbering, EditsEachLineAsTheGeneralPath) {
    for (const char* line : kLines) {
        for (const char* lineEnd : kEnds) {
            for (const char* before : {"", "N1 G0\n", "X1\r"}) {
                const std::string text = std::string(before) + line + lineEnd;
                SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(text));
                ExpectSame(EditQuickly(text, GetParam()), EditLineByLine(text, GetParam()));
                const std::string more = text + "N2 G1\r\nN3 G2\n";
                ExpectSame(EditQuickly(more, GetParam()), EditLineByLine(more, GetParam()));
                // Far enough from the text's end for runs of lines.
                const std::string common = "N12 G01X1.Y-2.Z3.F100.\r\n";
                const std::string amid = common + common + text + common + common + common;
                ExpectSame(EditQuickly(amid, GetParam()), EditLineByLine(amid, GetParam()));
            }
        }
    }
}

// A run of common lines whose numbers grow by more digits, past the usual
// five (reported once, on its line), with padding.
TEST_P(QuickNumbering, NumbersARunAsTheGeneralPath) {
    std::string text;
    for (int i = 0; i < 12000; ++i)
        text += "N" + std::to_string(i % 97) + (i % 3 == 0 ? " G01X1.\r\n" : "G1\n");
    ExpectSame(EditQuickly(text, GetParam()), EditLineByLine(text, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Options, QuickNumbering,
                         testing::Values(Options(All), Options(Numbered), Options(Remove),
                                         Options(All, 1, 1, 6), Options(Numbered, 7, 0, 2),
                                         Options(All, 99990, 9999), Options(All, 95, 1000),
                                         Options(All, 18446744073709551000u, 7),
                                         Options(All, 5, 12345678901234567u, 3)));

// The clean-up leaves a line with a byte to clean to its general path.
TEST(QuickNumbering, StopsAtTheBytesAsked) {
    nc::EditReport report;
    nc::SequenceNumbering numbering(Options(Remove), NoJumps(), report);
    nc::ByteBuffer out;
    nc::LineStops stops;
    stops.commentOpeners = true;
    stops.controlBytes = true;
    for (const std::string& line :
         {std::string("N5 G0(C)\n"), std::string("N5 G0\0\n", 7), std::string("N5 G0\x1B\n")}) {
        const std::string text = "N1 X1\n" + line;
        std::int64_t lineNumber = 0;
        out.clear();
        const char* stop = numbering.EditCommonLines(text.data(), text.data() + text.size(),
                                                     lineNumber, out, stops);
        EXPECT_EQ(stop, text.data() + 6) << testing::PrintToString(line);
        EXPECT_EQ(out.view(), "X1\n");
    }
}

// A program of random lines, long ones among them, in a file larger than a
// read (the last one larger than the file read ahead), with line ends of
// every kind; no jumps, so that the edit reads it once.
std::string RandomLines(unsigned seed) {
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < (seed == 3 ? 3000000u : 700000u)) {
        text += kLines[random() % std::size(kLines)];
        if (random() % 500 == 0) text += std::string(300000, 'X');
        text += kEnds[random() % 3];
    }
    return text;
}

// What the edit pass writes: Edit line by line, and a line left as a bare LF
// after one ended by a lone CR ended by a CR instead.
std::string ExpectedFile(const std::string& text, const nc::RenumberOptions& options) {
    nc::EditReport report;
    nc::SequenceNumbering numbering(options, NoJumps(), report);
    nc::ByteBuffer out;
    testsupport::EditEveryLine(numbering, text, out, true);
    return std::string(out.view());
}

class QuickNumberingFile : public testing::TestWithParam<nc::RenumberOptions> {};

TEST_P(QuickNumberingFile, WritesWhatEditWritesLineByLine) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
        std::string text = RandomLines(seed);
        // A jump in this table's lines is left out.
        for (std::size_t at = text.find("GOTO"); at != std::string::npos; at = text.find("GOTO"))
            text.replace(at, 4, "G00 ");
        TempDir dir;
        const std::string source = dir.Write("PART.NC", text);
        nc::EditReport report;
        nc::Renumber(source, dir.File("OUT.NC"), GetParam(), {}, report);
        ASSERT_EQ(ReadFile(dir.File("OUT.NC")), ExpectedFile(text, GetParam())) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Options, QuickNumberingFile,
                         testing::Values(Options(All), Options(Remove),
                                         Options(Numbered, 1, 1, 4)));

// The targets surveyed first, the whole text looked through, and then every
// line through Edit: what the edit pass writes and warns, however it gets
// there (beginning before the survey, the old numbers recorded or not).
Edited SurveyedThenEdited(const std::string& text, const nc::RenumberOptions& options) {
    nc::EditReport report;
    nc::SequenceNumbering numbering(options, testsupport::SurveyedTargets(text, options.mode),
                                    report);
    nc::ByteBuffer out;
    testsupport::EditEveryLine(numbering, text, out, false);
    return Result(out, report);
}

// Programs of common lines whose numbers rise by steps, repeat, fall back
// and skip, with unnumbered and not plain ones among them, and jumps to
// numbers early and late.
std::string ProgramsWithLateJumps(unsigned seed) {
    std::mt19937 random(seed);
    std::string text;
    std::uint64_t number = 1;
    std::vector<std::uint64_t> seen; // in the program, for jumps back
    bool alternate = false;
    while (text.size() < 400000) {
        // The first jump is met late in a long program, whose numbers the
        // edit recorded before it; programs and jumps follow.
        const auto kind = random() % 1000;
        const bool late = text.size() > 300000;
        if (random() % 200 == 0) alternate = !alternate;
        if (kind < 2 && (text.size() < 100000 || text.size() > 350000)) {
            text += "O" + std::to_string(random() % 9000) + "\r\n";
            seen.clear();
        } else if (kind < 6 && late) {
            const std::uint64_t target =
                seen.empty() || random() % 4 == 0 ? random() % 40 : seen[random() % seen.size()];
            const char* const jumps[] = {"GOTO", "M99 P", "IF[#1GT2]GOTO", "M97 P"};
            text += "N" + std::to_string(number) + " " + jumps[random() % 4] +
                    std::to_string(target) + "\r\n";
        } else if (kind < 20 || (alternate && seen.size() % 2 == 1 && kind < 500)) {
            // Unnumbered blocks, now and then or every other block, and not
            // plain numbers.
            text += kind < 12 || kind >= 20 ? "G01X1.Y2.\r\n" : "N5.5 X1\r\n";
            if (kind >= 20) seen.push_back(number);
        } else {
            // Numbers of one to ten digits: the quick path reads up to eight in one word.
            if (kind < 40) {
                std::uint64_t limit = 10;
                for (auto digits = random() % 10; digits > 0; --digits)
                    limit *= 10;
                number = std::uniform_int_distribution<std::uint64_t>(0, limit - 1)(random);
            }
            text += "N" + std::to_string(number) + " G01X" + std::to_string(random() % 999) +
                    ".Y-2.5Z3.F100.\r\n";
            if (seen.size() < 1000) seen.push_back(number);
            number += kind < 500 ? 1 : kind < 900 ? 10 : random() % 3;
        }
    }
    return text;
}

class LateJumps : public testing::TestWithParam<nc::RenumberOptions> {};

TEST_P(LateJumps, GiveWhatTheSurveyFirstGives) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const std::string text = ProgramsWithLateJumps(seed);
        TempDir dir;
        const std::string source = dir.Write("PART.NC", text);
        nc::EditReport report;
        nc::Renumber(source, dir.File("OUT.NC"), GetParam(), {}, report);
        nc::ByteBuffer out;
        out.Append(ReadFile(dir.File("OUT.NC")));
        ExpectSame(Result(out, report), SurveyedThenEdited(text, GetParam()));
    }
}

INSTANTIATE_TEST_SUITE_P(Options, LateJumps,
                         testing::Values(Options(All), Options(Numbered), Options(Remove),
                                         Options(All, 1, 1, 4),
                                         nc::RenumberOptions{All, 10, 10, 0, false}));

// The survey's quick path finds the targets that Line finds line by line.
std::vector<std::vector<nc::JumpTargets::Target>> Targets(nc::JumpTargets targets,
                                                          std::uint64_t programs) {
    std::vector<std::vector<nc::JumpTargets::Target>> found;
    for (std::uint64_t program = 0; program <= programs; ++program)
        found.push_back(targets.Of(program));
    return found;
}

TEST(QuickSurvey, FindsTheTargetsOfLineByLine) {
    const char* const jumps[] = {"GOTO5", "N9 M99 P7", "IF[#1GT2]GOTO1 2", "O12", "M97 P0"};
    const std::vector<std::uint64_t> named = {0, 1, 2, 5, 7, 10, 12, 123};
    for (const auto mode : {All, Numbered, Remove}) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            std::mt19937 random(seed);
            std::string text;
            for (int i = 0; i < 3000; ++i) {
                text += random() % 8 == 0 ? jumps[random() % std::size(jumps)]
                                          : kLines[random() % std::size(kLines)];
                text += kEnds[random() % 4];
            }
            nc::JumpTargetSurvey general(mode, named);
            nc::TextLines lines(text);
            std::string_view line;
            while (lines.Next(line))
                general.Line(line);
            const auto bytes = std::make_unique<char[]>(text.size());
            text.copy(bytes.get(), text.size());
            nc::JumpTargetSurvey quick(mode, named);
            const char* at = bytes.get();
            const char* const end = at + text.size();
            while ((at = quick.CommonLines(at, end)) != end) {
                nc::TextLines rest(std::string_view(at, static_cast<std::size_t>(end - at)));
                rest.Next(line);
                quick.Line(line);
                at = rest.position();
            }
            const auto expected = Targets(std::move(general).Finish(), 3000);
            const auto got = Targets(std::move(quick).Finish(), 3000);
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t program = 0; program < got.size(); ++program) {
                ASSERT_EQ(got[program].size(), expected[program].size()) << "seed " << seed;
                for (std::size_t i = 0; i < got[program].size(); ++i) {
                    EXPECT_EQ(got[program][i].value, expected[program][i].value);
                    EXPECT_EQ(got[program][i].ordinal, expected[program][i].ordinal);
                }
            }
        }
    }
}

// Warnings given before the jumps are known are heard once each, in order,
// also when the edit starts over because a number it removed is a target.
struct HeldCase {
    const char* name;
    nc::RenumberOptions options;
    std::string input;
    std::string expected;
    std::size_t warnings;
};

void PrintTo(const HeldCase& c, std::ostream* out) {
    *out << c.name;
}

std::string Repeated(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

class HeldWarnings : public testing::TestWithParam<HeldCase> {};

TEST_P(HeldWarnings, AreHeardOnceInOrder) {
    const HeldCase& c = GetParam();
    TempDir dir;
    const std::string source = dir.Write("PART.NC", c.input);
    nc::EditReport report;
    std::vector<std::int64_t> heard;
    report.onWarning = [&heard](const nc::EditWarning& warning) { heard.push_back(warning.line); };
    nc::Renumber(source, dir.File("OUT.NC"), c.options, {}, report);
    EXPECT_EQ(ReadFile(dir.File("OUT.NC")), c.expected);
    EXPECT_EQ(report.warningCount, c.warnings);
    ASSERT_EQ(heard.size(), c.warnings);
    for (std::size_t i = 1; i < heard.size(); ++i)
        ASSERT_LT(heard[i - 1], heard[i]) << i;
    for (std::size_t i = 0; i < report.warnings.size(); ++i)
        EXPECT_EQ(report.warnings[i].line, heard[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldWarnings,
    testing::Values(
        HeldCase{"NoJumps", Options(Remove), "N#1 G0\nN5 G1\n", "N#1 G0\nG1\n", 1},
        HeldCase{"JumpAfterTheNumbersGoesOn", Options(All), "N#1 G0\nN5 G1\nN6 GOTO5\n",
                 "N#1 G0\nN10 G1\nN20 GOTO10\n", 1},
        HeldCase{"RemovedTargetStartsOver", Options(Remove), "N#1 G0\nN5 G1\nN6 GOTO5\n",
                 "N#1 G0\nN5 G1\nGOTO5\n", 2},
        HeldCase{"TargetAfterTheJumpGoesOn", Options(Remove), "N#1 G0\nN5 GOTO7\nN7 G1\n",
                 "N#1 G0\nGOTO7\nN7 G1\n", 2},
        HeldCase{"JumpInALaterProgramGoesOn", Options(Remove), "N#1 G0\nN5 G1\nO2\nGOTO5\nN5 G2\n",
                 "N#1 G0\nG1\nO2\nGOTO5\nN5 G2\n", 2},
        HeldCase{"RemovedTargetInALaterProgramStartsOver", Options(Remove),
                 "N#1 G0\nN5 G1\nO2\nN5 G2\nGOTO5\n", "N#1 G0\nG1\nO2\nN5 G2\nGOTO5\n", 2},
        HeldCase{"ManyWarningsBeforeTheJump", Options(Remove),
                 Repeated("N#1\n", 1500) + "N5 G1\n" + Repeated("N#1\n", 1500) + "GOTO5\n",
                 Repeated("N#1\n", 1500) + "N5 G1\n" + Repeated("N#1\n", 1500) + "GOTO5\n", 3001},
        HeldCase{"ManyWarningsAfterARemovedTarget", Options(Remove),
                 "N5 G1\n" + Repeated("N#1\n", 1500) + "GOTO5\n",
                 "N5 G1\n" + Repeated("N#1\n", 1500) + "GOTO5\n", 1501}),
    [](const auto& row) { return std::string(row.param.name); });

// The clean-up's quick path gives what its steps give one after another.
TEST(QuickNumbering, CleanUpRemovesNumbersAfterTheOtherSteps) {
    TempDir dir;
    const std::string source =
        dir.Write("PART.NC", "N1 G0(C)\r\nN2 X1\x01\r\nN3 X2\r\n(ONLY)\nN4 Y1\nN5\n");
    nc::CleanOptions options;
    options.controlBytes = true;
    options.comments = true;
    options.numbers = true;
    nc::EditReport report;
    nc::CleanUp(source, dir.File("OUT.NC"), options, {}, report);
    EXPECT_EQ(ReadFile(dir.File("OUT.NC")), "G0\r\nX1\r\nX2\r\nY1\n\n");
    EXPECT_EQ(report.numbersRemoved, 5u);
    EXPECT_EQ(report.commentsRemoved, 2u);
}

} // namespace
