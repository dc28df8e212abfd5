// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "byte_buffer.h"
#include "edit_report.h"
#include "jump_targets.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nc {

struct RenumberOptions {
    NumberMode mode = NumberMode::All;
    std::uint64_t start = 10;
    std::uint64_t step = 10;
    int width = 0;       // 0: as many digits as needed; otherwise zero-padded
    bool restart = true; // numbering starts again at every program line
};

// Numbers written with more digits than this are reported.
inline constexpr std::uint64_t kLargestUsualNumber = 99999;

// Writes a number with at least `width` digits.
void AppendNumber(std::string& out, std::uint64_t number, int width);

// The second pass of renumbering: rewrites the sequence number of each line
// and the targets of its jumps, given the targets found by the first pass.
class SequenceNumbering final {
  public:
    SequenceNumbering(const RenumberOptions& options, JumpTargets targets, EditReport& report);

    // Appends the new text of a line (without its terminator) to `out`.
    void Edit(std::string_view line, std::int64_t lineNumber, ByteBuffer& out);

  private:
    void StartProgram();
    // The new number of the block with this ordinal in the current program.
    std::uint64_t NumberOf(std::uint64_t ordinal) const;
    // The same, reported when it is the first above the usual numbers.
    std::uint64_t NewNumber(std::uint64_t ordinal, std::int64_t lineNumber);
    // Appends the line with its number handled.
    void EditNumber(std::string_view line, const BlockStart& start, std::int64_t lineNumber,
                    ByteBuffer& out);
    // Appends the line in m_numbered with its jumps rewritten or reported.
    void EditJumps(std::int64_t lineNumber, ByteBuffer& out);
    bool IsKeptTarget(const SequenceWord& word) const;

    RenumberOptions m_options;
    JumpTargets m_targets;
    EditReport& m_report;
    std::uint64_t m_program = 0;
    std::uint64_t m_counter = 0;     // counted blocks since the numbering started
    std::uint64_t m_programBase = 0; // the counter at the start of the program
    const std::vector<JumpTargets::Target>* m_programTargets = nullptr;
    bool m_largeReported = false;
    ByteBuffer m_numbered;
    std::string m_number;
    std::vector<JumpSite> m_jumps;
};

} // namespace nc
