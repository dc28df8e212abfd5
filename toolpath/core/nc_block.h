// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "decimal_powers.h"
#include "double_quotient.h"

namespace toolpath {

// A word's number as written and whether it had a decimal point. Most
// numbers are kept as digits and a power of ten, their value computed only
// when it is used: mantissa x 10^power, rounded once to a long double, which
// is what the engine's number rule gives for the same text.
struct WordValue {
    std::uint64_t mantissa = 0;
    std::int32_t power = 0;
    bool negative = false;
    bool point = false;
    bool exact = true; // false: the value is too long for that, and kept aside

    long double Value() const {
        const auto value = static_cast<long double>(mantissa);
        const long double magnitude = power < 0
                                          ? value / kPowersOfTen[static_cast<std::size_t>(-power)]
                                          : value * kPowersOfTen[static_cast<std::size_t>(power)];
        return negative ? -magnitude : magnitude;
    }
    // The value when it is a whole number from 0 to 9999, else -1.
    int Code() const;
    // static_cast<double>(Value()) in `value`; false when that needs the
    // long double.
    bool AsDouble(double& value) const {
        return exact && power <= 0 && QuotientAsDouble(mantissa, -power, negative, value);
    }
    // static_cast<double>(Value() / 10^decimals) likewise, for a whole number
    // written without a power of ten.
    bool CountAsDouble(int decimals, double& value) const {
        return exact && power == 0 && QuotientAsDouble(mantissa, decimals, negative, value);
    }
};

// The modal groups of G codes a block can name; -1 where it names none.
// Within a group the last code of the block wins.
struct GroupCodes {
    int motion = -1;      // 0..3, 80, or a canned cycle (73, 74, 76, 81..86, 89)
    int plane = -1;       // 17, 18, 19
    int units = -1;       // 20, 21
    int distance = -1;    // 90, 91 (mill)
    int feedMode = -1;    // mill 94/95, lathe 98/99
    int returnLevel = -1; // mill 98/99
    int spindleMode = -1; // lathe 96/97
    int oneShot = -1;     // 4, 28, 30, 52, 53, 92 (mill), 50 (lathe)
};

// The words of one block, read by BlockScanner.
struct NcBlock {
    std::uint32_t given = 0; // bit (letter - 'A') for every letter present
    std::array<WordValue, 26> words{};
    GroupCodes g;
    bool toolChange = false; // M06
    int gWords = 0;          // how many G words the block has

    // Values of words that are not exact as digits and a power of ten.
    std::array<long double, 26> longValues{};

    bool Has(char letter) const { return (given >> (letter - 'A')) & 1u; }
    const WordValue& Word(char letter) const { return words[Index(letter)]; }
    long double Value(char letter) const {
        const WordValue& word = Word(letter);
        return word.exact ? word.Value() : longValues[Index(letter)];
    }
    // static_cast<double>(Value(letter)), without the long double when it can.
    double DoubleValue(char letter) const {
        double value = 0;
        return Word(letter).AsDouble(value) ? value : static_cast<double>(Value(letter));
    }
    static std::size_t Index(char letter) { return static_cast<std::size_t>(letter - 'A'); }
};

} // namespace toolpath
