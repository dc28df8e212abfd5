// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoding.h"
#include "ini_document.h"
#include "settings_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;

// A missing file leaves every field at its default and overwrites what was there before. The
// FileMask set just before loading proves this.
TEST(SettingsFile, MissingFileGivesEveryDefault) {
    TempDir dir;
    app::MainState state;
    state.FileMask = "changed";
    app::LoadSettings(dir.File("tornwel.INI"), state);
    EXPECT_EQ(state.Bounds.Left, 10);
    EXPECT_EQ(state.Bounds.Top, 10);
    EXPECT_EQ(state.Bounds.Width, 560);
    EXPECT_EQ(state.Bounds.Height, 380);
    EXPECT_EQ(state.ColumnWidths, (std::array<int, 5>{180, 60, 140, 120, 40}));
    // The default folder is whatever DefaultStartFolder gives, not a fixed path.
    EXPECT_EQ(state.CurrentDir, app::DefaultStartFolder());
    EXPECT_EQ(state.FileMask, "*.*");
    EXPECT_EQ(state.SortKey, "N");
    EXPECT_EQ(state.SortDirection, "U");
    EXPECT_EQ(state.NoChgChar, "ONGMSDHTP");
    EXPECT_EQ(state.EditApp, "");
    // Every slot defaults to an empty command and name with the flag "N".
    for (const auto& slot : state.OutApps) {
        EXPECT_EQ(slot.CommandText, "");
        EXPECT_EQ(slot.ArgFlag, "N");
        EXPECT_EQ(slot.SettingName, "");
    }
}

// The values sit at the edges: a negative Left, column widths of 0 and 1, a mask with commas and a
// bar, a command with trailing blanks, an empty flag, quotes, and a name with a leading blank. All
// of these must survive, even though blanks around a value written by hand are dropped on load
// (see OddValuesReadAsTheFileSays).
TEST(SettingsFile, RoundTripKeepsEveryValue) {
    TempDir dir;
    app::MainState saved;
    saved.Bounds = {-120, 0, 800, 612};
    saved.ColumnWidths = {200, 1, 0, 99, 41};
    saved.CurrentDir = "/data/NC プログラム/☃ snow"; // the snowman is not in Shift-JIS
    saved.FileMask = "*.NC,*.TXT|*.DAT";
    saved.SortKey = "D";
    saved.SortDirection = "D";
    saved.NoChgChar = "XYZ";
    saved.EditApp = "/usr/bin/gedit";
    saved.OutApps[2] = {"/usr/bin/kate  ", "", "ｴﾃﾞｨﾀ"};
    saved.OutApps[25] = {"\"quoted\"", "Y", " lead"};
    app::SaveSettings(dir.File("t.INI"), saved);
    app::MainState loaded;
    app::LoadSettings(dir.File("t.INI"), loaded);
    EXPECT_EQ(loaded.Bounds.Left, -120);
    EXPECT_EQ(loaded.Bounds.Top, 0);
    EXPECT_EQ(loaded.Bounds.Width, 800);
    EXPECT_EQ(loaded.Bounds.Height, 612);
    EXPECT_EQ(loaded.ColumnWidths, saved.ColumnWidths);
    EXPECT_EQ(loaded.CurrentDir, saved.CurrentDir);
    EXPECT_EQ(loaded.FileMask, saved.FileMask);
    EXPECT_EQ(loaded.SortKey, "D");
    EXPECT_EQ(loaded.SortDirection, "D");
    EXPECT_EQ(loaded.NoChgChar, "XYZ");
    EXPECT_EQ(loaded.EditApp, saved.EditApp);
    // Compares every slot, including the ones left at their defaults.
    for (int i = 0; i < app::kOutAppCount; ++i) {
        EXPECT_EQ(loaded.OutApps[i].CommandText, saved.OutApps[i].CommandText) << i;
        EXPECT_EQ(loaded.OutApps[i].ArgFlag, saved.OutApps[i].ArgFlag) << i;
        EXPECT_EQ(loaded.OutApps[i].SettingName, saved.OutApps[i].SettingName) << i;
    }
}

