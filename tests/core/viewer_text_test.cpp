// SPDX-License-Identifier: GPL-3.0-or-later
// How the viewer reads a file's bytes as text: the encoding decided from the
// first bytes, rows decoded without ever failing, character boundaries.

#include "text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using viewer::TextEncoding;

// One detection case: head is the bytes looked at, whole tells whether they are the entire text or
// only its first part, and begin is the offset where the text starts after any byte order mark.
struct DetectCase {
    const char* name;
    std::string head;
    bool whole;
    TextEncoding encoding;
    std::uint64_t begin;
};

class Detection : public testing::TestWithParam<DetectCase> {};

TEST_P(Detection, ChoosesTheEncoding) {
    const DetectCase& test = GetParam();
    const viewer::TextForm form = viewer::DetectTextForm(test.head, test.whole);
    EXPECT_EQ(form.encoding, test.encoding);
    EXPECT_EQ(form.begin, test.begin);
}

// The same word in both encodings, so a decoding test can compare the CP932 form against the UTF-8
// one.
const std::string kTestUtf8 = "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88"; // テスト
const std::string kTestCp932 = "\x83\x65\x83\x58\x83\x67";            // テスト

// The name field becomes each test's name, so it must be unique and made of letters and digits
// only. A sequence cut off at the end counts against UTF-8 only when whole says no more bytes
// follow: "a" plus 7 of the word's 9 bytes stays UTF-8 as a part but becomes CP932 as a whole
// text. C3 BD alone is valid UTF-8, but C4 before ')' is not, so the half-width kana are CP932. A
// byte order mark decides even before invalid bytes, and its 3 bytes are skipped.
INSTANTIATE_TEST_SUITE_P(
    Viewer, Detection,
    testing::Values(DetectCase{"Empty", "", true, TextEncoding::Utf8, 0},
                    DetectCase{"Ascii", "O1000\r\nG01X1.\r\n", true, TextEncoding::Utf8, 0},
                    DetectCase{"Utf8", "(" + kTestUtf8 + ")\n", true, TextEncoding::Utf8, 0},
                    DetectCase{"Cp932", "(" + kTestCp932 + ")\n", true, TextEncoding::Cp932, 0},
                    DetectCase{"HalfWidthKana", "(\xC3\xBD\xC4)", true, TextEncoding::Cp932, 0},
                    DetectCase{"Bom", "\xEF\xBB\xBFG01", true, TextEncoding::Utf8, 3},
                    DetectCase{"BomBeforeInvalidBytes", "\xEF\xBB\xBF\x83\x65", true,
                               TextEncoding::Utf8, 3},
                    DetectCase{"Utf8CutAtTheEndOfAPart", "a" + kTestUtf8.substr(0, 7), false,
                               TextEncoding::Utf8, 0},
                    DetectCase{"Utf8CutAtTheEndOfTheText", "a" + kTestUtf8.substr(0, 7), true,
                               TextEncoding::Cp932, 0},
                    DetectCase{"BytesAfterTheNulDoNotCount", std::string("G01\0\x83\x65", 6), false,
                               TextEncoding::Utf8, 0},
                    DetectCase{"OverlongIsNotUtf8", "\xC0\xAF", true, TextEncoding::Cp932, 0}),
    [](const auto& test) { return test.param.name; });

// bytes go in; utf8 is the expected output, with each part that cannot be decoded replaced.
struct DecodeCase {
    const char* name;
    TextEncoding encoding;
    std::string bytes;
    std::string utf8;
};

class Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, ReplacesWhatIsNotText) {
    const DecodeCase& test = GetParam();
    viewer::RowDecoder decoder(test.encoding);
    EXPECT_EQ(decoder.ToUtf8(test.bytes), test.utf8);
    EXPECT_EQ(decoder.ToUtf8(test.bytes), test.utf8) << "the decoder keeps no state";
}

// U+FFFD, the replacement character, written in UTF-8.
const std::string kReplacement = "\xEF\xBF\xBD";

