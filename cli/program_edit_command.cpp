// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_edit_command.h"

#include "cli_options.h"
#include "batch_outputs.h"
#include "nc_error.h"
#include "output_target.h"
#include "paths.h"
#include "program_edit_options.h"

#include <iostream>
#include <thread>

namespace cli {
namespace {

// Returned when at least one file failed. Usage errors get kExitUsage instead, so a bad command
// line can be told apart from a bad file.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Puts the suffixed name beside the input, e.g. "jobs/part.nc" with "_R" joins folder "jobs" with
// the name from NameWithSuffix. A name without '/' is returned bare, so it stays relative to the
// working directory and is not joined to whatever folder SplitPath gives for it.
std::string DefaultOutput(const std::string& file, const char* suffix) {
    const auto [folder, name] = platform::SplitPath(file);
    const std::string output = nc::NameWithSuffix(name, suffix);
    if (file.find('/') == std::string::npos) return output;
    return platform::JoinPath(folder, output);
}

// The edit calls this when it needs the file-form question answered. With --yes it answers true
// and prints nothing. Without it, each call warns on standard error, naming the file, and answers
// false.
nc::FormQuestion Question(bool yes, const std::string& file) {
    return [yes, file] {
        if (!yes) {
            WriteError("tornwel-nc: warning: " + file + ": " + nc::kFileFormQuestion +
                       "\n(answered No: read as empty; --yes reads it line by line)\n");
        }
        return yes;
    };
}

// "tornwel-nc: FILE: line N: message (reason)"
std::string FailureText(const std::string& file, const std::exception& failure) {
    // "line N: " is added only for an NcError whose line is positive, and the reason only when it
    // is non-empty. Any other exception gives just the file name and what().
    std::string text = "tornwel-nc: " + file + ": ";
    const auto* error = dynamic_cast<const nc::NcError*>(&failure);
    if (error && error->line() > 0) text += "line " + std::to_string(error->line()) + ": ";
    text += failure.what();
    if (error && !error->reason().empty()) text += " (" + error->reason() + ")";
    return text + "\n";
}

// -o wins when given; the parser accepts it only with a single file. RunBatch and EditFile both
// call this, so the output they plan and the output they write are the same path.
std::string EditOutput(const ProgramEditOptions& options, const std::string& file) {
    if (!options.output.empty()) return options.output;
    return DefaultOutput(file, options.clean ? "_C" : "_R");
}

// Deliver runs only after CleanUp or Renumber returns. If either throws, Deliver is skipped and
// the exception reaches the failure handler given to RunBatch.
void EditFile(const ProgramEditOptions& options, const std::string& file) {
    const OutputTarget target(EditOutput(options, file));
    nc::EditReport report;
    // Capturing file by reference works because report is used only inside this call.
    report.onWarning = [&file](const nc::EditWarning& warning) {
        WriteError(file + ": line " + std::to_string(warning.line) + ": " + warning.text + "\n");
    };
    if (options.clean) {
        nc::CleanUp(file, target.path(), options.cleanUp, Question(options.yes, file), report);
    } else {
        nc::Renumber(file, target.path(), options.renumber, Question(options.yes, file), report);
    }
    target.Deliver();
}

} // namespace

// The caller uses this to send these two commands here rather than to the other commands.
bool IsProgramEditCommand(const std::string& command) {
    return command == "renumber" || command == "clean";
}

// A usage error prints the reason and kUsage and returns 2 before any file is opened.
int RunProgramEditCommand(const std::vector<std::string>& args) {
    std::string error;
    const auto options = ParseProgramEditOptions(args, error);
    if (!options) {
        std::cerr << "tornwel-nc: " << error << "\n" << kUsage;
        return kExitUsage;
    }
    // RunBatch gets the planned output names, a thread count from hardware_concurrency, the
    // per-file edit and the failure reporter, and returns how many files failed.
    const std::size_t failed = RunBatch(
        options->files, [&options](const std::string& file) { return EditOutput(*options, file); },
        std::thread::hardware_concurrency(),
        [&options](const std::string& file) { EditFile(*options, file); },
        [](const std::string& file, const std::exception& failure) {
            WriteError(FailureText(file, failure));
        });
    // Zero only when every file was edited.
    return failed == 0 ? EXIT_SUCCESS : kExitFailure;
}

const char* const kProgramEditHelp = R"(
program edits (several files like double; default output beside each file):
  renumber writes the sequence numbers (N words) anew; "_R" before the extension
           --mode all       every block gets a number (default)
                  numbered  only blocks that have one
                  remove    numbers go, except those of jump targets
           --start N  first number (default 10)   --step N  (default 10)
           --width N  zero-padded to N digits (default 0: as many as needed)
           --no-restart  numbering does not start again at each program line
           GOTO n, IF [...] GOTO n and P n with M99 or M97 follow their targets
           within each program.
  clean    cleans a program; "_C" before the extension; steps in this order:
           --control      removes control bytes (tab, CR and LF stay)
           --comments     removes comments; a line left blank goes
           --numbers      removes sequence numbers, except of jump targets
           --blanks keep|none|one   blanks outside comments (one: one
                          between words, none at the line's ends)
           --upper        letters outside comments in upper case
           --blank-lines  removes blank lines
           --eol keep|crlf|lf   line ends
  Notes (missing jump targets, kept numbers, ...) go to standard error as
  FILE: line N: text; every line keeps its bytes unless a step changes it.
)";

} // namespace cli
