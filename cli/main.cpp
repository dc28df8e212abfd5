// SPDX-License-Identifier: GPL-3.0-or-later
// tornwel-nc: the NC conversions without a window.

#include "batch_outputs.h"
#include "cli_options.h"
#include "encoding.h"
#include "file_batch.h"
#include "nc_commands.h"
#include "nc_error.h"
#include "output_target.h"
#include "paths.h"
#include "plot_launch.h"
#include "plot_usage.h"
#include "program_edit_command.h"
#include "stats_command.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

// These are the exit statuses the help lists: 1 when a conversion failed and 2 for a usage error.
// Success uses EXIT_SUCCESS.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Printed for the help command after the usage texts, and followed by the program-edit, stats and
// plot help.
const char* const kHelp = R"(
Converts NC part programs as the Tornwel file manager does.

commands:
  double   doubles the value of one axis address (the first on each line
           outside comments)
           --axis L   one of X Y Z I J K U V W, either case
           default output: FILE with "_2" before its extension
  insert   writes integer address values outside comments as decimals in a unit
  remove   writes decimal address values as integer counts of a unit
           --unit U      0.1 0.01 0.001 0.0001 0.00001 0.000001 (default 0.001)
           --keep LETTERS address letters left unchanged (default ONGMSDHTP)
           default output: "_S" (insert) or "_N" (remove) before the extension
  split    writes each program (O, : or L line) into DIR, named after it
           --dest DIR        created when missing, once a program is found
           --percent-first   a "%" line before each program
           --percent-last    a "%" line at the end of each file
           --number          "_001", "_002", ... after each name
           --skip-empty      empty lines are not copied
           programs of one name go into one file, in their order; a file
           that was in DIR before is replaced only with --yes
  join     writes the files one after another into OUT (never one of them)
  vars     lists the macro variables (#numbers), written in CP932
           default output: "変数" followed by FILE's name, beside it

comments:
  double and insert leave comments as they are: a comment runs from "(" to
  the next closing parenthesis on its line, or to the line's end.

several files:
  double, insert, remove and vars take several files
  (tornwel-nc insert --unit 0.01 *.NC): each is converted beside itself
  under its default output name, several at a time on the processor cores.
  A file that fails is reported with its name and line and the others still
  convert. A file named twice (by any path or link) is converted once; one
  whose output is one of the files is reported and left alone. -o names the
  output of one file only.

common options:
  -o OUT   the output file; "-" writes to standard output. An existing
           output is replaced only when the conversion succeeds.
  --yes    read a file whose text is empty (an empty file or one starting
           with a NUL byte) line by line; without it such a file reads as
           empty and a warning is printed. split: replace the files that
           were in DIR

exit status: 0 success, 1 a conversion failed (nothing written for that file),
2 usage error

Tornwel is free software: you can redistribute it and/or modify it under the
terms of the GNU General Public License, version 3 or (at your option) any
later version (GPL-3.0-or-later). It comes with no warranty.
)";

// A file without '/' is in the current folder, so the bare name is returned. For "parts/P1.NC" the
// name is joined to "parts".
std::string DefaultOutput(const std::string& file, const std::string& name) {
    if (file.find('/') == std::string::npos) return name;
    return platform::JoinPath(platform::SplitPath(file).first, name);
}

std::string FileName(const std::string& file) {
    return platform::SplitPath(file).second;
}

// The callable keeps a reference to options, which must outlive it, and its own copy of the file
// name. It warns on standard error only when the answer is No.
nc::FormQuestion Question(const cli::Options& options, const std::string& file) {
    return [&options, file] {
        if (!options.yes) {
            cli::WriteError("tornwel-nc: warning: " + file + ": " + nc::kFileFormQuestion +
                            "\n(answered No: read as empty; --yes reads it line by line)\n");
        }
        return options.yes;
    };
}

// The file a command writes for `file`: -o, or the default name beside it;
// "" for split, which writes into a folder.
std::string OutputOf(const cli::Options& options, const std::string& file) {
    // -o wins for every command. CheckCommand has already refused -o with several files (join
    // aside), so here it names one file's output or "-".
    if (!options.output.empty()) return options.output;
    const auto besideWithSuffix = [&file](const char* suffix) {
        return DefaultOutput(file, nc::NameWithSuffix(FileName(file), suffix));
    };
    switch (options.command) {
    case cli::Command::Double:
        return besideWithSuffix("_2");
    case cli::Command::Insert:
        return besideWithSuffix("_S");
    case cli::Command::Remove:
        return besideWithSuffix("_N");
    case cli::Command::Vars:
        return DefaultOutput(file, nc::VariableListName(FileName(file)));
    default:
        // Split and Join land here. Split writes into its destination folder, and Run handles join
        // outside the batch.
        return {};
    }
}

void RunConversion(const cli::Options& options, const std::string& file) {
    // Run sends Join elsewhere and TaskOf sends Split and Vars to their own functions. Only
    // Double, Insert and Remove reach this switch, and the default case serves Remove.
    std::unique_ptr<nc::LineConverter> converter;
    switch (options.command) {
    case cli::Command::Double:
        converter = std::make_unique<nc::AxisDoubling>(options.axis);
        break;
    case cli::Command::Insert:
        converter =
            std::make_unique<nc::DecimalInsertion>(options.keepLetters, options.unitDecimals);
        break;
    default:
        converter = std::make_unique<nc::DecimalRemoval>(options.keepLetters, options.unitDecimals);
        break;
    }
    // For "-" the target is a temporary file. Deliver copies it to standard output only after
    // RunLinePass returns without throwing; on a throw, the target's destructor removes the file.
    const cli::OutputTarget target(OutputOf(options, file));
    nc::RunLinePass(file, target.path(), *converter, Question(options, file));
    target.Deliver();
}

