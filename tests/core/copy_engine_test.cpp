// SPDX-License-Identifier: GPL-3.0-or-later
// Copying files and folders: what arrives, what is asked, what a cancel or a
// refusal leaves behind.

#include "copy_engine.h"
#include "fileops_fixtures.h"
#include "fileops_texts.h"
#include "system_reason.h"
#include "temp_dir.h"

#include <fcntl.h>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using fileops::Conflict;
using fileops::ConflictAnswer;
using fileops::Transfer;
using fileops::TransferCallbacks;
using fileops::TransferKind;
using fileops::TransferOutcome;
using fileops::TransferReport;
using fileops::TransferStatus;
using fileops_test::Content;
using fileops_test::FileSizeLimit;
using fileops_test::ScratchTmpfs;
using testsupport::Exists;
using testsupport::ListNames;
using testsupport::ReadFile;
using testsupport::TempDir;

// Runs a fresh Copy transfer on the calling thread and returns its finished report. With default
// callbacks no question is asked, and an existing target is kept as Skipped.
TransferReport Copy(const std::vector<std::string>& sources, const std::string& destination,
                    const TransferCallbacks& callbacks = {}) {
    return Transfer(TransferKind::Copy, sources, destination).Run(callbacks);
}

// Builds callbacks that give the same answer to every conflict. They count the questions in *asked
// when a counter is given, so a test can check how often the engine asked.
TransferCallbacks Answering(ConflictAnswer answer, int* asked = nullptr) {
    TransferCallbacks callbacks;
    callbacks.askConflict = [answer, asked](const Conflict&) {
        if (asked) ++*asked;
        return answer;
    };
    return callbacks;
}

// Every path below a folder, so that a left-over temporary file shows.
std::string AllPaths(const std::string& folder) {
    // The paths are sorted so the result does not depend on directory order. Joined with single
    // blanks, they compare as one string and can be searched for ".tornwel-" leftovers.
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        paths.push_back(entry.path().lexically_relative(folder).string());
    std::sort(paths.begin(), paths.end());
    std::string joined;
    for (const auto& path : paths)
        joined += (joined.empty() ? "" : " ") + path;
    return joined;
}

// lstat examines a link itself rather than its target. On failure the expectation fails and the
// zeroed struct is returned.
struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

// readlink does not add a terminator, so the returned length bounds the string. A missing path or
// a non-link gives "".
std::string LinkTarget(const std::string& path) {
    char target[4096] = {};
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
    return length < 0 ? "" : std::string(target, static_cast<std::size_t>(length));
}

// The source folder gets mode 0750 and a fixed mtime for SUB, and A.NC gets 0604 and an mtime with
// 5000 ns. A relative link is added. The copy must carry all of these, keep the link target text,
// leave the source as it was, and merge beside the existing .keep.
TEST(CopyEngine, CopiesFoldersWithContentsAndKeepsTimesAndModes) {
    TempDir dir;
    const auto file = dir.Write("src/TREE/A.NC", "O1\r\n");
    dir.Write("src/TREE/SUB/B.NC", "O2\r\n");
    dir.Write("src/TREE/EMPTY.NC", "");
    ::chmod(file.c_str(), 0604);
    // Index 0 is the access time and index 1 the modification time. Only the modification time is
    // checked, and its nanoseconds show that sub-second precision survives.
    const struct timespec times[2] = {{900000, 0}, {1000000, 5000}};
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
    ::chmod(dir.File("src/TREE/SUB").c_str(), 0750);
    const struct timespec folderTimes[2] = {{2000000, 0}, {2000000, 0}};
    ::utimensat(AT_FDCWD, dir.File("src/TREE/SUB").c_str(), folderTimes, 0);
    ::symlink("A.NC", dir.File("src/TREE/LINK").c_str());
    // Writing .keep creates the destination folder; copying into a missing folder fails, as
    // MissingSourceAndMissingDestinationFail shows.
    dir.Write("dst/.keep", "");
    const auto report = Copy({dir.File("src/TREE")}, dir.File("dst"));
    EXPECT_EQ(report.status, TransferStatus::Done);
    EXPECT_EQ(report.outcomes, std::vector{TransferOutcome::Done});
    EXPECT_TRUE(report.failures.empty());
    EXPECT_EQ(AllPaths(dir.File("dst")),
              ".keep TREE TREE/A.NC TREE/EMPTY.NC TREE/LINK TREE/SUB TREE/SUB/B.NC");
    EXPECT_EQ(ReadFile(dir.File("dst/TREE/A.NC")), "O1\r\n");
    EXPECT_EQ(ReadFile(dir.File("dst/TREE/SUB/B.NC")), "O2\r\n");
    EXPECT_EQ(ReadFile(dir.File("dst/TREE/EMPTY.NC")), "");
    const struct stat copied = StatOf(dir.File("dst/TREE/A.NC"));
    EXPECT_EQ(copied.st_mode & 07777, 0604u);
    EXPECT_EQ(copied.st_mtim.tv_sec, 1000000);
    EXPECT_EQ(copied.st_mtim.tv_nsec, 5000);
    const struct stat folder = StatOf(dir.File("dst/TREE/SUB"));
    EXPECT_EQ(folder.st_mode & 07777, 0750u);
    EXPECT_EQ(folder.st_mtim.tv_sec, 2000000);
    EXPECT_EQ(LinkTarget(dir.File("dst/TREE/LINK")), "A.NC");
    EXPECT_EQ(ReadFile(dir.File("src/TREE/A.NC")), "O1\r\n");
}

