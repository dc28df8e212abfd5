// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstring>

namespace toolpath {

// Runs of decimal digits read eight bytes at a time: the length of a run is
// found without a branch per byte, so numbers of varying length cost no
// mispredicted loop exits.

// How many of the eight bytes (first byte lowest) are digits before the first
// byte that is not.
inline unsigned LeadingDigits(std::uint64_t bytes) {
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0;
    constexpr std::uint64_t kLow = 0x0F0F0F0F0F0F0F0F;
    constexpr std::uint64_t kZeros = 0x3030303030303030;
    constexpr std::uint64_t kSix = 0x0606060606060606;
    // A byte is a digit when its high half is 3 and its low half at most 9
    // (adding 6 to the low half then stays within the half).
    const std::uint64_t other = ((bytes & kHigh) ^ kZeros) | (((bytes & kLow) + kSix) & kHigh);
    return other == 0 ? 8 : static_cast<unsigned>(__builtin_ctzll(other)) / 8;
}

// The value of the first `count` (0 to 8) bytes, all digits.
inline std::uint64_t DigitsValue(std::uint64_t bytes, unsigned count) {
    // The digits moved to the top, zeros before them (in two shifts, so that
    // no digit at all is a shift by 64), then combined in pairs, fours and
    // eights.
    std::uint64_t value = bytes & 0x0F0F0F0F0F0F0F0F;
    value = count == 8 ? value : (value << (8 * (7 - count))) << 8;
    value = value * 10 + (value >> 8);
    constexpr std::uint64_t kPairs = 0x000000FF000000FF;
    value = (((value & kPairs) * (100 + (1000000ULL << 32))) +
             (((value >> 16) & kPairs) * (1 + (10000ULL << 32)))) >>
            32;
    return value;
}

inline std::uint64_t LoadEight(const char* at) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
}

} // namespace toolpath
