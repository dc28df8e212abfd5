// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats_command.h"

#include "cli_options.h"
#include "file_batch.h"
#include "stats_report.h"
#include "text_interpreter.h"
#include "toolpath_options.h"
#include "toolpath_stats.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <system_error>

namespace cli {
namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The parsed command line of stats. settings starts from the defaults of ToolpathSettings, and
// each option overrides one field.
struct StatsOptions {
    bool json = false;
    toolpath::ToolpathSettings settings;
    std::vector<std::string> files;
};

// Parses the arguments after "stats", so the walk starts at index 0. EditParser starts at 1
// because its arguments include the command.
class StatsParser {
  public:
    explicit StatsParser(const std::vector<std::string>& args) : m_args(args) {}

    std::optional<StatsOptions> Parse(std::string& error) {
        m_index = 0;
        if (!WalkArguments(m_args, m_index, m_options.files,
                           [&](const std::string& arg) { return TakeOption(arg, error); }))
            return std::nullopt;
        if (m_options.files.empty()) {
            error = "stats needs a file";
            return std::nullopt;
        }
        return m_options;
    }

  private:
    // Each setting option consumes the next argument by advancing m_index, so WalkArguments
    // continues after the value. A setting option given last is rejected.
    bool TakeOption(const std::string& arg, std::string& error) {
        if (arg == "--json") return (m_options.json = true);
        if (!IsToolpathSettingOption(arg)) {
            error = "unknown option '" + arg + "'";
            return false;
        }
        if (m_index + 1 >= m_args.size()) {
            error = arg + " needs a value";
            return false;
        }
        return TakeToolpathSetting(arg, m_args[++m_index], m_options.settings, error);
    }

    const std::vector<std::string>& m_args;
    std::size_t m_index = 0;
    StatsOptions m_options;
};

// Writes the exact byte count to stdout. Output is flushed after each file below.
void WriteOut(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

} // namespace

const char* const kStatsUsage =
    "  tornwel-nc stats [--json] [--machine mill|lathe] [--increment MM] [--rapid MM_PER_MIN]\n"
    "                   [--clearance MM] [--max-spindle RPM] FILE...\n";

const char* const kStatsHelp = R"(
figures of a program (nothing is written):
  stats    where the tool goes and for how long: extents per axis, rapid and
           feed length, time, feed and spindle ranges, tools, holes, and the
           blocks that were not evaluated (with their line numbers)
           --json          one JSON object per file, one per line
           --machine M     mill (default) or lathe (X as a diameter, U W)
           --increment MM  least increment of values without a point
                           (default 0.001; under G20 ten times finer in inches)
           --rapid R       rapid rate in mm/min (default 10000)
           --clearance D   peck clearance of G73 and G83 in mm (default 0.1)
           --max-spindle S speed cap of G96 in rev/min without G50 S (default 4000)
           exit status 0 when every file was read, 1 when one could not be
)";

// Each file is interpreted into a fresh ToolpathStats, so figures never carry over. Only
// std::system_error is treated as an unreadable file: it sets status 1, and the remaining files
// are still processed.
int RunStatsCommand(const std::vector<std::string>& args) {
    std::string error;
    const auto options = StatsParser(args).Parse(error);
    if (!options) {
        std::cerr << "tornwel-nc: " << error << "\nusage:\n" << kStatsUsage;
        return kExitUsage;
    }
    int status = 0;
    // With several readable files "a" and "b", the output is "a\n" plus a's table, then "\nb\n"
    // plus b's table. With one file there is no name and no separating line.
    const bool several = options->files.size() > 1;
    for (std::size_t i = 0; i < options->files.size(); ++i) {
        const std::string& file = options->files[i];
        toolpath::ToolpathStats stats(options->settings.machine);
        try {
            toolpath::InterpretFile(file, options->settings, stats);
        } catch (const std::system_error& failure) {
            WriteError("tornwel-nc: " + file + ": cannot read (" + failure.code().message() +
                       ")\n");
            status = kExitFailure;
            continue;
        }
        // JSON mode writes one line per file and adds no file name here.
        if (options->json) {
            WriteOut(toolpath::FiguresJson(stats.figures()) + "\n");
        } else {
            WriteOut((i > 0 ? "\n" : "") + (several ? file + "\n" : std::string()) +
                     toolpath::FiguresTable(stats.figures()));
        }
        // Flushing per file makes each file's figures appear as soon as they are done, before the
        // next file is interpreted.
        std::fflush(stdout);
    }
    return status;
}

} // namespace cli