// BIG.NC is 3*1048576+17 = 3145745 bytes. The selected LINK counts its target's bytes again, so
// bytesTotal = 2*3145745 + 1 = 6291491 with three files.
TEST(CopyEngine, ProgressCountsEveryChunkAndEndsAtTheTotals) {
    TempDir dir;
    dir.Write("src/BIG.NC", Content(3 * (1 << 20) + 17, 'a'));
    dir.Write("src/SMALL.NC", "x");
    ::symlink("BIG.NC", dir.File("src/LINK").c_str());
    dir.Write("dst/.keep", "");
    std::vector<fileops::TransferProgress> seen;
    TransferCallbacks callbacks;
    callbacks.progress = [&](const fileops::TransferProgress& progress) {
        seen.push_back(progress);
    };
    const auto report =
        Copy({dir.File("src/BIG.NC"), dir.File("src/SMALL.NC"), dir.File("src/LINK")},
             dir.File("dst"), callbacks);
    EXPECT_EQ(report.status, TransferStatus::Done);
    // The selected link brings its file's bytes.
    EXPECT_EQ(report.progress.bytesTotal, 2u * (3u * (1 << 20) + 17) + 1);
    EXPECT_EQ(report.progress.filesTotal, 3u);
    EXPECT_EQ(report.progress.bytesDone, report.progress.bytesTotal);
    EXPECT_EQ(report.progress.filesDone, report.progress.filesTotal);
    ASSERT_FALSE(seen.empty());
    // Never backwards, and the big file moves the count at least once per MiB.
    int duringBig = 0;
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i].bytesDone, seen[i - 1].bytesDone);
        EXPECT_LE(seen[i].bytesDone, seen[i].bytesTotal);
        if (seen[i].currentName == dir.File("src/BIG.NC")) ++duringBig;
    }
    EXPECT_GE(duringBig, 3);
    EXPECT_EQ(ReadFile(dir.File("dst/BIG.NC")), Content(3 * (1 << 20) + 17, 'a'));
}

