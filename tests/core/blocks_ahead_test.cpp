// SPDX-License-Identifier: GPL-3.0-or-later
// Blocks read ahead on a thread of their own must be the reader's blocks, in
// order, with the reader's end state after them.

#include "blocks_ahead.h"
#include "nc_reader.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using testsupport::TempDir;

// Lines of every length and terminator, some longer than a read, with a NUL
// at `nulAt` when it is inside the text.
std::string RandomText(std::size_t size, std::size_t nulAt, unsigned seed) {
    // The seed makes each text repeatable, so a failing seed gives the same file again.
    std::mt19937 random(seed);
    const char* const ends[] = {"\r\n", "\n", "\r"};
    std::string text;
    while (text.size() < size) {
        // About one line in 200 is 400000 bytes long, longer than a read; the rest are under 80
        // bytes.
        const std::size_t length = random() % 200 == 0 ? 400000 : random() % 80;
        text += std::string(length, static_cast<char>('A' + random() % 26));
        text += ends[random() % 3];
    }
    // Callers pass SIZE_MAX when the text should have no NUL, since that index is never inside it.
    if (nulAt < text.size()) text[nulAt] = '\0';
    return text;
}

// Read gathers what one reading pass yields: the joined blocks, bytesDone after the last block and
// whether the reader stopped at a NUL.
struct Read {
    std::string text;
    std::uint64_t lastBytesDone = 0;
    bool endsAtNul = false;
};

// The reference pass takes blocks straight from the reader on the calling thread.
Read ReadDirectly(const std::string& path) {
    nc::NcReader reader(path, {});
    Read read;
    std::string_view block;
    while (reader.NextBlock(block)) {
        read.text.append(block);
        read.lastBytesDone = reader.bytesDone();
    }
    read.endsAtNul = reader.endsAtNul();
    return read;
}

Read ReadAhead(const std::string& path) {
    nc::NcReader reader(path, {});
    nc::BlocksAhead blocks(reader);
    Read read;
    std::string_view block;
    std::uint64_t done = 0;
    while (blocks.Next(block)) {
        read.text.append(block);
        // Each block must raise bytesDone by exactly its own size, so the count follows the blocks
        // handed out so far.
        EXPECT_EQ(blocks.bytesDone(), done + block.size());
        done = blocks.bytesDone();
        read.lastBytesDone = done;
    }
    // A further call once the blocks have run out must still return false.
    EXPECT_FALSE(blocks.Next(block));
    // The end state is read from the reader itself after BlocksAhead has given its last block.
    read.endsAtNul = reader.endsAtNul();
    return read;
}

struct AheadCase {
    const char* name;
    std::size_t size;
    std::size_t nulAt;
};

void PrintTo(const AheadCase& c, std::ostream* out) {
    *out << c.name;
}

class BlocksAheadReading : public testing::TestWithParam<AheadCase> {};

TEST_P(BlocksAheadReading, GivesTheReadersBlocks) {
    TempDir dir;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const std::string path =
            dir.Write("PART.NC", RandomText(GetParam().size, GetParam().nulAt, seed));
        const Read direct = ReadDirectly(path);
        const Read ahead = ReadAhead(path);
        ASSERT_EQ(ahead.text, direct.text) << "seed " << seed;
        EXPECT_EQ(ahead.lastBytesDone, direct.lastBytesDone);
        EXPECT_EQ(ahead.endsAtNul, direct.endsAtNul);
    }
}

// LargeCutAtANul puts a NUL at byte 4000000 of a 6000000-byte text, so reading ends before the
// file does.
INSTANTIATE_TEST_SUITE_P(Files, BlocksAheadReading,
                         testing::Values(AheadCase{"Small", 5000, SIZE_MAX},
                                         AheadCase{"Large", 6000000, SIZE_MAX},
                                         AheadCase{"LargeCutAtANul", 6000000, 4000000}),
                         [](const auto& row) { return std::string(row.param.name); });

// Left before the end, the thread stops with it.
TEST(BlocksAhead, StopsWhenLeftEarly) {
    TempDir dir;
    const std::string path = dir.Write("PART.NC", RandomText(6000000, SIZE_MAX, 4));
    // Each round takes from zero to five blocks and then lets blocks and reader go out of scope;
    // the test only finishes if leaving the scope returns each time.
    for (int taken = 0; taken < 6; ++taken) {
        nc::NcReader reader(path, {});
        nc::BlocksAhead blocks(reader);
        std::string_view block;
        for (int i = 0; i < taken; ++i)
            ASSERT_TRUE(blocks.Next(block));
    }
}

} // namespace
