// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_command.h"
#include "external_command.h"
#include "launch_program.h"
#include "temp_dir.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using extapps::ArgumentsWanted;
using extapps::LaunchProgram;
using extapps::LaunchRequest;
using extapps::LaunchResult;
using testsupport::Exists;
using testsupport::TempDir;

// What the recorder wrote: its working folder, its descriptors above stderr
// and its argv (argv[0] first).
struct Record {
    // First NUL-terminated field of the record. It is compared with the canonical path of the
    // test's cwd folder, so it must hold the resolved working folder of the started program.
    std::string WorkingFolder;
    // Second field. Every test expects it to be empty, which shows the started program had no
    // descriptor open above stderr.
    std::string Descriptors;
    // Every field after the first two, in order. Argv[0] is the path the program was started
    // under, so here it is the symlink rather than the recorder it points to.
    std::vector<std::string> Argv;
};

// Splits the record at each NUL. A field counts only when a NUL ends it, so bytes after the last
// NUL are dropped. Example: "/w\0\0prog\0x\0" gives the parts {"/w", "", "prog", "x"}, which
// become WorkingFolder "/w", Descriptors "" and Argv {"prog", "x"}. With fewer than two parts the
// result is an empty Record, whose empty Argv then fails the argv comparison.
Record ParseRecord(const std::string& bytes) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Each pass stores the text between start and the next NUL, then moves start past that NUL.
    // The loop stops when no NUL is left.
    for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
        parts.push_back(bytes.substr(start, end - start));
    if (parts.size() < 2) return {};
    return {parts[0], parts[1], {parts.begin() + 2, parts.end()}};
}

// This opener is passed wherever a start must go to a real program. It adds a non-fatal failure
// and returns false, so a wrong route also shows up as a failed launch.
bool NeverOpens(const std::string&) {
    ADD_FAILURE() << "a program start was handed to the document opener";
    return false;
}

// Starts programs for real: the recorder stands in for every program, the
// test runs in a working folder of its own, apart from the listed folder and
// the program's folder, and holds a descriptor that must not be inherited.
class RealLaunch : public ::testing::Test {
  protected:
    // Each test gets its own cwd, listed, bin and editors folders in a fresh TempDir. The process
    // then changes into cwd, so the started program's working folder can be told apart from the
    // listed folder and from the program's folder.
    void SetUp() override {
        for (const auto* folder : {"cwd", "listed", "bin", "editors"})
            fs::create_directories(m_dir.File(folder));
        m_recorder = m_dir.File("bin/recorder");
        // The recorder is reached through a link inside bin. The expected argv[0] is therefore
        // m_recorder, the link path.
        fs::create_symlink(TORNWEL_ARGV_RECORDER, m_recorder);
        m_record = m_dir.File("record");
        // The working folder is set for the whole process, so it is saved here and restored in
        // TearDown before the next test runs.
        m_previousFolder = fs::current_path();
        fs::current_path(m_dir.File("cwd"));
        ::setenv("TORNWEL_ARGV_RECORD", m_record.c_str(), 1);
        // This descriptor stays open across every launch in the test. If LaunchProgram let it
        // through, the recorder would list it and the empty Descriptors check would fail.
        m_inheritable = ::open("/dev/null", O_RDONLY); // deliberately without O_CLOEXEC
        ASSERT_GE(m_inheritable, 0);
    }

    // Undoes SetUp: closes the descriptor, clears the variable and restores the saved working
    // folder.
    void TearDown() override {
        ::close(m_inheritable);
        ::unsetenv("TORNWEL_ARGV_RECORD");
        fs::current_path(m_previousFolder);
    }

    // The started program is detached, so its record is awaited by polling.
    std::optional<Record> AwaitRecord() const {
        // Polls every 5 ms for up to 20 seconds. Returning nullopt means the program never wrote
        // its record in that time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!Exists(m_record)) {
            if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        Record record = ParseRecord(testsupport::ReadFile(m_record));
        // The record is removed after it is read. Loops that start several programs in one test
        // then wait for a fresh record instead of reading the previous one again.
        fs::remove(m_record);
        return record;
    }

    // Checks one start: the exact argv, this process's working folder, no
    // inherited descriptor, and no trace of a shell having run.
    void ExpectRecorded(const std::vector<std::string>& argv) const {
        const auto record = AwaitRecord();
        ASSERT_TRUE(record.has_value()) << "the program did not run";
        EXPECT_EQ(record->Argv, argv);
        // The program must run in this process's working folder, not in Listed() or in bin where
        // the program lives.
        EXPECT_EQ(record->WorkingFolder, fs::canonical(m_dir.File("cwd")).string());
        EXPECT_EQ(record->Descriptors, "");
        // A file named pwned in any of these folders would mean a shell interpreted a name such as
        // "a;touch pwned" or "$(touch pwned)".
        for (const auto* folder : {"cwd", "listed", "bin"})
            EXPECT_FALSE(Exists(m_dir.File(folder) + "/pwned")) << folder;
    }

