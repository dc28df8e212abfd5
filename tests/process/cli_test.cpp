// SPDX-License-Identifier: GPL-3.0-or-later
// The tornwel-nc command as a user runs it: arguments, files, exit status.

#include "encoding.h"
#include "run_process.h"
#include "temp_dir.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using testsupport::Exists;
using testsupport::ListNames;
using testsupport::ProcessResult;
using testsupport::ReadFile;
using testsupport::TempDir;

// Puts the tornwel-nc binary path, given to the build as TORNWEL_NC_PATH, in front as argv[0], so
// each test lists only the arguments a user would type; the result carries the exit status and the
// captured standard output and error.
ProcessResult Nc(std::vector<std::string> args) {
    args.insert(args.begin(), TORNWEL_NC_PATH);
    return testsupport::RunProcess(args);
}

TEST(Cli, HelpDocumentsEveryCommand) {
    const auto result = Nc({"--help"});
    EXPECT_EQ(result.status, 0);
    // Each word must appear somewhere in the help text on standard output; streaming the word into
    // the failure message shows which one is absent.
    for (const char* word : {"double", "insert", "remove", "split", "join", "vars", "--yes",
                             "--percent-first", "--skip-empty", "exit status"}) {
        EXPECT_NE(result.out.find(word), std::string::npos) << word;
    }
}

TEST(Cli, UsageErrorsExitWithTwo) {
    TempDir dir;
    const auto file = dir.Write("A.NC", "X1\r\n");
    // Each case is a malformed command line: nothing at all, an unknown command, double without
    // --axis or with a bad axis, a rejected --unit or empty --keep, -o or --dest with two files,
    // remove with no file, join with one file or without -o, split without --dest, an option the
    // command does not take, -o with no value, and an unknown option.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"convert", file},
        {"double", file},
        {"double", "--axis", "Q", file},
        {"double", "--axis", "XY", file},
        {"insert", "--unit", "0.5", file},
        {"insert", "--keep", "", file},
        {"insert", "-o", dir.File("O.NC"), file, file},
        {"vars", "-o", "-", file, file},
        {"split", "--dest", dir.File("D"), file, file},
        {"remove"},
        {"join", "-o", dir.File("J.NC"), file},
        {"join", file, file},
        {"split", file},
        {"vars", "--axis", "X", file},
        {"double", "--axis", "X", "-o"},
        {"insert", "--bogus", file},
    };
    for (const auto& args : cases) {
        const auto result = Nc(args);
        // The first argument labels the failing case; the empty case has none, so it is labelled
        // with an empty string.
        EXPECT_EQ(result.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(result.err.find("usage:"), std::string::npos);
    }
    // A usage error must leave the folder as it was: only the source, no partial or empty output
    // file.
    EXPECT_EQ(ListNames(dir.path()), "A.NC");
}

TEST(Cli, ConversionsWriteBesideTheSource) {
    TempDir dir;
    const auto file = dir.Write("PART.NC", "G01X1000Y-250F100\r\nX1.5\r\n");
    // The axis letter is accepted in lower case, and the output goes beside the source as NAME_2
    // with the extension kept; X1000 doubles to X2000 and X1.5 to X3.0, keeping its one decimal,
    // while Y and F are untouched.
    EXPECT_EQ(Nc({"double", "--axis", "x", file}).status, 0);
    EXPECT_EQ(ReadFile(dir.File("PART_2.NC")), "G01X2000Y-250F100\r\nX3.0\r\n");
    // insert with its default unit writes NAME_S: X1000 becomes X1.000 and F100 becomes F0.100,
    // three decimals, while X1.5 already has a point and is left alone.
    EXPECT_EQ(Nc({"insert", file}).status, 0);
    EXPECT_EQ(ReadFile(dir.File("PART_S.NC")), "G01X1.000Y-0.250F0.100\r\nX1.5\r\n");
    // remove --unit 0.01 writes NAME_N: X1.5 becomes X150 (1.5 / 0.01), and words without a point
    // stay as they are.
    EXPECT_EQ(Nc({"remove", "--unit", "0.01", file}).status, 0);
    EXPECT_EQ(ReadFile(dir.File("PART_N.NC")), "G01X1000Y-250F100\r\nX150\r\n");
    // With --keep gnx the G, N and X words are left unconverted, so only Y-250 and F100 change, by
    // unit 0.1, to -25.0 and 10.0; -o replaces the default name.
    EXPECT_EQ(Nc({"insert", "--keep", "gnx", "--unit", "0.1", "-o", dir.File("K.NC"), file}).status,
              0);
    EXPECT_EQ(ReadFile(dir.File("K.NC")), "G01X1000Y-25.0F10.0\r\nX1.5\r\n");
}

