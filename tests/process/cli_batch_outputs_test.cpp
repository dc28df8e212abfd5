// SPDX-License-Identifier: GPL-3.0-or-later
// tornwel-nc with several files never writes over one of its inputs and never
// converts one file twice, however the files are spelt.

#include "encoding.h"
#include "run_process.h"
#include "temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;
using testsupport::ListNames;
using testsupport::ReadFile;
using testsupport::TempDir;

// Runs the built program with args. The program path is put first, so args[0] names the
// executable.
testsupport::ProcessResult Nc(std::vector<std::string> args) {
    args.insert(args.begin(), TORNWEL_NC_PATH);
    return testsupport::RunProcess(args);
}

// One CR LF line with an integer X, a decimal Z and a variable, so double, insert, remove and vars
// each change a different word.
constexpr const char* kSource = "G01X1000Z-2.5#1\r\n";

struct CommandCase {
    const char* name;
    std::vector<std::string> args;
    // Maps an input file name to the name of its output in the same folder.
    std::function<std::string(const std::string&)> outputName;
    const char* converted; // kSource converted, as UTF-8
};

// Lets gtest print a case by its name in messages.
std::ostream& operator<<(std::ostream& out, const CommandCase& c) {
    return out << c.name;
}

// Puts suffix before the last dot: A.NC with _2 gives A_2.NC.
std::string WithSuffix(const std::string& name, const char* suffix) {
    const auto dot = name.rfind('.');
    return name.substr(0, dot) + suffix + name.substr(dot);
}

// One case per command: its arguments, how it names outputs, and what kSource becomes. vars puts a
// prefix before the whole name, not a suffix before the dot.
std::vector<CommandCase> Commands() {
    return {
        {"double",
         {"double", "--axis", "X"},
         [](const std::string& name) { return WithSuffix(name, "_2"); },
         "G01X2000Z-2.5#1\r\n"},
        {"insert",
         {"insert"},
         [](const std::string& name) { return WithSuffix(name, "_S"); },
         "G01X1.000Z-2.5#1\r\n"},
        {"remove",
         {"remove"},
         [](const std::string& name) { return WithSuffix(name, "_N"); },
         "G01X1000Z-2500#1\r\n"},
        {"vars",
         {"vars"},
         [](const std::string& name) { return "変数" + name; },
         "ローカル変数= 1\r\n#1\r\nコモン変数= 0\r\nシステム変数= 0\r\nその他変数= 0\r\n"},
    };
}

class BatchOutputs : public testing::TestWithParam<CommandCase> {
  protected:
    // SUB exists so that paths like SUB/../A.NC can name a file in m_dir by another spelling.
    BatchOutputs() { fs::create_directory(m_dir.File("SUB")); }

    testsupport::ProcessResult Run(const std::vector<std::string>& files) const {
        std::vector<std::string> args = GetParam().args;
        args.insert(args.end(), files.begin(), files.end());
        return Nc(args);
    }
    // The name that `name` converts into, beside it.
    std::string Output(const std::string& name) const { return GetParam().outputName(name); }
    // The output is read as CP932 and turned into UTF-8 before comparing, since the expected text
    // is given in UTF-8.
    void ExpectConverted(const std::string& name) const {
        EXPECT_EQ(platform::Cp932ToUtf8(ReadFile(m_dir.File(Output(name)))), GetParam().converted)
            << Output(name);
    }

    TempDir m_dir;
};

// The output of A.NC is the file that `prepare` names as another input.
struct Spelling {
    const char* name;
    // Given the folder and A.NC's output name, makes that output the same file as another input,
    // and returns the path to pass as that input.
    std::function<std::string(const TempDir&, const std::string& output)> prepare;
};

