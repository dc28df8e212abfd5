// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_file_commands.h"
#include "nc_commands.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    FuzzFolder folder;
    const std::string source =
        folder.Write("SRC.NC", std::string_view(reinterpret_cast<const char*>(data), size));
    // The whole input is one file scanned for variables, and the callback answers true each time
    // it is asked.
    const nc::VariableList list = nc::ScanVariables(source, [] { return true; });
    // Each of the four groups must come back sorted, or the run aborts.
    for (const auto* kind : {&list.local, &list.common, &list.system, &list.other}) {
        if (!std::is_sorted(kind->begin(), kind->end())) std::abort();
    }
    // Saving is only exercised here; the saved file is not checked.
    nc::SaveVariableList(list, folder.path() + "/LIST.TXT");
    return 0;
}