TEST(CliBatch, EachFileIsConvertedBesideItself) {
    TempDir dir;
    std::vector<std::string> files;
    std::string expectedNames;
    // More files than cores, in two folders, so that several run at a time.
    for (int i = 0; i < 24; ++i) {
        // Odd indexes go into SUB, so outputs must land in two different folders, each beside its
        // own source.
        const std::string name = (i % 2 ? "SUB/P" : "P") + std::to_string(i) + ".NC";
        files.push_back(dir.Write(name, "G01X" + std::to_string(i) + "00Y25\r\n"));
    }
    std::vector<std::string> args = {"insert", "--unit", "0.01"};
    args.insert(args.end(), files.begin(), files.end());
    const auto result = Nc(args);
    // One successful batch exits 0 and says nothing on standard error.
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    for (int i = 0; i < 24; ++i) {
        const std::string name = (i % 2 ? "SUB/P" : "P") + std::to_string(i) + "_S.NC";
        // With unit 0.01, X500 for i = 5 becomes X5.00, and Y25 becomes Y0.25 in every file.
        EXPECT_EQ(ReadFile(dir.File(name)), "G01X" + std::to_string(i) + ".00Y0.25\r\n") << name;
    }
}

TEST(CliBatch, EveryCommandTakesSeveralFiles) {
    TempDir dir;
    const auto a = dir.Write("A.NC", "X1.5#1\r\n");
    const auto b = dir.Write("B.TAP", "X20#100\r\n");
    // The .TAP extension is kept in B_2.TAP, and the #1 and #100 variable references are not
    // scaled, only the X values before them.
    EXPECT_EQ(Nc({"double", "--axis", "X", a, b}).status, 0);
    EXPECT_EQ(ReadFile(dir.File("A_2.NC")), "X3.0#1\r\n");
    EXPECT_EQ(ReadFile(dir.File("B_2.TAP")), "X40#100\r\n");
    // remove --unit 0.1 turns X1.5 into X15; X20 has no point and is copied unchanged.
    EXPECT_EQ(Nc({"remove", "--unit", "0.1", a, b}).status, 0);
    EXPECT_EQ(ReadFile(dir.File("A_N.NC")), "X15#1\r\n");
    EXPECT_EQ(ReadFile(dir.File("B_N.TAP")), "X20#100\r\n");
    // vars writes a listing per file under a prefixed name in CP932, converted here to UTF-8 to
    // compare; each category line gives a count followed by the variables found, so #1 is counted
    // in the first category and #100 in the second.
    EXPECT_EQ(Nc({"vars", a, b}).status, 0);
    EXPECT_EQ(platform::Cp932ToUtf8(ReadFile(dir.File("変数A.NC"))),
              "ローカル変数= 1\r\n#1\r\nコモン変数= 0\r\nシステム変数= 0\r\nその他変数= 0\r\n");
    EXPECT_EQ(platform::Cp932ToUtf8(ReadFile(dir.File("変数B.TAP"))),
              "ローカル変数= 0\r\nコモン変数= 1\r\n#100\r\nシステム変数= 0\r\nその他変数= 0\r\n");
}

