// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace cli {
namespace {

// Maps the first argument to its command. A word not in this table is refused as an unknown
// command. Help has no entry because the help words are checked before the lookup.
const std::map<std::string, Command> kCommands = {
    {"double", Command::Double}, {"insert", Command::Insert}, {"remove", Command::Remove},
    {"split", Command::Split},   {"join", Command::Join},     {"vars", Command::Vars},
};

// Returns the number of decimal places by the unit's place in the table: "0.1" gives 1 and
// "0.000001" gives 6. Only these exact spellings match, so ".01" or "0.010" give nothing.
std::optional<int> UnitDecimals(const std::string& unit) {
    static const std::array<const char*, 6> units = {"0.1",    "0.01",    "0.001",
                                                     "0.0001", "0.00001", "0.000001"};
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (unit == units[i]) return static_cast<int>(i) + 1;
    }
    return std::nullopt;
}

std::string Upper(std::string text) {
    // Each character goes through unsigned char so that a byte above 127 is still a valid argument
    // for std::toupper.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Holds references to the arguments and the error string, so it must not outlive them. m_index is
// shared by WalkArguments and Value, and Value steps it over an option's value.
class Parser {
  public:
    Parser(const std::vector<std::string>& args, std::string& error)
        : m_args(args), m_error(error) {}

    std::optional<Options> Parse() {
        if (m_args.empty()) {
            Reject("no command given");
            return std::nullopt;
        }
        // A help word is recognised only in first place; after a command, "--help" is an unknown
        // option. The returned Options keep their default command, Help.
        if (m_args[0] == "--help" || m_args[0] == "-h" || m_args[0] == "help") return m_options;
        const auto command = kCommands.find(m_args[0]);
        if (command == kCommands.end()) {
            Reject("unknown command '" + m_args[0] + "'");
            return std::nullopt;
        }
        // The command is set before the options are walked, because Allowed checks each option
        // against it.
        m_options.command = command->second;
        m_index = 1;
        if (!WalkArguments(m_args, m_index, m_options.files,
                           [this](const std::string& arg) { return TakeOption(arg); }))
            return std::nullopt;
        if (!CheckCommand()) return std::nullopt;
        return m_options;
    }

  private:
    // Takes the next argument as the value whatever it looks like, so "-o -" gives "-". It moves
    // m_index onto the value, and the walk's own step then moves past it.
    std::optional<std::string> Value(const std::string& option) {
        if (m_index + 1 >= m_args.size()) {
            Reject(option + " needs a value");
            return std::nullopt;
        }
        return m_args[++m_index];
    }

    bool Allowed(const std::string& option, std::initializer_list<Command> commands) {
        if (std::find(commands.begin(), commands.end(), m_options.command) != commands.end()) {
            return true;
        }
        return Reject(option + " does not go with " + m_args[0]);
    }

    // Switches return the true they assign. Options with values pass Allowed first, so a value is
    // read only for a command that accepts the option. A repeated option replaces the earlier
    // value.
    bool TakeOption(const std::string& arg) {
        using enum Command;
        // --yes is the one option that every command accepts.
        if (arg == "--yes") return (m_options.yes = true);
        if (arg == "-o") return Allowed(arg, {Double, Insert, Remove, Join, Vars}) && TakeOutput();
        if (arg == "--axis") return Allowed(arg, {Double}) && TakeAxis();
        if (arg == "--unit") return Allowed(arg, {Insert, Remove}) && TakeUnit();
        if (arg == "--keep") return Allowed(arg, {Insert, Remove}) && TakeKeep();
        if (arg == "--dest") return Allowed(arg, {Split}) && TakeDestination();
        if (arg == "--percent-first")
            return Allowed(arg, {Split}) && (m_options.percentFirst = true);
        if (arg == "--percent-last") return Allowed(arg, {Split}) && (m_options.percentLast = true);
        if (arg == "--number") return Allowed(arg, {Split}) && (m_options.numbered = true);
        if (arg == "--skip-empty") return Allowed(arg, {Split}) && (m_options.skipEmpty = true);
        return Reject("unknown option '" + arg + "'");
    }

    // Returns false so that a refusal can be returned straight from a Take method.
    bool Reject(const std::string& reason) {
        m_error = reason;
        return false;
    }

    bool TakeOutput() {
        const auto value = Value("-o");
        if (!value) return false;
        if (value->empty()) return Reject("-o needs a file name");
        m_options.output = *value;
        return true;
    }

    bool TakeAxis() {
        const auto value = Value("--axis");
        if (!value) return false;
        const std::string axis = Upper(*value);
        // The size test comes first and also covers an empty value, so axis[0] is read only for
        // exactly one character. "x" becomes 'X' and "XY" is refused.
        if (axis.size() != 1 || std::string_view("XYZIJKUVW").find(axis[0]) == std::string::npos) {
            return Reject("--axis takes one of X Y Z I J K U V W");
        }
        m_options.axis = axis[0];
        return true;
    }

    bool TakeUnit() {
        const auto value = Value("--unit");
        if (!value) return false;
        const auto decimals = UnitDecimals(*value);
        if (!decimals) return Reject("--unit takes one of 0.1 0.01 0.001 0.0001 0.00001 0.000001");
        m_options.unitDecimals = *decimals;
        return true;
    }

    bool TakeKeep() {
        const auto value = Value("--keep");
        if (!value) return false;
        if (value->empty()) return Reject("--keep needs at least one letter");
        // The letters replace the default set rather than adding to it; "gm" is kept as "GM".
        m_options.keepLetters = Upper(*value);
        return true;
    }

    bool TakeDestination() {
        const auto value = Value("--dest");
        if (!value) return false;
        if (value->empty()) return Reject("--dest needs a folder");
        m_options.destination = *value;
        return true;
    }

    // Runs after every argument is taken, so each rule sees the whole command line. axis stays 0
    // only when --axis was never given, because TakeAxis stores only a listed letter.
    bool CheckCommand() {
        const auto& o = m_options;
        if (o.command == Command::Double && o.axis == 0) return Reject("double needs --axis");
        if (o.command == Command::Split && o.destination.empty())
            return Reject("split needs --dest");
        // Join returns early: its -o is its one output and it needs several files, so the
        // file-count rules below do not apply to it.
        if (o.command == Command::Join) {
            if (o.output.empty()) return Reject("join needs -o");
            if (o.files.size() < 2) return Reject("join needs two or more files");
            return true;
        }
        if (o.files.empty()) return Reject(m_args[0] + " needs a file");
        if (o.command == Command::Split && o.files.size() > 1)
            return Reject("split takes exactly one file");
        // Several files are each written beside themselves, so one output cannot be named.
        if (o.files.size() > 1 && !o.output.empty())
            return Reject("-o takes one file; with several files each output goes beside its file");
        return true;
    }

    const std::vector<std::string>& m_args;
    std::string& m_error;
    Options m_options;
    std::size_t m_index = 0;
};

} // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    return Parser(args, error).Parse();
}

