#pragma once

#include <array>
#include <cstddef>

namespace toolpath {

// 10^0 .. 10^27, each exact in a long double (a 64-bit significand), so that a
// count divided by one of them is rounded once, as reading its decimal text is.
constexpr std::size_t kExactPowers = 27;
const std::array<long double, kExactPowers + 1>& PowersOfTen();

} // namespace toolpath