TEST(CliBatch, AFailedFileIsNamedAndTheOthersStillConvert) {
    TempDir dir;
    const auto good = dir.Write("GOOD.NC", "X1\r\n");
    const auto bad = dir.Write("BAD.NC", "X1\r\nX1-2\r\n");
    const auto missing = dir.File("NONE.NC");
    const auto last = dir.Write("LAST.NC", "X7\r\n");
    // The good file comes first and the last file comes after both failures, so the test shows
    // processing goes on past a parse error and past a missing input.
    const auto result = Nc({"double", "--axis", "X", good, bad, missing, last});
    // Any failed file makes the whole run exit 1, not 2, since the command line itself was valid.
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(bad + ": line 2: '1-2' は浮動小数点数ではありません"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find(missing + ": "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("は開けません"), std::string::npos) << result.err;
    // A file that converted must not be mentioned on standard error at all.
    EXPECT_EQ(result.err.find(good), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(dir.File("GOOD_2.NC")), "X2\r\n");
    EXPECT_EQ(ReadFile(dir.File("LAST_2.NC")), "X14\r\n");
    // BAD.NC gets no BAD_2.NC, partial or otherwise, and the missing input leaves nothing behind.
    EXPECT_EQ(ListNames(dir.path()), "BAD.NC GOOD.NC GOOD_2.NC LAST.NC LAST_2.NC");
}

// The line number counts the lines of the whole file, as the window's box
// does, also beyond the first block the pass reads.
TEST(Cli, FailureNamesTheLineAcrossBlocks) {
    TempDir dir;
    std::string text;
    for (int line = 0; line < 40000; ++line)
        text += "G01X1000Y-250\r\n";
    const auto file = dir.Write("LONG.NC", text + "G01X1-2\r\nX1\r\n");
    const auto result = Nc({"insert", file});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(file + ": line 40001: '1-2' は浮動小数点数ではありません"),
              std::string::npos)
        << result.err;
    // Even though the earlier blocks converted, no LONG_S.NC is left once the later line fails.
    EXPECT_EQ(ListNames(dir.path()), "LONG.NC");
}

TEST(CliBatch, OneOutputNameIsRefusedForSeveralFiles) {
    TempDir dir;
    const auto a = dir.Write("A.NC", "X1\r\n");
    const auto b = dir.Write("B.NC", "X2\r\n");
    // Both a file name and "-" (standard output) are refused as -o for two inputs, with exit 2 and
    // nothing written to standard output or the folder.
    for (const std::string& out : {dir.File("OUT.NC"), std::string("-")}) {
        const auto result = Nc({"insert", "-o", out, a, b});
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find("-o takes one file"), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(ListNames(dir.path()), "A.NC B.NC");
}

TEST(Cli, HelpNamesTheLicence) {
    const auto result = Nc({"--help"});
    EXPECT_NE(result.out.find("GNU General Public License, version 3 or (at your option) any"),
              std::string::npos);
    EXPECT_NE(result.out.find("(GPL-3.0-or-later)"), std::string::npos);
}

TEST(CliBatch, HelpShowsSeveralFiles) {
    const auto result = Nc({"--help"});
    EXPECT_NE(result.out.find("FILE FILE..."), std::string::npos);
    EXPECT_NE(result.out.find("several files"), std::string::npos);
}

TEST(Cli, StandardOutput) {
    TempDir dir;
    // The source ends its line with LF alone, and the output has CRLF, so line endings are
    // rewritten.
    const auto file = dir.Write("PART.NC", "X5\n");
    // "-o -" sends the result to standard output and creates no file beside the source.
    const auto result = Nc({"double", "--axis", "X", "-o", "-", file});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "X10\r\n");
    EXPECT_EQ(ListNames(dir.path()), "PART.NC");
}

TEST(Cli, FailedConversionExitsWithOneAndWritesNothing) {
    TempDir dir;
    const auto file = dir.Write("BAD.NC", "X1\r\nX2\r\nX1-2\r\n");
    const auto result = Nc({"double", "--axis", "X", file});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("'1-2' は浮動小数点数ではありません"), std::string::npos);
    EXPECT_NE(result.err.find("line 3"), std::string::npos);
    EXPECT_EQ(ListNames(dir.path()), "BAD.NC");
    // To standard output too nothing may appear, so the result is not streamed out before the
    // whole file has been checked.
    const auto toStdout = Nc({"double", "--axis", "X", "-o", "-", file});
    EXPECT_EQ(toStdout.status, 1);
    EXPECT_EQ(toStdout.out, "");
}

