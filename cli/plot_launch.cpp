// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot_launch.h"

#include "file_batch.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace cli {
namespace {

// The folder of the running program, "" when the system does not say.
std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    const std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/'));
}

} // namespace

int LaunchPlotProgram(char** args) {
    const std::string plotter = ProgramFolder() + "/" + TORNWEL_PLOT_PROGRAM;
    std::vector<char*> arguments{const_cast<char*>(plotter.c_str())};
    for (char** arg = args; *arg; ++arg)
        arguments.push_back(*arg);
    arguments.push_back(nullptr);
    ::execv(plotter.c_str(), arguments.data());
    WriteError("tornwel-nc: plot: cannot run " + plotter + " (" + std::strerror(errno) + ")\n");
    return 1;
}

} // namespace cli
