// SPDX-License-Identifier: GPL-3.0-or-later
// A program with integer counts and the same program with decimal points
// inserted by the engine give the same figures.

#include "line_converters.h"
#include "toolpath_fixtures.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using namespace toolpath_test;

// Checks that a program written with integer counts and the same program after
// nc::DecimalInsertion has put decimal points in give the same figures. ProgramMaker draws seeded
// random programs from 22 kinds of line with integer values. FiguresWithoutTexts reads a program
// at a given number of increment decimals and blanks the listed texts of blocks not evaluated,
// since only those texts differ by the points. The test compares the two JSON results for 40 seeds
// at each of three increment sizes.
class ProgramMaker {
  public:
    // A given seed always gives the same program, so a failing seed can be rerun.
    explicit ProgramMaker(unsigned seed) : m_random(seed) {}

    // Every program opens with G00 X0 Y0 Z0 and is followed by the given number of random lines.
    std::vector<std::string> Program(int length) {
        std::vector<std::string> lines = {"G00 X0 Y0 Z0"};
        for (int i = 0; i < length; ++i)
            lines.push_back(Line());
        return lines;
    }

  private:
    // Both bounds are inclusive. The text has no point, so it is read as a count of the least
    // increment.
    std::string Value(int low, int high) {
        return std::to_string(std::uniform_int_distribution<int>(low, high)(m_random));
    }
    // With three decimals, 200000 counts is 200 mm either way.
    std::string Length() { return Value(-200000, 200000); }

    std::string Line() {
        // The draw covers 0 to 21, so the default branch takes only 21: a bare Y X move in
        // whatever mode is active.
        switch (std::uniform_int_distribution<int>(0, 21)(m_random)) {
        case 0:
            return "G00 X" + Length() + " Y" + Length() + " Z" + Length();
        case 1:
            return "G01 X" + Length() + " Y" + Length() + " F" + Value(1, 3000);
        case 2:
            return "G01 Z" + Length();
        case 3:
            return "G02 X" + Length() + " Y" + Length() + " I" + Length() + " J" + Length();
        case 4:
            return "G03 X" + Length() + " Y" + Length() + " R" + Length();
        case 5:
            return "G02 X" + Length() + " R" + Value(-300000, 300000);
        case 6:
            return "G91 G01 X" + Value(-5000, 5000) + " Z" + Value(-5000, 5000);
        case 7:
            return "G90";
        case 8:
            return "G99 G81 X" + Length() + " Y" + Length() + " Z" + Length() + " R" + Length();
        case 9:
            // The depth is written as "Z-" before a non-negative count, so it is never above zero;
            // a count of 0 gives "Z-0".
            return "G98 G83 X" + Length() + " Z-" + Value(0, 20000) + " R" + Value(0, 5000) + " Q" +
                   Value(1, 3000);
        case 10:
            return "G73 X" + Length() + " Z-" + Value(0, 20000) + " R" + Value(0, 5000) + " Q" +
                   Value(1, 3000) + " L2";
        case 11:
            return "G80";
        case 12:
            return "G04 X" + Value(0, 5000);
        case 13:
            return "T" + Value(1, 5) + " M06";
        case 14:
            return "S" + Value(0, 5000);
        case 15:
            return "G18 G03 X" + Length() + " Z" + Length() + " I" + Length() + " K" + Length();
        case 16:
            return "G17";
        case 17:
            return "G28 Z" + Length();
        case 18:
            return "G95 S" + Value(100, 3000) + " F1";
        case 19:
            return "G94 F" + Value(1, 3000);
        case 20:
            return "G82 X" + Length() + " Z" + Length() + " R" + Length() + " P" + Value(0, 900);
        default:
            return "Y" + Length() + " X" + Length();
        }
    }

    // One generator serves every draw, so the order of the draws fixes the program for a seed.
    std::mt19937 m_random;
};

// The figures without the listed texts, which differ by the points.
std::string FiguresWithoutTexts(const std::vector<std::string>& lines, int decimals) {
    // Only the increment decimals differ from the default settings.
    ToolpathSettings settings;
    settings.incrementDecimals = decimals;
    ToolpathFigures figures = FiguresOf(lines, settings);
    // The entries keep their line and reason; only the text, which holds the inserted points, is
    // cleared.
    for (auto& entry : figures.notEvaluated)
        entry.text.clear();
    return FiguresJson(figures);
}

TEST(ToolpathProperty, IntegerFormAndDecimalPointInsertionAgree) {
    // Seeds are seed × 7 + decimals, so each increment size gets its own programs; seed 1 at three
    // decimals uses 10.
    for (int decimals : {3, 2, 4}) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            const auto integers =
                ProgramMaker(seed * 7 + static_cast<unsigned>(decimals)).Program(60);
            // The insertion and the reading use the same decimals, which is what should make both
            // forms equal.
            nc::DecimalInsertion insertion("ONGMSDHTPFL", decimals);
            std::vector<std::string> withPoints;
            for (const auto& line : integers) {
                std::string converted;
                insertion.ConvertLine(line, converted);
                withPoints.push_back(converted);
            }
            // This stops the test from passing on a conversion that changed nothing.
            ASSERT_NE(withPoints, integers);
            EXPECT_EQ(FiguresWithoutTexts(withPoints, decimals),
                      FiguresWithoutTexts(integers, decimals))
                << "seed " << seed << " at 10^-" << decimals;
        }
    }
}

} // namespace