TEST(Cli, MissingInputExitsWithOne) {
    TempDir dir;
    // An unreadable input is a runtime failure, exit 1, not a usage error.
    const auto result = Nc({"insert", dir.File("NONE.NC")});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("は開けません"), std::string::npos);
}

TEST(Cli, FileFormQuestionWarnsUnlessAnsweredYes) {
    TempDir dir;
    // The length 7 is given because the literal begins with a NUL byte, which would otherwise end
    // the string before any of it was copied.
    const auto file = dir.Write("NUL.NC", std::string("\0\r\nX1\r\n", 7));
    // Without --yes the question about the file's form is treated as declined: exit 0, no output,
    // and a warning on standard error.
    const auto no = Nc({"double", "--axis", "X", "-o", "-", file});
    EXPECT_EQ(no.status, 0);
    EXPECT_EQ(no.out, "");
    EXPECT_NE(no.err.find("ファイル形式が違います。"), std::string::npos);
    // With --yes the NUL line is passed over and X1 doubles to X2, with nothing on standard error.
    const auto yes = Nc({"double", "--axis", "X", "--yes", "-o", "-", file});
    EXPECT_EQ(yes.status, 0);
    EXPECT_EQ(yes.out, "X2\r\n");
    EXPECT_EQ(yes.err, "");
}

TEST(Cli, JoinRefusesOneOfItsInputs) {
    TempDir dir;
    const auto a = dir.Write("A.NC", "O1\r\n");
    const auto b = dir.Write("B.NC", "O2\r\n");
    // Joining into one of the inputs is refused with exit 1 and that input keeps its content.
    EXPECT_EQ(Nc({"join", "-o", a, a, b}).status, 1);
    EXPECT_EQ(ReadFile(a), "O1\r\n");
    // A missing input fails the join before C.NC is created.
    EXPECT_EQ(Nc({"join", "-o", dir.File("C.NC"), a, dir.File("NONE.NC")}).status, 1);
    EXPECT_FALSE(Exists(dir.File("C.NC")));
    EXPECT_EQ(Nc({"join", "-o", dir.File("C.NC"), b, a}).status, 0);
    // Inputs are joined in argument order, B before A.
    EXPECT_EQ(ReadFile(dir.File("C.NC")), "O2\r\nO1\r\n");
}

TEST(Cli, SplitCreatesTheDestination) {
    TempDir dir;
    const auto file = dir.Write("P.NC", "%\r\nO1\r\nX1\r\n%\r\nO2\r\n\r\nX2\r\n");
    // The destination ends in a slash and neither level exists yet; --number adds a running _001,
    // _002 to each name, --percent-last puts the % line at the end of each piece, and --skip-empty
    // drops the blank line.
    const auto result = Nc({"split", "--dest", dir.File("OUT/NEW/"), "--number", "--percent-last",
                            "--skip-empty", file});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ListNames(dir.File("OUT/NEW")), "O1_001.NC O2_002.NC");
    // The second program's piece holds its blocks without the blank line and with the % moved
    // after them.
    EXPECT_EQ(ReadFile(dir.File("OUT/NEW/O2_002.NC")), "O2\r\nX2\r\n%\r\n");
    // A file with no O number splits into nothing and exits 1.
    const auto none = Nc({"split", "--dest", dir.File("OUT"), dir.Write("X.NC", "X1\r\n")});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("Ｏ番号が見つかりません。"), std::string::npos);
}

