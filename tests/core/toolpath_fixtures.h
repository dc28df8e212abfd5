// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stats_report.h"
#include "text_interpreter.h"
#include "toolpath_stats.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace toolpath_test {

using toolpath::Machine;
using toolpath::ToolpathFigures;
using toolpath::ToolpathSettings;

// The default settings, which these tests use as the mill.
inline ToolpathSettings Mill() {
    return ToolpathSettings{};
}

inline ToolpathSettings Lathe() {
    ToolpathSettings settings;
    // The lathe differs from the mill only in its machine.
    settings.machine = Machine::Lathe;
    return settings;
}

// The figures of a program given as lines (each ended by CR LF).
inline ToolpathFigures FiguresOf(const std::vector<std::string>& lines,
                                 const ToolpathSettings& settings = Mill()) {
    // Lines are joined with CR LF, so a block's line number is its index plus one.
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    // The stats are built for the same machine the settings name and collect every event while the
    // text is interpreted; the figures are read only after it ends.
    toolpath::ToolpathStats stats(settings.machine);
    toolpath::InterpretText(text, settings, stats);
    return stats.figures();
}

// Takes the text as it stands, so a test can use other line ends or leave the last line unended.
inline ToolpathFigures FiguresOfText(std::string_view text,
                                     const ToolpathSettings& settings = Mill()) {
    toolpath::ToolpathStats stats(settings.machine);
    toolpath::InterpretText(text, settings, stats);
    return stats.figures();
}

// Every event, in order, as the preview would get it.
struct Recorder final : toolpath::ToolpathConsumer {
    // Each vector keeps its events in the order the interpreter reports them.
    std::vector<toolpath::Move> moves;
    std::vector<toolpath::Hole> holes;
    std::vector<double> dwells;
    std::vector<toolpath::ToolChange> toolChanges;
    std::vector<toolpath::ToolRule> rules;
    std::vector<double> programs;
    std::vector<std::uint64_t> notEvaluatedLines;
    std::vector<std::string> reasons;

    // Only the program's number is kept.
    void OnProgram(const toolpath::ProgramStart& program) override {
        programs.push_back(program.number);
    }
    void OnMove(const toolpath::Move& move) override { moves.push_back(move); }
    void OnHole(const toolpath::Hole& hole) override { holes.push_back(hole); }
    void OnDwell(const toolpath::Dwell& dwell) override { dwells.push_back(dwell.seconds); }
    void OnToolChange(const toolpath::ToolChange& change) override {
        toolChanges.push_back(change);
    }
    void OnToolRule(toolpath::ToolRule rule) override { rules.push_back(rule); }
    // The line and the reason are stored in separate vectors, with the reason held as a
    // std::string of its own.
    void OnNotEvaluated(const toolpath::NotEvaluated& block) override {
        notEvaluatedLines.push_back(block.line);
        reasons.emplace_back(block.reason);
    }
};

// No ToolpathStats is involved here: the recorder is the only consumer, so it sees the raw events
// rather than figures.
inline Recorder EventsOf(const std::vector<std::string>& lines,
                         const ToolpathSettings& settings = Mill()) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    Recorder recorder;
    toolpath::InterpretText(text, settings, recorder);
    return recorder;
}

// Extents as [xmin, xmax, ymin, ymax, zmin, zmax].
inline std::vector<double> Box(const toolpath::Extents& extents) {
    // Index 0, 1 and 2 of min and max are X, Y and Z.
    return {extents.min[0], extents.max[0], extents.min[1],
            extents.max[1], extents.min[2], extents.max[2]};
}

constexpr double kPi = 3.14159265358979323846;

} // namespace toolpath_test
