// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the program on a path, and a later start handing its path to the
// running instance, with real processes of the program.

#include "run_process.h"
#include "temp_dir.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;

// The program with its start log ("tornwel.start") written to a file.
class Instance final {
  public:
    Instance(const std::string& program, const std::vector<std::string>& args, std::string logFile)
        : m_log(std::move(logFile)) {
        // The log is opened before the fork so the child inherits it. O_CLOEXEC shuts this
        // descriptor at exec, but the stderr copy made by dup2 does not carry the flag, so only
        // stderr stays open in the program.
        const int log = ::open(m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // The parent gets the child's pid and keeps only that; the child goes on to redirect
        // stderr and exec.
        m_pid = ::fork();
        if (m_pid != 0) {
            ::close(log);
            return;
        }
        ::dup2(log, STDERR_FILENO);
        // execv wants a NUL-ended array of char pointers with the program path first; the strings
        // outlive the call because exec replaces the process.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // Kills and reaps the child so no instance, and none of its listening, survives into the next
    // test.
    ~Instance() {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    // Not copyable, so one object alone owns the child; Start still returns one, by guaranteed
    // copy elision.
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // waitpid with WNOHANG returns 0 only while the child has not yet exited.
    bool Running() const { return ::waitpid(m_pid, nullptr, WNOHANG) == 0; }

    // Waits (boundedly) until the log holds the text.
    bool WaitForLog(const std::string& text) const {
        // 400 tries 50 ms apart bound the wait at about 20 seconds; the whole log is reread each
        // try.
        for (int i = 0; i < 400; ++i) {
            if (Log().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // ReadFile throws if the file cannot be opened; the constructor creates it before forking.
    std::string Log() const { return ReadFile(m_log); }

  private:
    // Path of this instance's stderr log, where the start log category is written.
    std::string m_log;
    pid_t m_pid = -1;
};

// Waits (boundedly) until the path exists.
bool WaitForFile(const std::string& path) {
    // Same bound as WaitForLog: about 20 seconds.
    for (int i = 0; i < 400; ++i) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The log line of a listing, newline included so a name cannot match as a prefix:
// Listed("/t/progs", "A.NC") gives "listed /t/progs focused A.NC\n".
std::string Listed(const std::string& folder, const std::string& focused) {
    return "listed " + folder + " focused " + focused + "\n";
}

class StartPath : public testing::Test {
  protected:
    // The environment is set in the test process so every forked instance inherits it: runtime
    // folder, home and config inside the temporary folder, offscreen Qt, and the start log
    // category turned on.
    void SetUp() override {
        std::filesystem::create_directories(m_dir.File("run"));
        // The runtime folder is kept at owner-only access, as XDG runtime folders are expected to
        // be.
        std::filesystem::permissions(m_dir.File("run"), std::filesystem::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", m_dir.File("run").c_str(), 1);
        ::setenv("HOME", m_dir.path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", m_dir.File("config").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("QT_LOGGING_RULES", "tornwel.start.info=true", 1);
        std::filesystem::create_directories(m_dir.File("bin"));
        // Each test runs its own copy in bin, the folder where a test writes bin/tornwel.INI for
        // the settings it wants.
        std::filesystem::copy_file(TORNWEL_PATH, m_program);
        // Three files in one folder, so focus on A.NC, B.NC or C.NC tells which path was taken.
        m_dir.Write("progs/A.NC", "O1\r\n");
        m_dir.Write("progs/B.NC", "O2\r\n");
        m_dir.Write("progs/C.NC", "O3\r\n");
        m_dir.Write("other/Z.NC", "O9\r\n");
        // An empty subfolder: with no files, its listing focuses "..".
        std::filesystem::create_directories(m_dir.File("progs/sub"));
    }

    // Each start logs to its own file, log1, log2 and so on, so two instances never share a log.
    Instance Start(const std::vector<std::string>& args) {
        return Instance(m_program, args, m_dir.File("log" + std::to_string(++m_starts)));
    }
    // Unlike Start, this runs the program to its end and returns its status and output.
    testsupport::ProcessResult StartAgain(const std::vector<std::string>& args) {
        std::vector<std::string> argv{m_program};
        argv.insert(argv.end(), args.begin(), args.end());
        return testsupport::RunProcess(argv);
    }

    // m_dir is declared before m_program, so it exists when m_program's initializer calls File.
    TempDir m_dir;
    std::string m_program = m_dir.File("bin/tornwel");
    int m_starts = 0;
};

TEST_F(StartPath, AFolderIsListed) {
    // The trailing slash is expected to be dropped from the listed folder name.
    const Instance first = Start({m_dir.File("progs/")});
    // The first file is focused, as after any listing.
    EXPECT_TRUE(first.WaitForLog(Listed(m_dir.File("progs"), "A.NC"))) << first.Log();
}

TEST_F(StartPath, AFileIsFocusedInItsFolder) {
    // Qt's own platform option comes before the path; the path must still be found.
    const Instance first = Start({"-platform", "offscreen", m_dir.File("progs/C.NC")});
    EXPECT_TRUE(first.WaitForLog(Listed(m_dir.File("progs"), "C.NC"))) << first.Log();
}

TEST_F(StartPath, AMissingPathIsReportedAndTheWindowOpensAsUsual) {
    // The program must not exit on a missing path.
    const Instance first = Start({m_dir.File("progs/NONE.NC")});
    EXPECT_TRUE(first.WaitForLog("no such file or folder")) << first.Log();
    EXPECT_TRUE(first.Running());
}

TEST_F(StartPath, ALaterStartHandsItsPathToTheRunningWindow) {
    const Instance first = Start({m_dir.File("progs")});
    ASSERT_TRUE(first.WaitForLog(Listed(m_dir.File("progs"), "A.NC"))) << first.Log();

    // The later start must exit 0 once it has handed B.NC to the first instance.
    const auto second = StartAgain({m_dir.File("progs/B.NC")});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(first.WaitForLog(Listed(m_dir.File("progs"), "B.NC"))) << first.Log();

    // A relative path is taken from the later start's own working folder.
    const auto here = std::filesystem::current_path();
    // The child inherits the working folder at fork; it is restored right after, so later code
    // runs from the usual folder.
    std::filesystem::current_path(m_dir.File("other"));
    const auto relative = StartAgain({"Z.NC"});
    std::filesystem::current_path(here);
    EXPECT_EQ(relative.status, 0) << relative.err;
    EXPECT_TRUE(first.WaitForLog(Listed(m_dir.File("other"), "Z.NC"))) << first.Log();
    EXPECT_TRUE(first.Running());
}

TEST_F(StartPath, ALaterStartReachesAnInstanceStartedWithoutAPath) {
    const Instance first = Start({});
    // Started at once, the later start could take the instance lock first:
    // it starts once the first one listens.
    ASSERT_TRUE(WaitForFile(m_dir.File("run/tornwel.socket")));
    // The subfolder is empty, so the expected focus is "..".
    const auto second = StartAgain({m_dir.File("progs/sub")});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(first.WaitForLog(Listed(m_dir.File("progs/sub"), ".."))) << first.Log();
}

TEST_F(StartPath, AHandedPathWaitsWhileTheWindowAsksAQuestion) {
    // A missing start folder in the settings: the window asks whether to create it.
    m_dir.Write("bin/tornwel.INI", "[Main]\r\nDirPath=" + m_dir.File("gone") + "\r\n");
    const Instance first = Start({});
    ASSERT_TRUE(WaitForFile(m_dir.File("run/tornwel.socket")));
    // Gives the first instance time to reach its question before the path is handed over.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto second = StartAgain({m_dir.File("progs")});
    EXPECT_EQ(second.status, 0) << second.err;
    // After 1.5 s the first log must still have no listing at all: the handed path stays unused
    // while the question is open.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(first.Log().find("listed"), std::string::npos) << first.Log();
    EXPECT_TRUE(first.Running());
}

TEST_F(StartPath, ALaterStartWithAMissingPathChangesNothing) {
    const Instance first = Start({m_dir.File("progs")});
    ASSERT_TRUE(first.WaitForLog(Listed(m_dir.File("progs"), "A.NC"))) << first.Log();
    const auto second = StartAgain({m_dir.File("NONE")});
    // The failure belongs to the later start alone: it exits 1 and names the missing path on its
    // own stderr.
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("no such file or folder"), std::string::npos);
    // A later start with no path exits 0, writes nothing, and must not make the first instance
    // list again.
    const auto plain = StartAgain({});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, "");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Looks for a second "listed" after the first one; none may be found.
    EXPECT_EQ(first.Log().find("listed", first.Log().find("listed") + 1), std::string::npos)
        << first.Log();
    EXPECT_TRUE(first.Running());
}

} // namespace