// A file that was in the destination is replaced only with --yes; without
// it the file is named and left, the others written, exit 1. Programs of one
// number go into one file.
TEST(Cli, SplitReplacesAnExistingFileOnlyWithYes) {
    TempDir dir;
    const auto file = dir.Write("P.NC", "O100\r\nX1\r\nO200\r\nX2\r\nO100\r\nX3\r\n");
    // A file already in the destination under a program's name stands for one edited by hand.
    dir.Write("OUT/O100.NC", "hand edited");
    const auto kept = Nc({"split", "--dest", dir.File("OUT"), file});
    EXPECT_EQ(kept.status, 1);
    EXPECT_NE(kept.err.find(file + ": existing files left as they were (--yes replaces them): " +
                            dir.File("OUT/O100.NC")),
              std::string::npos)
        << kept.err;
    EXPECT_EQ(ReadFile(dir.File("OUT/O100.NC")), "hand edited");
    // The program whose file did not exist is still written, even though the run exits 1.
    EXPECT_EQ(ReadFile(dir.File("OUT/O200.NC")), "O200\r\nX2\r\n");

    const auto replaced = Nc({"split", "--dest", dir.File("OUT"), "--yes", file});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    // With --yes both O100 programs from the source are merged, in source order, into the one
    // file.
    EXPECT_EQ(ReadFile(dir.File("OUT/O100.NC")), "O100\r\nX1\r\nO100\r\nX3\r\n");
    EXPECT_EQ(ListNames(dir.File("OUT")), "O100.NC O200.NC");
}

TEST(Cli, FailedSplitCreatesNoDestination) {
    TempDir dir;
    // A file without an O number gives the split nothing to write.
    const auto plain = dir.Write("X.NC", "G01X1\r\nX2\r\n");
    const auto none = Nc({"split", "--dest", dir.File("NEW/DIR"), plain});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("Ｏ番号が見つかりません。"), std::string::npos);
    // The failed split must not create NEW or NEW/DIR.
    EXPECT_EQ(ListNames(dir.path()), "X.NC");

    // The destination lies under a regular file, so it cannot be created even though P.NC has a
    // program to write.
    const auto blocked = Nc({"split", "--dest", plain + "/DIR", dir.Write("P.NC", "O1\r\n")});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.err.find("ファイル " + plain + "/DIR を作成できません"), std::string::npos);
    // Only the two sources remain after the failed creation.
    EXPECT_EQ(ListNames(dir.path()), "P.NC X.NC");

    // The same source into a new two-level destination succeeds and creates both levels.
    const auto found = Nc({"split", "--dest", dir.File("NEW/DIR"), dir.File("P.NC")});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(ReadFile(dir.File("NEW/DIR/O1.NC")), "O1\r\n");
}

TEST(Cli, VariableListBesideTheSource) {
    TempDir dir;
    // One assignment yields one variable in each of the first two categories, and the listing
    // keeps that order.
    const auto file = dir.Write("P.NC", "#1=#100\r\n");
    EXPECT_EQ(Nc({"vars", file}).status, 0);
    EXPECT_EQ(
        platform::Cp932ToUtf8(ReadFile(dir.File("変数P.NC"))),
        "ローカル変数= 1\r\n#1\r\nコモン変数= 1\r\n#100\r\nシステム変数= 0\r\nその他変数= 0\r\n");
}

// tornwel-nc converting a FIFO that the test feeds: once the test has written
// more than a pipe holds, the conversion is certainly under way, and it then
// waits in read() for more, so a signal reaches it at a known point.
class FedConversion final {
  public:
    // One 24-byte line; the 200000 fed lines come to 4.8 MB.
    static constexpr std::string_view kLine = "G01X1000Y2000Z-300F500\r\n";

