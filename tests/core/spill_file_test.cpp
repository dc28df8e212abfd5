// SPDX-License-Identifier: GPL-3.0-or-later
#include "huge_page_memory.h"
#include "spill_file.h"
#include "temp_dir.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testsupport::TempDir;

// One piece is one huge page, the same size that AllocateHugePage hands out.
constexpr std::size_t kPiece = platform::kHugePageBytes;

// Fills one piece with seed + index % 251, so the 'a' and 'k' pieces differ at every offset.
std::vector<char> Pattern(char seed) {
    std::vector<char> bytes(kPiece);
    for (std::size_t index = 0; index < bytes.size(); ++index)
        bytes[index] = static_cast<char>(seed + index % 251);
    return bytes;
}

// Counts the entries other than "." and "..". It returns -1 when the folder cannot be opened, so a
// folder that was never made fails the check against 0.
int Entries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return -1;
    int count = 0;
    while (const dirent* entry = ::readdir(dir))
        count += std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0;
    ::closedir(dir);
    return count;
}

// Two pieces are written back to back, and the second is mapped and changed at byte 7. After
// unmapping and mapping again, the change is still there and the rest is untouched, so a mapping
// writes through to the file. The first piece is then checked as well.
TEST(SpillFile, PiecesComeBackAsWrittenAndChangesThroughAMappingStay) {
    TempDir dir;
    const std::string folder = dir.path() + "/cache/tornwel";
    auto file = platform::SpillFile::Open(folder);
    ASSERT_NE(file, nullptr);
    // Unnamed: nothing is left in the folder, even while it is open.
    EXPECT_EQ(Entries(folder), 0);
    const auto first = Pattern('a'), second = Pattern('k');
    ASSERT_TRUE(file->Write(0, first.data(), kPiece));
    ASSERT_TRUE(file->Write(kPiece, second.data(), kPiece));

    auto* mapped = static_cast<char*>(file->Map(kPiece, kPiece));
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(std::memcmp(mapped, second.data(), kPiece), 0);
    mapped[7] = 'Z';
    platform::SpillFile::Unmap(mapped, kPiece);

    auto* again = static_cast<char*>(file->Map(kPiece, kPiece));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again[7], 'Z');
    EXPECT_EQ(std::memcmp(again + 8, second.data() + 8, kPiece - 8), 0);
    platform::SpillFile::Unmap(again, kPiece);
    auto* start = static_cast<char*>(file->Map(0, kPiece));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(std::memcmp(start, first.data(), kPiece), 0);
    platform::SpillFile::Unmap(start, kPiece);
}

// A path under a regular file can never become a folder, so Open returns nullptr instead of
// throwing.
TEST(SpillFile, AFolderThatCannotBeMadeGivesNone) {
    TempDir dir;
    const std::string file = dir.Write("file", "x");
    EXPECT_EQ(platform::SpillFile::Open(file + "/tornwel"), nullptr);
}

// Sets an environment variable for its lifetime.
class ScopedVariable final {
  public:
    // Records both the old value and whether there was one, so the destructor can restore an empty
    // old value rather than removing the variable. Only the name pointer is kept, so the name must
    // outlive the object; the string literals used here do.
    ScopedVariable(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        if (old) m_old = old;
        m_had = old != nullptr;
        ::setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (m_had)
            ::setenv(m_name, m_old.c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    // Copying is deleted so that the restore runs only once.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

// HOME is fixed so that the fallback folder is predictable.
TEST(SpillFile, FolderFollowsTheCacheHome) {
    const ScopedVariable home("HOME", "/home/op");
    {
        // The inner scope restores the HOME-only state before the relative cache home is tried.
        const ScopedVariable cache("XDG_CACHE_HOME", "/var/cache/op");
        EXPECT_EQ(platform::SpillFolder(), "/var/cache/op/tornwel");
    }
    // A relative cache home is ignored, as the base directory rules say.
    const ScopedVariable cache("XDG_CACHE_HOME", "cache");
    EXPECT_EQ(platform::SpillFolder(), "/home/op/.cache/tornwel");
}

// Two huge pages must each be aligned to kPiece, writable through their last byte, and free of
// overlap.
TEST(HugePageMemory, BlocksAreAlignedWritableAndApart) {
    void* first = platform::AllocateHugePage();
    void* second = platform::AllocateHugePage();
    for (void* block : {first, second}) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kPiece, 0u);
        std::memset(block, 0x5a, kPiece);
    }
    // The later block starts at least one whole piece after the earlier one.
    EXPECT_GE(std::max(first, second), static_cast<char*>(std::min(first, second)) + kPiece);
    EXPECT_EQ(static_cast<unsigned char*>(first)[kPiece - 1], 0x5a);
    platform::FreeHugePage(first);
    platform::FreeHugePage(second);
}

} // namespace
