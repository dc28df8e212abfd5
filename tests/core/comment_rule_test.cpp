// SPDX-License-Identifier: GPL-3.0-or-later
// Comments in parentheses are documentation to axis doubling and decimal point
// insertion: neither read nor changed, and a value never runs across one. Each
// case is checked on the line-by-line walk, on the block conversion (a short
// line, and the same line made longer than the short-line masks hold) and on
// the rules written out plainly in the tests' reference.

#include "line_converters.h"
#include "nc_error.h"
#include "reference_conversion.h"
#include "reference_walks.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using testsupport::ConvertAsBlock;
using testsupport::ConvertByLines;
using testsupport::ConvertEachLine;

struct CommentCase {
    const char* input;
    const char* expected; // nullptr: the invalid-number error
};

using ReferenceLine = std::function<void(std::string_view, std::string&)>;

struct CommentTable {
    const char* name;
    std::function<std::unique_ptr<nc::LineConverter>()> make;
    ReferenceLine reference;
    std::vector<CommentCase> cases;
};

std::ostream& operator<<(std::ostream& out, const CommentTable& table) {
    return out << table.name;
}

// Bytes that neither continue a value nor start or end a comment, so the
// padded line converts exactly as the line does, followed by them.
const std::string kPad(70, '%');

// The text of a case in one block: the line alone, the line padded past the
// length of a short line, and a last line that leaves enough text after the
// first one for it to be read where it is.
std::string BlockText(const std::string& line) {
    return line + "\r\n" + line + kPad + "\r\n" + kPad + "\r\n";
}

class CommentRule : public testing::TestWithParam<CommentTable> {};

TEST_P(CommentRule, LeavesCommentsAlone) {
    const CommentTable& table = GetParam();
    for (const auto& c : table.cases) {
        const std::string input = c.input;
        auto lineByLine = table.make();
        auto blocks = table.make();
        const std::string byLines = ConvertByLines(*lineByLine, input + "\r\n");
        const std::string asBlock = ConvertAsBlock(*blocks, BlockText(input));
        const std::string reference = ConvertEachLine(input + "\r\n", table.reference);
        if (c.expected == nullptr) {
            EXPECT_TRUE(byLines.starts_with("error at line 1: ")) << input << " -> " << byLines;
            EXPECT_TRUE(asBlock.starts_with("error at line 1: ")) << input << " -> " << asBlock;
            EXPECT_EQ(reference, byLines) << input;
            continue;
        }
        const std::string expected = c.expected;
        EXPECT_EQ(byLines, expected + "\r\n") << "input: " << input;
        EXPECT_EQ(asBlock, BlockText(expected)) << "input: " << input;
        EXPECT_EQ(reference, byLines) << "reference, input: " << input;
    }
}

