// SPDX-License-Identifier: GPL-3.0-or-later
// Files written through a temporary file: what the folder holds before, after
// and instead of a Commit, also when a signal ends the writing process.

#include "atomic_file.h"
#include "removed_on_signal.h"
#include "temp_dir.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace {

using platform::AtomicFile;
using platform::TemporaryFile;
using testsupport::ListNames;
using testsupport::ReadFile;
using testsupport::TempDir;

// The mask keeps the permission, setuid, setgid and sticky bits and drops the file type.
unsigned ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Both ways of holding the data must behave the same from outside.
class AtomicFileTest : public testing::TestWithParam<TemporaryFile> {
  protected:
    TempDir m_dir;
};

TEST_P(AtomicFileTest, CommitLeavesOnlyTheTargetWithItsBytes) {
    // With umask 027 a new file's mode is expected to be 0666 & ~027 = 0640.
    const mode_t old = ::umask(027);
    {
        AtomicFile file(m_dir.File("NEW.NC"), GetParam());
        file.Write("O1\r\n");
        // 3 << 20 is 3145728 bytes, 3 MiB of data after the first line.
        file.Write(std::string(3 << 20, 'X'));
        file.Commit();
    }
    ::umask(old);
    EXPECT_EQ(ListNames(m_dir.path()), "NEW.NC");
    // EXPECT_TRUE on == keeps a failure from printing 3 MiB of text.
    EXPECT_TRUE(ReadFile(m_dir.File("NEW.NC")) == "O1\r\n" + std::string(3 << 20, 'X'));
    EXPECT_EQ(ModeOf(m_dir.File("NEW.NC")), 0640u);
}

TEST_P(AtomicFileTest, ReplacedTargetKeepsItsPermissions) {
    const auto target = m_dir.Write("OLD.NC", "old");
    ::chmod(target.c_str(), 0604);
    AtomicFile file(target, GetParam());
    file.Write("new");
    file.Commit();
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(ModeOf(target), 0604u);
    EXPECT_EQ(ListNames(m_dir.path()), "OLD.NC");
}

