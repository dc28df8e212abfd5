// SPDX-License-Identifier: GPL-3.0-or-later
// The quick ways of reading numbers give what the general ones give: digits
// eight at a time, values in double arithmetic, lines read whole or in pieces.

#include "digit_run.h"
#include "double_quotient.h"
#include "toolpath_fixtures.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>

namespace {

using namespace toolpath_test;

// Checks that the engine's quick ways of reading numbers give what the general ones give.
// LeadingDigits and DigitsValue get eight text bytes packed into one word by Bytes, whose memcpy
// puts the first character in the lowest byte on a little-endian machine, and must report how many
// leading bytes are ASCII digits and what those digits are worth. QuotientAsDouble must produce,
// bit for bit, the double that TwiceRounded gets by dividing in long double and then narrowing. A
// text read whole by InterpretText must give the same figures JSON as the same text fed to a
// TextInterpreter one byte at a time and then finished.
std::uint64_t Bytes(const char (&text)[9]) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, text, sizeof bytes);
    return bytes;
}

// One row: the eight bytes, how many of them lead as digits, and the decimal value of that leading
// run. For example, "1234567." gives 7 and 1234567, and "007X1.5Y" gives 3 and 7 because leading
// zeros add nothing.
struct DigitsCase {
    const char* text; // eight bytes
    unsigned digits;
    std::uint64_t value;
};

TEST(ToolpathNumberPaths, EightBytesAtATime) {
    // Bytes copies the characters with memcpy, so the first character is the lowest byte only on a
    // little-endian machine; on other machines the expected counts would not hold, so the test
    // skips.
    if constexpr (std::endian::native != std::endian::little) GTEST_SKIP();
    // The rows cover a full run, runs ended by a point, CR, a letter, a high byte, and the bytes
    // just below and just above the digit range. In the last row the escaped byte after "45" still
    // counts as a digit, giving 459, and the next one ends the run.
    const std::vector<DigitsCase> cases = {
        {"12345678", 8, 12345678},
        {"1234567.", 7, 1234567},
        {"0.500000", 1, 0},
        {".5000000", 0, 0},
        {"007X1.5Y", 3, 7},
        {"9\r\nX1234", 1, 9},
        {"99999999", 8, 99999999},
        {"0000000/", 7, 0},
        {":0123456", 0, 0},
        {"/9876543", 0, 0},
        {"12\xb0"
         "45678",
         2, 12},
        {"45\x39\x3a"
         "1111",
         3, 459},
    };
    for (const auto& c : cases) {
        // Bytes takes a char[9], so the row's first eight bytes are copied into a zeroed nine-byte
        // array; the ninth byte is never packed.
        char text[9] = {};
        std::memcpy(text, c.text, 8);
        const std::uint64_t bytes = Bytes(text);
        EXPECT_EQ(toolpath::LeadingDigits(bytes), c.digits) << c.text;
        // DigitsValue is given the digit count from the row, so the value is checked over exactly
        // the leading digits the row names.
        EXPECT_EQ(toolpath::DigitsValue(bytes, c.digits), c.value) << c.text;
    }
    // Every byte that is not a digit stops a run, at every place.
    for (unsigned place = 0; place < 8; ++place) {
        // All 256 byte values are put at each of the eight places in a run of fives. A digit keeps
        // all eight as digits, and any other byte ends the run at its place, so 'A' at place 3
        // gives 3.
        for (int byte = 0; byte < 256; ++byte) {
            char text[9] = "55555555";
            text[place] = static_cast<char>(byte);
            const bool digit = byte >= '0' && byte <= '9';
            EXPECT_EQ(toolpath::LeadingDigits(Bytes(text)), digit ? 8 : place) << place << byte;
        }
    }
}

// count / 10^k rounded once to long double and then to double, as the
// engine's values are.
double TwiceRounded(std::uint64_t count, int decimals, bool negative) {
    // kPowersOfTen is indexed by decimals, so decimals must lie within that table; the tests only
    // pass 0 up to kMaxDoubleQuotientDecimals.
    const long double quotient = static_cast<long double>(count) /
                                 toolpath::kPowersOfTen[static_cast<std::size_t>(decimals)];
    return static_cast<double>(negative ? -quotient : quotient);
}

