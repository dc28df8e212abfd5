// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoding.h"
#include "nc_commands.h"
#include "nc_error.h"
#include "temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

using testsupport::Exists;
using testsupport::ListNames;
using testsupport::ReadFile;
using testsupport::TempDir;

// Runs the callable and returns the message of the nc::NcError it throws, or an empty string when
// it returns normally; any other exception type passes through and fails the calling test.
std::string ErrorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const nc::NcError& error) {
        return error.what();
    }
    return "";
}

// The suffix goes before the last dot only, so "A.B.NC" keeps its first dot in the stem; a name
// with no dot just gets the suffix appended.
TEST(OutputNames, SuffixGoesBeforeTheExtension) {
    EXPECT_EQ(nc::NameWithSuffix("PART.NC", "_2"), "PART_2.NC");
    EXPECT_EQ(nc::NameWithSuffix("PART.NC", "_S"), "PART_S.NC");
    EXPECT_EQ(nc::NameWithSuffix("PART.NC", "_N"), "PART_N.NC");
    EXPECT_EQ(nc::NameWithSuffix("A.B.NC", "_2"), "A.B_2.NC");
    EXPECT_EQ(nc::NameWithSuffix("PROG", "_2"), "PROG_2");
    EXPECT_EQ(nc::VariableListName("PART.NC"), "変数PART.NC");
}

// The source mixes CR LF, a bare LF and a trailing bare CR, and every break comes out as CR LF.
// AxisDoubling('X') turns X10 into X20 and X1.5 into X3.0, and the O1 line passes unchanged. The
// second file has no final break, so its output "X2" has none either.
TEST(LinePass, ConvertsEveryLineAndKeepsTheFinalBreak) {
    TempDir dir;
    const auto source = dir.Write("PART.NC", "O1\r\nX10\nX1.5\r");
    nc::AxisDoubling doubling('X');
    nc::RunLinePass(source, dir.File("PART_2.NC"), doubling, {});
    EXPECT_EQ(ReadFile(dir.File("PART_2.NC")), "O1\r\nX20\r\nX3.0\r\n");
    dir.Write("B.NC", "X1");
    nc::RunLinePass(dir.File("B.NC"), dir.File("B_2.NC"), doubling, {});
    EXPECT_EQ(ReadFile(dir.File("B_2.NC")), "X2");
}

// The third line's value "1-2" cannot be read, so the error carries that message and line number
// 3, counted from 1. The old output is still "old", and the listing shows no extra file left in
// the folder.
TEST(LinePass, FailureWritesNothingAndKeepsAnExistingOutput) {
    TempDir dir;
    const auto source = dir.Write("PART.NC", "X1\r\nX2\r\nX1-2\r\n");
    dir.Write("PART_2.NC", "old");
    nc::AxisDoubling doubling('X');
    try {
        nc::RunLinePass(source, dir.File("PART_2.NC"), doubling, {});
        FAIL() << "no error";
    } catch (const nc::NcError& error) {
        EXPECT_STREQ(error.what(), "'1-2' は浮動小数点数ではありません");
        EXPECT_EQ(error.line(), 3);
    }
    EXPECT_EQ(ReadFile(dir.File("PART_2.NC")), "old");
    EXPECT_EQ(ListNames(dir.path()), "PART.NC PART_2.NC");
}

// Passing the source as its own output is refused with the "cannot create" message naming that
// path, and the source bytes stay as they were.
TEST(LinePass, NeverWritesOverItsSource) {
    TempDir dir;
    const auto source = dir.Write("PART.NC", "X1\r\n");
    nc::AxisDoubling doubling('X');
    EXPECT_EQ(ErrorOf([&] { nc::RunLinePass(source, source, doubling, {}); }),
              "ファイル " + source + " を作成できません");
    EXPECT_EQ(ReadFile(source), "X1\r\n");
}

