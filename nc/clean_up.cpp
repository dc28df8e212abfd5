// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean_up.h"

#include "clean_editor.h"

namespace nc {

void CleanUp(const std::string& source, const std::string& output, const CleanOptions& options,
             const FormQuestion& ask, EditReport& report, const Progress& progress) {
    CleanEditor editor(options, report);
    RunEditPass(source, output, editor, ask, report, progress);
}

} // namespace nc
