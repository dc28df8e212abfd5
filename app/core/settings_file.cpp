// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_file.h"

#include "atomic_file.h"
#include "encoding.h"
#include "ini_document.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace app {
namespace {

// Section names shared by LoadSettings and SaveSettings. A key written under one section is only
// found again under that same section.
constexpr const char* kMain = "Main";
constexpr const char* kSetting = "Setting";
constexpr const char* kApplication = "Application";

// Key names for the list's columns, in column order. Index i matches state.ColumnWidths[i] and the
// default widths in LoadSettings.
constexpr std::array<const char*, kColumnCount> kWidthKeys = {"Name_w", "Size_w", "Type_w",
                                                              "Modified_w", "Attributes_w"};

// Turns the slot number into a letter after "OutApp". For example, slot 0 with "_F" gives
// "OutAppA_F", and slot 2 with "" gives "OutAppC".
std::string SlotKey(int slot, const char* suffix) {
    return std::string("OutApp") + static_cast<char>('A' + slot) + suffix;
}

// A file that cannot be opened gives an empty document. A first start then loads every default,
// and a first save builds the file from nothing. The bytes are read raw and converted from the
// settings encoding before parsing.
IniDocument ReadDocument(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    return IniDocument::Parse(platform::FromSettingsEncoding(bytes));
}

// Reads one key into a field, with the caller's default used when the key is absent.
class Reader {
  public:
    explicit Reader(const IniDocument& document) : m_document(document) {}
    void Text(const char* section, const char* key, std::string& field,
              const char* fallback) const {
        // A key that is present with an empty value gives the empty text, not the fallback.
        field = m_document.Value(section, key).value_or(fallback);
    }
    void Integer(const char* section, const char* key, int& field, int fallback) const {
        const auto value = m_document.Value(section, key);
        // A value that ParseIniInteger rejects also gives the fallback. For example, "Width=abc"
        // leaves Width at 560.
        field = value ? ParseIniInteger(*value).value_or(fallback) : fallback;
    }

  private:
    const IniDocument& m_document;
};

} // namespace

std::string DefaultStartFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

void LoadSettings(const std::string& path, MainState& state) {
    const IniDocument document = ReadDocument(path);
    const Reader read(document);
    read.Integer(kMain, "Left", state.Bounds.Left, 10);
    read.Integer(kMain, "Top", state.Bounds.Top, 10);
    read.Integer(kMain, "Height", state.Bounds.Height, 380);
    read.Integer(kMain, "Width", state.Bounds.Width, 560);
    // Defaults for the five columns, in kWidthKeys order.
    const std::array<int, kColumnCount> widths = {180, 60, 140, 120, 40};
    for (int i = 0; i < kColumnCount; ++i) {
        read.Integer(kMain, kWidthKeys[i], state.ColumnWidths[i], widths[i]);
    }
    // The temporary string from DefaultStartFolder lives to the end of the full expression, so its
    // c_str pointer stays valid while Text copies it.
    read.Text(kMain, "DirPath", state.CurrentDir, DefaultStartFolder().c_str());
    read.Text(kMain, "FileMask", state.FileMask, "*.*");
    read.Text(kSetting, "FileSort", state.SortKey, "N");
    read.Text(kSetting, "SortMuki", state.SortDirection, "U");
    read.Text(kSetting, "NoChgChar", state.NoChgChar, "ONGMSDHTP");
    read.Text(kApplication, "EditApp", state.EditApp, "");
    for (int slot = 0; slot < kOutAppCount; ++slot) {
        auto& app = state.OutApps[slot];
        read.Text(kApplication, SlotKey(slot, "").c_str(), app.CommandText, "");
        read.Text(kApplication, SlotKey(slot, "_F").c_str(), app.ArgFlag, "N");
        read.Text(kApplication, SlotKey(slot, "_N").c_str(), app.SettingName, "");
    }
    // The program-edit options are read from the same parsed document, so they come from the same
    // file contents.
    LoadProgramEditSettings(document, state.Renumber, state.Clean);
}

void SaveSettings(const std::string& path, const MainState& state) {
    // Starting from the file as it is keeps every section and key that this function does not set.
    IniDocument document = ReadDocument(path);
    // Each integer goes into the Main section as decimal text.
    const auto integer = [&](const char* key, int value) {
        document.Set(kMain, key, std::to_string(value));
    };
    integer("Top", state.Bounds.Top);
    integer("Left", state.Bounds.Left);
    integer("Height", state.Bounds.Height);
    integer("Width", state.Bounds.Width);
    for (int i = 0; i < kColumnCount; ++i)
        integer(kWidthKeys[i], state.ColumnWidths[i]);
    document.Set(kMain, "DirPath", state.CurrentDir);
    document.Set(kMain, "FileMask", state.FileMask);
    document.Set(kSetting, "FileSort", state.SortKey);
    document.Set(kSetting, "SortMuki", state.SortDirection);
    document.Set(kSetting, "NoChgChar", state.NoChgChar);
    document.Set(kApplication, "EditApp", state.EditApp);
    for (int slot = 0; slot < kOutAppCount; ++slot) {
        const auto& app = state.OutApps[slot];
        document.Set(kApplication, SlotKey(slot, ""), app.CommandText);
        document.Set(kApplication, SlotKey(slot, "_F"), app.ArgFlag);
        document.Set(kApplication, SlotKey(slot, "_N"), app.SettingName);
    }
    SaveProgramEditSettings(document, state.Renumber, state.Clean);
    // The whole document is encoded back to the settings encoding and replaces the file through
    // WriteFileAtomically. A write failure reaches the caller as an exception.
    platform::WriteFileAtomically(path, platform::ToSettingsEncoding(document.Text()));
}

} // namespace app