// The same source meets the same target four times. No skips with status Done, Cancel ends as
// Cancelled, and Yes replaces, three questions in all. A last run without askConflict skips
// silently, and the ListNames check shows no stray entries.
TEST(CopyEngine, ConflictsFollowTheAnswer) {
    TempDir dir;
    const auto source = dir.Write("src/A.NC", "new");
    dir.Write("dst/A.NC", "old");
    int asked = 0;
    auto report = Copy({source}, dir.File("dst"), Answering(ConflictAnswer::No, &asked));
    EXPECT_EQ(report.outcomes, std::vector{TransferOutcome::Skipped});
    EXPECT_EQ(report.status, TransferStatus::Done);
    EXPECT_EQ(ReadFile(dir.File("dst/A.NC")), "old");
    report = Copy({source}, dir.File("dst"), Answering(ConflictAnswer::Cancel, &asked));
    EXPECT_EQ(report.status, TransferStatus::Cancelled);
    EXPECT_EQ(report.outcomes, std::vector{TransferOutcome::Cancelled});
    EXPECT_EQ(ReadFile(dir.File("dst/A.NC")), "old");
    report = Copy({source}, dir.File("dst"), Answering(ConflictAnswer::Yes, &asked));
    EXPECT_EQ(report.outcomes, std::vector{TransferOutcome::Done});
    EXPECT_EQ(ReadFile(dir.File("dst/A.NC")), "new");
    EXPECT_EQ(asked, 3);
    // Without a question, an existing file is kept.
    dir.Write("src/A.NC", "newer");
    report = Copy({source}, dir.File("dst"));
    EXPECT_EQ(report.outcomes, std::vector{TransferOutcome::Skipped});
    EXPECT_EQ(ReadFile(dir.File("dst/A.NC")), "new");
    EXPECT_EQ(ListNames(dir.File("dst")), "A.NC");
}

// A tree copied over an older copy of itself: A.NC, B.NC and SUB/C.NC exist.
class TreeConflict : public testing::Test {
  protected:
    // Both sides hold A.NC, B.NC and SUB/C.NC, while NEW.NC exists only in the source and OLD.NC
    // only in the destination. Each file's text names its side and path, so a read shows where it
    // came from.
    void SetUp() override {
        for (const char* name : {"A.NC", "B.NC", "SUB/C.NC", "SUB/NEW.NC"})
            m_dir.Write(std::string("src/TREE/") + name, std::string("new ") + name);
        for (const char* name : {"A.NC", "B.NC", "SUB/C.NC", "SUB/OLD.NC"})
            m_dir.Write(std::string("dst/TREE/") + name, std::string("old ") + name);
    }
    std::string Target(const std::string& name) const {
        return ReadFile(m_dir.File("dst/TREE/" + name));
    }
    TempDir m_dir;
};

// YesToAll is asked once, at the first of the three conflicts, and then covers the other two. The
// destination-only OLD.NC survives because folders merge.
TEST_F(TreeConflict, YesToAllAsksOnceAndReplacesTheRest) {
    int asked = 0;
    const auto report = Copy({m_dir.File("src/TREE")}, m_dir.File("dst"),
                             Answering(ConflictAnswer::YesToAll, &asked));
    EXPECT_EQ(report.status, TransferStatus::Done);
    EXPECT_EQ(asked, 1);
    for (const char* name : {"A.NC", "B.NC", "SUB/C.NC", "SUB/NEW.NC"})
        EXPECT_EQ(Target(name), std::string("new ") + name);
    EXPECT_EQ(Target("SUB/OLD.NC"), "old SUB/OLD.NC"); // folders merge
}

// Exactly three conflicts arise, and NEW.NC is copied without a question. Sizes match because "new
// X" and "old X" have equal length.
TEST_F(TreeConflict, EachAnswerCountsForItsOwnFile) {
    std::vector<std::string> asked;
    TransferCallbacks callbacks;
    callbacks.askConflict = [&](const Conflict& conflict) {
        asked.push_back(conflict.target);
        EXPECT_EQ(conflict.sourceSize, conflict.targetSize); // "new X" and "old X"
        return conflict.target.ends_with("B.NC") ? ConflictAnswer::Yes : ConflictAnswer::No;
    };
    const auto report = Copy({m_dir.File("src/TREE")}, m_dir.File("dst"), callbacks);
    EXPECT_EQ(report.status, TransferStatus::Done);
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(Target("A.NC"), "old A.NC");
    EXPECT_EQ(Target("B.NC"), "new B.NC");
    EXPECT_EQ(Target("SUB/C.NC"), "old SUB/C.NC");
    EXPECT_EQ(Target("SUB/NEW.NC"), "new SUB/NEW.NC");
}

