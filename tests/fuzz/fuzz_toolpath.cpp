// SPDX-License-Identifier: GPL-3.0-or-later
// The toolpath interpreter on any bytes: no crash, no sanitizer report, and
// the same figures whether the text comes whole or in chunks.

#include "stats_report.h"
#include "text_interpreter.h"
#include "toolpath_stats.h"

#include <cstdlib>
#include <string_view>

namespace {

std::string Figures(std::string_view text, const toolpath::ToolpathSettings& settings,
                    std::size_t chunk) {
    toolpath::ToolpathStats stats(settings.machine);
    toolpath::TextInterpreter interpreter(settings, stats);
    for (std::size_t at = 0; at < text.size(); at += chunk)
        interpreter.Feed(text.substr(at, chunk));
    interpreter.Finish();
    return toolpath::FiguresJson(stats.figures()) + toolpath::FiguresTable(stats.figures());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the machine, the increment and the chunk size.
    toolpath::ToolpathSettings settings;
    settings.machine = data[0] & 1 ? toolpath::Machine::Lathe : toolpath::Machine::Mill;
    settings.incrementDecimals = (data[0] >> 1) % 7;
    const std::size_t chunk = 1 + (data[0] >> 4);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (Figures(text, settings, text.size() + 1) != Figures(text, settings, chunk)) std::abort();
    return 0;
}
