// SPDX-License-Identifier: GPL-3.0-or-later
#include "typed_name.h"

#include "command_frame.h"
#include "display_text.h"
#include "rename_rules.h"

namespace fileopsui {

std::string NameForText(const QString& text, const std::string& oldName) {
    // Candidates are tried in this order and the first whose displayed text equals the typed text
    // is returned, so an unedited name yields the old bytes unchanged.
    const std::string candidates[] = {oldName, fileops::UpperCaseName(oldName),
                                      fileops::LowerCaseName(oldName),
                                      fileops::CapitalizedName(oldName)};
    for (const std::string& candidate : candidates) {
        if (platform::DisplayText(candidate) == text) return candidate;
    }
    // When no candidate matches, for example after a character is added, the typed text is
    // converted to bytes as typed.
    return ncui::TypedBytes(text);
}

} // namespace fileopsui