    std::string Listed() const { return m_dir.File("listed"); }

    TempDir m_dir;
    std::string m_recorder;
    std::string m_record;
    fs::path m_previousFolder;
    int m_inheritable = -1;
};

// The parameter is a file name stem. The test appends ".NC" and checks each placeholder form of
// it.
class HostileNames : public RealLaunch, public ::testing::WithParamInterface<std::string> {};

TEST_P(HostileNames, EachPlaceholderReachesTheProgramAsOneArgument) {
    // Only $A and $C carry the ".NC" extension. For the parameter "with blank" the expected values
    // are Listed()+"/with blank.NC", Listed()+"/with blank", "with blank.NC" and "with blank".
    const std::string name = GetParam() + ".NC";
    m_dir.Write("listed/" + name, "O1000\n");
    const std::pair<std::string, std::string> cases[] = {
        {"$A", Listed() + "/" + name},
        {"$B", Listed() + "/" + GetParam()},
        {"$C", name},
        {"$D", GetParam()},
    };
    app::MainState state;
    state.CurrentDir = Listed();
    for (const auto& [placeholder, value] : cases) {
        SCOPED_TRACE(placeholder);
        // 'A' selects OutApps[0]. The "Y" flag makes RunExternalCommand return ArgumentsWanted,
        // and its Prefill is the placeholder already filled in.
        state.OutApps[0] = {m_recorder + " --first " + placeholder + " last", "Y", "Rec"};
        const auto step = extapps::RunExternalCommand(state, 'A', {name});
        ASSERT_TRUE(std::holds_alternative<ArgumentsWanted>(step));
        const auto& wanted = std::get<ArgumentsWanted>(step);
        EXPECT_EQ(wanted.Prefill, value);
        // The command text and the box contents are built into one request. The expected argv
        // shows the filled value as exactly one element between the fixed arguments.
        const LaunchResult result = LaunchProgram(
            extapps::ArgumentDialogLaunch(wanted.CommandText, wanted.Prefill), NeverOpens);
        ASSERT_TRUE(result.Started) << result.Error;
        ExpectRecorded({m_recorder, "--first", value, "last"});
    }
}

// The stems cover blanks, quotes, command separators, command substitution, backticks, a newline,
// raw high bytes, option-like names, placeholder text inside a name, a glob, a leading blank and
// pipe or ampersand characters.
INSTANTIATE_TEST_SUITE_P(ExternalCommand, HostileNames,
                         ::testing::Values("with blank", "a \"quoted\" 'name'", "a;touch pwned",
                                           "$(touch pwned)", "`touch pwned`", "new\nline",
                                           "bad\xff\xfe\x80", "-rf", "--help", "$B and $C", "*",
                                           " lead", "a|touch pwned&"));

// With flag "N", RunExternalCommand returns a LaunchRequest directly; std::get would throw if it
// did not. The expected argv holds only the program, so both "-v" and "$A" are dropped.
TEST_F(RealLaunch, FlagOtherThanYStartsTheProgramAloneWithoutItsArguments) {
    app::MainState state;
    state.CurrentDir = Listed();
    state.OutApps[1] = {m_recorder + " -v $A", "N", "Rec"};
    const auto request = std::get<LaunchRequest>(extapps::RunExternalCommand(state, 'B', {"x"}));
    ASSERT_TRUE(LaunchProgram(request, NeverOpens).Started);
    ExpectRecorded({m_recorder});
}

// An empty argument box drops the fixed "-v" as well, leaving the program alone in argv.
TEST_F(RealLaunch, EmptyArgumentBoxDropsTheFixedArgumentsToo) {
    ASSERT_TRUE(LaunchProgram(extapps::ArgumentDialogLaunch(m_recorder + " -v $A", ""), NeverOpens)
                    .Started);
    ExpectRecorded({m_recorder});
}

