#pragma once

#include <array>
#include <cstdint>

namespace toolpath {

// A word's number as written: its value and whether it had a decimal point.
struct WordValue {
    long double value = 0;
    bool point = false;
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

    bool Has(char letter) const { return (given >> (letter - 'A')) & 1u; }
    const WordValue& Word(char letter) const { return words[static_cast<std::size_t>(letter - 'A')]; }
};

} // namespace toolpath
