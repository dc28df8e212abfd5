// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean_paths.h"
#include "clean_up.h"
#include "fuzz_file_commands.h"
#include "nc_error.h"

#include <cstdlib>

// Any bytes clean with any steps; with no step asked the text (up to a NUL)
// comes back byte for byte, and cleaning twice gives the same file unless
// numbers are removed (as with renumbering, a second N word can come first).
// Without numbers to remove, the quick path of every kind the processor runs
// writes what the steps one after another write.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size < 2) return 0;
    FuzzFolder folder;
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string source = folder.Write("SRC.NC", text);
    nc::CleanOptions options;
    options.controlBytes = (data[0] & 1) != 0;
    options.comments = (data[0] & 2) != 0;
    options.numbers = (data[0] & 4) != 0;
    options.blanks = static_cast<nc::BlankRule>((data[0] / 8) % 3);
    options.upperCase = (data[0] & 32) != 0;
    options.blankLines = (data[0] & 64) != 0;
    options.lineEnds = static_cast<nc::LineEnd>(data[1] % 3);
    const std::string once = folder.path() + "/ONCE.NC";
    const std::string twice = folder.path() + "/TWICE.NC";
    try {
        nc::EditReport report;
        nc::CleanUp(
            source, once, options, [] { return false; }, report);
        nc::CleanUp(
            once, twice, options, [] { return false; }, report);
    } catch (const nc::NcError&) {
        return 0;
    }
    if (!options.numbers) {
        const testsupport::CleanedText general =
            testsupport::CleanLineByLine(std::string(text), options);
        for (const auto kind : {nc::QuickCleaning::Kind::Portable, nc::QuickCleaning::Kind::Ssse3,
                                nc::QuickCleaning::Kind::Avx512}) {
            if (!nc::QuickCleaning::Runs(kind)) continue;
            const testsupport::CleanedText quick =
                testsupport::CleanQuickly(std::string(text), options, kind);
            if (quick.text != general.text || quick.lines != general.lines ||
                quick.commentsRemoved != general.commentsRemoved ||
                quick.linesRemoved != general.linesRemoved)
                std::abort();
        }
    }
    const std::string cleaned = FuzzFolder::Read(once);
    if (!options.numbers && cleaned != FuzzFolder::Read(twice)) std::abort();
    const bool nothingAsked = !options.controlBytes && !options.comments && !options.numbers &&
                              options.blanks == nc::BlankRule::Keep && !options.upperCase &&
                              !options.blankLines && options.lineEnds == nc::LineEnd::Keep;
    if (nothingAsked && cleaned != text.substr(0, text.find('\0'))) std::abort();
    return 0;
}
