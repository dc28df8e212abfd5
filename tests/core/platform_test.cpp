// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoding.h"
#include "local_time.h"
#include "main_state.h"
#include "paths.h"
#include "shown_names.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

using testsupport::Exists;
using testsupport::TempDir;

// JoinPath adds no second separator after root. SplitPath gives "/" as the folder of a top-level
// entry and "." for a bare name. WithoutTrailingSeparator strips every trailing separator but
// keeps root.
TEST(Paths, JoinAndSplit) {
    EXPECT_EQ(platform::JoinPath("/", "a"), "/a");
    EXPECT_EQ(platform::JoinPath("/nc", "a"), "/nc/a");
    EXPECT_EQ(platform::SplitPath("/nc/a.NC"),
              (std::pair<std::string, std::string>{"/nc", "a.NC"}));
    EXPECT_EQ(platform::SplitPath("/a"), (std::pair<std::string, std::string>{"/", "a"}));
    EXPECT_EQ(platform::SplitPath("a"), (std::pair<std::string, std::string>{".", "a"}));
    EXPECT_TRUE(platform::IsRootPath("/"));
    EXPECT_FALSE(platform::IsRootPath("/nc"));
    EXPECT_EQ(platform::WithoutTrailingSeparator("/nc//"), "/nc");
    EXPECT_EQ(platform::WithoutTrailingSeparator("/"), "/");
}

TEST(Paths, TypedPathsResolve) {
    // Typed paths resolve against the current folder /nc/work and the home folder /home/op.
    const auto resolve = [](const std::string& typed) {
        return platform::ResolveTypedPath(typed, "/nc/work", "/home/op");
    };
    EXPECT_EQ(resolve("~"), "/home/op");
    EXPECT_EQ(resolve("~/progs/"), "/home/op/progs");
    EXPECT_EQ(resolve("sub"), "/nc/work/sub");
    EXPECT_EQ(resolve(".."), "/nc");
    // Going up stops at root: the first two ".." reach "/", and the third stays there.
    EXPECT_EQ(resolve("../../.."), "/");
    // "." and ".." inside an absolute path are folded too: /a/./b/../c becomes /a/c.
    EXPECT_EQ(resolve("/a/./b/../c"), "/a/c");
    EXPECT_EQ(resolve("."), "/nc/work");
    EXPECT_EQ(resolve("~op"), "/nc/work/~op");     // only "~" itself is the home folder
    EXPECT_EQ(resolve("Ab/ｱｲ"), "/nc/work/Ab/ｱｲ"); // case and bytes kept
}

// 機械A用 in CP932 bytes, and the text it shows.
const std::string kCp932Folder = "\x8B\x40\x8A\x42\x41\x97\x70";
const std::string kShownFolder = "機械A用";

// Valid UTF-8 is kept as it is, and otherwise the bytes are read as CP932. If neither works, each
// byte becomes the code point of the same value, so 0x80 0xFF shows as U+0080 U+00FF.
TEST(ShownNames, NamesShowAsUtf8ElseCp932ElseLatin1) {
    EXPECT_EQ(platform::ShownText("O100.NC"), "O100.NC");
    EXPECT_EQ(platform::ShownText(kShownFolder), kShownFolder);
    EXPECT_EQ(platform::ShownText(kCp932Folder), kShownFolder);
    EXPECT_EQ(platform::ShownText("\x80\xFF"), "\u0080\u00FF"); // neither: byte by byte
}

// A typed name that no entry has byte for byte means the one entry that
// shows it; a name of its own, or two that show it, stay as typed.
TEST(ShownNames, ATypedNameMeansTheOneEntryThatShowsIt) {
    // The top folder holds the CP932-named folder with PART.NC. "both" holds two folders, one
    // named in CP932 bytes and one in UTF-8, which show the same text.
    TempDir dir;
    dir.Write(kCp932Folder + "/PART.NC", "x");
    dir.Write("both/" + kCp932Folder + "/.keep", "");
    dir.Write("both/" + kShownFolder + "/.keep", "");
    const auto nameFor = [&](const std::string& folder, const std::string& typed) {
        return platform::EntryNameFor(dir.File(folder), typed);
    };
    // The shown text maps to the CP932 entry, and exact bytes map to themselves. In "both" the
    // typed bytes exist as they are, so they win. A new name, or a folder that does not exist,
    // leaves the name as typed.
    EXPECT_EQ(nameFor("", kShownFolder), kCp932Folder);
    EXPECT_EQ(nameFor("", kCp932Folder), kCp932Folder);
    EXPECT_EQ(nameFor("both", kShownFolder), kShownFolder);
    EXPECT_EQ(nameFor("", "NEW"), "NEW");
    EXPECT_EQ(nameFor("missing", kShownFolder), kShownFolder);
    // PathOnDisk maps level by level while the levels exist. Below the missing "NEW" the rest
    // stays as typed, even the name that matches an entry above.
    EXPECT_EQ(platform::PathOnDisk(dir.File(kShownFolder + "/PART.NC")),
              dir.File(kCp932Folder + "/PART.NC"));
    EXPECT_EQ(platform::PathOnDisk(dir.File(kShownFolder + "/NEW/" + kShownFolder)),
              dir.File(kCp932Folder + "/NEW/" + kShownFolder));
    // The typed path is resolved against dir.path() and then mapped; the trailing separator is
    // dropped.
    EXPECT_EQ(platform::TypedPathOnDisk(kShownFolder + "/", dir.path(), "/home"),
              dir.File(kCp932Folder));
}

