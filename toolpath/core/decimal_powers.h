// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace toolpath {

// 10^0 .. 10^27, each exact in a long double (a 64-bit significand), so that a
// count divided by one of them is rounded once, as reading its decimal text is.
constexpr std::size_t kExactPowers = 27;
inline constexpr std::array<long double, kExactPowers + 1> kPowersOfTen = [] {
    std::array<long double, kExactPowers + 1> table{};
    table[0] = 1;
    for (std::size_t i = 1; i < table.size(); ++i)
        table[i] = table[i - 1] * 10;
    return table;
}();

// 10^0 .. 10^19 as integers.
inline constexpr std::array<std::uint64_t, 20> kIntegerPowersOfTen = [] {
    std::array<std::uint64_t, 20> table{};
    table[0] = 1;
    for (std::size_t i = 1; i < table.size(); ++i)
        table[i] = table[i - 1] * 10;
    return table;
}();

} // namespace toolpath