// FF, no CP932 byte, becomes one replacement, and so does the lead byte 83 cut off at the end; in
// UTF-8 a C3 followed by '(' is replaced alone and the '(' kept, and the surrogate ED A0 80 gives
// one replacement per byte. The half-width kana C3 BD C4 map to U+FF83, U+FF7D and U+FF84.
INSTANTIATE_TEST_SUITE_P(
    Viewer, Decoding,
    testing::Values(DecodeCase{"Cp932", TextEncoding::Cp932, "G01(" + kTestCp932 + ")",
                               "G01(" + kTestUtf8 + ")"},
                    DecodeCase{"Cp932HalfWidthKana", TextEncoding::Cp932, "\xC3\xBD\xC4",
                               "\xEF\xBE\x83\xEF\xBD\xBD\xEF\xBE\x84"},
                    DecodeCase{"Cp932InvalidByte", TextEncoding::Cp932,
                               "a\xFF"
                               "b",
                               "a" + kReplacement + "b"},
                    DecodeCase{"Cp932CutCharacter", TextEncoding::Cp932, "a\x83",
                               "a" + kReplacement},
                    DecodeCase{"Utf8", TextEncoding::Utf8, kTestUtf8, kTestUtf8},
                    DecodeCase{"Utf8InvalidBytes", TextEncoding::Utf8, "a\xC3(\xFF",
                               "a" + kReplacement + "(" + kReplacement},
                    DecodeCase{"Utf8Surrogate", TextEncoding::Utf8, "\xED\xA0\x80",
                               kReplacement + kReplacement + kReplacement},
                    DecodeCase{"Empty", TextEncoding::Cp932, "", ""}),
    [](const auto& test) { return test.param.name; });

// CharacterCut(text, limit, encoding) is expected to return the longest prefix of at most limit
// bytes that ends on a character boundary, and the whole size when the limit goes past the end.
TEST(ViewerCharacters, CutFallsOnACharacterBoundary) {
    // UTF-8: あ is three bytes; a limit inside it moves the whole character on.
    const std::string utf8 = "ab\xE3\x81\x82"
                             "c";
    // あ fills bytes 2-4, so limits 3 and 4 fall inside it and cut at 2, while limit 5 ends right
    // after it.
    EXPECT_EQ(viewer::CharacterCut(utf8, 3, TextEncoding::Utf8), 2u);
    EXPECT_EQ(viewer::CharacterCut(utf8, 4, TextEncoding::Utf8), 2u);
    EXPECT_EQ(viewer::CharacterCut(utf8, 5, TextEncoding::Utf8), 5u);
    EXPECT_EQ(viewer::CharacterCut(utf8, 10, TextEncoding::Utf8), utf8.size());
    // CP932: the second byte of ア is 'A', the second of ＞ (81 83) a lead byte.
    const std::string cp932 = "a\x81\x83\x83\x41";
    // ＞ fills 1-2 and ア 3-4: limit 2 cuts to 1, limits 3 and 4 to 3.
    EXPECT_EQ(viewer::CharacterCut(cp932, 2, TextEncoding::Cp932), 1u);
    EXPECT_EQ(viewer::CharacterCut(cp932, 3, TextEncoding::Cp932), 3u);
    EXPECT_EQ(viewer::CharacterCut(cp932, 4, TextEncoding::Cp932), 3u);
    // When not even the first character fits, the cut stays at the limit instead of dropping to 0.
    EXPECT_EQ(viewer::CharacterCut("\x83\x41", 1, TextEncoding::Cp932), 1u) << "never empty";
}

// StartsCharacter tells whether the byte right after before begins a character; 0x83 can be a lead
// byte or the second byte of ＞, so the answer depends on reading before from its start.
TEST(ViewerCharacters, Cp932SecondBytesStartNoCharacter) {
    const struct {
        std::string before;
        bool starts;
    } cases[] = {
        {"", true},
        {"G01", true},
        {"\x83", false},          // after the lead byte of ア
        {"\x83\x41", true},       // after ア
        {"\x81\x83", true},       // after ＞, whose second byte is in the lead range
        {"a\x81\x83\x83", false}, // after ＞ and a lead byte
        {"\xC3", true},           // after a half-width kana
    };
    for (const auto& test : cases) {
        EXPECT_EQ(viewer::StartsCharacter(test.before, TextEncoding::Cp932), test.starts)
            << testing::PrintToString(test.before);
    }
    // UTF-8 is expected to need no look-back here: after the byte 0x83 the next position still
    // counts as a start.
    EXPECT_TRUE(viewer::StartsCharacter("\x83", TextEncoding::Utf8));
}

} // namespace
