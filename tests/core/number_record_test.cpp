// SPDX-License-Identifier: GPL-3.0-or-later
#include "number_record.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using Blocks = std::vector<std::pair<std::uint64_t, std::uint64_t>>; // value, ordinal
using Found = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

// One case: blocks passed to Add in order as (value, ordinal) pairs, the numbers asked for, and
// the expected (value, first ordinal) pairs.
struct RecordCase {
    const char* name;
    Blocks blocks;
    std::vector<std::uint64_t> asked;
    Found expected;
};

// Lets gtest name a failing case by its name field.
void PrintTo(const RecordCase& c, std::ostream* out) {
    *out << c.name;
}

// Turns FirstOrdinals' results into pairs that compare directly with the expected ones, in the
// order FirstOrdinals returns them.
Found FirstOrdinals(nc::NumberRecord& record, const std::vector<std::uint64_t>& asked) {
    Found found;
    for (const auto& number : record.FirstOrdinals(asked))
        found.emplace_back(number.value, number.ordinal);
    return found;
}

class NumberRecordRuns : public testing::TestWithParam<RecordCase> {};

// The first block of each number asked, however the numbers run.
TEST_P(NumberRecordRuns, GiveTheFirstOrdinalOfEachNumber) {
    const RecordCase& c = GetParam();
    nc::NumberRecord record;
    for (const auto& [value, ordinal] : c.blocks)
        record.Add(value, ordinal);
    // These short inputs never make the record give up, so complete() must hold before the answers
    // are checked.
    EXPECT_TRUE(record.complete());
    EXPECT_EQ(FirstOrdinals(record, c.asked), c.expected);
}

// A number asked for but never added is left out: "One" asks 4, 5 and 6 and gets only (5, 0). A
// number seen again keeps its earliest ordinal: in "StartingOver", 1 stays at 0, not 3.
// "LargeNumbers" runs up to UINT64_MAX - 1 and then falls to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberRecordRuns,
    testing::Values(
        RecordCase{"Nothing", {}, {1, 5}, {}},
        RecordCase{"One", {{5, 0}}, {4, 5, 6}, {{5, 0}}},
        RecordCase{"RisingByOne", {{1, 0}, {2, 1}, {3, 2}, {4, 3}}, {0, 2, 4, 5}, {{2, 1}, {4, 3}}},
        RecordCase{"RisingByTenEveryOtherBlock",
                   {{10, 0}, {20, 2}, {30, 4}, {40, 6}},
                   {15, 20, 40, 50},
                   {{20, 2}, {40, 6}}},
        RecordCase{"StartingOver",
                   {{1, 0}, {2, 1}, {3, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}},
                   {1, 3, 4},
                   {{1, 0}, {3, 2}, {4, 6}}},
        RecordCase{"RepeatedAndFalling",
                   {{7, 0}, {7, 1}, {7, 2}, {5, 3}, {3, 4}, {9, 5}},
                   {3, 5, 7, 9},
                   {{3, 4}, {5, 3}, {7, 0}, {9, 5}}},
        RecordCase{"AStepThatChanges",
                   {{1, 0}, {2, 1}, {3, 2}, {13, 3}, {23, 4}, {24, 5}},
                   {3, 13, 14, 23, 24},
                   {{3, 2}, {13, 3}, {23, 4}, {24, 5}}},
        RecordCase{"LargeNumbers",
                   {{UINT64_MAX - 2, 0}, {UINT64_MAX - 1, 1}, {1, 2}},
                   {1, UINT64_MAX - 1},
                   {{1, 2}, {UINT64_MAX - 1, 1}}}),
    [](const auto& row) { return std::string(row.param.name); });

// A program numbered every which way is not recorded: its runs would take
// memory without end; a new program is recorded afresh.
TEST(NumberRecord, GivesUpOnTooManyRunsUntilCleared) {
    nc::NumberRecord record;
    // The values jump about within 0..99 (ordinal 1 gives 19, 2 gives 38, 3 gives 57), so runs
    // keep breaking. After 100000 blocks the record gives up: complete() is false and
    // FirstOrdinals returns nothing.
    for (std::uint64_t ordinal = 0; ordinal < 100000; ++ordinal)
        record.Add((ordinal * 7919) % 100, ordinal);
    EXPECT_FALSE(record.complete());
    EXPECT_TRUE(record.FirstOrdinals({1, 2}).empty());
    // Clear() makes the record usable again; a single Add is then complete and answers ordinal 0.
    record.Clear();
    record.Add(5, 0);
    EXPECT_TRUE(record.complete());
    EXPECT_EQ(FirstOrdinals(record, {5}), (Found{{5, 0}}));
}

} // namespace
