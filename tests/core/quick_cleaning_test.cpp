// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean_paths.h"
#include "clean_steps.h"
#include "clean_up.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <random>
#include <tuple>

namespace {

using Kind = nc::QuickCleaning::Kind;
using testsupport::CleanedText;
using testsupport::CleanLineByLine;
using testsupport::CleanQuickly;

using testsupport::CleanSteps;

// Where two texts part, with a few bytes of each from there: a failure
// over a long text stays short.
std::string Difference(const std::string& quick, const std::string& general) {
    std::size_t at = 0;
    while (at < quick.size() && at < general.size() && quick[at] == general[at])
        ++at;
    if (at == quick.size() && at == general.size()) return {};
    const std::size_t from = at < 8 ? 0 : at - 8;
    return "at byte " + std::to_string(at) + ": quick " +
           testing::PrintToString(quick.substr(from, 24)) + ", general " +
           testing::PrintToString(general.substr(from, 24));
}

void ExpectSame(const CleanedText& quick, const CleanedText& general) {
    const std::string difference = Difference(quick.text, general.text);
    EXPECT_TRUE(difference.empty()) << difference;
    EXPECT_EQ(quick.lines, general.lines);
    EXPECT_EQ(quick.commentsRemoved, general.commentsRemoved);
    EXPECT_EQ(quick.linesRemoved, general.linesRemoved);
}

// Lines the quick path takes, and lines near them that it must leave to the
// general path, some only after reading part of them.
const std::vector<std::string> kForms = [] {
    std::vector<std::string> forms = {
        "N12 G01X46.074Y-156.024Z85.052F1343.",
        "g01x1.y2.z3.f100.",
        "G01  X1.\tY2",
        "  G0 X1  ",
        "\t\tG0\t",
        " \t G0 \t X1 \t ",
        "X1 Y2",
        "G65P9010A1.B2.",
        "#1=#2+1",
        "1.A.B",
        "X-1.Y+2.Z*3/4",
        "M30)",
        "%",
        "O1000",
        "/N5G1X1",
        "12345 G1",
        "a1b2c3d4e5f6g7h8i9j1k2l3m4n5o6p7q8r9s1t2u3v4w5x6y7z8",
        "X1.Y2.Z3.A4.B5.C6.U7.V8.W9.X1.Y2.Z3.A4.B5.C6.U7.V8.W9.",
        "G0 X1 ; A RATHER LONGER LINE THAT GOES ON PAST SIXTEEN BYTES AND THIRTY-TWO BYTES",
        "IF[#1GT2]GOTO5",
        "X[#1+2]Y3",
        "G0 (COMMENT) X1",
        "G0 x1 (lower comment) a1",
        "(ONLY)",
        "",
        "   ",
        "\t",
        "N5 \x83\x65\x83\x58 x1",
        "X1\x83",
        "\x83x1",
        "G0\x01X1",
        "G0 X1\x7F",
        "G0\xA0X1",
        std::string(600, 'X') + "1",
        std::string(1100, '1') + "X1",
    };
    // A blank, a word's start, a line's end and a bracket at each place
    // around the edges of the chunks of sixteen and of the 64 bytes read at
    // once.
    for (const std::size_t length :
         {14u, 15u, 16u, 17u, 18u, 30u, 31u, 32u, 33u, 47u, 48u, 49u, 61u, 62u, 63u, 64u, 65u}) {
        forms.push_back(std::string(length - 2, '1') + "X1");
        forms.push_back("X" + std::string(length - 1, '2'));
        forms.push_back(std::string(length - 2, '3') + "  ");
        forms.push_back("G" + std::string(length - 3, '4') + " y");
        forms.push_back(std::string(length - 1, '5') + "[");
        forms.push_back(std::string(length - 1, ' ') + "Z");
    }
    return forms;
}();

const char* const kEnds[] = {"\r\n", "\n", "\r", ""};

// Common lines, enough for the quick path to read ahead.
const std::string kCommonLines = "N2 G1X1.Y2.\r\nN3 G1X2.Y3.\nN4 G1X3.Y4.\r\nN5 G1X4.Y5.\r\n";

class QuickCleaningSame : public testing::TestWithParam<std::tuple<const char*, Kind>> {
  protected:
    void SetUp() override {
        if (!nc::QuickCleaning::Runs(std::get<1>(GetParam())))
            GTEST_SKIP() << "this processor does not run that kind";
    }
    nc::CleanOptions options() const { return CleanSteps(std::get<0>(GetParam())); }
    Kind kind() const { return std::get<1>(GetParam()); }
};

// Each form with each terminator, after nothing, a common line or a line
// ended by a lone CR, and before common lines or at the very end.
TEST_P(QuickCleaningSame, EditsEachLineAsTheGeneralPath) {
    for (const std::string& form : kForms) {
        for (const char* lineEnd : kEnds) {
            for (const char* before : {"", "N1 G0X1.\n", "X1\r"}) {
                for (const std::string& after : {std::string(), kCommonLines}) {
                    const std::string text = before + form + lineEnd + after;
                    ExpectSame(CleanQuickly(text, options(), kind()),
                               CleanLineByLine(text, options()));
                    // The text is named only for a failure: made for every
                    // case, it took most of the test's time.
                    if (HasFailure()) {
                        ADD_FAILURE() << "text " << testing::PrintToString(text);
                        return;
                    }
                }
            }
        }
    }
}

// Lines of every form in a random order and long runs of common lines.
TEST_P(QuickCleaningSame, EditsRandomLinesAsTheGeneralPath) {
    std::mt19937 random(7);
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        text += random() % 3 == 0 ? kForms[random() % kForms.size()] : "N1 G01X1.5y-2.z3.F100.";
        text += kEnds[random() % 3];
    }
    const CleanedText quick = CleanQuickly(text, options(), kind());
    ExpectSame(quick, CleanLineByLine(text, options()));
    EXPECT_GT(quick.quickLines, 10000u);
}

