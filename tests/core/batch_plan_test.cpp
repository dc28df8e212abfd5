// SPDX-License-Identifier: GPL-3.0-or-later
// The check that commands taking several files run before converting: which
// inputs are converted, and which are refused with what reason.

#include "batch_outputs.h"
#include "temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// Each input writes the output the map gives it.
cli::BatchPlan Plan(const std::vector<std::string>& inputs,
                    const std::map<std::string, std::string>& outputs) {
    // Each input is looked up in the map; an input the map does not name gets an empty string,
    // which the last test shows is left unchecked like "-", so such an input is always kept.
    return cli::PlanBatch(inputs, [&outputs](const std::string& input) {
        const auto found = outputs.find(input);
        return found == outputs.end() ? std::string() : found->second;
    });
}

// Each refusal becomes one "input: reason" line in the plan's order, so a single string comparison
// checks which inputs were refused, why, and in what order.
std::string Refusals(const cli::BatchPlan& plan) {
    std::string text;
    for (const auto& refused : plan.refused)
        text += refused.input + ": " + refused.reason + "\n";
    return text;
}

// Two files with the same name in different folders are different files: both are kept, in the
// order given, and neither is refused.
TEST(BatchPlan, DistinctFilesAreAllConverted) {
    TempDir dir;
    const auto a = dir.Write("A.NC", "X1");
    const auto b = dir.Write("SUB/A.NC", "X1");
    const auto plan = Plan({a, b}, {{a, dir.File("A_2.NC")}, {b, dir.File("SUB/A_2.NC")}});
    EXPECT_EQ(plan.inputs, (std::vector<std::string>{a, b}));
    EXPECT_EQ(Refusals(plan), "");
}

// Five spellings of one file: a path through "..", a hard link, a symbolic link, a doubled slash
// and the plain path. Only the first spelling is kept and the other four are dropped without a
// refusal, so sameness follows the file and not the text of its path.
TEST(BatchPlan, AFileIsConvertedOnceAsFirstNamed) {
    TempDir dir;
    const auto a = dir.Write("A.NC", "X1");
    fs::create_directory(dir.File("SUB"));
    fs::create_hard_link(a, dir.File("HARD.NC"));
    fs::create_symlink(a, dir.File("SYM.NC"));
    const std::vector<std::string> spellings = {dir.File("SUB/../A.NC"), dir.File("HARD.NC"),
                                                dir.File("SYM.NC"), dir.path() + "//A.NC", a};
    // Every spelling gets its own output name, so nothing here can be refused for a shared output;
    // the dropping comes from the inputs alone.
    std::map<std::string, std::string> outputs;
    for (const auto& spelling : spellings)
        outputs[spelling] = spelling + ".OUT";
    const auto plan = Plan(spellings, outputs);
    EXPECT_EQ(plan.inputs, (std::vector<std::string>{spellings[0]}));
    EXPECT_EQ(Refusals(plan), "");
}

// a writes to a later input named through "..", b writes to c through a hard link, and c writes to
// itself through "/./". Each is refused with its output spelled as given, so the plan ends with no
// inputs.
TEST(BatchPlan, AnOutputThatIsAnInputIsRefused) {
    TempDir dir;
    const auto a = dir.Write("A.NC", "X1");
    const auto b = dir.Write("B.NC", "X1");
    const auto c = dir.Write("C.NC", "X1");
    fs::create_directory(dir.File("SUB"));
    fs::create_hard_link(c, dir.File("C_LINK.NC"));
    // A later input counts as much as an earlier one, and so does the file itself.
    const auto plan = Plan(
        {a, b, c},
        {{a, dir.File("SUB/../B.NC")}, {b, dir.File("C_LINK.NC")}, {c, dir.path() + "/./C.NC"}});
    EXPECT_TRUE(plan.inputs.empty());
    EXPECT_EQ(Refusals(plan),
              a + ": output " + dir.File("SUB/../B.NC") + " is an input of this command\n" + b +
                  ": output " + dir.File("C_LINK.NC") + " is an input of this command\n" + c +
                  ": output " + dir.path() + "/./C.NC is an input of this command\n");
}

// A's output names the input A_2.NC through "/./" although no file exists there yet, and it is
// still refused. The missing input itself stays in the plan with its own output.
TEST(BatchPlan, AnInputThatDoesNotExistIsStillNotWrittenOver) {
    // Written first, the missing input would appear and then be converted too,
    // or not, depending on which file was done first.
    TempDir dir;
    const auto a = dir.Write("A.NC", "X1");
    const auto missing = dir.File("A_2.NC");
    const auto plan = Plan({a, missing}, {{a, dir.path() + "/./A_2.NC"}, {missing, "A_2_2.NC"}});
    EXPECT_EQ(plan.inputs, (std::vector<std::string>{missing}));
    EXPECT_EQ(Refusals(plan),
              a + ": output " + dir.path() + "/./A_2.NC is an input of this command\n");
}

// b's output is a's not yet existing NEW.NC spelled through "/./", and d's output is a hard link
// to c's existing OUT.NC. In each pair the earlier input keeps the output and the later one is
// refused, naming the earlier, so a and c remain.
TEST(BatchPlan, TwoInputsNeverWriteOneOutput) {
    TempDir dir;
    const auto a = dir.Write("A.NC", "X1");
    const auto b = dir.Write("B.NC", "X1");
    const auto existing = dir.Write("OUT.NC", "old");
    fs::create_hard_link(existing, dir.File("OUT_LINK.NC"));
    const auto c = dir.Write("C.NC", "X1");
    const auto d = dir.Write("D.NC", "X1");
    const auto plan = Plan({a, b, c, d}, {{a, dir.File("NEW.NC")},
                                          {b, dir.path() + "/./NEW.NC"},
                                          {c, existing},
                                          {d, dir.File("OUT_LINK.NC")}});
    EXPECT_EQ(plan.inputs, (std::vector<std::string>{a, c}));
    EXPECT_EQ(Refusals(plan), b + ": output " + dir.path() + "/./NEW.NC is also the output of " +
                                  a + "\n" + d + ": output " + dir.File("OUT_LINK.NC") +
                                  " is also the output of " + c + "\n");
}

// Two inputs that both write "-" are not taken as sharing an output. An empty map gives every
// input an empty output, and both inputs are kept as well.
TEST(BatchPlan, StandardOutputAndNoOutputAreNotChecked) {
    TempDir dir;
    const auto a = dir.Write("A.NC", "X1");
    const auto b = dir.Write("B.NC", "X1");
    const auto plan = Plan({a, b}, {{a, "-"}, {b, "-"}});
    EXPECT_EQ(plan.inputs, (std::vector<std::string>{a, b}));
    EXPECT_EQ(Plan({a, b}, {}).inputs, (std::vector<std::string>{a, b}));
}

} // namespace