// An empty argument and "-" are files. Once "--" is met it is dropped and every later word is a
// file, so {"a", "--", "-x"} gives the files a and -x.
bool WalkArguments(const std::vector<std::string>& args, std::size_t& index,
                   std::vector<std::string>& files,
                   const std::function<bool(const std::string&)>& takeOption) {
    bool onlyFiles = false;
    for (; index < args.size(); ++index) {
        const std::string& arg = args[index];
        if (onlyFiles || arg == "-" || arg.empty() || arg[0] != '-') {
            files.push_back(arg);
        } else if (arg == "--") {
            onlyFiles = true;
        } else if (!takeOption(arg)) {
            return false;
        }
    }
    return true;
}

// Printed both after a usage error and with the help, ahead of the stats and plot usage.
const char* const kUsage = R"(usage:
  tornwel-nc double --axis L [--yes] [-o OUT] FILE
  tornwel-nc insert [--unit U] [--keep LETTERS] [--yes] [-o OUT] FILE
  tornwel-nc remove [--unit U] [--keep LETTERS] [--yes] [-o OUT] FILE
  tornwel-nc split --dest DIR [--percent-first] [--percent-last] [--number] [--skip-empty] [--yes] FILE
  tornwel-nc join -o OUT [--yes] FILE FILE...
  tornwel-nc vars [--yes] [-o OUT] FILE
  tornwel-nc renumber [--mode all|numbered|remove] [--start N] [--step N] [--width N] [--no-restart] [--yes] [-o OUT] FILE...
  tornwel-nc clean [--control] [--comments] [--numbers] [--blanks keep|none|one] [--upper] [--blank-lines] [--eol keep|crlf|lf] [--yes] [-o OUT] FILE...
  tornwel-nc double|insert|remove|vars [OPTIONS] FILE FILE...   (each output beside its file)
  tornwel-nc --help
)";

} // namespace cli
