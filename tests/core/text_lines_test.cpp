// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_lines.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

// The line ends counted one line at a time.
std::size_t LinesEnded(const std::string& text) {
    nc::TextLines lines(text);
    std::string_view line;
    std::size_t count = 0;
    while (lines.Next(line))
        count += lines.terminated() ? 1 : 0;
    return count;
}

// Texts of every length around the sixteen-byte chunks, with CR LF split
// between chunks, lone CRs and LFs, and a CR at the very end.
TEST(TextLines, CountAndCopyTheLineEndsOfEveryText) {
    std::mt19937 random(7);
    const char bytes[] = {'\r', '\n', 'X', 'N', '\r', '\n'};
    for (std::size_t size = 0; size < 200; ++size) {
        for (int round = 0; round < 20; ++round) {
            std::string text;
            for (std::size_t i = 0; i < size; ++i)
                text += bytes[random() % sizeof bytes];
            SCOPED_TRACE(testing::PrintToString(text));
            nc::ByteBuffer out;
            out.Append("before");
            EXPECT_EQ(nc::AppendCountingLineEnds(text, out), LinesEnded(text));
            EXPECT_EQ(out.view(), "before" + text);
            EXPECT_EQ(nc::CountLineEnds(text), LinesEnded(text));
        }
    }
}

} // namespace
