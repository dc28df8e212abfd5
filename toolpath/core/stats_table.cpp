// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats_report.h"

#include <charconv>
#include <cmath>

namespace toolpath {
namespace {

// The first not-evaluated lines shown in the table.
constexpr std::size_t kShownNotEvaluated = 10;

// Non-finite values print as "-". When to_chars cannot fit the fixed form into 64 bytes (for
// example 1e70 with 3 decimals), the shortest form is used instead.
std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return "-";
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return NumberText(value);
    std::string out(text, result.ptr);
    // A value that rounds to zero loses its sign, so -0.0004 at 3 decimals gives "-0.000" and then
    // "0.000".
    return out == "-0" || out.find_first_not_of("-0.") == std::string::npos
               ? out.substr(out[0] == '-')
               : out;
}

// Right-aligned in `width`; a wider value still gets one blank before it, so
// that neighbouring figures never run together.
std::string Padded(const std::string& text, std::size_t width) {
    // "12.5" padded to 13 gets 9 blanks.
    return std::string(text.size() >= width ? 1 : width - text.size(), ' ') + text;
}

std::string RangeText(const Range& range, const char* unit) {
    // An empty range prints as a single "-" with no unit.
    if (range.empty) return "-";
    return Fixed(range.min, 3) + " .. " + Fixed(range.max, 3) + " " + unit;
}

void AppendExtentsRows(std::string& out, const ToolpathFigures& f) {
    const bool lathe = f.machine == Machine::Lathe;
    // The header lines up with a 14-character label followed by four 13-wide columns: min and max
    // of all moves, then of feed moves.
    out += "extents (mm)        min          max     feed min     feed max\n";
    const char* names[3] = {lathe ? "X (diameter)" : "X", "Y", "Z"};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // A lathe has no Y row, matching the null Y in the JSON.
        if (lathe && axis == 1) continue;
        const double scale = lathe && axis == 0 ? 2 : 1;
        std::string row = "  " + std::string(names[axis]);
        // Pads the label to the 14 columns; "  X (diameter)" fills them exactly.
        row.resize(14, ' ');
        for (const Extents* extents : {&f.all, &f.feed}) {
            row += extents->empty ? Padded("-", 13) + Padded("-", 13)
                                  : Padded(Fixed(extents->min[axis] * scale, 3), 13) +
                                        Padded(Fixed(extents->max[axis] * scale, 3), 13);
        }
        out += row + "\n";
    }
}

void AppendToolRows(std::string& out, const ToolpathFigures& f) {
    if (f.tools.empty()) return;
    const bool lathe = f.machine == Machine::Lathe;
    out += "tools     feed (mm)      time   extents of feed moves (mm)\n";
    for (const ToolFigures& tool : f.tools) {
        std::string row = "  T" + NumberText(tool.tool);
        // Pads "  T<n>" to 8 characters, or adds one blank if it is already that long.
        row += row.size() < 8 ? std::string(8 - row.size(), ' ') : " ";
        row +=
            Padded(Fixed(tool.feedLength, 3), 12) + Padded(ClockText(tool.feedSeconds), 10) + "   ";
        const Extents& e = tool.feedExtents;
        const double xScale = lathe ? 2 : 1;
        row += "X " + Fixed(e.min[0] * xScale, 3) + " .. " + Fixed(e.max[0] * xScale, 3);
        if (!lathe) row += "  Y " + Fixed(e.min[1], 3) + " .. " + Fixed(e.max[1], 3);
        row += "  Z " + Fixed(e.min[2], 3) + " .. " + Fixed(e.max[2], 3);
        out += row + "\n";
    }
}

void AppendNotEvaluated(std::string& out, const ToolpathFigures& f) {
    out += "not evaluated   " + std::to_string(f.notEvaluatedCount) + " blocks\n";
    // At most 10 entries are listed, while the count and the "more" line use notEvaluatedCount,
    // which can exceed the stored list.
    const std::size_t shown = std::min(f.notEvaluated.size(), kShownNotEvaluated);
    for (std::size_t i = 0; i < shown; ++i) {
        const NotEvaluatedLine& entry = f.notEvaluated[i];
        std::string text = Cp932ToUtf8Lossy(entry.text.substr(0, 80));
        for (char& c : text) {
            // Control bytes become blanks so that each entry stays on one line.
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        }
        out += "  line " + std::to_string(entry.line) + ": " + text + "  (" + entry.reason + ")\n";
    }
    if (f.notEvaluatedCount > shown) {
        out += "  ... " + std::to_string(f.notEvaluatedCount - shown) + " more\n";
    }
}

} // namespace

std::string ClockText(double seconds) {
    if (!std::isfinite(seconds)) return "-";
    // Rounds to whole seconds first, so 3725.4 prints as 1:02:05.
    const double whole = std::round(seconds);
    // Beyond 3.6e15 seconds the value is printed as plain seconds, which keeps the cast to long
    // long in range.
    if (whole >= 3.6e15) return Fixed(seconds, 0) + " s";
    const auto total = static_cast<long long>(whole);
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                  total % 60);
    return text;
}

std::string FiguresTable(const ToolpathFigures& f) {
    std::string out;
    out += "lines " + std::to_string(f.lines) + ", blocks " + std::to_string(f.blocks) +
           ", units " +
           (f.inchUsed && f.metricUsed ? "mixed"
            : f.inchUsed               ? "inch"
                                       : "mm") +
           ", machine " + MachineText(f.machine) + "\n";
    out += "programs        ";
    if (f.programs.empty()) out += "-";
    // Lists at most 20 program numbers; programCount tells how many there were in all.
    for (std::size_t i = 0; i < f.programs.size() && i < 20; ++i) {
        out += (i > 0 ? " O" : "O") + NumberText(f.programs[i]);
    }
    if (f.programCount > 20) out += " ... (" + std::to_string(f.programCount) + " in all)";
    out += "\n";
    AppendExtentsRows(out, f);
    out += "length (mm)     rapid " + Fixed(f.rapidLength, 3) + ", feed " + Fixed(f.feedLength, 3) +
           "\n";
    out += "time            " + ClockText(f.TotalSeconds()) + " = rapid " +
           ClockText(f.rapidSeconds) + " + feed " + ClockText(f.feedSeconds) + " + dwell " +
           ClockText(f.dwellSeconds) + "\n";
    out += "feed            " + RangeText(f.feedRange, "mm/min or mm/rev") + "\n";
    out += "spindle         " + RangeText(f.spindleRange, "rev/min") + "\n";
    AppendToolRows(out, f);
    out += "holes           " + std::to_string(f.holes) + "\n";
    out += "radius warnings " + std::to_string(f.radiusWarnings) + "\n";
    out += "feed moves without a feed " + std::to_string(f.noFeedMoves) + "\n";
    AppendNotEvaluated(out, f);
    return out;
}

} // namespace toolpath
