// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_file_commands.h"
#include "nc_error.h"
#include "renumber.h"

#include <cstdlib>

// Any bytes renumber in any mode; renumbering the result again with the same
// settings gives it back unchanged. (Removing numbers is left out of that: a
// block "N5 N6" loses N5 the first time and N6, now its first word, the next.)
extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size < 2) return 0;
    FuzzFolder folder;
    const std::string source =
        folder.Write("SRC.NC", std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));
    nc::RenumberOptions options;
    options.mode = static_cast<nc::NumberMode>(data[0] % 3);
    options.start = data[1] % 7;
    options.step = 1 + data[1] / 16;
    options.width = (data[0] / 4) % 6;
    options.restart = (data[0] & 64) != 0;
    const bool pieces = (data[0] & 128) != 0;
    const std::string once = folder.path() + "/ONCE.NC";
    const std::string twice = folder.path() + "/TWICE.NC";
    try {
        nc::EditReport report;
        nc::Renumber(
            source, once, options, [pieces] { return pieces; }, report);
        nc::Renumber(
            once, twice, options, [] { return false; }, report);
    } catch (const nc::NcError&) {
        return 0;
    }
    const bool stable = options.mode != nc::NumberMode::Remove;
    if (stable && FuzzFolder::Read(once) != FuzzFolder::Read(twice)) std::abort();
    return 0;
}