// Cancelling at the first question leaves every older file and no ".tornwel-" temporary entry in
// the destination.
TEST_F(TreeConflict, CancelStopsAtTheQuestion) {
    const auto report =
        Copy({m_dir.File("src/TREE")}, m_dir.File("dst"), Answering(ConflictAnswer::Cancel));
    EXPECT_EQ(report.status, TransferStatus::Cancelled);
    for (const char* name : {"A.NC", "B.NC", "SUB/C.NC"})
        EXPECT_EQ(Target(name), std::string("old ") + name);
    EXPECT_EQ(AllPaths(m_dir.File("dst")).find(".tornwel-"), std::string::npos);
}

// A file over a folder and a folder over a file both fail without asking, even with YesToAll, and
// the existing entries keep their content.
TEST(CopyEngine, AFileAndAFolderOfOneNameAreNeverReplacedByEachOther) {
    TempDir dir;
    dir.Write("src/X", "file");
    dir.Write("src/Y/IN.NC", "folder");
    dir.Write("dst/X/KEEP.NC", "kept");
    dir.Write("dst/Y", "kept file");
    int asked = 0;
    const auto report = Copy({dir.File("src/X"), dir.File("src/Y")}, dir.File("dst"),
                             Answering(ConflictAnswer::YesToAll, &asked));
    EXPECT_EQ(report.status, TransferStatus::Failed);
    EXPECT_EQ(report.outcomes, (std::vector{TransferOutcome::Failed, TransferOutcome::Failed}));
    EXPECT_EQ(report.failures.size(), 2u);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(ReadFile(dir.File("dst/X/KEEP.NC")), "kept");
    EXPECT_EQ(ReadFile(dir.File("dst/Y")), "kept file");
}

// The progress callback cancels once 1 MiB of the 5 MiB file is done. The older target must
// survive whole, with no partial or temporary file beside it, and the source must stay unchanged.
TEST(CopyEngine, CancelMidFileLeavesNoPartialFileAndTheOlderFileIntact) {
    TempDir dir;
    const std::string big = Content(5 * (1 << 20), 'b');
    dir.Write("src/BIG.NC", big);
    dir.Write("dst/BIG.NC", "older");
    Transfer transfer(TransferKind::Copy, {dir.File("src/BIG.NC")}, dir.File("dst"));
    TransferCallbacks callbacks = Answering(ConflictAnswer::Yes);
    callbacks.progress = [&](const fileops::TransferProgress& progress) {
        if (progress.bytesDone >= (1 << 20)) transfer.Cancel();
    };
    const auto report = transfer.Run(callbacks);
    EXPECT_EQ(report.status, TransferStatus::Cancelled);
    EXPECT_EQ(report.outcomes, std::vector{TransferOutcome::Cancelled});
    EXPECT_LT(report.progress.bytesDone, big.size());
    EXPECT_EQ(ListNames(dir.File("dst")), "BIG.NC");
    EXPECT_EQ(ReadFile(dir.File("dst/BIG.NC")), "older");
    EXPECT_EQ(ReadFile(dir.File("src/BIG.NC")), big);
}

// Cancel is requested as soon as the first file counts as done. A.NC stays copied, C.NC is
// reported Cancelled and never appears, and no temporary entry remains.
TEST(CopyEngine, CancelBetweenFilesKeepsWhatWasDone) {
    TempDir dir;
    for (const char* name : {"A.NC", "B.NC", "C.NC"})
        dir.Write(std::string("src/") + name, name);
    dir.Write("dst/.keep", "");
    Transfer transfer(TransferKind::Copy,
                      {dir.File("src/A.NC"), dir.File("src/B.NC"), dir.File("src/C.NC")},
                      dir.File("dst"));
    TransferCallbacks callbacks;
    callbacks.progress = [&](const fileops::TransferProgress& progress) {
        if (progress.filesDone == 1) transfer.Cancel();
    };
    const auto report = transfer.Run(callbacks);
    EXPECT_EQ(report.status, TransferStatus::Cancelled);
    EXPECT_EQ(report.outcomes[0], TransferOutcome::Done);
    EXPECT_EQ(report.outcomes[2], TransferOutcome::Cancelled);
    EXPECT_EQ(ReadFile(dir.File("dst/A.NC")), "A.NC");
    EXPECT_FALSE(Exists(dir.File("dst/C.NC")));
    EXPECT_EQ(AllPaths(dir.File("dst")).find(".tornwel-"), std::string::npos);
}

