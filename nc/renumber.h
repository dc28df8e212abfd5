// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "edit_report.h"
#include "nc_commands.h"
#include "sequence_numbering.h"

#include <string>

namespace nc {

// Writes the source with its sequence numbers renumbered, removed or added as
// the options say, into the output; the jumps of each program (GOTO n, and
// P n in a block with M99 or M97) follow their targets. Every line keeps its
// terminator. Changes and warnings go into `report`.
void Renumber(const std::string& source, const std::string& output, const RenumberOptions& options,
              const FormQuestion& ask, EditReport& report, const Progress& progress = {});

} // namespace nc
