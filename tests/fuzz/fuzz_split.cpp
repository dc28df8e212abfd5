// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_file_commands.h"
#include "nc_commands.h"
#include "nc_error.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size < 1) return 0;
    FuzzFolder folder;
    const std::string source =
        folder.Write("SRC.NC", std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    // Bits 0 to 3 of the first byte fill the four SplitOptions flags in order, and bit 4 sets the
    // callback's answer, so one byte reaches all 32 combinations.
    const nc::SplitOptions options{(data[0] & 1) != 0, (data[0] & 2) != 0, (data[0] & 4) != 0,
                                   (data[0] & 8) != 0};
    try {
        // An NcError is an accepted outcome here. Any other exception escapes and ends the run as
        // a crash.
        nc::SplitPrograms(source, folder.path(), options, [&] { return (data[0] & 16) != 0; });
    } catch (const nc::NcError&) {
    }
    return 0;
}
