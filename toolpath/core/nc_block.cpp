// SPDX-License-Identifier: GPL-3.0-or-later
#include "nc_block.h"

namespace toolpath {

int WordValue::Code() const {
    if (!exact) return -1;
    if (mantissa == 0) return 0;
    // A nonzero mantissa with a power above 3 is at least 10000, so it can never be a code.
    if (negative || power > 3) return -1;
    std::uint64_t whole = mantissa;
    // Zeros written after the point are dropped, so 20 x 10^-1 gives 2, while 25 x 10^-1 is not
    // whole and gives -1.
    for (std::int32_t p = power; p < 0; ++p) {
        if (whole % 10 != 0) return -1;
        whole /= 10;
    }
    for (std::int32_t p = 0; p < power; ++p)
        whole *= 10;
    return whole <= 9999 ? static_cast<int>(whole) : -1;
}

} // namespace toolpath
