// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop_entry.h"
#include "desktop_programs.h"
#include "desktop_shortcut.h"
#include "key_file.h"
#include "temp_dir.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using extapps::DesktopShortcutText;
using extapps::MakeDesktopShortcut;
using testsupport::ListNames;
using testsupport::TempDir;

// Reads one key of the "Desktop Entry" group through the same key-file reader the editor lookup
// uses. An absent key gives "(missing)", so it never silently equals an expected empty value.
std::string Key(const std::string& text, const char* key) {
    const auto keys = extapps::KeyFileGroup(text, "Desktop Entry");
    const auto found = keys.find(key);
    return found == keys.end() ? "(missing)" : found->second;
}

// What a desktop would start from the entry: the Exec words and the folder.
void ExpectStarts(const std::string& text, const std::string& executable) {
    // Parses the entry the way a launcher would and expands Exec with the placeholder "FILE" as
    // the file to open. Getting exactly {executable, "FILE"} back proves the quoting written into
    // Exec reverses to a single word.
    const auto entry = extapps::ParseDesktopEntry(text);
    EXPECT_EQ(entry.Type, "Application");
    EXPECT_FALSE(entry.Terminal);
    // The expansion is an optional: it is empty when Exec cannot be split, for example on an
    // unclosed quote, and the ASSERT stops before dereferencing it.
    const auto words = extapps::ExpandDesktopExec(entry.Exec, "FILE");
    ASSERT_TRUE(words.has_value()) << entry.Exec;
    EXPECT_EQ(*words, (std::vector<std::string>{executable, "FILE"}));
    // Path must be the executable's folder. For "/usr/bin/tornwel" it is "/usr/bin". For the path
    // ending in a blank it is "/home/u/ lead and trail ", with its blanks kept, so the written
    // value must survive the reader's handling of spaces.
    EXPECT_EQ(Key(text, "Path"), fs::path(executable).parent_path().string());
}

// Each path exercises one hazard for the Exec value: blanks, quote characters, backslash, dollar
// and backtick, percent signs that look like field codes, raw line breaks and tabs, leading and
// trailing blanks, shell substitution text, a folder starting with a dash, and non-ASCII text.
// Every path must come back from ExpandDesktopExec as one unchanged word.
TEST(DesktopShortcutText, EveryExecutablePathComesBackWhole) {
    const std::string paths[] = {
        "/usr/bin/tornwel",
        "/home/u/My Programs/tornwel",
        "/home/u/a\"b`c$d\\e/tornwel",
        "/home/u/100%/%f %U/tornwel",
        "/home/u/new\nline/tab\there/cr\r/tornwel",
        "/home/u/ lead and trail /tornwel ",
        "/home/u/$(touch pwned);x/tornwel",
        "/home/u/-rf/tornwel",
        "/home/u/NC プログラム/tornwel",
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        // The second argument is the icon, given here as a theme name. Name stays "Tornwel" for
        // every path, including the one whose last part ends in a blank.
        const std::string text = DesktopShortcutText(path, "tornwel");
        ExpectStarts(text, path);
        // Each key stays on its own line: no raw line break leaks out.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
        // Name comes out as "Tornwel" even where the path's own file name differs by a trailing
        // blank, so it does not follow the path.
        EXPECT_EQ(Key(text, "Name"), "Tornwel");
        EXPECT_EQ(Key(text, "Icon"), "tornwel");
    }
}