// A folder cannot be copied into itself, into its own subfolder, or into that subfolder reached
// through a symlink; each attempt creates nothing.
TEST(CopyEngine, RefusesAFolderIntoItselfAndIntoItsOwnFolder) {
    TempDir dir;
    dir.Write("TREE/SUB/A.NC", "x");
    ::symlink(dir.File("TREE/SUB").c_str(), dir.File("VIA_LINK").c_str());
    auto report = Copy({dir.File("TREE")}, dir.File("TREE/SUB"));
    EXPECT_EQ(report.outcomes, std::vector{TransferOutcome::Failed});
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].reason, fileops::kIntoItselfReason);
    EXPECT_FALSE(Exists(dir.File("TREE/SUB/TREE")));
    report = Copy({dir.File("TREE")}, dir.File("VIA_LINK"));
    EXPECT_EQ(report.outcomes, std::vector{TransferOutcome::Failed});
    EXPECT_FALSE(Exists(dir.File("TREE/SUB/TREE")));
    report = Copy({dir.File("TREE")}, dir.File("TREE"));
    EXPECT_EQ(report.outcomes, std::vector{TransferOutcome::Failed});
    // Into the folder it is in, also spelled differently.
    report = Copy({dir.File("TREE/SUB/A.NC")}, dir.File("TREE/SUB/../SUB/"));
    EXPECT_EQ(report.outcomes, std::vector{TransferOutcome::Failed});
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].reason,
              dir.File("TREE/SUB/../SUB") + "のﾌｫﾙﾀﾞｰにはｺﾋﾟｰは出来ません。");
    report = Copy({dir.File("TREE/SUB/A.NC")}, dir.File("VIA_LINK"));
    EXPECT_EQ(report.outcomes, std::vector{TransferOutcome::Failed});
    EXPECT_EQ(ListNames(dir.File("TREE/SUB")), "A.NC");
    EXPECT_EQ(ReadFile(dir.File("TREE/SUB/A.NC")), "x");
}

// A hard link in the destination is the source's own inode, so the copy fails with kSameFileReason
// before any question and the data stays intact.
TEST(CopyEngine, AHardLinkOfTheSourceIsTheSameFile) {
    TempDir dir;
    dir.Write("src/A.NC", "x");
    dir.Write("dst/.keep", "");
    ASSERT_EQ(::link(dir.File("src/A.NC").c_str(), dir.File("dst/A.NC").c_str()), 0);
    int asked = 0;
    const auto report =
        Copy({dir.File("src/A.NC")}, dir.File("dst"), Answering(ConflictAnswer::Yes, &asked));
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].reason, fileops::kSameFileReason);
    EXPECT_EQ(ReadFile(dir.File("src/A.NC")), "x");
}

// With a missing destination every entry fails. Once the folder exists, only the missing source
// fails, reported under its source path with ENOENT.
TEST(CopyEngine, MissingSourceAndMissingDestinationFail) {
    TempDir dir;
    dir.Write("A.NC", "x");
    auto report = Copy({dir.File("none")}, dir.File("dst-missing"));
    EXPECT_EQ(report.status, TransferStatus::Failed);
    report = Copy({dir.File("none"), dir.File("A.NC")}, dir.File("sub"));
    EXPECT_EQ(report.outcomes, (std::vector{TransferOutcome::Failed, TransferOutcome::Failed}));
    dir.Write("sub/.keep", "");
    report = Copy({dir.File("none"), dir.File("A.NC")}, dir.File("sub"));
    EXPECT_EQ(report.outcomes, (std::vector{TransferOutcome::Failed, TransferOutcome::Done}));
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].path, dir.File("none"));
    EXPECT_EQ(report.failures[0].error, ENOENT);
}

