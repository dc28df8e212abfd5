// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_edit_options.h"

#include "cli_options.h"

#include <charconv>
#include <cstdint>

namespace cli {
namespace {

// Upper bound for --start and --step. kWidestNumber is the upper bound for --width.
constexpr std::uint64_t kLargestSetting = 99999999;
constexpr int kWidestNumber = 9;

// Walks the arguments once. m_index is shared by WalkArguments and Value, so an option that takes
// a value moves the index past that value and the walk resumes after it.
class EditParser final {
  public:
    EditParser(const std::vector<std::string>& args, std::string& error)
        : m_args(args), m_error(error) {}

    // m_args[0] must be the command, so args must not be empty. Options of the other command are
    // unknown here: "clean --start 5" is rejected.
    std::optional<ProgramEditOptions> Parse() {
        m_options.clean = m_args[0] == "clean";
        m_index = 1;
        if (!WalkArguments(m_args, m_index, m_options.files,
                           [this](const std::string& arg) { return TakeOption(arg); }))
            return std::nullopt;
        if (!CheckFiles()) return std::nullopt;
        return m_options;
    }

  private:
    // Runs after every argument has been taken, so "-o" given before the files is still checked
    // against how many files there are.
    bool CheckFiles() {
        if (m_options.files.empty()) return Reject(m_args[0] + " needs a file");
        // Several files are each written beside themselves, so one output cannot be named.
        if (m_options.files.size() > 1 && !m_options.output.empty())
            return Reject("-o takes one file; with several files each output goes beside its file");
        return true;
    }

    // --yes and -o belong to both commands. Every other option goes to the parser of the command
    // that was named.
    bool TakeOption(const std::string& arg) {
        // The assignment yields true, so a flag is accepted in one line. The same idiom recurs
        // below.
        if (arg == "--yes") return (m_options.yes = true);
        if (arg == "-o") return TakeOutput();
        return m_options.clean ? TakeCleanOption(arg) : TakeRenumberOption(arg);
    }

    bool TakeRenumberOption(const std::string& arg) {
        nc::RenumberOptions& o = m_options.renumber;
        if (arg == "--mode") {
            return Choice(arg,
                          {{"all", nc::NumberMode::All},
                           {"numbered", nc::NumberMode::Numbered},
                           {"remove", nc::NumberMode::Remove}},
                          o.mode);
        }
        // --start may be 0, but --step starts at 1, so "--step 0" is rejected.
        if (arg == "--start") return Number(arg, 0, o.start);
        if (arg == "--step") return Number(arg, 1, o.step);
        // Read as 64-bit and narrowed only after the check against 0..9, so the cast to int cannot
        // lose digits.
        if (arg == "--width") {
            std::uint64_t width = 0;
            if (!Number(arg, 0, width)) return false;
            if (width > kWidestNumber) return Reject("--width takes 0 to 9");
            o.width = static_cast<int>(width);
            return true;
        }
        // Sets restart to false and returns true.
        if (arg == "--no-restart") return !(o.restart = false);
        return Unknown(arg);
    }

    bool TakeCleanOption(const std::string& arg) {
        nc::CleanOptions& o = m_options.cleanUp;
        if (arg == "--control") return (o.controlBytes = true);
        if (arg == "--comments") return (o.comments = true);
        if (arg == "--numbers") return (o.numbers = true);
        if (arg == "--upper") return (o.upperCase = true);
        if (arg == "--blank-lines") return (o.blankLines = true);
        if (arg == "--blanks") {
            return Choice(arg,
                          {{"keep", nc::BlankRule::Keep},
                           {"none", nc::BlankRule::None},
                           {"one", nc::BlankRule::One}},
                          o.blanks);
        }
        if (arg == "--eol") {
            return Choice(
                arg,
                {{"keep", nc::LineEnd::Keep}, {"crlf", nc::LineEnd::CrLf}, {"lf", nc::LineEnd::Lf}},
                o.lineEnds);
        }
        return Unknown(arg);
    }

    // Takes the next argument as the value. With args {"renumber","f","--start"}, m_index is 2 and
    // 3 >= 3, so this rejects with "--start needs a value".
    const std::string* Value(const std::string& option) {
        if (m_index + 1 >= m_args.size()) {
            Reject(option + " needs a value");
            return nullptr;
        }
        return &m_args[++m_index];
    }

    // The accepted names are collected as the loop goes, so on no match the error lists them all,
    // e.g. "--blanks takes keep|none|one".
    template <typename T>
    bool Choice(const std::string& option, std::initializer_list<std::pair<const char*, T>> choices,
                T& field) {
        const std::string* value = Value(option);
        if (!value) return false;
        std::string names;
        for (const auto& [name, choice] : choices) {
            if (*value == name) {
                field = choice;
                return true;
            }
            names += names.empty() ? name : std::string("|") + name;
        }
        return Reject(option + " takes " + names);
    }

    // from_chars accepts no sign and no blanks. ptr != end rejects trailing text such as "12x",
    // and a value beyond uint64 gives an error code. Both limits are inclusive.
    bool Number(const std::string& option, std::uint64_t lowest, std::uint64_t& field) {
        const std::string* value = Value(option);
        if (!value) return false;
        std::uint64_t number = 0;
        const char* end = value->data() + value->size();
        const auto result = std::from_chars(value->data(), end, number);
        if (value->empty() || result.ec != std::errc() || result.ptr != end || number < lowest ||
            number > kLargestSetting) {
            return Reject(option + " takes a whole number from " + std::to_string(lowest) + " to " +
                          std::to_string(kLargestSetting));
        }
        field = number;
        return true;
    }

    // An empty name is rejected because an empty output means the default. A repeated -o replaces
    // the earlier one.
    bool TakeOutput() {
        const std::string* value = Value("-o");
        if (!value) return false;
        if (value->empty()) return Reject("-o needs a file name");
        m_options.output = *value;
        return true;
    }

    bool Unknown(const std::string& arg) {
        return Reject("unknown option '" + arg + "' for " + m_args[0]);
    }

    // Always returns false, so callers can write "return Reject(...)". The latest reason
    // overwrites any earlier one.
    bool Reject(const std::string& reason) {
        m_error = reason;
        return false;
    }

    const std::vector<std::string>& m_args;
    std::string& m_error;
    ProgramEditOptions m_options;
    // The position in m_args, advanced by WalkArguments and by Value.
    std::size_t m_index = 0;
};

} // namespace

std::optional<ProgramEditOptions> ParseProgramEditOptions(const std::vector<std::string>& args,
                                                          std::string& error) {
    return EditParser(args, error).Parse();
}

} // namespace cli