// Pins the exact text and key order. Exec is quoted even when the path needs no quoting. Path is
// written unquoted and the icon path verbatim.
TEST(DesktopShortcutText, PlainPathReadsAsWritten) {
    EXPECT_EQ(DesktopShortcutText("/opt/tw/bin/tornwel", "/opt/tw/share/tornwel.svg"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Tornwel\n"
              "Exec=\"/opt/tw/bin/tornwel\"\n"
              "Path=/opt/tw/bin\n"
              "Icon=/opt/tw/share/tornwel.svg\n"
              "Terminal=false\n");
}

// Inside quotes "%%" becomes one percent sign. A lone "%" just before the closing quote is kept
// literally rather than making the whole Exec unusable.
TEST(DesktopExec, DoubledPercentInsideQuotesIsOnePercent) {
    EXPECT_EQ(extapps::ExpandDesktopExec("\"/a/100%%\" %f", "F"),
              (std::vector<std::string>{"/a/100%", "F"}));
    EXPECT_EQ(extapps::ExpandDesktopExec("\"/a/%\" %f", "F"),
              (std::vector<std::string>{"/a/%", "F"}));
}

// ShortcutIcon looks for installed icons under the folder above bin, i.e. "prefix", in
// share/icons/hicolor. With none present it returns the theme name. Once both sizes exist the
// scalable SVG is returned over the 48x48 PNG.
TEST(ShortcutIcon, InstalledIconBelowThePrefixElseTheThemeName) {
    TempDir dir;
    const std::string executable = dir.Write("prefix/bin/tornwel", "");
    EXPECT_EQ(extapps::ShortcutIcon(executable), "tornwel");
    const std::string png = dir.Write("prefix/share/icons/hicolor/48x48/apps/tornwel.png", "");
    EXPECT_EQ(extapps::ShortcutIcon(executable), png);
    const std::string svg = dir.Write("prefix/share/icons/hicolor/scalable/apps/tornwel.svg", "");
    EXPECT_EQ(extapps::ShortcutIcon(executable), svg);
}

// The desktop folder has a non-ASCII name and does not exist until MakeDesktopShortcut creates it.
// The executable lives in a folder whose name contains a blank.
class ShortcutFile : public ::testing::Test {
  protected:
    std::string Desktop() const { return m_dir.File("home/デスクトップ"); }
    std::string Shortcut() const { return Desktop() + "/Tornwel.desktop"; }

    TempDir m_dir;
    // Initialised from m_dir, which works only because m_dir is declared first and so is
    // constructed first.
    std::string m_executable = m_dir.Write("app dir/bin/tornwel", "");
};

// MakeDesktopShortcut returns the path of the file it wrote. Masking with 07777 keeps the setuid,
// setgid and sticky bits in the comparison, so the mode must be exactly 0755.
TEST_F(ShortcutFile, IsWrittenExecutableIntoAMissingDesktopFolder) {
    EXPECT_EQ(MakeDesktopShortcut(Desktop(), m_executable), Shortcut());
    ExpectStarts(testsupport::ReadFile(Shortcut()), m_executable);
    struct stat status {};
    ASSERT_EQ(::stat(Shortcut().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0755u);
}

TEST_F(ShortcutFile, SecondShortcutReplacesTheFirstAndLeavesNothingElse) {
    // A stale shortcut with mode 0600 exists beforehand. After two runs the folder holds only that
    // one name, so no temporary or backup file is left behind, and the mode is set to 0755 instead
    // of being kept from the old file.
    m_dir.Write("home/デスクトップ/Tornwel.desktop", "[Desktop Entry]\nExec=/old/tornwel\n");
    ::chmod(Shortcut().c_str(), 0600);
    MakeDesktopShortcut(Desktop(), m_executable);
    MakeDesktopShortcut(Desktop(), m_executable);
    EXPECT_EQ(ListNames(Desktop()), "Tornwel.desktop");
    ExpectStarts(testsupport::ReadFile(Shortcut()), m_executable);
    struct stat status {};
    ASSERT_EQ(::stat(Shortcut().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0755u);
}

// The byte 0xff cannot occur in UTF-8. The expected error is EILSEQ, and the desktop folder must
// still not exist, so the check happens before any folder is created.
TEST_F(ShortcutFile, PathThatIsNotUtf8IsRefusedAndNothingIsWritten) {
    try {
        MakeDesktopShortcut(Desktop(), m_dir.File("bad\xff/tornwel"));
        // Reached only when nothing was thrown. An exception of another type escapes the catch and
        // fails the test by itself.
        ADD_FAILURE() << "no error";
    } catch (const std::system_error& failure) {
        EXPECT_EQ(failure.code().value(), EILSEQ);
    }
    EXPECT_FALSE(testsupport::Exists(Desktop()));
}

// The desktop argument names a regular file. The call must throw and leave that file's content as
// it was.
TEST_F(ShortcutFile, UnwritableDesktopIsAnError) {
    const std::string notAFolder = m_dir.Write("home/file", "x");
    EXPECT_THROW(MakeDesktopShortcut(notAFolder, m_executable), std::system_error);
    EXPECT_EQ(testsupport::ReadFile(notAFolder), "x");
}

// FirstProgramFound returns the full path of the first candidate, in the candidate list's order,
// that is an executable non-folder entry in any search folder. It returns "" when there is none.
// The expectations below rely on kCalculatorPrograms listing gnome-calculator before galculator
// and galculator before xcalc.
TEST(FirstProgramFound, CandidateOrderDecidesAndOnlyProgramsCount) {
    TempDir dir;
    const auto program = [&](const std::string& name, mode_t mode) {
        const std::string path = dir.Write(name, "#!/bin/sh\n");
        ::chmod(path.c_str(), mode);
        return path;
    };
    const std::vector<std::string> searchPath = {dir.File("a"), dir.File("b")};
    const auto& candidates = extapps::kCalculatorPrograms;
    EXPECT_EQ(extapps::FirstProgramFound(candidates, searchPath), "");
    // Neither a file without execute bits nor a folder with a candidate's name counts.
    program("a/gnome-calculator", 0644);         // not executable
    fs::create_directories(dir.File("a/kcalc")); // a folder
    EXPECT_EQ(extapps::FirstProgramFound(candidates, searchPath), "");
    const std::string xcalc = program("a/xcalc", 0755);
    EXPECT_EQ(extapps::FirstProgramFound(candidates, searchPath), xcalc);
    // Found in the second search folder, it still beats the match in the first one: candidate
    // order outranks search-path order.
    const std::string galculator = program("b/galculator", 0755);
    EXPECT_EQ(extapps::FirstProgramFound(candidates, searchPath), galculator);
    const std::string gnome = program("b/gnome-calculator", 0755);
    EXPECT_EQ(extapps::FirstProgramFound(candidates, searchPath), gnome);
    // The same folders hold nothing from the settings list, so a different candidate list finds
    // nothing.
    EXPECT_EQ(extapps::FirstProgramFound(extapps::kSettingsPrograms, searchPath), "");
}

} // namespace