// With no byte-order mark, and with every character encodable, the file decodes as CP932. Sections
// and keys follow a fixed order with CRLF ends: Main, Setting, Application, Renumber, CleanUp.
TEST(SettingsFile, WrittenInKeyOrderAndCp932WhenPossible) {
    TempDir dir;
    app::MainState state;
    state.CurrentDir = "/nc/ﾌﾟﾛｸﾞﾗﾑ";
    app::SaveSettings(dir.File("t.INI"), state);
    const std::string bytes = ReadFile(dir.File("t.INI"));
    EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF"));
    const std::string text = *platform::Cp932ToUtf8(bytes);
    EXPECT_TRUE(text.starts_with("[Main]\r\nTop=10\r\nLeft=10\r\nHeight=380\r\nWidth=560\r\n"
                                 "Name_w=180\r\nSize_w=60\r\nType_w=140\r\nModified_w=120\r\n"
                                 "Attributes_w=40\r\nDirPath=/nc/ﾌﾟﾛｸﾞﾗﾑ\r\nFileMask=*.*\r\n"
                                 "[Setting]\r\nFileSort=N\r\nSortMuki=U\r\nNoChgChar=ONGMSDHTP\r\n"
                                 "[Application]\r\nEditApp=\r\nOutAppA=\r\nOutAppA_F=N\r\n"
                                 "OutAppA_N=\r\nOutAppB=\r\n"))
        << text;
    // The Renumber and CleanUp sections are written with their defaults even though this test
    // never sets them.
    EXPECT_TRUE(text.ends_with("OutAppZ=\r\nOutAppZ_F=N\r\nOutAppZ_N=\r\n"
                               "[Renumber]\r\nMode=0\r\nStart=10\r\nStep=10\r\nWidth=0\r\n"
                               "Restart=1\r\n[CleanUp]\r\nControl=1\r\nComments=0\r\nNumbers=0\r\n"
                               "Blanks=0\r\nUpper=0\r\nBlankLines=0\r\nLineEnds=0\r\n"))
        << text;
}

// Section and key names match regardless of case. A number that does not parse, or is empty, keeps
// its default: 10 for top, 560 for Width. A text value that is present but empty is kept as empty
// rather than taking its default "N".
TEST(SettingsFile, OddValuesReadAsTheFileSays) {
    TempDir dir;
    const auto path = dir.Write("t.INI", "[main]\r\ntop=abc\r\nLeft = 25 \r\nWidth=\r\n"
                                         "[Application]\r\nOutAppC_F=\r\nOutAppD_F=Y\r\n");
    app::MainState state;
    app::LoadSettings(path, state);
    EXPECT_EQ(state.Bounds.Top, 10);  // not a number: the default
    EXPECT_EQ(state.Bounds.Left, 25); // names ignore case, blanks around values
    EXPECT_EQ(state.Bounds.Width, 560);
    EXPECT_EQ(state.OutApps[2].ArgFlag, ""); // present but empty: the empty text
    EXPECT_EQ(state.OutApps[3].ArgFlag, "Y");
    EXPECT_EQ(state.OutApps[4].ArgFlag, "N");
}

// A comment line, an unknown key in a known section and an unknown section all survive a load and
// save, and Top keeps the value it was loaded with.
TEST(SettingsFile, KeepsWhatElseTheFileHolds) {
    TempDir dir;
    const auto path = dir.Write("t.INI", "; written by hand\r\n[Main]\r\nTop=5\r\nExtra=1\r\n"
                                         "[Mine]\r\nKey=Value\r\n");
    app::MainState state;
    app::LoadSettings(path, state);
    app::SaveSettings(path, state);
    const app::IniDocument document =
        app::IniDocument::Parse(*platform::Cp932ToUtf8(ReadFile(path)));
    EXPECT_EQ(document.Value("Main", "Extra"), "1");
    EXPECT_EQ(document.Value("Mine", "Key"), "Value");
    EXPECT_EQ(document.Value("Main", "Top"), "5");
    EXPECT_TRUE(ReadFile(path).starts_with("; written by hand\r\n"));
}

// Root is skipped because permission bits do not stop it. Mode 0500 leaves the folder readable and
// searchable but not writable, so the save throws and the file keeps its old bytes.
TEST(SettingsFile, UnwritableFolderThrowsAndKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    const auto path = dir.Write("ro/t.INI", "[Main]\r\nTop=5\r\n");
    ::chmod(dir.File("ro").c_str(), 0500);
    EXPECT_THROW(app::SaveSettings(path, app::MainState{}), std::system_error);
    EXPECT_EQ(ReadFile(path), "[Main]\r\nTop=5\r\n");
}

// A folder standing at the settings path makes the save throw instead of writing.
TEST(SettingsFile, FolderInTheWayThrows) {
    TempDir dir;
    dir.Write("t.INI/inside", "");
    EXPECT_THROW(app::SaveSettings(dir.File("t.INI"), app::MainState{}), std::system_error);
}

// Blanks around the number and a leading + are accepted. Letters, a fraction, the empty text and a
// value too large for the result all give nothing.
TEST(IniInteger, ReadsOnlyWholeNumbers) {
    EXPECT_EQ(app::ParseIniInteger("-12"), -12);
    EXPECT_EQ(app::ParseIniInteger(" 7 "), 7);
    EXPECT_EQ(app::ParseIniInteger("+3"), 3);
    EXPECT_FALSE(app::ParseIniInteger("abc"));
    EXPECT_FALSE(app::ParseIniInteger("1.5"));
    EXPECT_FALSE(app::ParseIniInteger(""));
    EXPECT_FALSE(app::ParseIniInteger("99999999999"));
}

} // namespace