    // `inChild` runs in the child just before it becomes tornwel-nc.
    FedConversion(const TempDir& dir, std::vector<std::string> args,
                  const std::function<void()>& inChild = {})
        : m_fifo(dir.File("BIG.NC")), m_out(m_logs.File("out")) {
        ::signal(SIGPIPE, SIG_IGN); // a conversion that died shows in the checks
        // If the FIFO cannot be made, no child is started: m_pid stays -1 and m_feed -1, so Feed
        // returns false.
        if (::mkfifo(m_fifo.c_str(), 0644) != 0) return;
        args.insert(args.begin(), TORNWEL_NC_PATH);
        args.push_back(m_fifo);
        m_pid = ::fork();
        // The child never returns from Become: it either runs tornwel-nc or exits with 127.
        if (m_pid == 0) Become(args, inChild);
        // The parent waits here until the child has the FIFO open for reading, or has ended.
        OpenFeed();
    }
    ~FedConversion() {
        // Closing the feed first lets a child still reading see end of file before it is killed.
        Close();
        if (m_pid > 0 && !m_waited) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    FedConversion(const FedConversion&) = delete;
    FedConversion& operator=(const FedConversion&) = delete;

    // Returns false when no feed is open or a write fails, for example once the reader has ended;
    // with SIGPIPE ignored that failure shows as a return value rather than killing the test.
    bool Feed(std::size_t lines) {
        std::string text;
        for (std::size_t i = 0; i < lines; ++i)
            text += kLine;
        std::string_view rest = text;
        while (m_feed >= 0 && !rest.empty()) {
            // The feed is blocking, so each write returns only once the child has drained enough
            // of the pipe; at least 4.8 MB written means the child is reading and then waits in
            // read().
            const ssize_t written = ::write(m_feed, rest.data(), rest.size());
            if (written <= 0) return false;
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
        return m_feed >= 0;
    }
    void Close() {
        if (m_feed >= 0) ::close(m_feed);
        m_feed = -1;
    }
    // Whether the process has a file open inside `folder` other than its source.
    bool WritesInto(const std::string& folder) const {
        namespace fs = std::filesystem;
        // Errors from the directory or a link are only recorded, so a process that is gone reads
        // as writing nothing.
        std::error_code error;
        const fs::path fds = "/proc/" + std::to_string(m_pid) + "/fd";
        for (const auto& entry : fs::directory_iterator(fds, error)) {
            const std::string target = fs::read_symlink(entry.path(), error).string();
            // The trailing slash keeps a sibling such as a folder named tmp2 from matching tmp,
            // and the FIFO, which is the source itself, is not counted.
            if (target.starts_with(folder + "/") && target != m_fifo) return true;
        }
        return false;
    }
    void Signal(int signal) const { ::kill(m_pid, signal); }
    // The signal that ended the process, or 0 when it exited with status 0.
    int Wait() {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_waited = true;
        if (WIFSIGNALED(status)) return WTERMSIG(status);
        // Any other ending, a non-zero exit included, gives -1, which never equals a signal number
        // or 0.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
    }
    std::string Output() const { return ReadFile(m_out); }

  private:
    [[noreturn]] void Become(const std::vector<std::string>& args,
                             const std::function<void()>& inChild) const {
        // The child's standard output and error go to files in m_logs, outside the folder the
        // tests list.
        const int out = ::open(m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(m_logs.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::signal(SIGPIPE, SIG_DFL);
        // The hook runs after the redirections and before exec, so environment changes and ignored
        // signals it sets carry into tornwel-nc.
        if (inChild) inChild();
        std::vector<char*> argv;
        for (const auto& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }

    // The FIFO opens for writing once the conversion has opened it for reading.
    void OpenFeed() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (m_pid > 0 && std::chrono::steady_clock::now() < deadline) {
            // A non-blocking open for writing of a FIFO fails until some process has it open for
            // reading, so polling never hangs if the child dies before opening its source.
            m_feed = ::open(m_fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (m_feed >= 0) {
                ::fcntl(m_feed, F_SETFL, 0);
                return;
            }
            siginfo_t info{};
            // WNOWAIT leaves the ended child waitable, so Wait can still collect its status.
            if (::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) ==
                    0 &&
                info.si_pid == m_pid) {
                return; // it ended without opening its source
            }
            // Polling every 2 ms up to 30 s; on timeout m_feed stays -1 and Feed returns false.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    TempDir m_logs;
    std::string m_fifo;
    std::string m_out;
    pid_t m_pid = -1;
    int m_feed = -1;
    bool m_waited = false;
};

// Far more than a pipe holds, and more than one buffer of the writer.
constexpr std::size_t kFedLines = 200000;

// ThreadSanitizer holds a signal back until the process leaves its blocking
// read, which a fed conversion never does: the signal tests cannot run there.
#if defined(__SANITIZE_THREAD__)
#define SKIP_UNDER_THREAD_SANITIZER() GTEST_SKIP() << "signals are deferred under ThreadSanitizer"
#else
// Expands to an empty statement so the macro can be followed by a semicolon.
#define SKIP_UNDER_THREAD_SANITIZER() static_cast<void>(0)
#endif

TEST(CliSignals, StoppedConversionLeavesOnlyItsSource) {
    SKIP_UNDER_THREAD_SANITIZER();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        TempDir dir;
        // Each signal gets a fresh folder and process, so one round's leftovers cannot affect the
        // next.
        FedConversion conversion(dir, {"insert"});
        ASSERT_TRUE(conversion.Feed(kFedLines)) << strsignal(signal);
        // The output file must be open in the folder before the signal, so the empty listing
        // afterwards shows it was removed, not never made.
        ASSERT_TRUE(conversion.WritesInto(dir.path()));
        conversion.Signal(signal);
        // The process must end by the same signal, re-raised after cleanup rather than turned into
        // an exit status.
        EXPECT_EQ(conversion.Wait(), signal);
        // Closing after Wait removes the FIFO writer before the folder is listed.
        conversion.Close();
        EXPECT_EQ(ListNames(dir.path()), "BIG.NC") << strsignal(signal);
    }
}

TEST(CliSignals, StoppedConversionToStandardOutputLeavesNoTemporaryFile) {
    SKIP_UNDER_THREAD_SANITIZER();
    TempDir dir;
    const std::string tmp = dir.File("tmp");
    std::filesystem::create_directory(tmp);
    // TMPDIR is set only in the child, so the temporary file for standard output lands in the
    // test's tmp folder.
    FedConversion conversion(dir, {"double", "--axis", "X", "-o", "-"},
                             [&] { ::setenv("TMPDIR", tmp.c_str(), 1); });
    ASSERT_TRUE(conversion.Feed(kFedLines));
    // Before the signal, the standard-output conversion is shown to hold a temporary file in tmp.
    ASSERT_TRUE(conversion.WritesInto(tmp));
    conversion.Signal(SIGTERM);
    EXPECT_EQ(conversion.Wait(), SIGTERM);
    EXPECT_EQ(ListNames(tmp), "");
    // Nothing of the converted part may reach standard output once the run is stopped.
    EXPECT_EQ(conversion.Output(), "");
}

TEST(CliSignals, IgnoredHangUpLetsTheConversionFinish) {
    SKIP_UNDER_THREAD_SANITIZER();
    TempDir dir;
    const std::string tmp = dir.File("tmp");
    std::filesystem::create_directory(tmp);
    // The child ignores SIGHUP before exec, so the hang-up sent later must not stop the
    // conversion.
    FedConversion conversion(dir, {"double", "--axis", "X", "-o", "-"}, [&] {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        ::signal(SIGHUP, SIG_IGN);
    });
    ASSERT_TRUE(conversion.Feed(kFedLines));
    ASSERT_TRUE(conversion.WritesInto(tmp));
    conversion.Signal(SIGHUP);
    // One more line after the signal shows the process is still reading; closing then gives it end
    // of file.
    ASSERT_TRUE(conversion.Feed(1));
    conversion.Close();
    EXPECT_EQ(conversion.Wait(), 0);
    EXPECT_EQ(ListNames(tmp), "");
    std::string expected;
    // kFedLines lines plus the one extra, each with X1000 doubled to X2000.
    for (std::size_t i = 0; i <= kFedLines; ++i)
        expected += "G01X2000Y2000Z-300F500\r\n";
    // EXPECT_TRUE on == keeps a failure from printing both multi-megabyte strings, as EXPECT_EQ
    // would.
    EXPECT_TRUE(conversion.Output() == expected);
}

} // namespace
