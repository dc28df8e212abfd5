// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_converters.h"
#include "nc_error.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// One conversion case: an input line and the exact expected output.
struct LineCase {
    const char* input;
    const char* expected; // nullptr: the invalid-number error
};

// Converts a single line through ConvertLine into a fresh string, so each case is checked on its
// own output only.
std::string Convert(nc::LineConverter& converter, const std::string& line) {
    std::string out;
    converter.ConvertLine(line, out);
    return out;
}

// A null expected value turns the case into a check that ConvertLine throws nc::NcError.
void ExpectCases(nc::LineConverter& converter, const std::vector<LineCase>& cases) {
    for (const auto& c : cases) {
        if (c.expected) {
            EXPECT_EQ(Convert(converter, c.input), c.expected) << "input: " << c.input;
        } else {
            EXPECT_THROW(Convert(converter, c.input), nc::NcError) << "input: " << c.input;
        }
    }
}

// Only the first X value on the line is doubled, and the digits after the point keep their count.
// A bare trailing point gains one digit ("X10." becomes "X20.0") and a blank after the letter is
// removed. Lowercase x, an X inside parentheses, and an X with no digits are left as they are. An
// X directly followed by another address, a sign in the middle, or two points raises the error.
TEST(AxisDoubling, RewritesTheFirstValueOfTheAxis) {
    nc::AxisDoubling doubling('X');
    ExpectCases(doubling, {
                              {"X10", "X20"},
                              {"X10 Y5.", "X20 Y5."},
                              {"X10.", "X20.0"},
                              {"X10.5", "X21.0"},
                              {"X1.25", "X2.50"},
                              {"X-2.5", "X-5.0"},
                              {"X.5", "X1.0"},
                              {"X10.5  Z1.", "X21.0  Z1."},
                              {"X 10.5", "X21.0"},
                              {"X10 X20", "X20 X20"},
                              // The X of the comment is not an address.
                              {"(MAX) X10.", "(MAX) X20.0"},
                              {"x10", "x10"},
                              {"X-", "X-"},
                              {"G01", "G01"},
                              {"X", "X"},
                              {"X1.23456", "X2.46912"},
                              // Six or more digits after the point are kept as written.
                              {"X1.2345678", "X2.4691356"},
                              {"X-0.0", "X0.0"},
                              {"X99999.99999", "X199999.99998"},
                              {"X1E3", "X2E3"},
                              {"X Y10", nullptr},
                              {"X1-2", nullptr},
                              {"X1.2.3", nullptr},
                              {"X- 1", nullptr},
                          });
}

// The byte 0x83 followed by 'X' still counts as the letter X. This shows the match is done on
// single bytes.
TEST(AxisDoubling, ScansBytesNotCharacters) {
    // "ｘ" is not the letter, but a double-byte character whose second byte is
    // 0x58 ("X") in CP932 counts as the letter.
    nc::AxisDoubling doubling('X');
    EXPECT_EQ(Convert(doubling, "\x83X10"), "\x83X20");
}

TEST(DecimalInsertion, RewritesIntegerAddressValues) {
    nc::DecimalInsertion insertion("ONGMSDHTP", 3);
    ExpectCases(insertion, {
                               {"G01X1000Y-250F100", "G01X1.000Y-0.250F0.100"},
                               {"X10.5", "X10.5"},
                               {"X10.", "X10."},
                               {"O1234", "O1234"},
                               {":1234", ":1234"},
                               {"N10", "N10"},
                               {"#101=100", "#101=100"},
                               {"X#101", "X#101"},
                               {"(X100)", "(X100)"},
                               {"X 100", "X 100"},
                               {"x100", "x100"},
                               {"100", "100"},
                               {"X-", "X-"},
                               {"X0", "X0.000"},
                               {"X-0", "X0.000"},
                               {"X12345678901234567", "X12345678901234.567"},
                               {"X1-2", nullptr},
                               {"X5-", nullptr},
                           });
}

// The second argument sets how many digits go behind the point: 6 turns X1 into X0.000001 and 1
// turns X15 into X1.5. The letter list alone decides what is skipped: with "X", X stays and N10
// becomes N0.010.
TEST(DecimalInsertion, UnitsAndUnchangedLetters) {
    nc::DecimalInsertion micro("ONGMSDHTP", 6);
    EXPECT_EQ(Convert(micro, "X1"), "X0.000001");
    nc::DecimalInsertion tenth("ONGMSDHTP", 1);
    EXPECT_EQ(Convert(tenth, "X15"), "X1.5");
    nc::DecimalInsertion onlyX("X", 3);
    EXPECT_EQ(Convert(onlyX, "X1000"), "X1000");
    EXPECT_EQ(Convert(onlyX, "N10"), "N0.010");
}

