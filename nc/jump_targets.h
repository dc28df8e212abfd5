// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "block_words.h"
#include "number_record.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace nc {

enum class NumberMode {
    All,      // every block that can have a number gets one
    Numbered, // only blocks that have one get a new one
    Remove,   // numbers are removed, except those of jump targets
};

// Which blocks a mode counts, in the order of their new numbers: all blocks
// that can have a number (except one whose number is not plain digits, which
// is left alone), or only those with a plain number.
inline bool IsCounted(NumberMode mode, const BlockStart& start) {
    if (start.hasNumber) return start.number.plain;
    return mode == NumberMode::All && start.numberable;
}

// The jump targets of every program of a file: for each target a jump names,
// the block that it names, as the ordinal of that block among the counted
// blocks of its program. Programs begin at program lines; the lines before
// the first one are program 0.
class JumpTargets final {
  public:
    struct Target {
        std::uint64_t value;
        std::uint64_t ordinal;
    };

    void Add(std::uint64_t program, std::vector<Target> targets);
    // The targets of a program, sorted by value; programs are asked in order.
    const std::vector<Target>& Of(std::uint64_t program);
    // Whether the file may hold a jump at all (of any target); a file that
    // holds none needs no line looked at for them.
    bool mayHoldJumps() const { return m_mayHoldJumps; }
    void setMayHoldJumps(bool may) { m_mayHoldJumps = may; }

  private:
    struct Program {
        std::uint64_t index;
        std::vector<Target> targets;
    };
    std::vector<Program> m_programs;
    std::size_t m_next = 0;
    std::vector<Target> m_none;
    bool m_mayHoldJumps = true;
};

// Finds the target of a value among a program's targets.
std::optional<std::uint64_t> OrdinalOf(const std::vector<JumpTargets::Target>& targets,
                                       std::uint64_t value);

// The numbers that the jumps of a file name, found quickly: only the lines
// with an O or an M are looked at. Only blocks with these numbers can be
// targets, so the survey keeps no others.
class JumpScout final {
  public:
    // The line as the edit sees it; nothing when the edit drops it.
    using Prepare = std::function<std::optional<std::string_view>(std::string_view line)>;

    explicit JumpScout(Prepare prepare = {}) : m_prepare(std::move(prepare)) {}

    // Looks through a text of whole lines.
    void Block(std::string_view text);
    // The numbers named, sorted, each once.
    std::vector<std::uint64_t> Finish() &&;
    // Whether a jump was seen, whatever its target.
    bool sawJump() const { return m_sawJump; }

  private:
    void Examine(std::string_view line);
    void Compact();

    Prepare m_prepare;
    std::vector<std::uint64_t> m_named;
    std::size_t m_compactAt = 1024;
    std::vector<JumpSite> m_jumps;
    bool m_sawJump = false;
};

// The first pass of an edit: gathers the sequence numbers of each program
// that some jump names, while the program lasts, and the targets its jumps
// name; at the program's end only the targets are kept. Memory grows with the
// jumps, not with the file.
class JumpTargetSurvey final {
  public:
    // `named`: the numbers jumps name anywhere in the file, sorted.
    JumpTargetSurvey(NumberMode mode, std::vector<std::uint64_t> named)
        : m_mode(mode), m_named(std::move(named)) {}

    void Line(std::string_view line);
    // Starts the survey at the block with this ordinal of this program (its
    // index from the file's start) instead of the file's first line, the
    // blocks of that program before it given by the record; false, with
    // nothing changed, when the record cannot give them.
    bool StartAt(std::uint64_t program, std::uint64_t ordinal, NumberRecord& record);
    // The quick path of Line for runs of the common block, a plain sequence
    // number first and no O or M ("N12 G01X1."): looks at the lines at the
    // start of [at, end), a text of whole lines, as Line would, and returns
    // where they end.
    const char* CommonLines(const char* at, const char* end);
    JumpTargets Finish() &&;

  private:
    // A number and the ordinal of its block, compact for the common case.
    struct SmallEntry {
        std::uint32_t value;
        std::uint32_t ordinal;
    };

    void AddNumber(std::uint64_t value, std::uint64_t ordinal);
    void EndProgram();
    std::optional<std::uint64_t> FirstOrdinal(std::uint64_t value) const;

    NumberMode m_mode;
    std::vector<std::uint64_t> m_named;
    std::uint64_t m_program = 0;
    std::uint64_t m_ordinal = 0;
    std::vector<SmallEntry> m_numbers;
    bool m_sorted = true;
    std::vector<JumpTargets::Target> m_largeNumbers;
    std::vector<std::uint64_t> m_wanted;
    std::vector<JumpSite> m_jumps;
    JumpTargets m_targets;
};

// The looks an edit takes before numbering: a quick one for the numbers jumps
// name, then, only in a file with jumps, one through every line for the blocks
// they lead to.
class JumpTargetFinder final {
  public:
    explicit JumpTargetFinder(NumberMode mode, JumpScout::Prepare prepare = {})
        : m_mode(mode), m_prepare(prepare), m_scout(std::move(prepare)) {}

    // Looks through a text of whole lines in the current look.
    void Block(std::string_view text);
    // Ends the current look; true when the file is to be read once more.
    bool EndLook();
    // After EndLook gave true: the look to come starts at a block, as
    // JumpTargetSurvey::StartAt.
    bool StartSurveyAt(std::uint64_t program, std::uint64_t ordinal, NumberRecord& record) {
        return m_survey->StartAt(program, ordinal, record);
    }
    // The targets found, once EndLook has returned false.
    JumpTargets Finish() &&;

  private:
    NumberMode m_mode;
    JumpScout::Prepare m_prepare;
    JumpScout m_scout;
    std::optional<JumpTargetSurvey> m_survey;
    bool m_sawJump = true;
};

} // namespace nc
