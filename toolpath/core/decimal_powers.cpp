/*
 * Builds the powers 10^0 to 10^kExactPowers once, on the first call, by repeated multiplication by
 * ten, and returns that same table every call.
 */
#include "decimal_powers.h"

namespace toolpath {

const std::array<long double, kExactPowers + 1>& PowersOfTen() {
    static const auto powers = [] {
        std::array<long double, kExactPowers + 1> table{};
        table[0] = 1;
        for (std::size_t i = 1; i < table.size(); ++i)
            table[i] = table[i - 1] * 10;
        return table;
    }();
    return powers;
}

} // namespace toolpath
