// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's search through the bytes of a file: repeated finds, match
// case, CP932 characters, the NUL that ends the text and the seams between
// the chunks read.

#include "byte_search.h"
#include "file_source.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <string>
#include <vector>

namespace {

using testsupport::TempDir;
using viewer::FileSource;
using viewer::SearchRequest;
using viewer::TextEncoding;
using Offsets = std::vector<std::uint64_t>;

class ViewerSearch : public testing::Test {
  protected:
    // emplace destroys any previous FileSource first, so one test may write a new file for each
    // case, as the seam test does; Find and Walk dereference m_file, so Write must run before
    // them.
    void Write(std::string_view bytes) { m_file.emplace(m_dir.Write("text", bytes)); }

    std::optional<std::uint64_t> Find(SearchRequest request) const {
        return viewer::FindForward(*m_file, request);
    }
    // Every match from `from` on, each search starting after the last match,
    // as repeated finds in the viewer do.
    Offsets Walk(SearchRequest request) const {
        Offsets found;
        while (const auto at = Find(request)) {
            found.push_back(*at);
            // Moving on by the needle's length means overlapping matches are not listed: with "aa"
            // in "aaa" only 0 would come back.
            request.from = *at + request.needle.size();
        }
        return found;
    }

    TempDir m_dir;
    std::optional<FileSource> m_file;
};

TEST_F(ViewerSearch, RepeatedFindsWalkThroughTheMatches) {
    Write("G01X1\nG01Y2\ng01Z3\nG01");
    // The text holds G01 at 0, 6 and 18 and g01 at 12, 21 bytes in all; the third field turns
    // match case on.
    EXPECT_EQ(Walk({"G01", 0, true}), (Offsets{0, 6, 18}));
    EXPECT_EQ(Walk({"G01", 0, false}), (Offsets{0, 6, 12, 18}));
    EXPECT_EQ(Walk({"g01", 0, true}), (Offsets{12}));
    EXPECT_EQ(Walk({"G01", 7, true}), (Offsets{18})) << "matches before the start are not found";
    // 21 is the file size, so the search starts at the end and finds nothing.
    EXPECT_EQ(Find({"G01", 21, true}), std::nullopt) << "no wrap to the start";
    // Y2 and the line break sit at 9 to 11 and g at 12, so a needle crossing the line break
    // matches case-insensitively at 9.
    EXPECT_EQ(Find({"Y2\ng", 0, false}), 9u);
    EXPECT_EQ(Find({"G02", 0, false}), std::nullopt);
    EXPECT_EQ(Find({"", 0, false}), std::nullopt);
}

TEST_F(ViewerSearch, MatchCaseLeavesNonLettersAlone) {
    // Offsets: [ at 5, * at 11, x at 12, X at 14; "*X" without match case finds "*x", while the
    // brackets and the plus sign match only as they are.
    Write("#100=[#1+2]*x\nX");
    EXPECT_EQ(Walk({"*X", 0, false}), (Offsets{11}));
    EXPECT_EQ(Walk({"[#1+2]", 0, true}), (Offsets{5}));
    EXPECT_EQ(Walk({"x", 0, false}), (Offsets{12, 14}));
}

TEST_F(ViewerSearch, TextAfterTheNulIsNotSearched) {
    // The explicit length keeps the NUL at 3 and the 7 bytes after it; the G01 at 8 lies behind
    // the NUL.
    Write(std::string("G01\0G02\nG01", 11));
    EXPECT_EQ(Walk({"G01", 0, true}), (Offsets{0}));
    EXPECT_EQ(Find({"G02", 0, true}), std::nullopt);
    // The bytes 1, NUL, G do occur at 2, yet a needle holding the NUL finds nothing.
    EXPECT_EQ(Find({std::string("1\0G", 3), 0, true}), std::nullopt);
}

TEST_F(ViewerSearch, CaseFoldingTouchesOnlyAsciiLetters) {
    // Every byte but NUL, twice, the second time one byte further on, so that
    // each byte also sits at another place in a word.
    std::string bytes;
    for (int value = 1; value < 256; ++value)
        bytes += static_cast<char>(value);
    // The first copy holds byte v at v - 1, the dot sits at 255 and the second copy holds v at v +
    // 255.
    bytes = bytes + "." + bytes;
    Write(bytes);
    const auto where = [&](char byte) {
        Offsets found;
        for (std::size_t at = bytes.find(byte); at != std::string::npos;
             at = bytes.find(byte, at + 1))
            found.push_back(at);
        return found;
    };
    for (int value = 1; value < 256; ++value) {
        const auto byte = static_cast<char>(value);
        Offsets expected = where(byte);
        // Only ASCII letters gain the offsets of their other case: 'A' (0x41) ^ 0x20 is 'a'
        // (0x61), so 'A' expects 64, 96, 320 and 352. For '.' where also counts the extra dot at
        // 255.
        if (std::isalpha(value) && value < 0x80) {
            const Offsets other = where(static_cast<char>(value ^ 0x20));
            expected.insert(expected.end(), other.begin(), other.end());
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(Walk({std::string(1, byte), 0, false}), expected) << value;
    }
}

// The literal is split before "A" and "C" because both are hex digits and would otherwise lengthen
// the \x escape before them. Laid out, ア is at 0-1, a lone 'A' at 2, ＞ at 3-4, 'A' at 5, ツ at 6-7
// and 'C' at 8.
TEST_F(ViewerSearch, Cp932MatchesStartAtCharacters) {
    // ア is 83 41 ('A' second), ＞ is 81 83, ツ is 83 63 ('c' second).
    Write("\x83\x41"
          "A\x81\x83\x41\x83\x63"
          "C");
    const auto cp932 = [](std::string needle, bool matchCase) {
        return SearchRequest{std::move(needle), 0, matchCase, TextEncoding::Cp932};
    };
    // Byte 1 is also 'A', but as the second byte of ア it starts no character.
    EXPECT_EQ(Walk(cp932("A", true)), (Offsets{2, 5}));
    EXPECT_EQ(Walk(cp932("a", false)), (Offsets{2, 5}));
    // Bytes 4-5 are also 83 41, but 4 is the second byte of ＞.
    EXPECT_EQ(Walk(cp932("\x83\x41", true)), (Offsets{0})) << "not inside ＞ A";
    EXPECT_EQ(Walk(cp932("c", false)), (Offsets{8})) << "not the second byte of ツ";
    // Folding 43 to 63 would turn the needle into ツ, so a second byte must be compared as it is.
    EXPECT_EQ(Walk(cp932("\x83\x43", false)), Offsets{}) << "ツ's second byte keeps its case";
    // The same bytes read as UTF-8 are single bytes, matched anywhere.
    EXPECT_EQ(Walk({"A", 0, true, TextEncoding::Utf8}), (Offsets{1, 2, 5}));
}

// Ｇ takes 3 bytes, so '(' is at 6, the bracketed word ends at 13, g01 is at 15 and G01 at 19; the
// full-width Ｇ01 never matches, as only ASCII letters fold.
TEST_F(ViewerSearch, Utf8TextMatchesWithAsciiCaseFolding) {
    const std::string text = "\xEF\xBC\xA7"
                             "01 (\xE5\x8A\xA0\xE5\xB7\xA5) g01 G01"; // Ｇ01 (加工) g01 G01
    Write(text);
    EXPECT_EQ(Walk({"(\xE5\x8A\xA0\xE5\xB7\xA5)", 0, true}), (Offsets{6}));
    EXPECT_EQ(Walk({"G01", 0, false}), (Offsets{15, 19}));
    EXPECT_EQ(Walk({"G01", 0, true}), (Offsets{19}));
}

// The needle's 10 bytes are placed at every offset from 724 to 2067, so it lies before, across and
// after the seams at 1024 and 2048 of chunks 1024 bytes long, passed as the request's fifth field.
TEST_F(ViewerSearch, MatchesAcrossChunkSeamsAreFound) {
    const std::string needle = "O9999(END)";
    constexpr std::size_t kChunk = 1024;
    for (std::size_t at = kChunk - 300; at < 2 * kChunk + 20; ++at) {
        std::string bytes(3 * kChunk, '.');
        bytes.replace(at, needle.size(), needle);
        Write(bytes);
        for (const bool matchCase : {true, false}) {
            EXPECT_EQ(Walk({needle, 0, matchCase, TextEncoding::Cp932, kChunk}), (Offsets{at}))
                << at;
        }
        // Stops at the first offset that fails, so one fault does not print a failure for every
        // offset.
        ASSERT_FALSE(HasFailure());
    }
}

TEST_F(ViewerSearch, FindsNearTheEndOfAFileOfMegabytes) {
    std::string bytes;
    while (bytes.size() < 9 * 1024 * 1024)
        bytes += "N10 G01X-12.345Y67.89F1000.\r\n";
    const std::size_t seam = SearchRequest{}.chunkBytes; // the first chunk's edge
    // 4 of the 9 bytes lie before the first chunk's edge and 5 after it, so the match straddles
    // the seam.
    bytes.replace(seam - 4, 9, "O1234(A)\n");
    bytes.replace(bytes.size() - 100, 9, "O1234(a)\n");
    Write(bytes);
    EXPECT_EQ(Walk({"o1234(A)", 0, false}), (Offsets{seam - 4, bytes.size() - 100}));
    EXPECT_EQ(Walk({"O1234(A)", 0, true}), (Offsets{seam - 4}));
    // Match case passes over the uppercase copy at seam - 4, which also lies before the start, and
    // finds the lowercase one 100 bytes before the end.
    EXPECT_EQ(Find({"O1234(a)", seam, true}), bytes.size() - 100);
}

} // namespace
