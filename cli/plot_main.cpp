// SPDX-License-Identifier: GPL-3.0-or-later
// tornwel-nc-plot: tornwel-nc plot, in a program of its own so that the
// other commands start without loading Qt's libraries.

#include "plot_command.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    return cli::RunPlotCommand(std::vector<std::string>(argv + 1, argv + argc), argc, argv);
}
