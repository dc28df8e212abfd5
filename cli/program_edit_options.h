// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clean_up.h"
#include "renumber.h"

#include <optional>
#include <string>
#include <vector>

namespace cli {

struct ProgramEditOptions {
    bool clean = false; // else renumber
    nc::RenumberOptions renumber;
    nc::CleanOptions cleanUp;
    std::vector<std::string> files;
    std::string output; // "-o"; empty for the default
    bool yes = false;
};

// Parses "renumber ..." or "clean ..."; on a usage error returns nothing and
// puts the reason in `error`.
std::optional<ProgramEditOptions> ParseProgramEditOptions(const std::vector<std::string>& args,
                                                          std::string& error);

} // namespace cli
