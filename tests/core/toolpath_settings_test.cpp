// SPDX-License-Identifier: GPL-3.0-or-later
// The interpretation settings in the section Toolpath of the settings file.

#include "ini_document.h"
#include "temp_dir.h"
#include "toolpath_settings.h"

#include <gtest/gtest.h>

namespace {

using toolpath::Machine;
using toolpath::ToolpathSettings;

// Checks reading, defaulting and saving of the Toolpath section of the settings file.
// ReadToolpathSettings takes a parsed IniDocument and keeps each default where a key is missing or
// its text is refused. IncrementDecimalsFromText and IncrementText convert between an increment
// such as 0.001 and its count of decimals. SaveToolpathSettings writes the section into an
// existing file that LoadToolpathSettings reads back, and the file's other sections must still be
// there afterwards.
TEST(ToolpathSettings, ReadFromTheIni) {
    const auto document = app::IniDocument::Parse(
        "[Main]\r\nLeft=1\r\n[Toolpath]\r\nMachine=lathe\r\nIncrement=0.01\r\nRapidRate=5000\r\n"
        "PeckClearance=0.25\r\nMaxSpindle=2500\r\n");
    // Increment=0.01 becomes two decimals; the [Main] section before it plays no part.
    const ToolpathSettings settings = toolpath::ReadToolpathSettings(document);
    EXPECT_EQ(settings.machine, Machine::Lathe);
    EXPECT_EQ(settings.incrementDecimals, 2);
    EXPECT_DOUBLE_EQ(settings.rapidRate, 5000);
    EXPECT_DOUBLE_EQ(settings.peckClearance, 0.25);
    EXPECT_DOUBLE_EQ(settings.maxSpindle, 2500);
}

TEST(ToolpathSettings, MissingOrUnreadableKeysKeepTheDefaults) {
    // All three texts must leave every default: no text, an empty section, and a section where
    // each value is refused. The refused values are an unknown machine, an increment that is not a
    // power of ten, a negative rate, a non-number and infinity.
    for (const char* text : {"", "[Toolpath]\r\n",
                             "[Toolpath]\r\nMachine=drill\r\nIncrement=0.5\r\nRapidRate=-1\r\n"
                             "PeckClearance=abc\r\nMaxSpindle=inf\r\n"}) {
        const ToolpathSettings settings =
            toolpath::ReadToolpathSettings(app::IniDocument::Parse(text));
        EXPECT_EQ(settings.machine, Machine::Mill) << text;
        EXPECT_EQ(settings.incrementDecimals, 3) << text;
        EXPECT_DOUBLE_EQ(settings.rapidRate, 10000) << text;
        EXPECT_DOUBLE_EQ(settings.peckClearance, 0.1) << text;
        EXPECT_DOUBLE_EQ(settings.maxSpindle, 4000) << text;
    }
}

TEST(ToolpathSettings, IncrementTexts) {
    // Powers of ten from 1 to 0.000001 are accepted, written plainly, with a bare leading point or
    // as an exponent. IncrementText must give a text that reads back to the same count.
    const std::vector<std::pair<std::string, int>> cases = {
        {"1", 0}, {"0.1", 1}, {"0.001", 3}, {".001", 3}, {"1e-4", 4}, {"0.000001", 6}};
    for (const auto& [text, decimals] : cases) {
        EXPECT_EQ(toolpath::IncrementDecimalsFromText(text), decimals) << text;
        EXPECT_EQ(toolpath::IncrementDecimalsFromText(toolpath::IncrementText(decimals)), decimals);
    }
    // 0.002 is not a power of ten, 10 is above 1, 0.0000001 needs seven decimals, and empty or
    // non-numeric text has no value.
    for (const char* text : {"0.002", "10", "0.0000001", "", "x"}) {
        EXPECT_FALSE(toolpath::IncrementDecimalsFromText(text).has_value()) << text;
    }
}

TEST(ToolpathSettings, SavedBesideTheOtherSettings) {
    testsupport::TempDir dir;
    // The file already holds two other sections so the test can check that saving keeps them.
    const std::string path =
        dir.Write("tornwel.INI", "[Main]\r\nLeft=7\r\n[Other]\r\nKey=Value\r\n");
    ToolpathSettings settings;
    settings.machine = Machine::Lathe;
    settings.incrementDecimals = 4;
    settings.rapidRate = 12345.5;
    settings.peckClearance = 0.05;
    settings.maxSpindle = 3000;
    toolpath::SaveToolpathSettings(path, settings);
    const ToolpathSettings read = toolpath::LoadToolpathSettings(path);
    EXPECT_EQ(read.machine, Machine::Lathe);
    EXPECT_EQ(read.incrementDecimals, 4);
    EXPECT_DOUBLE_EQ(read.rapidRate, 12345.5);
    EXPECT_DOUBLE_EQ(read.peckClearance, 0.05);
    EXPECT_DOUBLE_EQ(read.maxSpindle, 3000);
    const std::string text = testsupport::ReadFile(path);
    EXPECT_NE(text.find("Left=7"), std::string::npos);
    EXPECT_NE(text.find("Key=Value"), std::string::npos);
    // The section is written with CR LF endings, machine first and then the increment as text, so
    // four decimals give 0.0001.
    EXPECT_NE(text.find("[Toolpath]\r\nMachine=lathe\r\nIncrement=0.0001\r\n"), std::string::npos);
}

} // namespace
