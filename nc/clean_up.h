// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "edit_report.h"
#include "line_cleaning.h"
#include "nc_commands.h"

#include <string>

namespace nc {

// The clean-up steps, applied in the order of the fields.
struct CleanOptions {
    bool controlBytes = false;
    bool comments = false; // a line left blank by this goes
    bool numbers = false;  // sequence numbers, except those of jump targets
    BlankRule blanks = BlankRule::Keep;
    bool upperCase = false;
    bool blankLines = false;
    LineEnd lineEnds = LineEnd::Keep;
};

// Writes the source cleaned as the options say into the output. A line that
// no step changes is written as it stands, terminator and all.
void CleanUp(const std::string& source, const std::string& output, const CleanOptions& options,
             const FormQuestion& ask, EditReport& report, const Progress& progress = {});

} // namespace nc
