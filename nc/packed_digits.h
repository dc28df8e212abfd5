// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>

namespace nc {

// A number of up to eight decimal digits kept one digit to a byte of a word,
// the last digit in the lowest byte: adding the next step carries through the
// digits in a few instructions, and the digits come out as text in one word
// (on a little-endian processor, as the quick paths that use it run on).
namespace packed_digits {

// Numbers below this have at most eight digits.
inline constexpr std::uint64_t kLimit = 100'000'000;

// `value` < kLimit.
inline std::uint64_t Pack(std::uint64_t value) {
    std::uint64_t packed = 0;
    for (int shift = 0; value != 0; shift += 8, value /= 10)
        packed |= (value % 10) << shift;
    return packed;
}

// The sum of two packed numbers whose sum is below kLimit. Each digit of `a`
// is raised by 0xF6 first, so that a digit sum of ten or more carries into
// the next byte by itself; the bytes that carried nothing take it back.
inline std::uint64_t Add(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kRaise = 0xF6F6F6F6F6F6F6F6;
    constexpr std::uint64_t kLowBits = 0x0101010101010101;
    const std::uint64_t sum = a + kRaise + b;
    const std::uint64_t uncarried = (sum >> 7) & kLowBits;
    return sum - uncarried * 0xF6;
}

// How many digits a number is written with, zero-padded to `width` (at most 8).
inline int Count(std::uint64_t packed, int width) {
    const int digits = packed == 0 ? 1 : 8 - __builtin_clzll(packed) / 8;
    return std::max(digits, width);
}

// The last `count` digits (1 to 8) as text in the lowest bytes, first digit
// first; the bytes above them hold "0".
inline std::uint64_t Text(std::uint64_t packed, int count) {
    constexpr std::uint64_t kZeros = 0x3030303030303030;
    return (__builtin_bswap64(packed) >> (64 - 8 * count)) | kZeros;
}

} // namespace packed_digits
} // namespace nc
