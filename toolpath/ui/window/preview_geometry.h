// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace toolpath {

// Where the preview window was and how large, kept in the settings file's
// section "ToolpathWindow".
struct PreviewBounds {
    bool placed = false; // false: never saved; the window system places it
    int left = 0;
    int top = 0;
    int width = 1000;
    int height = 650;
};

PreviewBounds LoadPreviewBounds(const std::string& settingsPath);
// Throws std::system_error when the file cannot be written.
void SavePreviewBounds(const std::string& settingsPath, const PreviewBounds& bounds);

} // namespace toolpath
