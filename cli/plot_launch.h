// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace cli {

// Runs tornwel-nc plot: replaces this process with the plotting program
// installed beside tornwel-nc (`program`, its argv[0]), passing `args` (the
// arguments after "plot").
// Returns only when that program cannot be run: the exit status 1, having
// said why on standard error.
int LaunchPlotProgram(const char* program, char** args);

} // namespace cli