// The output already exists with mode 0640, and the run must not reset it. Masking st_mode with
// 0777 drops the file-type bits, so only the permission bits are compared.
TEST(LinePass, ReplacedOutputKeepsItsPermissions) {
    TempDir dir;
    const auto source = dir.Write("PART.NC", "X1\r\n");
    const auto output = dir.Write("PART_2.NC", "old");
    ::chmod(output.c_str(), 0640);
    nc::AxisDoubling doubling('X');
    nc::RunLinePass(source, output, doubling, {});
    struct stat info {};
    ASSERT_EQ(::stat(output.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A missing source fails with the "cannot be opened" message, and no output file is created.
TEST(LinePass, MissingSourceCannotBeOpened) {
    TempDir dir;
    nc::AxisDoubling doubling('X');
    EXPECT_EQ(ErrorOf([&] { nc::RunLinePass(dir.File("NO.NC"), dir.File("O.NC"), doubling, {}); }),
              "ファイル " + dir.File("NO.NC") + " は開けません");
    EXPECT_FALSE(Exists(dir.File("O.NC")));
}

// The fixture writes each source as PROGS.NC beside OUT, and each test splits into OUT.
class SplitTest : public testing::Test {
  protected:
    // Into an empty OUT: an output left by an earlier split would be kept.
    std::string Split(const std::string& text, const nc::SplitOptions& options) {
        // Existing outputs are kept when no askReplace is given, so a second Split in the same
        // test would see the first one's files without this removal.
        std::filesystem::remove_all(Out());
        // Writing the placeholder recreates OUT, so every listing starts with ".keep".
        m_dir.Write("OUT/.keep", "");
        const auto source = m_dir.Write("PROGS.NC", text);
        nc::SplitPrograms(source, Out(), options, {});
        return ListNames(Out());
    }
    std::string Out() const { return m_dir.File("OUT"); }
    std::string Output(const std::string& name) const { return ReadFile(Out() + "/" + name); }

    // Creates OUT for tests that call SplitPrograms directly, without going through Split.
    void SetUp() override { m_dir.Write("OUT/.keep", ""); }

    TempDir m_dir;
    // Two programs, each set between "%" lines.
    const std::string m_programs = "%\r\nO100(PART A)\r\nG01X1.\r\n%\r\nO200\r\nX2.\r\n%\r\n";
};

// With default options, the "%" lines are dropped and each file is named after its program.
TEST_F(SplitTest, OneFilePerProgramWithoutPercentLines) {
    EXPECT_EQ(Split(m_programs, {}), ".keep O100.NC O200.NC");
    EXPECT_EQ(Output("O100.NC"), "O100(PART A)\r\nG01X1.\r\n");
    EXPECT_EQ(Output("O200.NC"), "O200\r\nX2.\r\n");
}

// Serial numbers follow the programs' order in the source: _001, then _002.
TEST_F(SplitTest, PercentLinesAndSerialNumbers) {
    EXPECT_EQ(Split(m_programs, {true, true, true, false}), ".keep O100_001.NC O200_002.NC");
    EXPECT_EQ(Output("O100_001.NC"), "%\r\nO100(PART A)\r\nG01X1.\r\n%\r\n");
    EXPECT_EQ(Output("O200_002.NC"), "%\r\nO200\r\nX2.\r\n%\r\n");
}

// The name is the start line up to its parenthesis, so "O300 (NOTE)" gives "O300 .NC" with the
// space kept. A start line ":400" is named as O400, and an L line starts a program as well.
TEST_F(SplitTest, ProgramNamesFromTheirStartLines) {
    EXPECT_EQ(Split("O300 (NOTE)\r\nX1\r\n:400\r\nX2\r\nL10\r\nX3\r\n", {}),
              ".keep L10.NC O300 .NC O400.NC");
    EXPECT_EQ(Output("O400.NC"), ":400\r\nX2\r\n");
}

// The fourth option drops the empty line. Without it the blank line is copied as is.
TEST_F(SplitTest, EmptyLinesUnlessSkipped) {
    Split("O1\r\n\r\nX1\r\n", {});
    EXPECT_EQ(Output("O1.NC"), "O1\r\n\r\nX1\r\n");
    Split("O1\r\n\r\nX1\r\n", {false, false, false, true});
    EXPECT_EQ(Output("O1.NC"), "O1\r\nX1\r\n");
}

// Programs of one name go into one file in their order, its "%" lines once.
TEST_F(SplitTest, ProgramsOfOneNameGoIntoOneFileInOrder) {
    // The header comes before the first program, O100 appears twice, and a "%" line stands between
    // O200 and the second O100.
    const std::string text = "(HEAD)\r\nO100\r\nX1\r\nO200\r\nX2\r\n%\r\nO100(AGAIN)\r\nX3\r\n";
    EXPECT_EQ(Split(text, {}), ".keep O100.NC O200.NC");
    EXPECT_EQ(Output("O100.NC"), "(HEAD)\r\nO100\r\nX1\r\nO100(AGAIN)\r\nX3\r\n");
    EXPECT_EQ(Output("O200.NC"), "O200\r\nX2\r\n");
    // With the first two options on, O100.NC gets a single "%" pair around both of its programs,
    // and the header stays before the leading "%".
    Split(text, {true, true, false, false});
    EXPECT_EQ(Output("O100.NC"), "(HEAD)\r\n%\r\nO100\r\nX1\r\nO100(AGAIN)\r\nX3\r\n%\r\n");
    EXPECT_EQ(Output("O200.NC"), "%\r\nO200\r\nX2\r\n%\r\n");
    // Numbered, each program has a name of its own.
    EXPECT_EQ(Split(text, {false, false, true, false}),
              ".keep O100_001.NC O100_003.NC O200_002.NC");
    // A long program continued later keeps every byte.
    std::string big = "O7\r\n";
    // About a hundred thousand lines make each half several megabytes. EXPECT_TRUE with == keeps a
    // failure from printing both huge strings.
    for (int i = 0; i < 100000; ++i)
        big += "N" + std::to_string(i) + "X1.\r\n";
    Split(big + "O8\r\nX8\r\n" + big, {});
    EXPECT_TRUE(Output("O7.NC") == big + big);
}

// What was in the destination before is replaced only when the answer says
// so, one question per file; programs of a kept file's name are not written.
class SplitOverExisting : public SplitTest {
  protected:
    // Hand-edited files take the names O100 and O300. The source has two O100 programs, the second
    // coming after O300, so the tests can tell which programs were written before a question.
    void SetUp() override {
        SplitTest::SetUp();
        m_dir.Write("OUT/O100.NC", "hand edited 100");
        m_dir.Write("OUT/O300.NC", "hand edited 300");
        m_source = m_dir.Write("PROGS.NC", "O100\r\nX1\r\nO200\r\nO300\r\nO100\r\nX2\r\n");
    }
    // askReplace records each question and answers from the list in order. Once the list runs out
    // it answers Cancel.
    nc::SplitResult Run(std::vector<nc::ReplaceAnswer> answers) {
        nc::SplitOptions options;
        options.askReplace = [this, answers](const nc::ExistingOutput& existing) {
            m_asked.push_back(existing);
            // After the push, m_asked.size() is the question's number counted from 1. With two
            // answers, the second question reads answers[1] and a third gets Cancel.
            return m_asked.size() <= answers.size() ? answers[m_asked.size() - 1]
                                                    : nc::ReplaceAnswer::Cancel;
        };
        return nc::SplitPrograms(m_source, Out(), options, {});
    }
    std::vector<std::string> AskedPaths() const {
        std::vector<std::string> paths;
        for (const auto& existing : m_asked)
            paths.push_back(existing.path);
        return paths;
    }
    std::string m_source;
    std::vector<nc::ExistingOutput> m_asked;
};

// size 15 is the length of "hand edited 100". newSize 10 is "O100\r\nX1\r\n", the program found
// when the question was asked, not the 20 bytes the file ends with.
TEST_F(SplitOverExisting, YesReplacesWithEveryProgramOfTheName) {
    const auto result = Run({nc::ReplaceAnswer::Yes, nc::ReplaceAnswer::Yes});
    EXPECT_EQ(AskedPaths(), (std::vector<std::string>{Out() + "/O100.NC", Out() + "/O300.NC"}));
    EXPECT_EQ(m_asked[0].size, 15u);
    EXPECT_EQ(m_asked[0].newSize, 10u);
    EXPECT_EQ(Output("O100.NC"), "O100\r\nX1\r\nO100\r\nX2\r\n");
    EXPECT_EQ(Output("O300.NC"), "O300\r\n");
    EXPECT_TRUE(result.keptFiles.empty());
    EXPECT_FALSE(result.cancelled);
}

// Answering No to O100 leaves both O100 programs unwritten. writtenFiles then lists only O200 and
// O300, in source order.
TEST_F(SplitOverExisting, NoKeepsTheFileAndWritesTheOthers) {
    const auto result = Run({nc::ReplaceAnswer::No, nc::ReplaceAnswer::Yes});
    EXPECT_EQ(AskedPaths().size(), 2u);
    EXPECT_EQ(Output("O100.NC"), "hand edited 100");
    EXPECT_EQ(Output("O200.NC"), "O200\r\n");
    EXPECT_EQ(Output("O300.NC"), "O300\r\n");
    EXPECT_EQ(result.keptFiles, std::vector<std::string>{Out() + "/O100.NC"});
    EXPECT_EQ(result.writtenFiles,
              (std::vector<std::string>{Out() + "/O200.NC", Out() + "/O300.NC"}));
}

// After YesToAll, the O300 file is replaced without a second question.
TEST_F(SplitOverExisting, YesToAllAsksOnce) {
    Run({nc::ReplaceAnswer::YesToAll});
    EXPECT_EQ(AskedPaths().size(), 1u);
    EXPECT_EQ(Output("O300.NC"), "O300\r\n");
}

// Cancel comes at O300's question, before the second O100 program is reached. So O100.NC holds
// only the first program, O200 is written, O300 is untouched, and the listing shows no leftover
// file.
TEST_F(SplitOverExisting, CancelStopsAndKeepsWhatWasWritten) {
    const auto result = Run({nc::ReplaceAnswer::Yes, nc::ReplaceAnswer::Cancel});
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(Output("O100.NC"), "O100\r\nX1\r\n");
    EXPECT_EQ(Output("O300.NC"), "hand edited 300");
    EXPECT_EQ(ListNames(Out()), ".keep O100.NC O200.NC O300.NC");
}

// With no askReplace, both colliding files are kept and reported, and O200 is still written.
TEST_F(SplitOverExisting, WithoutAQuestionExistingFilesAreKept) {
    const auto result = nc::SplitPrograms(m_source, Out(), {}, {});
    EXPECT_EQ(Output("O100.NC"), "hand edited 100");
    EXPECT_EQ(Output("O300.NC"), "hand edited 300");
    EXPECT_EQ(result.keptFiles.size(), 2u);
    EXPECT_EQ(Output("O200.NC"), "O200\r\n");
}

// With only the first option on, a leading "%" is added and no closing one. The header goes into
// O1.NC alone, before its "%".
TEST_F(SplitTest, LinesBeforeTheFirstProgramGoIntoTheFirstFileOnce) {
    Split("(HEADER)\r\nO1\r\nX1\r\nO2\r\n", {true, false, false, false});
    EXPECT_EQ(Output("O1.NC"), "(HEADER)\r\n%\r\nO1\r\nX1\r\n");
    EXPECT_EQ(Output("O2.NC"), "%\r\nO2\r\n");
}

// Without any program start line the split fails, and no file reaches OUT.
TEST_F(SplitTest, NoProgramNumberWritesNothing) {
    const auto source = m_dir.Write("PLAIN.NC", "G01X1\r\nX2\r\n");
    EXPECT_EQ(ErrorOf([&] { nc::SplitPrograms(source, Out(), {}, {}); }),
              "Ｏ番号が見つかりません。");
    EXPECT_EQ(ListNames(Out()), ".keep");
}

// The source is OUT/O2.NC, so program O2 would overwrite it. The split fails at that file, but
// O1.NC, written earlier, remains.
TEST_F(SplitTest, NeverReplacesItsOwnSource) {
    const auto source = m_dir.Write("OUT/O2.NC", "O1\r\nX1\r\nO2\r\nX2\r\n");
    EXPECT_EQ(ErrorOf([&] { nc::SplitPrograms(source, Out(), {}, {}); }),
              "ファイル " + Out() + "/O2.NC を作成できません");
    EXPECT_EQ(ReadFile(source), "O1\r\nX1\r\nO2\r\nX2\r\n");
    EXPECT_EQ(Output("O1.NC"), "O1\r\nX1\r\n");
}

// programLines holds each start line as found, with its comment. writtenFiles holds full paths in
// writing order.
TEST_F(SplitTest, ReportsProgramLinesAndFiles) {
    const auto source = m_dir.Write("PROGS.NC", m_programs);
    const auto result = nc::SplitPrograms(source, Out(), {}, {});
    EXPECT_EQ(result.programLines, (std::vector<std::string>{"O100(PART A)", "O200"}));
    EXPECT_EQ(result.writtenFiles,
              (std::vector<std::string>{Out() + "/O100.NC", Out() + "/O200.NC"}));
}

// NEW and SUB are both missing. A source without programs fails before either is made; a source
// with programs creates both levels. The new folder has no ".keep".
TEST_F(SplitTest, MissingDestinationIsCreatedOnlyWhenAProgramIsFound) {
    nc::SplitOptions options;
    options.createDestination = true;
    const std::string destination = Out() + "/NEW/SUB";
    const auto plain = m_dir.Write("PLAIN.NC", "G01X1\r\n");
    EXPECT_EQ(ErrorOf([&] { nc::SplitPrograms(plain, destination, options, {}); }),
              "Ｏ番号が見つかりません。");
    EXPECT_EQ(ListNames(Out()), ".keep");

    const auto programs = m_dir.Write("PROGS.NC", m_programs);
    nc::SplitPrograms(programs, destination, options, {});
    EXPECT_EQ(ListNames(destination), "O100.NC O200.NC");
}

// "blocked" lies under a regular file, so no folder can be created there, and the message names
// that folder. Without createDestination the error names the first output file inside the missing
// folder instead.
TEST_F(SplitTest, DestinationThatCannotBeCreated) {
    const auto source = m_dir.Write("PROGS.NC", m_programs);
    const std::string blocked = m_dir.Write("OUT/FILE", "") + "/SUB";
    nc::SplitOptions options;
    options.createDestination = true;
    EXPECT_EQ(ErrorOf([&] { nc::SplitPrograms(source, blocked, options, {}); }),
              "ファイル " + blocked + " を作成できません");
    // Without the option a missing destination is not created.
    const std::string missing = Out() + "/NEW";
    EXPECT_EQ(ErrorOf([&] { nc::SplitPrograms(source, missing, {}, {}); }),
              "ファイル " + missing + "/O100.NC を作成できません");
    EXPECT_EQ(ListNames(Out()), ".keep FILE");
}

// The extra "O100" line makes a third program of a name already written.
TEST_F(SplitTest, ProgramLinesAreReportedAsTheyAreFound) {
    const auto source = m_dir.Write("PROGS.NC", m_programs + "O100\r\n");
    std::vector<std::string> reported;
    std::vector<bool> fileExisted;
    // The callback must run on the thread that called SplitPrograms.
    const auto thread = std::this_thread::get_id();
    nc::SplitOptions options;
    options.onProgramLine = [&](std::string_view line) {
        EXPECT_EQ(std::this_thread::get_id(), thread);
        reported.emplace_back(line);
        // The first four characters give "O100" or "O200" from start lines such as "O100(PART A)",
        // so this checks whether that program's file exists at report time.
        fileExisted.push_back(Exists(Out() + "/" + std::string(line.substr(0, 4)) + ".NC"));
    };
    const auto result = nc::SplitPrograms(source, Out(), options, {});
    EXPECT_EQ(reported, (std::vector<std::string>{"O100(PART A)", "O200", "O100"}));
    EXPECT_EQ(reported, result.programLines);
    // Each line comes before its program's file is written; the third names
    // the file of the first again.
    EXPECT_EQ(fileExisted, (std::vector<bool>{false, false, true}));
}

class JoinTest : public testing::Test {
  protected:
    TempDir m_dir;
};

// The files join in the order given, B before A, and B's LF breaks come out as CR LF.
TEST_F(JoinTest, TextsOneAfterAnotherInTheGivenOrder) {
    const auto a = m_dir.Write("A.NC", "O1\r\nX1.\r\n");
    const auto b = m_dir.Write("B.NC", "O2\nX2.\n");
    nc::JoinFiles({b, a}, m_dir.File("ALL.NC"), {});
    EXPECT_EQ(ReadFile(m_dir.File("ALL.NC")), "O2\r\nX2.\r\nO1\r\nX1.\r\n");
}

TEST_F(JoinTest, LargeOutputsAreWrittenWholeAndInOrder) {
    // Megabytes of output go through the background writer in several buffers.
    std::string lf;
    std::string crlf;
    for (int i = 0; i < 200000; ++i) {
        lf += "N" + std::to_string(i) + " G01X1.\n";
        crlf += "N" + std::to_string(i) + " G01X1.\r\n";
    }
    const auto a = m_dir.Write("A.NC", lf);
    const auto b = m_dir.Write("B.NC", crlf);
    nc::JoinFiles({a, b}, m_dir.File("ALL.NC"), {});
    // The LF copy is written with CR LF breaks, so the whole output equals the CR LF text twice.
    EXPECT_TRUE(ReadFile(m_dir.File("ALL.NC")) == crlf + crlf);
}

// A has no final break, so its last line and B's first line run together as "X1.O2".
TEST_F(JoinTest, MissingFinalBreakJoinsTheLines) {
    const auto a = m_dir.Write("A.NC", "O1\r\nX1.");
    const auto b = m_dir.Write("B.NC", "O2\r\nX2.\r\n");
    nc::JoinFiles({a, b}, m_dir.File("ALL.NC"), {});
    EXPECT_EQ(ReadFile(m_dir.File("ALL.NC")), "O1\r\nX1.O2\r\nX2.\r\n");
}

// The output path is the same as source A. The join is refused with this message before anything
// is written, so A keeps its text.
TEST_F(JoinTest, RefusesAnOutputThatIsOneOfTheSources) {
    const auto a = m_dir.Write("A.NC", "O1\r\n");
    const auto b = m_dir.Write("B.NC", "O2\r\n");
    EXPECT_EQ(ErrorOf([&] {
                  nc::JoinFiles({a, b}, a, {});
              }),
              "この結合ﾌｧｲﾙ名は選択したﾌｧｲﾙに存在します。");
    EXPECT_EQ(ReadFile(a), "O1\r\n");
}

// The second source does not exist. Only a non-empty message is checked, and the existing output
// keeps "old".
TEST_F(JoinTest, UnreadableSourceStopsBeforeWriting) {
    const auto a = m_dir.Write("A.NC", "O1\r\n");
    const auto out = m_dir.Write("C.NC", "old");
    EXPECT_FALSE(ErrorOf([&] { nc::JoinFiles({a, m_dir.File("NO.NC")}, out, {}); }).empty());
    EXPECT_EQ(ReadFile(out), "old");
}

// N.NC starts with a NUL byte, so the callback is asked about that file only. Answering false adds
// nothing from it. Answering true reads it line by line: the NUL line gives nothing and X9 is
// kept.
TEST_F(JoinTest, EmptyTextAddsNothingUnlessReadLineByLine) {
    const auto a = m_dir.Write("A.NC", "O1\r\n");
    // The explicit length 7 is needed because the text starts with NUL, and the const char*
    // constructor would stop there.
    const auto nul = m_dir.Write("N.NC", std::string("\0\r\nX9\r\n", 7));
    std::vector<std::string> asked;
    nc::JoinFiles({a, nul}, m_dir.File("NO.NC"), [&](const std::string& file) {
        asked.push_back(file);
        return false;
    });
    EXPECT_EQ(ReadFile(m_dir.File("NO.NC")), "O1\r\n");
    EXPECT_EQ(asked, std::vector<std::string>{nul});
    nc::JoinFiles({a, nul}, m_dir.File("YES.NC"), [](const std::string&) { return true; });
    EXPECT_EQ(ReadFile(m_dir.File("YES.NC")), "O1\r\nX9\r\n");
}

// Names are kept as written, so #01 stays apart from #1. Byte order puts #10 before #2. A
// bracketed expression is listed under the one placeholder name among the other kind.
TEST(VariableList, SortsEachKindByBytes) {
    TempDir dir;
    const auto source =
        dir.Write("PART.NC", "#101=#102+1\r\n#1=#[#2+1]\r\nO9010(#100)\r\n"
                             "(#500)\r\n#10000\r\n#0\r\n#10\r\n#2\r\n#1001\r\n#01\r\n");
    const auto list = nc::ScanVariables(source, {});
    EXPECT_EQ(list.local, (std::vector<std::string>{"#0", "#01", "#1", "#10", "#2"}));
    EXPECT_EQ(list.common, (std::vector<std::string>{"#101", "#102", "#500"}));
    EXPECT_EQ(list.system, std::vector<std::string>{"#1001"});
    EXPECT_EQ(list.other, (std::vector<std::string>{"#10000", "#[数式]"}));
}

// One #1 and one #100 give counts of 1, 1, 0 and 0, each on a header line followed by its names,
// with CR LF breaks. IsValidUtf8 returning false shows the bytes are CP932, not UTF-8.
TEST(VariableList, SavedInCp932WithCountLines) {
    TempDir dir;
    const auto source = dir.Write("PART.NC", "#1=#100\r\n");
    const std::string path = dir.File(nc::VariableListName("PART.NC"));
    nc::SaveVariableList(nc::ScanVariables(source, {}), path);
    const std::string bytes = ReadFile(path);
    EXPECT_EQ(
        platform::Cp932ToUtf8(bytes),
        "ローカル変数= 1\r\n#1\r\nコモン変数= 1\r\n#100\r\nシステム変数= 0\r\nその他変数= 0\r\n");
    EXPECT_FALSE(platform::IsValidUtf8(bytes));
}

// A file with no variables still gives all four header lines, each with a count of 0.
TEST(VariableList, FileWithoutVariablesGivesFourEmptyKinds) {
    TempDir dir;
    const auto list = nc::ScanVariables(dir.Write("A.NC", "G01X1\r\n"), {});
    EXPECT_EQ(nc::VariableListText(list),
              "ローカル変数= 0\r\nコモン変数= 0\r\nシステム変数= 0\r\nその他変数= 0\r\n");
}

// #10000 to #21999 are 12000 names, all of the other kind.
TEST(VariableList, ListsMoreThan9999Variables) {
    TempDir dir;
    std::string text;
    for (int i = 10000; i < 22000; ++i)
        text += "#" + std::to_string(i) + "=1\r\n";
    const auto list = nc::ScanVariables(dir.Write("MANY.NC", text), {});
    EXPECT_EQ(list.other.size(), 12000u);
}

} // namespace
