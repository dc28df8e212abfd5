// SPDX-License-Identifier: GPL-3.0-or-later
// The exact fast paths of the value rewrites must write the same bytes as the
// general extended-precision path, or decline.

#include "nc_error.h"
#include "value_transforms.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>

namespace {

using Append = void (*)(std::string&, std::string_view, int);
using TryWrite = char* (*)(char*, std::string_view, int);

// The fast path's text, or nothing when it declines.
std::optional<std::string> Fast(TryWrite fast, std::string_view number, int decimals) {
    // The buffer is sized by nc::FastValueRoom from the input length, so the fast writer gets a
    // fixed area and answers with the end of what it wrote, or nullptr when it declines.
    std::string out(nc::FastValueRoom(number.size()), '\0');
    const char* end = fast(out.data(), number, decimals);
    if (end == nullptr) return std::nullopt;
    // end - out.data() is the count of bytes written; the unused tail of the buffer is cut off so
    // the text compares byte for byte.
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

// Random numbers as they appear in programs: signs, leading zeros, bare
// points, up to 18 digits on either side of the point.
std::string RandomNumber(std::mt19937_64& random, bool point) {
    std::uniform_int_distribution<int> length(0, 9);
    std::uniform_int_distribution<int> longLength(0, 18);
    std::uniform_int_distribution<int> digit(0, 9);
    // coin draws 0 to 3, so each "coin(random) == 0" choice below happens about one time in four.
    std::uniform_int_distribution<int> coin(0, 3);
    const auto digits = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += static_cast<char>('0' + digit(random));
        return text;
    };
    std::string text = coin(random) == 0 ? "-" : "";
    // The integer part may have zero digits, which yields "-" or "" here and bare points such as
    // ".5" once a fraction follows.
    text += digits(coin(random) == 0 ? longLength(random) : length(random));
    // The usual fraction has 0 to 6 digits (length % 7); zero digits gives a bare trailing point
    // such as "12.".
    if (point) text += "." + digits(coin(random) == 0 ? longLength(random) : length(random) % 7);
    // Only a text with no digits and no point gets a "0"; "-." is kept as it is.
    if (text.empty() || text == "-") text += "0";
    return text;
}

// Returns the general path's text, or "error: " plus its message, so a fast result is also
// compared against a thrown error and matches only if the fast path declines where the general one
// throws.
std::string Run(Append append, std::string_view number, int decimals) {
    std::string out;
    try {
        append(out, number, decimals);
    } catch (const nc::NcError& error) {
        return std::string("error: ") + error.what();
    }
    return out;
}

void ExpectSameBytes(TryWrite fast, Append general, bool point,
                     int (*decimalsFor)(const std::string&, int)) {
    // A fixed seed draws the same numbers on every run, so a failing number repeats and can be
    // debugged.
    std::mt19937_64 random(20261210);
    int fastCount = 0;
    for (int i = 0; i < 200000; ++i) {
        const std::string number = RandomNumber(random, point);
        // The second argument cycles 1 to 6; UnitDecimals uses it and DoubledDecimals ignores it.
        const int decimals = decimalsFor(number, 1 + i % 6);
        const auto out = Fast(fast, number, decimals);
        if (!out) continue;
        ++fastCount;
        ASSERT_EQ(*out, Run(general, number, decimals)) << number << " decimals " << decimals;
    }
    // More than half of the 200000 numbers must be taken by the fast path, or the byte comparison
    // proves little.
    EXPECT_GT(fastCount, 100000) << "the fast path declined too often to be tested";
}

int UnitDecimals(const std::string&, int unit) {
    return unit;
}

// Decimals follow the number's own digits after the point: "12.345" gives 3, a bare "12." gives 1,
// and "12" with no point gives 0.
int DoubledDecimals(const std::string& number, int) {
    const auto point = number.find('.');
    if (point == std::string::npos) return 0;
    const int after = static_cast<int>(number.size() - point - 1);
    return after == 0 ? 1 : after;
}

TEST(FastPath, DoublingWritesTheSameBytes) {
    // Doubling is checked both on integers and on numbers with a point.
    ExpectSameBytes(&nc::WriteDoubledFast, &nc::AppendDoubledGeneral, false, &DoubledDecimals);
    ExpectSameBytes(&nc::WriteDoubledFast, &nc::AppendDoubledGeneral, true, &DoubledDecimals);
}

TEST(FastPath, InsertionWritesTheSameBytes) {
    ExpectSameBytes(&nc::WriteInsertedFast, &nc::AppendInsertedGeneral, false, &UnitDecimals);
}

TEST(FastPath, RemovalWritesTheSameBytes) {
    ExpectSameBytes(&nc::WriteRemovedFast, &nc::AppendRemovedGeneral, true, &UnitDecimals);
}

TEST(FastPath, DeclinesWhatItCannotTakeExactly) {
    EXPECT_FALSE(Fast(&nc::WriteInsertedFast, "123456789012345678", 3)); // 18 digits
    EXPECT_FALSE(Fast(&nc::WriteInsertedFast, "1-2", 3));
    EXPECT_FALSE(Fast(&nc::WriteRemovedFast, "1E3", 3));
    EXPECT_FALSE(Fast(&nc::WriteRemovedFast, "1234567890123456.5", 3)); // result of 19 digits
    EXPECT_FALSE(Fast(&nc::WriteDoubledFast, "-", 0));
}

} // namespace
