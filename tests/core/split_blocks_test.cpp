// SPDX-License-Identifier: GPL-3.0-or-later
// The split copies runs of ordinary lines in one piece; the files must hold
// what the line-by-line description of the split writes.

#include "nc_commands.h"
#include "temp_dir.h"
#include "text_lines.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;

// Every line in turn, pending lines written when the next program starts.
// Programs of one name share a file, whose "%" lines come once: before its
// first program and at its end.
std::map<std::string, std::string> SplitByLines(const std::string& text,
                                                const nc::SplitOptions& options) {
    // Maps each expected file name to its content; a name met twice keeps one entry, so programs
    // of that name share one file.
    std::map<std::string, std::string> files;
    std::string pending;
    std::string current;
    int count = 0;
    // Each kept line is written with CR LF, whatever break ended it in the input.
    const auto add = [&](std::string_view line) { pending.append(line).append("\r\n"); };
    nc::TextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        if (nc::IsProgramStartLine(line)) {
            // At the first start there is nothing to flush, so any lines before it stay pending
            // and land in the first program's file.
            if (count > 0) {
                files[current] += pending;
                pending.clear();
            }
            // The name is the line up to its first "(", or the whole line if it has none:
            // "O100(PART A)" gives "O100".
            std::string name(line.substr(0, line.find('(')));
            // A leading ":" becomes "O", so ":200" gives "O200" and shares a file with any program
            // of that name.
            if (name[0] == ':') name[0] = 'O';
            char serial[16];
            // count rises at every program start, numbered or not; the third start gives "_003",
            // so "O100" becomes "O100_003.NC".
            std::snprintf(serial, sizeof serial, "_%03d", ++count);
            current = name + (options.numbered ? serial : "") + ".NC";
            // The leading "%" goes only before the first program of a file; later programs of that
            // name are appended without one.
            if (!files.contains(current) && options.percentFirst) add("%");
            files[current];
        }
        // "%" lines of the input are never copied, so the options alone decide where "%" stands.
        if (!line.empty() && line[0] == '%') continue;
        if (options.skipEmpty && line.empty()) continue;
        add(line);
    }
    files[current] += pending;
    if (options.percentLast) {
        for (auto& [name, content] : files)
            content += "%\r\n";
    }
    return files;
}

std::string ProgramsText(std::uint64_t seed) {
    std::mt19937_64 random(seed);
    const char* lines[] = {"O100(PART A)", ":200",   "L5",          "O100", "%", "",
                           "G01X1.",       "(NOTE)", "N10 X2. Y3.", "#1=5"};
    const char* breaks[] = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
    // The text always opens with a program start, then holds 5 to 64 lines drawn from the pool,
    // each ended by CR LF three times in five, else by a lone LF or CR.
    std::string text = "O1\r\n";
    const int count = 5 + static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) {
        text += lines[random() % 10];
        text += breaks[random() % 5];
    }
    return text;
}

TEST(SplitBlocks, FilesHoldWhatTheLineByLineSplitWrites) {
    for (std::uint64_t seed = 1; seed <= 64; ++seed) {
        TempDir dir;
        const std::string text = ProgramsText(seed);
        // The four low bits of the seed pick the options, so each of the 16 combinations runs on 4
        // of the 64 texts.
        const nc::SplitOptions options{(seed & 1) != 0, (seed & 2) != 0, (seed & 4) != 0,
                                       (seed & 8) != 0};
        const std::string out = dir.File("OUT");
        std::filesystem::create_directory(out);
        nc::SplitPrograms(dir.Write("PROGS.NC", text), out, options, {});
        std::map<std::string, std::string> written;
        // Whole maps are compared, so a missing or extra file fails just as a wrong content does.
        for (const auto& entry : std::filesystem::directory_iterator(out))
            written[entry.path().filename().string()] = ReadFile(entry.path().string());
        EXPECT_EQ(written, SplitByLines(text, options)) << "seed " << seed << ":\n" << text;
    }
}

} // namespace
