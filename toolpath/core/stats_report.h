// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolpath_stats.h"

#include <string>
#include <string_view>

namespace toolpath {

// The figures as one line of JSON (without the line break): lengths in mm,
// times in seconds, numbers in their shortest round-trip form, a figure that
// is not finite as null.
std::string FiguresJson(const ToolpathFigures& figures);

// The figures as a table for people to read.
std::string FiguresTable(const ToolpathFigures& figures);

// A number in its shortest form that reads back to the same double.
std::string NumberText(double value);

// Time as h:mm:ss (rounded to the second).
std::string ClockText(double seconds);

// CP932 bytes as UTF-8; a byte that is not part of a CP932 character becomes
// U+FFFD.
std::string Cp932ToUtf8Lossy(std::string_view bytes);

} // namespace toolpath