// Once the record arrived, waitpid on any child with WNOHANG must fail with ECHILD. errno is
// cleared first so that the ECHILD can only come from this call. This shows no running or unreaped
// child of this process is left.
TEST_F(RealLaunch, StartedProgramIsNeitherWaitedForNorLeftAsOurChild) {
    ASSERT_TRUE(LaunchProgram({m_recorder, {"x"}}, NeverOpens).Started);
    ExpectRecorded({m_recorder, "x"});
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

// A name holding a blank, ';' and "$(...)" must reach the editor as one path joined to CurrentDir.
// EditSelectedFile also stores the name as SelectedName.
TEST_F(RealLaunch, EditorReceivesThePathAsItsOneArgument) {
    m_dir.Write("listed/with blank;$(touch pwned).NC", "O1\n");
    app::MainState state;
    state.CurrentDir = Listed();
    state.EditApp = m_recorder;
    const auto step = extapps::EditSelectedFile(state, {"with blank;$(touch pwned).NC"}, {});
    ASSERT_TRUE(std::holds_alternative<LaunchRequest>(step));
    EXPECT_EQ(state.SelectedName, "with blank;$(touch pwned).NC");
    ASSERT_TRUE(LaunchProgram(std::get<LaunchRequest>(step), NeverOpens).Started);
    ExpectRecorded({m_recorder, Listed() + "/with blank;$(touch pwned).NC"});
}

// Both an empty EditApp and a path that does not exist fall back to "gedit", found through
// environment.SearchPath. The recorder linked as editors/gedit stands in for it, so argv[0] is
// that full found path.
TEST_F(RealLaunch, MissingEditorFallsBackToTheDesktopsTextEditor) {
    const std::string gedit = m_dir.File("editors/gedit");
    fs::create_symlink(TORNWEL_ARGV_RECORDER, gedit);
    extapps::DesktopEnvironment environment;
    environment.SearchPath = {m_dir.File("editors")};
    app::MainState state;
    state.CurrentDir = Listed();
    for (const std::string& editApp : {std::string(), m_dir.File("bin/deleted-editor")}) {
        state.EditApp = editApp;
        const auto step = extapps::EditSelectedFile(state, {"O1000.NC"}, environment);
        ASSERT_TRUE(std::holds_alternative<LaunchRequest>(step));
        ASSERT_TRUE(LaunchProgram(std::get<LaunchRequest>(step), NeverOpens).Started);
        ExpectRecorded({gedit, Listed() + "/O1000.NC"});
    }
}

// A request without arguments starts a program directly. A plain document goes to the opener
// instead; Started follows the opener's return value, and a refusal gives an error naming the
// document.
TEST_F(RealLaunch, ProgramWithoutArgumentsStartsAloneAndDocumentsGoToTheOpener) {
    ASSERT_TRUE(LaunchProgram({m_recorder, {}}, NeverOpens).Started);
    ExpectRecorded({m_recorder});

    const std::string document = m_dir.Write("listed/O1000.NC", "O1000\n");
    std::vector<std::string> opened;
    // Builds an opener that records each path it is handed and answers with the given result. It
    // captures opened by reference.
    const auto opener = [&](bool succeeds) {
        return [&opened, succeeds](const std::string& path) {
            opened.push_back(path);
            return succeeds;
        };
    };
    EXPECT_TRUE(LaunchProgram({document, {}}, opener(true)).Started);
    const LaunchResult refused = LaunchProgram({document, {}}, opener(false));
    EXPECT_FALSE(refused.Started);
    EXPECT_EQ(refused.Error, document + " を開けません。");
    // Both document launches reached the opener, one call each, with the same path.
    EXPECT_EQ(opened, (std::vector<std::string>{document, document}));
}

// The standard message text for an errno value. It is used as the expected reason in parentheses
// at the end of an error.
std::string Reason(int error) {
    return std::generic_category().message(error);
}

// The cases are: a missing file gives ENOENT, a file written as data gives EACCES, a folder gives
// EACCES and an empty program name gives ENOENT. The error is the program text, the fixed Japanese
// phrase, and the reason in parentheses.
TEST_F(RealLaunch, FailedStartNamesTheProgramAndTheReason) {
    const std::string plainFile = m_dir.Write("bin/not-executable", "data");
    const std::pair<std::string, std::string> cases[] = {
        {m_dir.File("bin/missing"), Reason(ENOENT)},
        {plainFile, Reason(EACCES)},
        {m_dir.File("bin"), Reason(EACCES)},
        {"", Reason(ENOENT)},
    };
    for (const auto& [program, reason] : cases) {
        const LaunchResult result = LaunchProgram({program, {"x"}}, NeverOpens);
        EXPECT_FALSE(result.Started) << program;
        EXPECT_EQ(result.Error, program + " を起動できません。(" + reason + ")");
    }
}

// The argument "a\0b" holds three bytes. Passed through as a C string it would be cut after "a";
// instead the launch is refused with EINVAL.
TEST_F(RealLaunch, ArgumentHoldingNulIsRefusedRatherThanCut) {
    const LaunchResult result = LaunchProgram({m_recorder, {std::string("a\0b", 3)}}, NeverOpens);
    EXPECT_FALSE(result.Started);
    EXPECT_EQ(result.Error, m_recorder + " を起動できません。(" + Reason(EINVAL) + ")");
    // No record file shows the recorder never ran.
    EXPECT_FALSE(Exists(m_record)); // refused before anything was started
}

} // namespace