// Links inside a copied tree are recreated with their exact target text, whether absolute,
// relative or dangling. Nothing is read from or written to the outside folder they point at.
TEST(CopyEngine, LinksAreCopiedAsLinksAndNeverFollowedOutOfTheTree) {
    TempDir dir;
    dir.Write("outside/SECRET.NC", "outside");
    dir.Write("src/TREE/A.NC", "a");
    ::symlink(dir.File("outside").c_str(), dir.File("src/TREE/OUT_FOLDER").c_str());
    ::symlink("../../outside/SECRET.NC", dir.File("src/TREE/OUT_FILE").c_str());
    ::symlink("nowhere", dir.File("src/TREE/DANGLING").c_str());
    dir.Write("dst/.keep", "");
    const auto report = Copy({dir.File("src/TREE")}, dir.File("dst"));
    EXPECT_EQ(report.status, TransferStatus::Done);
    EXPECT_EQ(AllPaths(dir.File("dst")),
              ".keep TREE TREE/A.NC TREE/DANGLING TREE/OUT_FILE TREE/OUT_FOLDER");
    EXPECT_TRUE(S_ISLNK(StatOf(dir.File("dst/TREE/OUT_FOLDER")).st_mode));
    EXPECT_EQ(LinkTarget(dir.File("dst/TREE/OUT_FOLDER")), dir.File("outside"));
    EXPECT_EQ(LinkTarget(dir.File("dst/TREE/OUT_FILE")), "../../outside/SECRET.NC");
    EXPECT_EQ(LinkTarget(dir.File("dst/TREE/DANGLING")), "nowhere");
    EXPECT_EQ(ListNames(dir.File("outside")), "SECRET.NC");
}

// A selected link replaces an existing file with a link. A regular file replaces a link to an
// outside file with a regular file, and the link's target keeps its content.
TEST(CopyEngine, ALinkReplacesAFileAsALinkAndAFileReplacesALinkNotItsTarget) {
    TempDir dir;
    dir.Write("outside/TARGET.NC", "target");
    ::symlink("elsewhere", dir.File("src-link").c_str());
    dir.Write("src/X.NC", "new");
    dir.Write("dst/src-link", "old file");
    ::symlink(dir.File("outside/TARGET.NC").c_str(), dir.File("dst/X.NC").c_str());
    const auto report = Copy({dir.File("src-link"), dir.File("src/X.NC")}, dir.File("dst"),
                             Answering(ConflictAnswer::Yes));
    EXPECT_EQ(report.status, TransferStatus::Done);
    EXPECT_EQ(LinkTarget(dir.File("dst/src-link")), "elsewhere");
    EXPECT_FALSE(S_ISLNK(StatOf(dir.File("dst/X.NC")).st_mode));
    EXPECT_EQ(ReadFile(dir.File("dst/X.NC")), "new");
    EXPECT_EQ(ReadFile(dir.File("outside/TARGET.NC")), "target");
    EXPECT_EQ(ListNames(dir.File("dst")), "X.NC src-link");
}

