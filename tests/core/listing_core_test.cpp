// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_mask.h"
#include "folder_reader.h"
#include "free_space.h"
#include "run_process.h"
#include "temp_dir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::TempDir;

// The passing field lists the names that pass, separated by blanks, in the order the names are
// tried.
struct MaskCase {
    const char* mask;
    const char* passing; // of X.NC x.nc X.NC1 X A.TXT B.DAT C.*
};

class FileMaskTest : public testing::TestWithParam<MaskCase> {};

// Builds the space-separated list of passing names, to compare as one string against the case.
TEST_P(FileMaskTest, PassesByExtension) {
    const filelist::FileMask mask(GetParam().mask);
    std::string passing;
    for (const char* name : {"X.NC", "x.nc", "X.NC1", "X", "A.TXT", "B.DAT", "C.*"}) {
        if (mask.Passes(name)) passing += std::string(passing.empty() ? "" : " ") + name;
    }
    EXPECT_EQ(passing, GetParam().passing) << GetParam().mask;
}

// Matching ignores case and compares whole extensions, so X.NC1 fails "*.NC". "*" alone passes
// only the name without a point. Both ',' and '|' separate masks, and a trailing empty part is
// ignored. A leading or middle empty part passes the extensionless name. Inside a list, "*.*"
// passes only the literal "C.*", though alone it passes everything.
INSTANTIATE_TEST_SUITE_P(Masks, FileMaskTest,
                         testing::Values(MaskCase{"*.*", "X.NC x.nc X.NC1 X A.TXT B.DAT C.*"},
                                         MaskCase{"*.NC", "X.NC x.nc"},
                                         MaskCase{"*.nc", "X.NC x.nc"}, MaskCase{"*", "X"},
                                         MaskCase{"*.NC,*.TXT", "X.NC x.nc A.TXT"},
                                         MaskCase{"*.NC|*.TXT", "X.NC x.nc A.TXT"},
                                         MaskCase{"*.NC,*.TXT|*.DAT", "X.NC x.nc A.TXT B.DAT"},
                                         MaskCase{"*.NC,", "X.NC x.nc"},
                                         MaskCase{",*.NC", "X.NC x.nc X"},
                                         MaskCase{"*.NC,*.*", "X.NC x.nc C.*"},
                                         MaskCase{"*.NC,,*.TXT", "X.NC x.nc X A.TXT"}));

// parts() splits the list at either separator and drops a trailing empty part. A single mask gives
// no parts.
TEST(FileMask, ListKeepsItsParts) {
    EXPECT_EQ(filelist::FileMask("*.NC,*.TXT|*.DAT").parts(),
              (std::vector<std::string>{"*.NC", "*.TXT", "*.DAT"}));
    EXPECT_EQ(filelist::FileMask("*.NC,").parts(), std::vector<std::string>{"*.NC"});
    EXPECT_TRUE(filelist::FileMask("*.NC").parts().empty());
}

// The free space is what an ordinary user can write, as df reports it: the
// blocks kept for root are not free to the user.
TEST(FreeBytes, AsDfShowsIt) {
    const TempDir dir;
    // df -B1 --output=avail prints a heading and then the bytes available to ordinary users in
    // this folder's file system.
    const auto result = testsupport::RunProcess({"/bin/df", "-B1", "--output=avail", dir.path()});
    ASSERT_EQ(result.status, 0) << result.err;
    std::istringstream lines(result.out);
    std::string heading;
    double available = -1;
    lines >> heading >> available;
    ASSERT_GE(available, 0) << result.out;
    const auto free = filelist::FreeBytes(dir.path());
    ASSERT_TRUE(free);
    // Other programs write meanwhile: a little drift, far below the reserved share.
    EXPECT_LE(std::abs(*free - available), 64.0 * 1024 * 1024 + available / 1000);
}

// Values below 1024 are shown in bytes, and larger ones in KB, MB or GB with three decimals.
// 1023.9995 GiB rounds to "1024.000GB" instead of moving to a larger unit, and exactly 1 TiB gives
// an empty string.
TEST(FreeSpaceText, FiveRanges) {
    const double kb = 1024;
    EXPECT_EQ(filelist::FreeSpaceText(0), "/ 0ﾊﾞｲﾄ Free");
    EXPECT_EQ(filelist::FreeSpaceText(1023), "/ 1023ﾊﾞｲﾄ Free");
    EXPECT_EQ(filelist::FreeSpaceText(1536), "/ 1.500KB Free");
    EXPECT_EQ(filelist::FreeSpaceText(kb * kb), "/ 1.000MB Free");
    EXPECT_EQ(filelist::FreeSpaceText(1.234 * kb * kb * kb), "/ 1.234GB Free");
    EXPECT_EQ(filelist::FreeSpaceText(1023.9995 * kb * kb * kb), "/ 1024.000GB Free");
    EXPECT_EQ(filelist::FreeSpaceText(kb * kb * kb * kb), "");
}

// Six entries are expected, so "." and ".." are not listed. Read-only mode gives "R", a leading
// dot gives "H" and a FIFO gives "S". A link to a folder counts as a folder, while a dangling link
// does not.
TEST(FolderReader, EntriesWithAttributes) {
    TempDir dir;
    dir.Write("A.NC", "12345");
    dir.Write(".hidden", "");
    dir.Write("SUB/x", "");
    ::chmod(dir.File("A.NC").c_str(), 0444);
    ::mkfifo(dir.File("pipe").c_str(), 0644);
    ::symlink("nowhere", dir.File("dangling").c_str());
    ::symlink("SUB", dir.File("linked").c_str());
    std::vector<filelist::FolderEntry> entries;
    ASSERT_EQ(filelist::ReadFolder(dir.path(), entries), 0);
    std::map<std::string, filelist::FolderEntry> byName;
    for (auto& entry : entries)
        byName[entry.name] = entry;
    ASSERT_EQ(byName.size(), 6u);
    EXPECT_EQ(byName["A.NC"].size, 5u);
    EXPECT_EQ(filelist::AttributeLetters(byName["A.NC"].attributes), "R");
    EXPECT_EQ(filelist::AttributeLetters(byName[".hidden"].attributes), "H");
    EXPECT_EQ(filelist::AttributeLetters(byName["pipe"].attributes), "S");
    EXPECT_TRUE(byName["SUB"].folder);
    EXPECT_TRUE(byName["linked"].folder);
    EXPECT_FALSE(byName["dangling"].folder);
}

// ReadFolder returns the errno: ENOENT for a missing path and ENOTDIR for a file. Write returns
// the path it wrote.
TEST(FolderReader, UnreadableFolderGivesTheReason) {
    TempDir dir;
    std::vector<filelist::FolderEntry> entries;
    EXPECT_EQ(filelist::ReadFolder(dir.File("missing"), entries), ENOENT);
    EXPECT_EQ(filelist::ReadFolder(dir.Write("file", ""), entries), ENOTDIR);
}

} // namespace
