// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop_programs.h"

#include "program_files.h"

namespace extapps {

// Tries the candidates in their given order, so the list order sets the preference; an empty span,
// or none found, gives an empty string.
std::string FirstProgramFound(std::span<const char* const> candidates,
                              const std::vector<std::string>& searchPath) {
    for (const char* name : candidates) {
        std::string program = FindProgram(name, searchPath);
        if (!program.empty()) return program;
    }
    return {};
}

} // namespace extapps
