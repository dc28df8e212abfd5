// SPDX-License-Identifier: GPL-3.0-or-later
// tornwel-nc stats as a user runs it: options, exit status, JSON lines.

#include "run_process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ProcessResult;
using testsupport::TempDir;

// args is taken by value, so putting the program and subcommand in front leaves the caller's
// vector alone.
ProcessResult Stats(std::vector<std::string> args) {
    args.insert(args.begin(), {TORNWEL_NC_PATH, "stats"});
    return testsupport::RunProcess(args);
}

// Splits on '\n' and drops any text after the last newline: "a\nb" gives {"a"}, and "" gives {}.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

const char* const kProgram =
    "%\r\nO1234\r\nG00 X0 Y0 Z10.\r\nG01 Z0 F100\r\nX1000\r\n#1=2\r\nM30\r\n%\r\n";

// Each case must fail as a usage error: exit 2, "usage:" on stderr, nothing on stdout.
TEST(StatsCli, UsageErrorsExitWithTwo) {
    TempDir dir;
    const auto file = dir.Write("A.NC", kProgram);
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--json"},
        {"--bogus", file},
        {"--machine", "drill", file},
        {"--machine"},
        {"--increment", "0.002", file},
        {"--rapid", "0", file},
        {"--rapid", "fast", file},
        {"--clearance", "-1", file},
        {"--max-spindle", "", file},
    };
    for (const auto& args : cases) {
        const auto result = Stats(args);
        // The first argument is shown to tell which case failed.
        EXPECT_EQ(result.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(result.err.find("usage:"), std::string::npos);
        EXPECT_TRUE(result.out.empty());
    }
}

TEST(StatsCli, OneJsonObjectPerLinePerFile) {
    TempDir dir;
    const auto first = dir.Write("A.NC", kProgram);
    const auto second = dir.Write("B.NC", "G00 X0 Y0 Z0\nG01 X5. F50\n");
    const auto result = Stats({"--json", first, second});
    EXPECT_EQ(result.status, 0);
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 2u);
    // The first 40 bytes are exactly the lines, blocks and programs members with their trailing
    // comma.
    EXPECT_EQ(lines[0].substr(0, 40), "{\"lines\":8,\"blocks\":6,\"programs\":[1234],");
    EXPECT_NE(lines[0].find("\"length\":{\"rapid\":0,\"feed\":11}"), std::string::npos);
    EXPECT_NE(lines[0].find("\"not_evaluated\":[{\"line\":6,\"text\":\"#1=2\","),
              std::string::npos);
    EXPECT_EQ(lines[1].substr(0, 16), "{\"lines\":2,\"bloc");
    for (const auto& line : lines) {
        // Each line must be one whole object, closed on that same line.
        EXPECT_EQ(line.back(), '}');
        for (const char* key : {"\"units\":", "\"extents\":{\"all\":", "\"time\":{\"rapid\":",
                                "\"spindle\":", "\"tools\":[", "\"holes\":", "\"radius_warnings\":",
                                "\"no_feed_moves\":", "\"not_evaluated_count\":"}) {
            EXPECT_NE(line.find(key), std::string::npos) << key;
        }
    }
}

// X1000 is 1 mm at the default increment, so the plain run has 1 mm rapid and 1 mm feed; with
// --increment 0.01 both become 10.
TEST(StatsCli, SettingsFromOptions) {
    TempDir dir;
    const auto file = dir.Write("A.NC", "G00 X0 Y0 Z0\nX1000\nG01 X0 F100\n");
    const auto plain = Stats({"--json", file});
    EXPECT_NE(plain.out.find("\"length\":{\"rapid\":1,\"feed\":1}"), std::string::npos)
        << plain.out;
    const auto coarse = Stats({"--json", "--increment", "0.01", file});
    EXPECT_NE(coarse.out.find("\"length\":{\"rapid\":10,\"feed\":10}"), std::string::npos);
    // The 1 mm rapid at a rapid rate of 60 is expected to show as a rapid time of 1.
    const auto slow = Stats({"--json", "--rapid", "60", file});
    EXPECT_NE(slow.out.find("\"time\":{\"rapid\":1,"), std::string::npos) << slow.out;
    // On a lathe there is no Y, so y is null; G96 S100 is held to --max-spindle 100, so the
    // spindle minimum and maximum are both 100.
    const auto lathe = Stats({"--json", "--machine", "lathe", "--max-spindle", "100", "--clearance",
                              "0.2", dir.Write("L.NC", "G00 X10. Z0\nG96 S100\nG01 Z-10. F0.1\n")});
    EXPECT_NE(lathe.out.find("\"all\":{\"x\":[10,10],\"y\":null,\"z\":[-10,0]}"), std::string::npos)
        << lathe.out;
    EXPECT_NE(lathe.out.find("\"spindle\":{\"min\":100,\"max\":100}"), std::string::npos)
        << lathe.out;
}

TEST(StatsCli, UnreadableFilesExitWithOneAndTheOthersAreReported) {
    TempDir dir;
    const auto file = dir.Write("A.NC", kProgram);
    // A missing file, a readable one and a folder: only the readable one gives a line, the other
    // two give errors and make the exit status 1.
    const auto result = Stats({"--json", dir.File("MISSING.NC"), file, dir.path()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(Lines(result.out).size(), 1u);
    EXPECT_NE(result.err.find("MISSING.NC: cannot read (No such file or directory)"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("cannot read (Is a directory)"), std::string::npos) << result.err;
}

TEST(StatsCli, ReadableTable) {
    TempDir dir;
    const auto first = dir.Write("A.NC", kProgram);
    const auto second = dir.Write("B.NC", "");
    // Without --json each file gets a readable table; an empty file reports 0 lines and 0 blocks.
    const auto result = Stats({first, second});
    EXPECT_EQ(result.status, 0);
    for (const char* part : {"A.NC\nlines 8, blocks 6", "B.NC\nlines 0, blocks 0", "extents (mm)",
                             "  Z                   0.000       10.000", "time            0:00:07",
                             "line 6: #1=2  (macro statement)"}) {
        EXPECT_NE(result.out.find(part), std::string::npos) << part << "\n" << result.out;
    }
}

TEST(StatsCli, HelpShowsTheCommand) {
    const auto result = testsupport::RunProcess({TORNWEL_NC_PATH, "--help"});
    EXPECT_EQ(result.status, 0);
    for (const char* word : {"tornwel-nc stats [--json]", "--max-spindle", "--clearance"}) {
        EXPECT_NE(result.out.find(word), std::string::npos) << word;
    }
}

} // namespace