std::string RowName(const std::string& steps, Kind kind) {
    const char* const kinds[] = {"_portable", "_ssse3", "_avx512"};
    return (steps.empty() ? std::string("none") : steps) + kinds[static_cast<int>(kind)];
}

INSTANTIATE_TEST_SUITE_P(
    Options, QuickCleaningSame,
    testing::Combine(testing::Values("1", "1u", "0", "0u", "", "u", "1b", "0ub", "b", "1r", "1ul",
                                     "0r", "r", "l", "ur", "tc1u", "tcbl", "t0"),
                     testing::Values(Kind::Portable, Kind::Ssse3, Kind::Avx512)),
    [](const auto& row) { return RowName(std::get<0>(row.param), std::get<1>(row.param)); });

// The quick path takes the common lines and leaves the others, so that the
// tables above hold it to the general path's bytes.
struct TakeCase {
    const char* name;
    std::string line;
    bool taken;
};

void PrintTo(const TakeCase& c, std::ostream* out) {
    *out << c.name;
}

class QuickCleaningTakes : public testing::TestWithParam<TakeCase> {};

TEST_P(QuickCleaningTakes, OnlyTheCommonLines) {
    const TakeCase& c = GetParam();
    for (const Kind kind : {Kind::Portable, Kind::Ssse3, Kind::Avx512}) {
        if (!nc::QuickCleaning::Runs(kind)) continue;
        const std::string text = c.line + kCommonLines;
        const CleanedText quick = CleanQuickly(text, CleanSteps("1u"), kind);
        // The lines within the last 32 bytes are the general path's.
        EXPECT_EQ(quick.quickLines, c.taken ? 3u : 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, QuickCleaningTakes,
    testing::Values(TakeCase{"Common", "N12 G01X46.074Y-156.024Z85.052F1343.\r\n", true},
                    TakeCase{"LowerCaseAndBlanks", " g0\t x1  \n", true},
                    TakeCase{"Comment", "G0 (A) X1\r\n", false},
                    TakeCase{"Bracket", "#1=[#2+1]\r\n", false},
                    TakeCase{"Cp932", "X1 \x83\x65\r\n", false},
                    TakeCase{"ControlByte", "X1\x01\r\n", false},
                    TakeCase{"Blank", " \t\r\n", false}, TakeCase{"Empty", "\n", false},
                    TakeCase{"LoneCr", "G0 X1\r", false},
                    TakeCase{"Longest", std::string(1100, '1') + "\r\n", false}),
    [](const auto& row) { return std::string(row.param.name); });

// Through the whole edit pass, with blocks and the lone CR rule: what Edit
// writes line by line.
std::string ExpectedFile(const std::string& text, const nc::CleanOptions& options) {
    nc::EditReport report;
    nc::CleanEditor editor(options, report, Kind::Portable);
    nc::ByteBuffer out;
    nc::TextLines lines(text);
    std::string_view line;
    std::int64_t lineNumber = 0;
    bool afterLoneCr = false;
    while (lines.Next(line)) {
        const char* lineEnd = line.data() + line.size();
        const std::string_view terminator(lineEnd,
                                          static_cast<std::size_t>(lines.position() - lineEnd));
        nc::ByteBuffer written;
        editor.Edit(line, terminator, ++lineNumber, written);
        if (afterLoneCr && written.view() == "\n") {
            written.clear();
            written.Append("\r");
        }
        if (!written.empty()) afterLoneCr = written.view().back() == '\r';
        out.Append(written.view());
    }
    return std::string(out.view());
}

TEST(QuickCleaningFile, WritesWhatEditWritesLineByLine) {
    std::mt19937 random(11);
    std::string text;
    while (text.size() < 3000000) {
        text += random() % 4 == 0 ? kForms[random() % kForms.size()] : "N1 G01X1.5Y-2.Z3.";
        text += kEnds[random() % 4];
    }
    for (const char* steps : {"1u", "0bl", "1r"}) {
        testsupport::TempDir dir;
        const std::string source = dir.Write("PART.NC", text);
        nc::EditReport report;
        nc::CleanUp(source, dir.File("OUT.NC"), CleanSteps(steps), {}, report);
        const std::string difference = Difference(testsupport::ReadFile(dir.File("OUT.NC")),
                                                  ExpectedFile(text, CleanSteps(steps)));
        EXPECT_TRUE(difference.empty()) << steps << ": " << difference;
    }
}

} // namespace
