// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace cli {

// tornwel-nc stats [--json] [--machine mill|lathe] [--increment MM]
// [--rapid MM_PER_MIN] [--clearance MM] [--max-spindle RPM] FILE...
// `args` are the arguments after "stats". Returns the exit status: 0 when
// every file was read, 1 when one could not be, 2 on a usage error.
int RunStatsCommand(const std::vector<std::string>& args);

extern const char* const kStatsUsage;
extern const char* const kStatsHelp;

} // namespace cli