// Two entries of different bytes that show the same text: none is chosen.
TEST(ShownNames, TwoEntriesThatShowTheTypedNameLeaveItAsTyped) {
    TempDir dir;
    // "∪" has two spellings in CP932: 0x81BE and 0x879C.
    dir.Write("\x81\xBE/.keep", "");
    dir.Write("\x87\x9C/.keep", "");
    // Guards the premise: if both spellings did not show the same text, the check below would
    // prove nothing.
    ASSERT_EQ(platform::ShownText("\x81\xBE"), platform::ShownText("\x87\x9C"));
    const std::string shown = platform::ShownText("\x81\xBE");
    EXPECT_EQ(platform::EntryNameFor(dir.path(), shown), shown);
}

// Only an existing non-folder answers false. Write returns the path of the file it wrote.
TEST(IsFolder, MissingPathsCountAsFolders) {
    TempDir dir;
    EXPECT_TRUE(platform::IsFolder(dir.path()));
    EXPECT_TRUE(platform::IsFolder(dir.File("missing")));
    EXPECT_FALSE(platform::IsFolder(dir.Write("file.NC", "x")));
}

TEST(ForceFolderPath, CreatesEveryMissingLevel) {
    TempDir dir;
    // A trailing separator is accepted and each missing level is created. The call answers true
    // again when the path already exists.
    EXPECT_TRUE(platform::ForceFolderPath(dir.File("NEW/SUB/")));
    EXPECT_TRUE(platform::FolderExists(dir.File("NEW")));
    EXPECT_TRUE(platform::FolderExists(dir.File("NEW/SUB")));
    EXPECT_TRUE(platform::ForceFolderPath(dir.File("NEW/SUB"))); // exists already
}

TEST(ForceFolderPath, RootAndEmptyPathCreateNothing) {
    // Root, empty, and separators-only paths have nothing to create, and each answers false.
    EXPECT_FALSE(platform::ForceFolderPath("/"));
    EXPECT_FALSE(platform::ForceFolderPath(""));
    EXPECT_FALSE(platform::ForceFolderPath("//"));
}

TEST(ForceFolderPath, FailureStillAnswersTrue) {
    TempDir dir;
    const std::string file = dir.Write("file", "x");
    // Making a folder under a regular file fails, yet the answer is true; only Exists shows that
    // nothing was made.
    EXPECT_TRUE(platform::ForceFolderPath(file + "/sub"));
    EXPECT_FALSE(Exists(file + "/sub"));
}

TEST(CharSets, TypedCharacterAgainstASet) {
    // '.' is in the set, so CharNotInSet is false for it. '\\' is not in the set, so CharInSet is
    // false for it.
    EXPECT_TRUE(app::CharNotInSet('a', "/,;*?<>|."));
    EXPECT_FALSE(app::CharNotInSet('.', "/,;*?<>|."));
    EXPECT_TRUE(app::CharInSet('*', "/,;*?<>|."));
    EXPECT_FALSE(app::CharInSet('\\', "/,;*?<>|."));
}

TEST(Encoding, SettingsTextsRoundTrip) {
    // The texts cover ASCII, half-width katakana, kanji, a character outside CP932, text whose
    // CP932 bytes also read as valid UTF-8, and symbols with more than one mapping.
    for (const std::string text : {"ascii only", "ﾌｧｲﾙ ﾌｫﾙﾀﾞ", "変数リスト", "☃ not in CP932",
                                   "ﾃｩ looks like UTF-8 in CP932", "～−¢"}) {
        EXPECT_EQ(platform::FromSettingsEncoding(platform::ToSettingsEncoding(text)), text) << text;
    }
    // Text that CP932 cannot hold is written as UTF-8 with a byte-order mark. Text that fits is
    // written in CP932, so half-width "ｱ" is the single byte 0xB1.
    EXPECT_TRUE(platform::ToSettingsEncoding("☃").starts_with("\xEF\xBB\xBF"));
    EXPECT_EQ(platform::ToSettingsEncoding("ｱ"), "\xB1");
}

TEST(Encoding, InvalidUtf8IsKeptAsBytes) {
    // The bytes 0xFF 0xFE are not valid UTF-8, yet they must survive the round trip unchanged.
    const std::string raw = "bad\xFF\xFEname";
    EXPECT_FALSE(platform::IsValidUtf8(raw));
    EXPECT_EQ(platform::FromSettingsEncoding(platform::ToSettingsEncoding(raw)), raw);
}

TEST(Encoding, Utf8Validation) {
    EXPECT_TRUE(platform::IsValidUtf8("日本語 abc"));
    EXPECT_FALSE(platform::IsValidUtf8("\xC0\xAF"));     // overlong
    EXPECT_FALSE(platform::IsValidUtf8("\xED\xA0\x80")); // surrogate
    EXPECT_FALSE(platform::IsValidUtf8("\xE3\x81"));     // cut short
}

TEST(LocalTime, FormatsMinutes) {
    // Setting TZ and calling tzset make the result independent of the host's zone. A time of 0
    // formats as an empty string.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(platform::FormatLocalTime(1700000000), "2023-11-14 22:13");
    EXPECT_EQ(platform::FormatLocalTime(0), "");
}

} // namespace