// Both values in "X1-2Y3-4" are bad, but the error names the Y value "3-4", the rightmost one.
TEST(DecimalInsertion, ReportsTheRightmostBadValueFirst) {
    nc::DecimalInsertion insertion("ONGMSDHTP", 3);
    try {
        Convert(insertion, "X1-2Y3-4");
        FAIL() << "no error";
    } catch (const nc::NcError& error) {
        EXPECT_STREQ(error.what(), "'3-4' は浮動小数点数ではありません");
    }
}

// The error names the line and keeps its head, enough for 80 characters of
// any encoding, cut before a UTF-8 sequence rather than inside it.
TEST(NcError, KeepsTheHeadOfTheLine) {
    nc::DecimalInsertion insertion("ONGMSDHTP", 3);
    std::string kanji;
    for (int i = 0; i < 200; ++i)
        kanji += "穴";
    // The bad line is the 8-byte "G01X1-2(" followed by 200 three-byte characters, 608 bytes
    // before the closing parenthesis.
    const std::string line = "G01X1-2(" + kanji + ")";
    nc::ByteBuffer out;
    try {
        insertion.ConvertText("X1\r\n" + line + "\r\n", out);
        FAIL() << "no error";
    } catch (const nc::NcError& error) {
        EXPECT_EQ(error.line(), 2);
        const std::string& head = error.lineText();
        EXPECT_TRUE(line.starts_with(head));
        // A head of 80 four-byte characters needs 320 bytes, with up to 4 more to finish a
        // character. Within that window, 320 and 323 are the only sizes where the bytes after the
        // 8-byte start divide by 3.
        EXPECT_GE(head.size(), 4u * 80u);
        EXPECT_LE(head.size(), 4u * 80u + 4u);
        EXPECT_EQ((head.size() - 8) % 3, 0u) << "cut inside a character";
    }
    // A line shorter than the limit comes back whole.
    EXPECT_EQ(nc::NcError::LineHead("G01X1-2"), "G01X1-2");
}

// Decimal values are multiplied by 1000 and rounded to integers: X1.5 becomes X1500, X.5 becomes
// X500 and X1.23456 becomes X1235 (from 1234.56). X-0.0001 gives -0.1, which becomes X0 without a
// sign. Integer values, values in parentheses, macro expressions, whole O lines, lowercase letters
// and a blank after the letter stay as written.
TEST(DecimalRemoval, RewritesDecimalAddressValues) {
    nc::DecimalRemoval removal("ONGMSDHTP", 3);
    ExpectCases(removal, {
                             {"G01X1.5Y-0.25F0.1", "G01X1500Y-250F100"},
                             {"X10.", "X10000"},
                             {"X.5", "X500"},
                             {"X1.23456", "X1235"},
                             {"X1000", "X1000"},
                             {"G01", "G01"},
                             {"N10", "N10"},
                             {"X1.5(Y2.5)", "X1500(Y2.5)"},
                             {"#1=[#2*1.5]", "#1=[#2*1.5]"},
                             {"O1000(X1.5)", "O1000(X1.5)"},
                             {"x1.5", "x1.5"},
                             {"X 1.5", "X 1.5"},
                             {"X-.5", "X-500"},
                             {"X-0.0001", "X0"},
                             {"X1.2.3", nullptr},
                             {"X1-2.5", nullptr},
                         });
}

// With 2 digits, 0.125 becomes 12.5. That is an exact half, since 0.125 is exact in binary, and it
// rounds to 13; -0.125 rounds to -13.
TEST(DecimalRemoval, HalvesGoAwayFromZero) {
    nc::DecimalRemoval removal("ONGMSDHTP", 2);
    EXPECT_EQ(Convert(removal, "X0.125"), "X13");
    EXPECT_EQ(Convert(removal, "X-0.125"), "X-13");
}

// All three lines go through one converter, so any state a line leaves is in place for the next.
// On the first line the text after ')' is converted and the text before it is not.
TEST(DecimalRemoval, CommentStateCarriesToTheNextLine) {
    nc::DecimalRemoval removal("ONGMSDHTP", 3);
    EXPECT_EQ(Convert(removal, "X1.5 ) Y2.5"), "X1.5 ) Y2500");
    // Walked inside the comment from its end until the opener.
    EXPECT_EQ(Convert(removal, "Z1.5 (A Y2.5"), "Z1500 (A Y2.5");
    // A line without parentheses is converted.
    EXPECT_EQ(Convert(removal, "Y2.5"), "Y2500");
}

// The O line comes back unchanged as a whole, even though it opens a parenthesis.
TEST(DecimalRemoval, ProgramLinesDoNotChangeTheCommentState) {
    nc::DecimalRemoval removal("ONGMSDHTP", 3);
    EXPECT_EQ(Convert(removal, "X1.5 )"), "X1.5 )");
    EXPECT_EQ(Convert(removal, "O100(X"), "O100(X");
    // Still inside at the end of this line: Y1.5 stays, X1.5 is converted.
    EXPECT_EQ(Convert(removal, "X1.5(Y1.5"), "X1500(Y1.5");
}

} // namespace