TEST_P(AtomicFileTest, CopyKeepsTheGivenModeAndTime) {
    AtomicFile file(m_dir.File("COPY.NC"), GetParam());
    file.Write("x");
    // The time is given as seconds and nanoseconds; a nanosecond value of 5 checks that precision
    // below one second survives.
    file.KeepModeAndTime(0750, {1700000000, 5});
    file.Commit();
    struct stat info {};
    ASSERT_EQ(::stat(m_dir.File("COPY.NC").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0750u);
    EXPECT_EQ(info.st_mtim.tv_sec, 1700000000);
    EXPECT_EQ(info.st_mtim.tv_nsec, 5);
}

TEST_P(AtomicFileTest, TargetUntouchedUntilCommit) {
    const auto target = m_dir.Write("OLD.NC", "old");
    AtomicFile file(target, GetParam());
    file.Write("new");
    // Before Commit the target still holds its old bytes.
    EXPECT_EQ(ReadFile(target), "old");
    file.Commit();
    EXPECT_EQ(ReadFile(target), "new");
}

TEST_P(AtomicFileTest, DiscardedWriterLeavesTheFolderAsItWas) {
    const auto target = m_dir.Write("OLD.NC", "old");
    // A writer that replaces a file and one that creates a new file both end without Commit.
    for (const auto& path : {target, m_dir.File("NEW.NC")}) {
        AtomicFile file(path, GetParam());
        file.Write("half");
    }
    EXPECT_EQ(ListNames(m_dir.path()), "OLD.NC");
    EXPECT_EQ(ReadFile(target), "old");
}

TEST_P(AtomicFileTest, FailedCommitLeavesNoTemporaryName) {
    // A non-empty folder cannot be replaced by a file.
    m_dir.Write("DIR/inside", "x");
    {
        AtomicFile file(m_dir.File("DIR"), GetParam());
        file.Write("data");
        // Renaming a file over a non-empty folder fails, so Commit throws.
        EXPECT_THROW(file.Commit(), std::system_error);
    }
    // After the failed Commit, no temporary name is left beside the folder.
    EXPECT_EQ(ListNames(m_dir.path()), "DIR");
    EXPECT_EQ(ListNames(m_dir.File("DIR")), "inside");
}

TEST_P(AtomicFileTest, LongestFileNameHasRoomForItsTemporaryName) {
    // A name of NAME_MAX bytes leaves no room for the marker, so TemporaryName has to shorten it;
    // a successful Commit showing only this name proves that worked.
    const std::string name(NAME_MAX, 'N');
    AtomicFile file(m_dir.File(name), GetParam());
    file.Write("x");
    file.Commit();
    EXPECT_EQ(ListNames(m_dir.path()), name);
}

TEST_P(AtomicFileTest, MissingFolderFailsAtOnce) {
    // The folder NO does not exist, so the constructor itself throws and nothing is created.
    EXPECT_THROW(AtomicFile(m_dir.File("NO/A.NC"), GetParam()), std::system_error);
    EXPECT_EQ(ListNames(m_dir.path()), "");
}

// Publishing in an open folder, as the copy engine and the trash do.
class FolderPublishTest : public AtomicFileTest {
  protected:
    void SetUp() override {
        // An O_PATH descriptor to the folder, for the AtomicFile constructor that works relative
        // to an open folder.
        m_folder = ::open(m_dir.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(m_folder, 0);
    }
    void TearDown() override { ::close(m_folder); }

    static void WriteThrough(int fd, const std::string& bytes) {
        // A single write must take all the bytes.
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    int m_folder = -1;
};

TEST_P(FolderPublishTest, TakenNameIsRefusedAndAnotherCanBeTried) {
    const auto taken = m_dir.Write("OLD.NC", "old");
    AtomicFile file(m_folder, GetParam());
    // Create and Publish report 0 on success and an errno value on failure.
    ASSERT_EQ(file.Create("OLD.NC"), 0);
    WriteThrough(file.fd(), "new");
    // Publishing with false refuses a name that is already taken, with EEXIST, and leaves the old
    // file as it is.
    EXPECT_EQ(file.Publish("OLD.NC", false), EEXIST);
    EXPECT_EQ(ReadFile(taken), "old");
    // After a refusal, the same data can be published under another name.
    EXPECT_EQ(file.Publish("OLD.2.NC", false), 0);
    EXPECT_EQ(ListNames(m_dir.path()), "OLD.2.NC OLD.NC");
    EXPECT_EQ(ReadFile(m_dir.File("OLD.2.NC")), "new");
    EXPECT_EQ(ReadFile(taken), "old");
}

TEST_P(FolderPublishTest, RefusedFileGivenUpLeavesOnlyTheOldOne) {
    const auto taken = m_dir.Write("OLD.NC", "old");
    {
        AtomicFile file(m_folder, GetParam());
        ASSERT_EQ(file.Create("OLD.NC"), 0);
        WriteThrough(file.fd(), "new");
        // The refused writer is destroyed here, which must remove its temporary file.
        EXPECT_EQ(file.Publish("OLD.NC", false), EEXIST);
    }
    EXPECT_EQ(ListNames(m_dir.path()), "OLD.NC");
    EXPECT_EQ(ReadFile(taken), "old");
}

// The descriptor reads and writes (copy_file_range needs both ends open) and
// the permissions given through it survive a replacing publish.
TEST_P(FolderPublishTest, DescriptorFilledByCopyReplacesTheOldFile) {
    const std::string data = "O1\r\n" + std::string(1 << 20, 'X');
    const auto source = m_dir.Write("SRC.NC", data);
    const auto target = m_dir.Write("OLD.NC", "old");
    ::chmod(target.c_str(), 0604);
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(in, 0);
    AtomicFile file(m_folder, GetParam());
    ASSERT_EQ(file.Create("OLD.NC"), 0);
    std::size_t copied = 0;
    // step starts at 1 so that the loop runs at least once.
    ssize_t step = 1;
    while (copied < data.size() && step > 0) {
        // Null offsets make copy_file_range use and advance both descriptors' file positions.
        step = ::copy_file_range(in, nullptr, file.fd(), nullptr, data.size() - copied, 0);
        if (step > 0) copied += static_cast<std::size_t>(step);
    }
    // errno is saved before close can change it.
    const int copyError = step < 0 ? errno : 0;
    ::close(in);
    // When nothing was copied because the call is not supported here, the test is skipped rather
    // than failed.
    if (copied == 0 && (copyError == EXDEV || copyError == EOPNOTSUPP || copyError == ENOSYS)) {
        GTEST_SKIP() << "no copy_file_range here";
    }
    ASSERT_EQ(copied, data.size()) << std::strerror(copyError);
    char head[4] = {};
    // pread at offset 0 reads back the copied bytes, proving the descriptor is open for reading.
    EXPECT_EQ(::pread(file.fd(), head, sizeof head, 0), 4);
    EXPECT_EQ(std::string(head, 4), "O1\r\n");
    // The mode set through the descriptor must replace the old file's 0604.
    ASSERT_EQ(::fchmod(file.fd(), 0640), 0);
    EXPECT_EQ(ReadFile(target), "old");
    // Passing true allows the old file to be replaced.
    EXPECT_EQ(file.Publish("OLD.NC", true), 0);
    // Publish closes the descriptor, and fd() then reports -1.
    EXPECT_EQ(file.fd(), -1);
    EXPECT_TRUE(ReadFile(target) == data);
    EXPECT_EQ(ModeOf(target), 0640u);
    EXPECT_EQ(ListNames(m_dir.path()), "OLD.NC SRC.NC");
}

INSTANTIATE_TEST_SUITE_P(BothKinds, FolderPublishTest,
                         testing::Values(TemporaryFile::UnnamedWherePossible, TemporaryFile::Named),
                         [](const testing::TestParamInfo<TemporaryFile>& kind) {
                             // Names the instances "Named" and "Unnamed" in test output.
                             return kind.param == TemporaryFile::Named ? "Named" : "Unnamed";
                         });

INSTANTIATE_TEST_SUITE_P(BothKinds, AtomicFileTest,
                         testing::Values(TemporaryFile::UnnamedWherePossible, TemporaryFile::Named),
                         [](const testing::TestParamInfo<TemporaryFile>& kind) {
                             return kind.param == TemporaryFile::Named ? "Named" : "Unnamed";
                         });

bool FolderTakesUnnamedFiles(const std::string& folder) {
    // Probes whether this folder's file system accepts O_TMPFILE, so the test can skip where it
    // does not.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

TEST(UnnamedTemporaryFile, NothingAppearsWhileWriting) {
    TempDir dir;
    if (!FolderTakesUnnamedFiles(dir.path())) GTEST_SKIP() << "no O_TMPFILE here";
    // Made without a kind argument; the empty listing below checks that no name appears while
    // writing.
    AtomicFile file(dir.File("A.NC"));
    file.Write("data");
    EXPECT_EQ(ListNames(dir.path()), "");
    file.Commit();
    EXPECT_EQ(ListNames(dir.path()), "A.NC");
}

// Runs `body` in a child process and returns the signal that ended it (0 when
// it exited).
int SignalThatEnded(const std::function<void()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // If body returns, the child leaves through _exit, so no atexit handler or test framework
        // teardown runs a second time in it.
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Gives the signal number when the child was killed, and 0 after a normal exit.
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

TEST(RemovedOnSignal, NamedTemporaryFileGoesWithTheProcess) {
    // Each signal gets a fresh folder.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        TempDir dir;
        const auto target = dir.Write("OLD.NC", "old");
        // The child writes through two named temporaries, one replacing OLD.NC and one creating
        // NEW.NC, then raises the signal while both are open.
        const int ended = SignalThatEnded([&] {
            AtomicFile replacing(target, TemporaryFile::Named);
            AtomicFile creating(dir.File("NEW.NC"), TemporaryFile::Named);
            replacing.Write("half");
            creating.Write("half");
            ::raise(signal);
        });
        // The child must end by the signal itself, not by a normal exit.
        EXPECT_EQ(ended, signal);
        EXPECT_EQ(ListNames(dir.path()), "OLD.NC") << strsignal(signal);
        EXPECT_EQ(ReadFile(target), "old");
    }
}

TEST(RemovedOnSignal, OnlyArmedNamesAreRemoved) {
    TempDir dir;
    const int ended = SignalThatEnded([&] {
        const int folder = ::open(dir.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        // Reserved but not armed: the name may belong to someone else.
        platform::RemovedOnSignal reserved(folder, "RESERVED");
        // The name is reserved but never armed, so this file must survive the signal.
        dir.Write("RESERVED", "theirs");
        {
            platform::RemovedOnSignal forgotten(folder, "FORGOTTEN");
            dir.Write("FORGOTTEN", "renamed into place");
            // Armed, then destroyed at the end of the scope, so the signal must not remove it.
            forgotten.Arm();
        }
        platform::RemovedOnSignal armed(folder, "ARMED");
        // This one is armed and still alive when the signal comes, so it is the one that goes.
        dir.Write("ARMED", "temporary");
        armed.Arm();
        ::raise(SIGTERM);
    });
    EXPECT_EQ(ended, SIGTERM);
    // Only ARMED is missing from the folder after the signal.
    EXPECT_EQ(ListNames(dir.path()), "FORGOTTEN RESERVED");
}

} // namespace
