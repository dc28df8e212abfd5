// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot_launch.h"

#include "file_batch.h"
#include "paths.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace cli {

int LaunchPlotProgram(const char* program, char** args) {
    // The plot program is looked for in this executable's folder, under the name
    // TORNWEL_PLOT_PROGRAM.
    const std::string plotter = platform::JoinPath(
        platform::SplitPath(platform::ExecutablePath(program)).first, TORNWEL_PLOT_PROGRAM);
    std::vector<char*> arguments{const_cast<char*>(plotter.c_str())};
    for (char** arg = args; *arg; ++arg)
        arguments.push_back(*arg);
    // execv needs the list to end with a null pointer; args is copied up to its own null.
    arguments.push_back(nullptr);
    ::execv(plotter.c_str(), arguments.data());
    // execv returns only when it has failed, and errno tells why.
    WriteError("tornwel-nc: plot: cannot run " + plotter + " (" + std::strerror(errno) + ")\n");
    return 1;
}

} // namespace cli