std::vector<CommentTable> Tables() {
    const ReferenceLine doubleX = [](std::string_view line, std::string& out) {
        testsupport::ReferenceDoubling(line, 'X', out);
    };
    const ReferenceLine doubleZ = [](std::string_view line, std::string& out) {
        testsupport::ReferenceDoubling(line, 'Z', out);
    };
    const ReferenceLine insert = [](std::string_view line, std::string& out) {
        testsupport::ReferenceInsertion(line, "ONGMSDHTP", 3, out);
    };
    return {
        {"DoublingX",
         [] { return std::make_unique<nc::AxisDoubling>('X'); },
         doubleX,
         {
             // Letters, digits, "-", "." and blanks in a comment are not read.
             {"G50 S1000 (1000 MAX RPM 500 SFM)", "G50 S1000 (1000 MAX RPM 500 SFM)"},
             {"(MAX X- .5)", "(MAX X- .5)"},
             {"(CHECK X10 EDGE) G01 X5.", "(CHECK X10 EDGE) G01 X10.0"},
             {"G01 X5. (CHECK X10 EDGE)", "G01 X10.0 (CHECK X10 EDGE)"},
             {"(X1-2)X1", "(X1-2)X2"},
             // A comment ends the value before it and none starts after it.
             {"X10(C)", "X20(C)"},
             {"X10.5(C)Y1", "X21.0(C)Y1"},
             {"X(C)10", "X(C)10"},
             {"X(C) 10", "X(C) 10"},
             {"X 10(C)", "X20(C)"},
             {"X (C)10", nullptr}, // the run is a blank alone, as in "X Y10"
             {"X1(C)2", "X2(C)2"},
             // Only the first X outside comments, as before.
             {"X10 (C) X20", "X20 (C) X20"},
             // Unclosed: the comment runs to the end of the line.
             {"X1.5(X2 Z3", "X3.0(X2 Z3"},
             {"G01 (NOTE X-1.5", "G01 (NOTE X-1.5"},
             {"(", "("},
             // "((": the second "(" is inside the comment the first opens.
             {"((X1) X2", "((X1) X4"},
             {"(A (X1) X2", "(A (X1) X4"},
             // ")" alone is an ordinary byte.
             {")X1", ")X2"},
             {"X1)", "X2)"},
             {") (X5) X1", ") (X5) X2"},
             {"(A)X1)", "(A)X2)"},
             // Adjacent comments.
             {"(A)(X1)X2", "(A)(X1)X4"},
             {"(A)(B)X1(C)", "(A)(B)X2(C)"},
             // CP932: "ス" ends in the byte of X, "工" in that of H.
             {"(\x83X\x8dH)X1", "(\x83X\x8dH)X2"},
             {"(\x83X 1)", "(\x83X 1)"},
             // Square brackets are no comments here.
             {"#1=[X10]", "#1=[X20]"},
             {"[CHECK X] X1", "[CHECK X] X1"},
             {"X[#1]", "X[#1]"},
             // No comment at all: unchanged rules.
             {"G01X1.25Z-3.", "G01X2.50Z-3."},
             {"X Y10", nullptr},
         }},
        {"DoublingZ",
         [] { return std::make_unique<nc::AxisDoubling>('Z'); },
         doubleZ,
         {
             {"(L8-Ex1 Lathe part)", "(L8-Ex1 Lathe part)"},
             {"(FACE Z0 AND TURN) G01 Z-2.5 F0.2", "(FACE Z0 AND TURN) G01 Z-5.0 F0.2"},
             {"T0101 (OD ROUGH Z- SIDE)", "T0101 (OD ROUGH Z- SIDE)"},
             {"(\x83Z)Z1.", "(\x83Z)Z2.0"},
         }},
        {"Insertion",
         [] { return std::make_unique<nc::DecimalInsertion>("ONGMSDHTP", 3); },
         insert,
         {
             {"(L8-Ex1 Lathe part)", "(L8-Ex1 Lathe part)"},
             {"(X100)", "(X100)"},
             {"G01 X1000 (CHECK X10 EDGE)", "G01 X1.000 (CHECK X10 EDGE)"},
             {"(1000 MAX RPM 500 SFM)", "(1000 MAX RPM 500 SFM)"},
             {"(X1-2 Y5- .5)X1", "(X1-2 Y5- .5)X0.001"},
             {"( X 100 )Y100", "( X 100 )Y0.100"},
             {"X100(C)", "X0.100(C)"},
             {"X(C)100", "X(C)100"},
             {"X1(C)2", "X0.001(C)2"},
             {"X-(C)5", "X-(C)5"},
             {"X5(C)-", "X0.005(C)-"},
             {"X1(C", "X0.001(C"},
             {"(X1", "(X1"},
             {"G01 (NOTE X1-2", "G01 (NOTE X1-2"},
             {"((X1)X2", "((X1)X0.002"},
             {")X1", ")X0.001"},
             {"X1)", "X0.001)"},
             {"X1)Y2(Z3)", "X0.001)Y0.002(Z3)"},
             {"(A)(B)X1(C)(D)Y2", "(A)(B)X0.001(C)(D)Y0.002"},
             {"(\x83X100)X1", "(\x83X100)X0.001"},
             {"(\x8a\x4f\x8c\x61 X25)Z-5", "(\x8a\x4f\x8c\x61 X25)Z-0.005"},
             {"[X100]", "[X0.100]"},
             {"#1=[#2*100]", "#1=[#2*100]"},
             {"X[100]", "X[100]"},
             // Lines and letters left alone before stay so.
             {"O1000(X100)", "O1000(X100)"},
             {"N10(X100)G01X5", "N10(X100)G01X0.005"},
             {"X1-2(C)", nullptr},
             {"X1(C)Y1-2", nullptr},
         }},
    };
}

// A lathe program with its setup notes, as machinists write them: every
// conversion goes through, and only the words outside comments change.
constexpr const char* kLatheProgram = "%\r\n"
                                      "O0008\r\n"
                                      "(L8-Ex1 Lathe part)\r\n"
                                      "(1000 MAX RPM 500 SFM)\r\n"
                                      "(CHECK X10 EDGE - Z0 ON FACE)\r\n"
                                      "T0101 (CNMG 120408 ROUGH)\r\n"
                                      "G50 S1000\r\n"
                                      "G00 X52 Z2 M08\r\n"
                                      "X-2 (FACE TO X-2)\r\n"
                                      "G01 Z-40 F250 (SHOULDER Z-40)\r\n"
                                      "G00 X100 Z100 M09\r\n"
                                      "M30\r\n";

TEST(CommentRuleProgram, EveryConversionOfALatheProgramGoesThrough) {
    const std::string head = "%\r\nO0008\r\n(L8-Ex1 Lathe part)\r\n(1000 MAX RPM 500 SFM)\r\n"
                             "(CHECK X10 EDGE - Z0 ON FACE)\r\nT0101 (CNMG 120408 ROUGH)\r\n"
                             "G50 S1000\r\n";
    struct Expected {
        std::unique_ptr<nc::LineConverter> converter;
        std::string body;
    };
    std::vector<Expected> conversions;
    conversions.push_back({std::make_unique<nc::AxisDoubling>('X'),
                           "G00 X104 Z2 M08\r\nX-4 (FACE TO X-2)\r\n"
                           "G01 Z-40 F250 (SHOULDER Z-40)\r\nG00 X200 Z100 M09\r\nM30\r\n"});
    conversions.push_back({std::make_unique<nc::AxisDoubling>('Z'),
                           "G00 X52 Z4 M08\r\nX-2 (FACE TO X-2)\r\n"
                           "G01 Z-80 F250 (SHOULDER Z-40)\r\nG00 X100 Z200 M09\r\nM30\r\n"});
    conversions.push_back({std::make_unique<nc::DecimalInsertion>("ONGMSDHTP", 3),
                           "G00 X0.052 Z0.002 M08\r\nX-0.002 (FACE TO X-2)\r\n"
                           "G01 Z-0.040 F0.250 (SHOULDER Z-40)\r\nG00 X0.100 Z0.100 M09\r\n"
                           "M30\r\n"});
    for (auto& c : conversions) {
        EXPECT_EQ(ConvertAsBlock(*c.converter, kLatheProgram), head + c.body);
    }
}

INSTANTIATE_TEST_SUITE_P(Conversions, CommentRule, testing::ValuesIn(Tables()),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
