// SPDX-License-Identifier: GPL-3.0-or-later
// tornwel-nc renumber and clean as a user runs them.

#include "run_process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ListNames;
using testsupport::ProcessResult;
using testsupport::ReadFile;
using testsupport::TempDir;

// Puts the tornwel-nc binary path in front as argv[0], so each test lists only the user's
// arguments.
ProcessResult Nc(std::vector<std::string> args) {
    args.insert(args.begin(), TORNWEL_NC_PATH);
    return testsupport::RunProcess(args);
}

TEST(ProgramEditCli, HelpDocumentsBothCommands) {
    const auto result = Nc({"--help"});
    EXPECT_EQ(result.status, 0);
    for (const char* word : {"renumber", "--mode", "--no-restart", "--width", "clean", "--control",
                             "--blank-lines", "--eol keep|crlf|lf", "--blanks keep|none|one"}) {
        EXPECT_NE(result.out.find(word), std::string::npos) << word;
    }
}

TEST(ProgramEditCli, UsageErrorsExitWithTwoAndWriteNothing) {
    TempDir dir;
    const auto file = dir.Write("A.NC", "G0\r\n");
    // A missing file, a bad or missing --mode, a zero step, a negative, non-numeric or too large
    // start, width 10, options of the other command (--upper for renumber, --mode for clean), bad
    // --blanks or --eol values, and -o with two files.
    const std::vector<std::vector<std::string>> cases = {
        {"renumber"},
        {"clean", "--comments"},
        {"renumber", "--mode", "some", file},
        {"renumber", "--mode"},
        {"renumber", "--step", "0", file},
        {"renumber", "--start", "-1", file},
        {"renumber", "--start", "1x", file},
        {"renumber", "--start", "100000000", file},
        {"renumber", "--width", "10", file},
        {"renumber", "--upper", file},
        {"clean", "--mode", "all", file},
        {"clean", "--blanks", "two", file},
        {"clean", "--eol", "cr", file},
        {"clean", "-o", dir.File("O.NC"), file, file},
    };
    for (const auto& args : cases) {
        const auto result = Nc(args);
        // The command and its first option label the failing case.
        EXPECT_EQ(result.status, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_NE(result.err.find("usage:"), std::string::npos);
    }
    EXPECT_EQ(ListNames(dir.path()), "A.NC");
}

TEST(ProgramEditCli, WritesBesideTheSourceWithTheOptions) {
    TempDir dir;
    const auto file = dir.Write("PART.NC", "O1\r\nN5 G0 (a)\r\ng1\r\nO2\r\nN9 M99 P5\r\n");
    // By default every block is numbered from 10 in steps of 10 and numbering restarts at each O
    // program: N5 becomes N10, g1 gets N20, and in O2 N9 becomes N10 again; the output is NAME_R,
    // and comments and case are kept.
    EXPECT_EQ(Nc({"renumber", file}).status, 0);
    EXPECT_EQ(ReadFile(dir.File("PART_R.NC")),
              "O1\r\nN10 G0 (a)\r\nN20 g1\r\nO2\r\nN10 M99 P5\r\n");
    // Numbered mode renumbers only blocks that already carry N, so g1 stays bare; from 1 in steps
    // of 2, three digits wide and across programs, N5 becomes N001 and N9 becomes N003.
    EXPECT_EQ(Nc({"renumber", "--mode", "numbered", "--start", "1", "--step", "2", "--width", "3",
                  "--no-restart", "-o", dir.File("N.NC"), file})
                  .status,
              0);
    EXPECT_EQ(ReadFile(dir.File("N.NC")), "O1\r\nN001 G0 (a)\r\ng1\r\nO2\r\nN003 M99 P5\r\n");
    // Removing comments and all blanks, upper-casing and LF endings turn "N5 G0 (a)" into "N5G0"
    // and "g1" into "G1", written as NAME_C.
    EXPECT_EQ(
        Nc({"clean", "--comments", "--blanks", "none", "--upper", "--eol", "lf", file}).status, 0);
    EXPECT_EQ(ReadFile(dir.File("PART_C.NC")), "O1\nN5G0\nG1\nO2\nN9M99P5\n");
    // --numbers drops only the N words and their following blank; everything else stays, and "-o
    // -" writes to standard output.
    const auto out = Nc({"clean", "--numbers", "-o", "-", file});
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.out, "O1\r\nG0 (a)\r\ng1\r\nO2\r\nM99 P5\r\n");
}

TEST(ProgramEditCli, WarningsGoToStandardErrorWithTheirLines) {
    TempDir dir;
    const auto file = dir.Write("PART.NC", "N5 G0\r\nGOTO7\r\nGOTO#1\r\n");
    // Warnings do not fail the run: exit 0, and every block is still numbered.
    const auto result = Nc({"renumber", file});
    EXPECT_EQ(result.status, 0);
    // Each warning is one line giving the path and line number: GOTO7 names a sequence number that
    // no block has, and GOTO#1 has an expression target that is left unchanged.
    EXPECT_EQ(result.err, file + ": line 2: 飛び先のｼｰｹﾝｽ番号がありません: GOTO7\n" + file +
                              ": line 3: 飛び先が式なので変更しません: GOTO#1\n");
    EXPECT_EQ(ReadFile(dir.File("PART_R.NC")), "N10 G0\r\nN20 GOTO7\r\nN30 GOTO#1\r\n");
}

TEST(ProgramEditCli, SeveralFilesEachBesideItselfAndAFailureNamed) {
    TempDir dir;
    const auto a = dir.Write("A.NC", "G0\r\n");
    const auto b = dir.Write("B.NC", "(B) G1\r\n");
    // The missing file sits between two good ones, so processing must go on after it.
    const auto result = Nc({"clean", "--comments", a, dir.File("MISSING.NC"), b});
    EXPECT_EQ(result.status, 1);
    // The failure is named with the program's name before the path.
    EXPECT_NE(result.err.find("tornwel-nc: " + dir.File("MISSING.NC") + ": "), std::string::npos);
    EXPECT_EQ(ReadFile(dir.File("A_C.NC")), "G0\r\n");
    // Only the comment is removed; the blank after it stays, as blanks are kept unless asked
    // otherwise.
    EXPECT_EQ(ReadFile(dir.File("B_C.NC")), " G1\r\n");
    EXPECT_EQ(ListNames(dir.path()), "A.NC A_C.NC B.NC B_C.NC");
}

TEST(ProgramEditCli, NeverWritesOverTheSource) {
    TempDir dir;
    const auto file = dir.Write("PART.NC", "G0\r\n");
    // Writing the result over its own source is refused with exit 1, and the source keeps its
    // content.
    const auto result = Nc({"renumber", "-o", file, file});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(ReadFile(file), "G0\r\n");
}

} // namespace
