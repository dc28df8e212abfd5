// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace cli {

// The usage and help of tornwel-nc plot, which tornwel-nc prints with its own.
extern const char* const kPlotUsage;
extern const char* const kPlotHelp;

} // namespace cli
