// SPDX-License-Identifier: GPL-3.0-or-later
#include "nc_reader.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using testsupport::TempDir;

// Holds the lines read, whether the text ended with a break, and how many times the reader asked
// its question.
struct ReadResult {
    std::vector<std::string> lines;
    bool endsWithBreak = false;
    int questions = 0;
};

// The callback counts each question and always returns the same answer. Each view is turned into
// an owned string, so the stored lines stay valid after the reader is destroyed on return.
ReadResult ReadAll(const std::string& path, bool answer) {
    ReadResult result;
    nc::NcReader reader(path, [&] {
        ++result.questions;
        return answer;
    });
    std::string_view line;
    while (reader.Next(line))
        result.lines.emplace_back(line);
    result.endsWithBreak = reader.EndsWithBreak();
    return result;
}

struct TextCase {
    std::string bytes;
    std::vector<std::string> lines;
    bool endsWithBreak;
};

class LineBufferTest : public testing::TestWithParam<TextCase> {};

// These texts are neither empty nor start with NUL, so the reader must never ask, even though the
// answer would be yes.
TEST_P(LineBufferTest, SplitsAsTheLineBuffer) {
    TempDir dir;
    const auto& c = GetParam();
    const ReadResult result = ReadAll(dir.Write("F.NC", c.bytes), true);
    EXPECT_EQ(result.lines, c.lines);
    EXPECT_EQ(result.endsWithBreak, c.endsWithBreak);
    EXPECT_EQ(result.questions, 0);
}

// CR, LF and CR LF each end one line. In "A\r\r\nB" a lone CR then a CR LF give an empty line
// between A and B. A NUL ends the text: "A\0B\r\nC" gives only "A" with no final break, and
// "A\r\n\0B" gives "A" with its break.
INSTANTIATE_TEST_SUITE_P(Texts, LineBufferTest,
                         testing::Values(TextCase{"A\r\nB\r\n", {"A", "B"}, true},
                                         TextCase{"A\r\nB", {"A", "B"}, false},
                                         TextCase{"A\rB\nC", {"A", "B", "C"}, false},
                                         TextCase{"A\n\nB\n", {"A", "", "B"}, true},
                                         TextCase{"\r\n", {""}, true},
                                         TextCase{"A\r\r\nB", {"A", "", "B"}, false},
                                         TextCase{std::string("A\0B\r\nC", 6), {"A"}, false},
                                         TextCase{std::string("A\r\n\0B", 5), {"A"}, true}));

TEST(LineBuffer, BreaksAcrossReadBoundaries) {
    // A CR LF split by the 256 KiB read boundary is still one break, and a line
    // longer than the buffer arrives whole.
    TempDir dir;
    // chunk is 262144 bytes. A first line of chunk - 1 bytes puts its CR at the last byte of the
    // first read and the LF at the first byte of the next.
    const std::size_t chunk = std::size_t{1} << 18;
    std::string text(chunk - 1, 'a');
    text += "\r\nB\r\n";
    text += std::string(3 * chunk, 'c');
    const ReadResult result = ReadAll(dir.Write("BIG.NC", text), false);
    ASSERT_EQ(result.lines.size(), 3u);
    EXPECT_EQ(result.lines[0].size(), chunk - 1);
    EXPECT_EQ(result.lines[1], "B");
    EXPECT_EQ(result.lines[2].size(), 3 * chunk);
    EXPECT_FALSE(result.endsWithBreak);
}

// An empty file asks once, and both answers give no lines.
TEST(FileFormCheck, EmptyFileAsksAndReadsNothingEitherWay) {
    TempDir dir;
    const std::string path = dir.Write("EMPTY.NC", "");
    for (bool answer : {true, false}) {
        const ReadResult result = ReadAll(path, answer);
        EXPECT_EQ(result.questions, 1);
        EXPECT_TRUE(result.lines.empty());
        EXPECT_FALSE(result.endsWithBreak);
    }
}

// A leading NUL triggers the one question. With yes, "\0X" and the blank line give nothing, "Y\0Z"
// gives "Y", and "W" is kept. With no, nothing is read.
TEST(FileFormCheck, LeadingNulAnsweredYesReadsPiecesCutAtNul) {
    TempDir dir;
    const std::string path = dir.Write("NUL.NC", std::string("\0X\r\nY\0Z\r\n\r\nW", 13));
    const ReadResult yes = ReadAll(path, true);
    EXPECT_EQ(yes.questions, 1);
    EXPECT_EQ(yes.lines, (std::vector<std::string>{"Y", "W"}));
    EXPECT_TRUE(yes.endsWithBreak);
    const ReadResult no = ReadAll(path, false);
    EXPECT_TRUE(no.lines.empty());
}

// The 1200 bytes after the leading NUL line come out as 499 + 499 + 202.
TEST(FileFormCheck, LongLinesArriveIn499BytePieces) {
    TempDir dir;
    const std::string path =
        dir.Write("LONG.NC", std::string("\0\r\n", 3) + std::string(1200, 'a'));
    const ReadResult result = ReadAll(path, true);
    ASSERT_EQ(result.lines.size(), 3u);
    EXPECT_EQ(result.lines[0].size(), 499u);
    EXPECT_EQ(result.lines[1].size(), 499u);
    EXPECT_EQ(result.lines[2].size(), 202u);
}

// A NUL after the first byte raises no question. Reading just stops there, giving "AB".
TEST(FileFormCheck, NulInTheMiddleDoesNotAsk) {
    TempDir dir;
    const ReadResult result = ReadAll(dir.Write("MID.NC", std::string("AB\0CD", 5)), false);
    EXPECT_EQ(result.questions, 0);
    EXPECT_EQ(result.lines, std::vector<std::string>{"AB"});
}

// Both a missing path and a folder throw std::runtime_error from the constructor.
TEST(NcReader, MissingFileOrFolderCannotBeOpened) {
    TempDir dir;
    EXPECT_THROW(nc::NcReader(dir.File("NONE.NC"), {}), std::runtime_error);
    EXPECT_THROW(nc::NcReader(dir.path(), {}), std::runtime_error);
}

} // namespace