TEST_P(BatchOutputs, AnOutputThatIsAnInputIsRefusedAndTheOthersConvert) {
    // There are five ways for the second input to be A.NC's output. It can be that path as
    // written, reached through SUB/.., reached through ./, or OTHER.NC joined to it by a hard or
    // symbolic link.
    const std::vector<Spelling> spellings = {
        {"same spelling",
         [](const TempDir& dir, const std::string& output) { return dir.Write(output, kSource); }},
        {"through another folder",
         [](const TempDir& dir, const std::string& output) {
             dir.Write(output, kSource);
             return dir.File("SUB/../" + output);
         }},
        {"with a dot",
         [](const TempDir& dir, const std::string& output) {
             dir.Write(output, kSource);
             return dir.path() + "/./" + output;
         }},
        {"hard link",
         [](const TempDir& dir, const std::string& output) {
             const std::string other = dir.Write("OTHER.NC", kSource);
             fs::create_hard_link(other, dir.File(output));
             return other;
         }},
        {"symbolic link",
         [](const TempDir& dir, const std::string& output) {
             const std::string other = dir.Write("OTHER.NC", kSource);
             // The link target is relative, so it resolves to OTHER.NC beside the link.
             fs::create_symlink("OTHER.NC", dir.File(output));
             return other;
         }},
    };
    for (const auto& spelling : spellings) {
        SCOPED_TRACE(spelling.name);
        // Each spelling gets a fresh folder, so files left by one spelling cannot affect the next.
        const TempDir dir;
        fs::create_directory(dir.File("SUB"));
        const std::string a = dir.Write("A.NC", kSource);
        const std::string c = dir.Write("C.NC", kSource);
        const std::string other = spelling.prepare(dir, Output("A.NC"));
        // Records the bytes of every non-folder entry before the run, so the check below shows
        // that no input was changed.
        std::map<std::string, std::string> before;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            if (!entry.is_directory()) before[entry.path().string()] = ReadFile(entry.path());
        }
        std::vector<std::string> args = GetParam().args;
        args.insert(args.end(), {a, other, c});
        const auto result = Nc(args);
        // Status 1 with one message about A.NC alone: only A is refused, and C.NC and the other
        // input still convert, as checked below.
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "tornwel-nc: " + a + ": output " + dir.File(Output("A.NC")) +
                                  " is an input of this command\n");
        for (const auto& [path, bytes] : before)
            EXPECT_EQ(ReadFile(path), bytes) << path;
        EXPECT_EQ(platform::Cp932ToUtf8(ReadFile(dir.File(Output("C.NC")))), GetParam().converted);
        // The other input converts too. In the same-spelling case it is A.NC's output name itself,
        // so double turns A_2.NC into A_2_2.NC.
        const std::string otherName = fs::path(other).filename().string();
        EXPECT_EQ(platform::Cp932ToUtf8(ReadFile(dir.File(Output(otherName)))),
                  GetParam().converted);
    }
}

TEST_P(BatchOutputs, OutputNamedAsItsOwnInputIsRefused) {
    const std::string a = m_dir.Write("A.NC", kSource);
    std::vector<std::string> args = GetParam().args;
    // -o names the output as A.NC through SUB/.., so writing it would overwrite the only input.
    args.insert(args.end(), {"-o", m_dir.File("SUB/../A.NC"), a});
    const auto result = Nc(args);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("is an input of this command"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(a), kSource);
    // Nothing is left behind: the folder still lists only A.NC and SUB.
    EXPECT_EQ(ListNames(m_dir.path()), "A.NC SUB");
}

TEST_P(BatchOutputs, AFileNamedTwiceIsConvertedOnce) {
    const std::string a = m_dir.Write("A.NC", kSource);
    fs::create_hard_link(a, m_dir.File("HARD.NC"));
    fs::create_symlink("A.NC", m_dir.File("SYM.NC"));
    // Six spellings of one file: the plain path twice, through SUB/.., through ./, a hard link and
    // a symbolic link. All of them count as one input, with no message and status 0.
    const auto result = Run({a, m_dir.File("SUB/../A.NC"), m_dir.path() + "/./A.NC", a,
                             m_dir.File("HARD.NC"), m_dir.File("SYM.NC")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    ExpectConverted("A.NC");
    EXPECT_EQ(ReadFile(a), kSource);
    // Only one output appears. None is made under HARD.NC's or SYM.NC's name.
    const std::set<std::string> expected = {"A.NC", "HARD.NC", "SUB", "SYM.NC", Output("A.NC")};
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir.path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, expected);
}

TEST_P(BatchOutputs, RefusalsDuplicatesAndFailuresTogether) {
    const std::string a = m_dir.Write("A.NC", kSource);
    const std::string b = m_dir.Write("B.NC", kSource);
    const std::string taken = m_dir.Write(Output("B.NC"), kSource);
    const std::string missing = m_dir.File("NONE.NC");
    // a converts, b is refused because taken is its output, and taken itself converts. The
    // repeated a and the SUB/.. spelling of b are dropped, and missing fails.
    const auto result = Run({a, b, taken, a, missing, m_dir.File("SUB/../B.NC")});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(b + ": output " + taken + " is an input of this command\n"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find(missing + ": "), std::string::npos) << result.err;
    // One message each for B.NC (named twice) and the missing file.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
    ExpectConverted("A.NC");
    // taken is Output("B.NC"), so this reads the output made from it, such as B_2_2.NC for double.
    ExpectConverted(Output("B.NC"));
    // The refused input, and the file that would have been its output, keep their bytes.
    EXPECT_EQ(ReadFile(b), kSource);
    EXPECT_EQ(ReadFile(taken), kSource);
}

// Names each instantiation after its case, e.g.
// Commands/BatchOutputs.AFileNamedTwiceIsConvertedOnce/double.
INSTANTIATE_TEST_SUITE_P(Commands, BatchOutputs, testing::ValuesIn(Commands()),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
