// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_file_commands.h"
#include "nc_error.h"
#include "renumber.h"

#include "numbering_paths.h"

#include <cstdlib>

namespace {

// What renumbering writes, the slow way: the targets surveyed over the whole
// text first, then every line through Edit, and a line written as a bare LF
// after one ended by a lone CR ended by a CR instead.
std::string SurveyedThenEdited(std::string_view text, const nc::RenumberOptions& options) {
    nc::EditReport report;
    nc::SequenceNumbering numbering(options, testsupport::SurveyedTargets(text, options.mode),
                                    report);
    nc::ByteBuffer out;
    testsupport::EditEveryLine(numbering, text, out, true);
    return std::string(out.view());
}

} // namespace

// Any bytes renumber in any mode as the slow way does; renumbering the result
// again with the same settings gives it back unchanged. (Removing numbers is left out of that: a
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
    // The quick paths and the numbers recorded before the targets are known
    // give what the slow way gives; the text ends at its first NUL.
    std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    text = text.substr(0, text.find('\0'));
    if (!text.empty() && FuzzFolder::Read(once) != SurveyedThenEdited(text, options)) std::abort();
    return 0;
}
