// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace cli {

// tornwel-nc plot FILE -o OUT.png|OUT.svg [--view xy|xz|yz|iso] [--size WxH]
// [--machine mill|lathe] [--increment MM] [--rapid MM_PER_MIN] [--clearance MM]
// [--max-spindle RPM]. `args` are the arguments after "plot"; argc and argv
// are the program's, for the Qt application the PNG text needs. Returns the
// exit status: 0 drawn, 1 a file could not be read or written, 2 usage.
int RunPlotCommand(const std::vector<std::string>& args, int& argc, char** argv);

} // namespace cli
