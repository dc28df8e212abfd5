// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolpath_settings.h"

#include <string>

namespace cli {

// The interpretation options that stats and plot share.
bool IsToolpathSettingOption(const std::string& arg);

// Takes the value of one of those options into the settings; false with the
// reason in error when the value is not one it accepts.
bool TakeToolpathSetting(const std::string& arg, const std::string& value,
                         toolpath::ToolpathSettings& settings, std::string& error);

} // namespace cli
