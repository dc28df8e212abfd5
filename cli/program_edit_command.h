// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace cli {

// The program edits "renumber" and "clean", each with options of its own.
bool IsProgramEditCommand(const std::string& command);

// Parses the arguments after the program name (the command first), edits
// every file and returns the exit status.
int RunProgramEditCommand(const std::vector<std::string>& args);

extern const char* const kProgramEditHelp;

} // namespace cli
