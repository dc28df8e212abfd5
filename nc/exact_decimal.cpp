// SPDX-License-Identifier: GPL-3.0-or-later
#include "exact_decimal.h"

#include <array>
#include <cstring>

namespace nc {

std::uint64_t PowerOfTen(int exponent) {
    static constexpr std::array<std::uint64_t, 20> powers = [] {
        std::array<std::uint64_t, 20> table{};
        std::uint64_t p = 1;
        for (auto& entry : table) {
            entry = p;
            p *= 10;
        }
        return table;
    }();
    return powers[static_cast<std::size_t>(exponent)];
}

char* IncrementDigits(char* begin, char* end) {
    for (char* at = end; at != begin;) {
        --at;
        if (*at != '9') {
            ++*at;
            return begin;
        }
        *at = '0';
    }
    *--begin = '1';
    return begin;
}

void IncrementDigits(std::string& digits) {
    digits.insert(digits.begin(), '0');
    char* const spare = digits.data();
    if (IncrementDigits(spare + 1, spare + digits.size()) != spare) digits.erase(0, 1);
}

std::optional<ExactDecimal> ParseExactDecimal(std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end && *at == ' ')
        ++at;
    ExactDecimal result;
    if (at != end && *at == '-') {
        result.negative = true;
        ++at;
    }
    const char* const numberStart = at;
    // Digits are significant from the first that is not 0, which is when the
    // mantissa stops being 0.
    int significant = 0;
    bool point = false;
    for (; at != end; ++at) {
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*at) - '0');
        if (digit <= 9) {
            result.mantissa = result.mantissa * 10 + digit;
            significant += result.mantissa != 0 ? 1 : 0;
            result.scale += point ? 1 : 0;
            if (significant > kExactDigits || result.scale > 18) return std::nullopt;
        } else if (*at == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (at == numberStart) return std::nullopt; // neither a digit nor a point
    while (at != end && *at == ' ')
        ++at;
    if (at != end) return std::nullopt;
    return result;
}

char* WriteScaledUnits(char* out, bool negative, std::uint64_t units, int decimals) {
    // Built backwards from the last digit: the digits after the point (leading
    // zeros included), the point, the integer part (at least "0"), the sign;
    // then copied in one piece.
    char text[48];
    char* const end = text + sizeof text;
    char* at = end;
    const bool withSign = negative && units != 0;
    for (int digit = 0; digit < decimals; ++digit) {
        *--at = static_cast<char>('0' + units % 10);
        units /= 10;
    }
    if (decimals > 0) *--at = '.';
    do {
        *--at = static_cast<char>('0' + units % 10);
        units /= 10;
    } while (units != 0);
    if (withSign) *--at = '-';
    const auto length = static_cast<std::size_t>(end - at);
    std::memcpy(out, at, length);
    return out + length;
}

} // namespace nc