// CURRENT.NC is a relative link to lib/O1000.NC. Selected, it is copied as
// the file, as cp does; inside a copied folder it stays a link, as with
// cp -r; a move moves the link itself. A link to a folder stays a link.
TEST(CopyEngine, ASelectedLinkToAFileIsCopiedAsTheFile) {
    // bytesTotal is the 7 bytes of "O1000\r\n" from the followed file link; the link to a folder
    // is copied as a link and adds no bytes.
    TempDir dir;
    dir.Write("src/lib/O1000.NC", "O1000\r\n");
    ASSERT_EQ(::symlink("lib/O1000.NC", dir.File("src/CURRENT.NC").c_str()), 0);
    ASSERT_EQ(::symlink("lib", dir.File("src/LIB_LINK").c_str()), 0);
    dir.Write("dst/.keep", "");
    auto report = Copy({dir.File("src/CURRENT.NC"), dir.File("src/LIB_LINK")}, dir.File("dst"));
    EXPECT_EQ(report.status, TransferStatus::Done);
    EXPECT_TRUE(S_ISREG(StatOf(dir.File("dst/CURRENT.NC")).st_mode));
    EXPECT_EQ(ReadFile(dir.File("dst/CURRENT.NC")), "O1000\r\n");
    EXPECT_EQ(LinkTarget(dir.File("dst/LIB_LINK")), "lib");
    EXPECT_EQ(report.progress.bytesTotal, 7u);
    EXPECT_EQ(report.progress.bytesDone, 7u);

    // Copied as part of a folder, CURRENT.NC stays a link with the same relative target, which
    // still resolves because lib is copied alongside it.
    dir.Write("tree/.keep", "");
    report = Copy({dir.File("src")}, dir.File("tree"));
    EXPECT_EQ(report.status, TransferStatus::Done);
    EXPECT_EQ(LinkTarget(dir.File("tree/src/CURRENT.NC")), "lib/O1000.NC");
    EXPECT_EQ(ReadFile(dir.File("tree/src/CURRENT.NC")), "O1000\r\n");

    dir.Write("moved/.keep", "");
    // A Move of the same selected link moves the link itself, leaving lib/O1000.NC in place.
    report = Transfer(TransferKind::Move, {dir.File("src/CURRENT.NC")}, dir.File("moved")).Run({});
    EXPECT_EQ(report.status, TransferStatus::Done);
    EXPECT_EQ(LinkTarget(dir.File("moved/CURRENT.NC")), "lib/O1000.NC");
    EXPECT_EQ(ListNames(dir.File("src")), "LIB_LINK lib");
    EXPECT_EQ(ReadFile(dir.File("src/lib/O1000.NC")), "O1000\r\n");
}

using Failures = std::vector<std::pair<std::string, std::string>>;

// Reduces each failure to its path and reason so whole lists compare in one expectation.
Failures FailuresOf(const TransferReport& report) {
    Failures failures;
    for (const auto& failure : report.failures)
        failures.emplace_back(failure.path, failure.reason);
    return failures;
}

