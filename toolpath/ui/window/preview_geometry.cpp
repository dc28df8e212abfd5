// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview_geometry.h"

#include "atomic_file.h"
#include "encoding.h"
#include "ini_document.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace toolpath {
namespace {

// The section holding all four bound keys, shared by loading and saving.
constexpr const char* kSection = "ToolpathWindow";
// Loaded width and height are raised to at least this. A stored Width of 50 opens as 200.
constexpr int kSmallest = 200;

// A file that is missing or cannot be opened gives an empty document. Loading then yields the
// defaults, and saving starts a new file.
app::IniDocument ReadDocument(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    return app::IniDocument::Parse(platform::FromSettingsEncoding(bytes));
}

} // namespace

// All four keys must be present and parse as integers. If any is not, the defaults come back with
// placed false. Left and top are taken as they are.
PreviewBounds LoadPreviewBounds(const std::string& settingsPath) {
    const app::IniDocument document = ReadDocument(settingsPath);
    PreviewBounds bounds;
    const auto number = [&](const char* key) -> std::optional<int> {
        const auto text = document.Value(kSection, key);
        return text ? app::ParseIniInteger(*text) : std::nullopt;
    };
    const auto left = number("Left"), top = number("Top");
    const auto width = number("Width"), height = number("Height");
    if (!left || !top || !width || !height) return bounds;
    bounds.placed = true;
    bounds.left = *left;
    bounds.top = *top;
    bounds.width = std::max(*width, kSmallest);
    bounds.height = std::max(*height, kSmallest);
    return bounds;
}

// The file is read first, so its other sections and keys are kept. The whole text is written again
// through an atomic replace.
void SavePreviewBounds(const std::string& settingsPath, const PreviewBounds& bounds) {
    app::IniDocument document = ReadDocument(settingsPath);
    document.Set(kSection, "Left", std::to_string(bounds.left));
    document.Set(kSection, "Top", std::to_string(bounds.top));
    document.Set(kSection, "Width", std::to_string(bounds.width));
    document.Set(kSection, "Height", std::to_string(bounds.height));
    platform::WriteFileAtomically(settingsPath, platform::ToSettingsEncoding(document.Text()));
}

} // namespace toolpath
