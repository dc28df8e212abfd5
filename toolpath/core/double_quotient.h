// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace toolpath {

// The numbers of a program are rounded once to a long double and then to a
// double. For a count of at most 2^53 over 10^k with k at most 4 that equals
// one double division, which is much cheaper than the x87 unit:
//   the two roundings differ only when the long double lands on a midpoint m
//   between two doubles that the quotient q is not on, so |q - m| would be at
//   most half a long double step, 2^(e-64) for q in [2^e, 2^(e+1)). But
//   q - m = (n 2^(53-e) - M 10^k) / (10^k 2^(53-e)) with M odd, whose
//   numerator, when not 0, is a multiple of 2^k (q < 2^53 / 10^k keeps
//   53 - e >= k), so |q - m| >= 2^(e-53) / 5^k, more than 2^(e-64) while
//   5^k < 2^11.
constexpr int kMaxDoubleQuotientDecimals = 4;
constexpr std::uint64_t kMaxDoubleQuotientCount = std::uint64_t{1} << 53;

inline constexpr std::array<double, kMaxDoubleQuotientDecimals + 1> kDoublePowersOfTen = {
    1, 10, 100, 1000, 10000};

// count / 10^decimals as the long double reading rounds it, in `value`;
// false, leaving `value` alone, when that needs the long double.
inline bool QuotientAsDouble(std::uint64_t count, int decimals, bool negative, double& value) {
    if (count > kMaxDoubleQuotientCount || decimals < 0 || decimals > kMaxDoubleQuotientDecimals)
        return false;
    // No division by 1 (it changes nothing, and takes its time).
    const double quotient =
        decimals == 0
            ? static_cast<double>(count)
            : static_cast<double>(count) / kDoublePowersOfTen[static_cast<std::size_t>(decimals)];
    value = negative ? -quotient : quotient;
    return true;
}

} // namespace toolpath
