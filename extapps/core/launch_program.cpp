// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch_program.h"

#include "detached_process.h"
#include "program_files.h"

namespace extapps {

// Either starts a process or hands the path to the desktop opener: argument words or a program
// file go to StartDetachedProcess; otherwise a missing or failing opener yields an error naming
// the path.
LaunchResult LaunchProgram(const LaunchRequest& request, const DocumentOpener& openDocument) {
    if (!request.Arguments.empty() || IsProgramFile(request.Program))
        return StartDetachedProcess(request.Program, request.Arguments);
    if (openDocument && openDocument(request.Program)) return {true, {}};
    return {false, request.Program + " を開けません。"};
}

} // namespace extapps