void RunSplit(const cli::Options& options, const std::string& file) {
    const std::string destination = platform::WithoutTrailingSeparator(options.destination);
    nc::SplitOptions split{options.percentFirst, options.percentLast, options.numbered,
                           options.skipEmpty};
    split.createDestination = true;
    // --yes answers every replace question YesToAll and otherwise No, so files already in the
    // folder are kept.
    split.askReplace = [&options](const nc::ExistingOutput&) {
        return options.yes ? nc::ReplaceAnswer::YesToAll : nc::ReplaceAnswer::No;
    };
    const nc::SplitResult result =
        nc::SplitPrograms(file, destination, split, Question(options, file));
    // Kept files make the run a failure: the list is thrown, so the batch reports it under this
    // file's name and the exit status becomes 1.
    if (result.keptFiles.empty()) return;
    std::string kept = "existing files left as they were (--yes replaces them):";
    for (const std::string& path : result.keptFiles)
        kept += " " + path;
    throw std::runtime_error(kept);
}

void RunJoin(const cli::Options& options) {
    const cli::OutputTarget target(options.output);
    nc::JoinFiles(options.files, target.path(),
                  [&options](const std::string& file) { return Question(options, file)(); });
    target.Deliver();
}

void RunVars(const cli::Options& options, const std::string& file) {
    const auto list = nc::ScanVariables(file, Question(options, file));
    // With "-", ScanVariables has returned the whole list before any byte is written to standard
    // output, converted to the settings encoding; no OutputTarget is used.
    if (options.output == "-") {
        const std::string text = platform::ToSettingsEncoding(nc::VariableListText(list));
        std::fwrite(text.data(), 1, text.size(), stdout);
        return;
    }
    const std::string output = OutputOf(options, file);
    // An output that is the input file itself is refused with the cannot-create message rather
    // than written over.
    if (platform::SameFile(file, output)) throw nc::NcError(nc::CannotCreateMessage(output));
    nc::SaveVariableList(list, output);
}

// The conversion of one file, for every command but join.
cli::FileTask TaskOf(const cli::Options& options) {
    // Each returned lambda holds options by reference, so options must outlive the batch run.
    switch (options.command) {
    case cli::Command::Split:
        return [&options](const std::string& file) { RunSplit(options, file); };
    case cli::Command::Vars:
        return [&options](const std::string& file) { RunVars(options, file); };
    default:
        return [&options](const std::string& file) { RunConversion(options, file); };
    }
}

// "tornwel-nc: FILE: line N: message (reason)"; without FILE for join.
std::string FailureText(const std::string& file, const std::exception& failure) {
    std::string text = "tornwel-nc: ";
    if (!file.empty()) text += file + ": ";
    const auto* error = dynamic_cast<const nc::NcError*>(&failure);
    if (error && error->line() > 0) text += "line " + std::to_string(error->line()) + ": ";
    text += failure.what();
    if (error && !error->reason().empty()) text += " (" + error->reason() + ")";
    return text + "\n";
}

int Run(const cli::Options& options) {
    // Join writes several files into one output, so it runs once, outside the batch, and its
    // failure is reported without a file name.
    if (options.command == cli::Command::Join) {
        try {
            RunJoin(options);
        } catch (const std::exception& failure) {
            cli::WriteError(FailureText({}, failure));
            return kExitFailure;
        }
        return EXIT_SUCCESS;
    }
    // Files side by side, one per core: a batch of small files, where one
    // file's pass cannot keep the cores busy, is done sooner.
    const std::size_t failed = cli::RunBatch(
        options.files, [&options](const std::string& file) { return OutputOf(options, file); },
        std::thread::hardware_concurrency(), TaskOf(options),
        [](const std::string& file, const std::exception& failure) {
            // Runs under the batch's report lock and goes through WriteError, so each failure line
            // comes out whole.
            cli::WriteError(FailureText(file, failure));
        });
    // failed counts refused inputs as well as files whose task threw, so either one gives exit
    // status 1.
    return failed == 0 ? EXIT_SUCCESS : kExitFailure;
}

} // namespace

int main(int argc, char** argv) {
    // These commands are dispatched before ParseOptions, whose command table would refuse them.
    // Program-edit commands get the arguments from argv[1] on, and stats gets those after its own
    // name.
    if (argc > 1 && cli::IsProgramEditCommand(argv[1]))
        return cli::RunProgramEditCommand(std::vector<std::string>(argv + 1, argv + argc));
    if (argc > 1 && std::string(argv[1]) == "stats") {
        return cli::RunStatsCommand(std::vector<std::string>(argv + 2, argv + argc));
    }
    if (argc > 1 && std::string(argv[1]) == "plot") {
        // argv + 2 points into argv's null-terminated array, so the plot program receives every
        // argument after "plot".
        return cli::LaunchPlotProgram(argv[0], argv + 2);
    }
    std::string error;
    const auto options = cli::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        // A usage error prints the reason and every usage text to standard error, then exits with
        // 2.
        std::cerr << "tornwel-nc: " << error << "\n"
                  << cli::kUsage << cli::kStatsUsage << cli::kPlotUsage;
        return kExitUsage;
    }
    // Help is the command only when a help word came first; otherwise ParseOptions sets the
    // command from its table.
    if (options->command == cli::Command::Help) {
        std::cout << cli::kUsage << cli::kStatsUsage << cli::kPlotUsage << kHelp
                  << cli::kProgramEditHelp << cli::kStatsHelp << cli::kPlotHelp;
        return EXIT_SUCCESS;
    }
    return Run(*options);
}
