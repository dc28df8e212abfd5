// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_edit_settings.h"

#include <gtest/gtest.h>

namespace {

// Settings are saved into a document, its Text() is parsed back, and the result is loaded into
// fresh structs. The values differ from the defaults (for example Restart and ControlBytes false,
// Start 100), so a field that was not stored would fail.
TEST(ProgramEditSettings, RoundTripThroughTheSettingsText) {
    app::RenumberSettings renumber{2, 100, 5, 4, false};
    app::CleanSettings clean{false, true, true, 2, true, true, 1};
    app::IniDocument document;
    app::SaveProgramEditSettings(document, renumber, clean);
    const auto read = app::IniDocument::Parse(document.Text());
    app::RenumberSettings renumberRead;
    app::CleanSettings cleanRead;
    app::LoadProgramEditSettings(read, renumberRead, cleanRead);
    EXPECT_EQ(renumberRead.Mode, 2);
    EXPECT_EQ(renumberRead.Start, 100);
    EXPECT_EQ(renumberRead.Step, 5);
    EXPECT_EQ(renumberRead.Width, 4);
    EXPECT_FALSE(renumberRead.Restart);
    EXPECT_FALSE(cleanRead.ControlBytes);
    EXPECT_TRUE(cleanRead.Comments && cleanRead.Numbers && cleanRead.UpperCase &&
                cleanRead.BlankLines);
    EXPECT_EQ(cleanRead.Blanks, 2);
    EXPECT_EQ(cleanRead.LineEnds, 1);
}

TEST(ProgramEditSettings, ValuesOutOfRangeGiveTheDefaults) {
    // Each value lies just outside its range or is not a number, and each falls back to its
    // default. Mode 3 becomes 0, Start -1 and Step 0 become 10, Width 10 becomes 0, Restart 2 and
    // Control x become true, and Blanks 7 and LineEnds -1 become 0.
    const auto document = app::IniDocument::Parse(
        "[Renumber]\r\nMode=3\r\nStart=-1\r\nStep=0\r\nWidth=10\r\nRestart=2\r\n"
        "[CleanUp]\r\nControl=x\r\nBlanks=7\r\nLineEnds=-1\r\n");
    app::RenumberSettings renumber;
    app::CleanSettings clean;
    app::LoadProgramEditSettings(document, renumber, clean);
    EXPECT_EQ(renumber.Mode, 0);
    EXPECT_EQ(renumber.Start, 10);
    EXPECT_EQ(renumber.Step, 10);
    EXPECT_EQ(renumber.Width, 0);
    EXPECT_TRUE(renumber.Restart);
    EXPECT_TRUE(clean.ControlBytes);
    EXPECT_EQ(clean.Blanks, 0);
    EXPECT_EQ(clean.LineEnds, 0);
}

} // namespace
