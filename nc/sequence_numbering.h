// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "byte_buffer.h"
#include "decimal_counter.h"
#include "edit_report.h"
#include "jump_targets.h"
#include "line_stops.h"
#include "number_record.h"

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
    // Where the numbering stands between two lines.
    struct Position {
        std::uint64_t program = 0;
        std::uint64_t counter = 0;
        std::uint64_t programBase = 0;
        bool largeReported = false;
    };

    SequenceNumbering(const RenumberOptions& options, JumpTargets targets, EditReport& report);
    // A numbering that begins before the jump targets are known, as though
    // the file held no jump: it stops at the first line with one (or, when
    // asked, at the next line), which it leaves untouched.
    SequenceNumbering(const RenumberOptions& options, EditReport& report);

    // Appends the new text of a line (without its terminator) to `out`.
    void Edit(std::string_view line, std::int64_t lineNumber, ByteBuffer& out);
    // The quick path of Edit for runs of the common block, a plain sequence
    // number first ("N12 G01X1."), ended by LF or CR LF, in a file or program
    // without jumps: appends the new text of the lines at the start of
    // [at, end) and their terminators as Edit would, and returns where they
    // end. It stops at any other line, one that would be left empty, and one
    // with a byte of `stops`. `lineNumber` is that of the line before and
    // moves on with the lines edited.
    const char* EditCommonLines(const char* at, const char* end, std::int64_t& lineNumber,
                                ByteBuffer& out, LineStops stops = {});

    // Whether the numbering stopped for the targets; then Edit and
    // EditCommonLine do nothing more.
    bool stopped() const { return m_stopped; }
    // Stops at the next line.
    void StopAtNextLine() { m_stopAtNextLine = true; }
    Position position() const { return {m_program, m_counter, m_programBase, m_largeReported}; }
    // Begun without the targets: the old numbers of the current program's
    // blocks so far.
    NumberRecord& record() { return m_record; }
    // Goes on from where a numbering begun without the targets stopped;
    // false when the lines it numbered would come out otherwise (a number
    // it removed is one to keep), so that the edit has to start over.
    bool GoOnFrom(const Position& position);

  private:
    void StartProgram();
    // Whether a line without targets cannot be edited: it holds a jump.
    bool NeedsTargets(std::string_view line);
    // The new number of the block with this ordinal in the current program.
    std::uint64_t NumberOf(std::uint64_t ordinal) const;
    // The same, reported when it is the first above the usual numbers.
    std::uint64_t NewNumber(std::uint64_t ordinal, std::int64_t lineNumber);
    // The parts of EditCommonLines: runs of lines far enough from the
    // text's end, and one line; nullptr when it takes none.
    template <bool remove, bool recording>
    const char* EditLinesQuickly(const char* at, const char* end, std::int64_t& lineNumber,
                                 ByteBuffer& out, const LineStopFinder& finder);
    const char* EditCommonLine(const char* at, const char* end, std::int64_t& lineNumber,
                               ByteBuffer& out, const LineStopFinder& finder);
    // The digits of the number of the block counted next.
    const DecimalCounter& NextNumber();
    [[gnu::noinline]] void SetNextNumber();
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
    bool m_targetsKnown = true;
    DecimalCounter m_nextNumber{m_options.step}; // the number of the block counted next
    bool m_nextNumberKnown = false;
    std::uint64_t m_nextNumberCounter = 0; // the counter m_nextNumber is for
    bool m_stopAtNextLine = false;
    bool m_stopped = false;
    NumberRecord m_record; // while the targets are not known
    ByteBuffer m_numbered;
    std::string m_number;
    std::vector<JumpSite> m_jumps;
};

} // namespace nc