// A_BIG.NC does not fit on a small disk; what comes after it is named as
// not done, also a folder and a file in a folder that the stop cut short.
TEST(CopyEngine, AFullDiskNamesEverySelectedEntryNotDone) {
    TempDir dir;
    // A 1 MiB tmpfs makes the 2 MiB files run out of room; without permission to mount, the test
    // is skipped.
    ScratchTmpfs small(dir.File("small"), "size=1m");
    if (!small.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    dir.Write("src/A_BIG.NC", Content(2 << 20, 'a'));
    for (const char* name : {"B1.NC", "B2.NC", "TREE/B3.NC", "CUT/A.NC", "CUT/M_BIG.NC"})
        dir.Write(std::string("src/") + name, name);
    // CUT/M_BIG.NC is rewritten after the loop so the folder holds a small file and one too big
    // for the disk.
    dir.Write("src/CUT/M_BIG.NC", Content(2 << 20, 'm'));
    const std::string noRoom = fileops::SystemReason(ENOSPC);
    const std::string notDone = fileops::kNotDoneReason;

    // The file that hits ENOSPC is reported under its destination path. Every later selected
    // entry, the folder included, is reported under its source path as not done, and the small
    // disk ends empty.
    auto report = Copy({dir.File("src/A_BIG.NC"), dir.File("src/B1.NC"), dir.File("src/TREE"),
                        dir.File("src/B2.NC")},
                       dir.File("small"));
    EXPECT_EQ(report.status, TransferStatus::Failed);
    EXPECT_EQ(report.outcomes, std::vector<TransferOutcome>(4, TransferOutcome::Failed));
    EXPECT_EQ(FailuresOf(report), (Failures{{dir.File("small/A_BIG.NC"), noRoom},
                                            {dir.File("src/B1.NC"), notDone},
                                            {dir.File("src/TREE"), notDone},
                                            {dir.File("src/B2.NC"), notDone}}));
    EXPECT_EQ(ListNames(dir.File("small")), "");

    // The folder whose copy stopped inside it is itself reported not done, as is the entry
    // selected after it, and no temporary file stays behind.
    report = Copy({dir.File("src/CUT"), dir.File("src/B1.NC")}, dir.File("small"));
    EXPECT_EQ(report.status, TransferStatus::Failed);
    EXPECT_EQ(FailuresOf(report), (Failures{{dir.File("small/CUT/M_BIG.NC"), noRoom},
                                            {dir.File("src/CUT"), notDone},
                                            {dir.File("src/B1.NC"), notDone}}));
    EXPECT_EQ(AllPaths(dir.File("small")).find(".tornwel-"), std::string::npos);
}

// A file too big for where it goes is that file's failure alone: the
// others are still copied and nothing else is reported.
TEST(CopyEngine, AFileTooBigForItsPlaceStopsNothingElse) {
    TempDir dir;
    dir.Write("src/A_BIG.NC", Content(2 << 20, 'a'));
    dir.Write("src/B1.NC", "b1");
    dir.Write("src/B2.NC", "b2");
    dir.Write("dst/.keep", "");
    TransferReport report;
    {
        // The limit applies only inside these braces, so the checks below run without it.
        const FileSizeLimit limit(1 << 20);
        report = Copy({dir.File("src/A_BIG.NC"), dir.File("src/B1.NC"), dir.File("src/B2.NC")},
                      dir.File("dst"));
    }
    // EFBIG, unlike ENOSPC above, is reported under the source path and ends nothing else: B1.NC
    // and B2.NC still arrive.
    EXPECT_EQ(report.status, TransferStatus::Failed);
    EXPECT_EQ(report.outcomes,
              (std::vector{TransferOutcome::Failed, TransferOutcome::Done, TransferOutcome::Done}));
    EXPECT_EQ(FailuresOf(report),
              (Failures{{dir.File("src/A_BIG.NC"), fileops::SystemReason(EFBIG)}}));
    EXPECT_EQ(ListNames(dir.File("dst")), ".keep B1.NC B2.NC");
}

TEST(CopyEngine, FilesWithoutAStatedSizeAreCopiedWhole) {
    TempDir dir;
    dir.Write("dst/.keep", "");
    // procfs reports a size that does not match what reading yields, so the copy must read to the
    // end rather than trust the stated size.
    const auto report = Copy({"/proc/self/mountinfo"}, dir.File("dst"));
    EXPECT_EQ(report.status, TransferStatus::Done);
    EXPECT_NE(ReadFile(dir.File("dst/mountinfo")).find(" / "), std::string::npos);
}

// Run works on a std::async thread while this thread plays the dialog. askConflict blocks on the
// answer future, and a second question would call set_value again on the question promise and
// throw, so YesToAll must cover B.NC.
TEST(CopyEngine, ADialogDrivesItFromAnotherThread) {
    TempDir dir;
    dir.Write("src/A.NC", "new");
    dir.Write("src/B.NC", "new");
    dir.Write("dst/A.NC", "old");
    dir.Write("dst/B.NC", "old");
    Transfer transfer(TransferKind::Copy, {dir.File("src/A.NC"), dir.File("src/B.NC")},
                      dir.File("dst"));
    std::promise<Conflict> question;
    std::promise<ConflictAnswer> answer;
    std::thread::id callbackThread;
    TransferCallbacks callbacks;
    callbacks.askConflict = [&](const Conflict& conflict) {
        callbackThread = std::this_thread::get_id();
        question.set_value(conflict);
        return answer.get_future().get(); // the worker waits for the user
    };
    auto worker = std::async(std::launch::async, [&] {
        return std::make_pair(transfer.Run(callbacks), std::this_thread::get_id());
    });
    const Conflict asked = question.get_future().get();
    EXPECT_EQ(asked.target, dir.File("dst/A.NC"));
    answer.set_value(ConflictAnswer::YesToAll);
    const auto [report, workerThread] = worker.get();
    // The callback must run on the thread that called Run, not on the thread that answered.
    EXPECT_EQ(callbackThread, workerThread);
    EXPECT_EQ(report.status, TransferStatus::Done);
    EXPECT_EQ(ReadFile(dir.File("dst/A.NC")), "new");
    EXPECT_EQ(ReadFile(dir.File("dst/B.NC")), "new");
}

} // namespace