// For each accepted count of decimals, fixed counts and 200000 random counts are compared bit for
// bit with the twice-rounded long double result, for both signs. The fixed counts include zero,
// small counts ending in 5, 10^9 and the largest accepted count.
TEST(ToolpathNumberPaths, DoubleQuotientsRoundAsTheLongDouble) {
    // A fixed seed makes the random counts the same on every run.
    std::mt19937_64 random(20261213);
    for (int decimals = 0; decimals <= toolpath::kMaxDoubleQuotientDecimals; ++decimals) {
        std::vector<std::uint64_t> counts = {0,
                                             1,
                                             5,
                                             15,
                                             25,
                                             125,
                                             999999999,
                                             1000000000,
                                             toolpath::kMaxDoubleQuotientCount,
                                             toolpath::kMaxDoubleQuotientCount - 1};
        // Even draws stay below 10^13 and odd ones below 2^53. The ASSERT_TRUE below needs
        // QuotientAsDouble to accept every such count.
        for (int i = 0; i < 200000; ++i)
            counts.push_back(random() % (i % 2 == 0 ? 10000000000000ULL : (1ULL << 53)));
        for (const std::uint64_t count : counts) {
            for (const bool negative : {false, true}) {
                double quick = 0;
                ASSERT_TRUE(toolpath::QuotientAsDouble(count, decimals, negative, quick));
                const double expected = TwiceRounded(count, decimals, negative);
                // memcmp compares bit patterns, so a zero count with negative set must give -0.0
                // just as TwiceRounded does; == would also accept +0.0.
                ASSERT_EQ(std::memcmp(&quick, &expected, sizeof quick), 0)
                    << count << " / 10^" << decimals << (negative ? " negative" : "");
            }
        }
    }
}

TEST(ToolpathNumberPaths, QuotientsThatNeedTheLongDouble) {
    // value starts at 7 so the last check shows that a refused quotient leaves the output as it
    // was.
    double value = 7;
    // Five decimals, minus one decimal, and a count one past kMaxDoubleQuotientCount each make
    // QuotientAsDouble return false.
    EXPECT_FALSE(toolpath::QuotientAsDouble(1, 5, false, value));
    EXPECT_FALSE(toolpath::QuotientAsDouble(1, -1, false, value));
    EXPECT_FALSE(
        toolpath::QuotientAsDouble(toolpath::kMaxDoubleQuotientCount + 1, 3, false, value));
    EXPECT_EQ(value, 7);
}

// Numbers of every length around the eight-byte steps, at the end of a line
// and of the text: the same figures whether each line is read whole or fed
// one byte at a time (the general reading).
TEST(ToolpathNumberPaths, LinesReadWholeOrInPieces) {
    // Run lengths sit around seven, eight and nine digits, the edges of an eight-byte step, and
    // reach nineteen and twenty digits. The empty run lets a number be a bare point or nothing
    // after its letter.
    const std::vector<std::string> digitRuns = {"",
                                                "0",
                                                "7",
                                                "1234567",
                                                "12345678",
                                                "123456789",
                                                "00000001",
                                                "000000000",
                                                "9999999",
                                                "99999999",
                                                "999999999",
                                                "1000000000",
                                                "10000000000000000000",
                                                "1234567890123456789"};
    std::vector<std::string> numbers;
    // Each run is used alone and followed by a point and each run as a fraction: "7" with "" gives
    // "7.", and "" with "" gives ".". The 14 runs give 14 + 14 × 14 = 210 numbers.
    for (const auto& whole : digitRuns) {
        numbers.push_back(whole);
        for (const auto& fraction : digitRuns)
            numbers.push_back(whole + "." + fraction);
    }
    for (const auto& number : numbers) {
        for (const char* sign : {"", "-"}) {
            // The endings put each number before each kind of line break, a blank, a comment, a ;
            // comment, a letter or another word. When the ending is empty, the second copy after
            // "\nZ" is the last thing in the text.
            for (const char* end : {"", "\r\n", "\n", "\r", " ", "(C)", ";", "E", "Y1."}) {
                const std::string line = std::string("G01X1.Y2.Z3.F100.\nG01X") + sign + number +
                                         end + "\nZ" + sign + number + end;
                for (const auto& settings : {Mill(), Lathe()}) {
                    toolpath::ToolpathStats whole(settings.machine);
                    toolpath::InterpretText(line, settings, whole);
                    toolpath::ToolpathStats pieces(settings.machine);
                    toolpath::TextInterpreter interpreter(settings, pieces);
                    // Feeding single bytes splits every number and every CR LF across calls.
                    // Finish is called after the last byte, so the end of the text is reached as
                    // in the whole reading.
                    for (const char c : line)
                        interpreter.Feed(std::string_view(&c, 1));
                    interpreter.Finish();
                    EXPECT_EQ(toolpath::FiguresJson(whole.figures()),
                              toolpath::FiguresJson(pieces.figures()))
                        << line;
                }
            }
        }
    }
}

} // namespace
