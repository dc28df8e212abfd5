// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace nc {

// The old sequence numbers of a program's counted blocks, kept by a numbering
// that begins before the jump targets are known, so that a jump met late in
// a long program needs no second look at the lines before it. Numbers mostly
// rise by a step from block to block, and are kept as runs that do; a program
// with too many runs is no longer recorded.
class NumberRecord final {
  public:
    struct Found {
        std::uint64_t value;
        std::uint64_t ordinal;
    };

    // The block with this ordinal of the program (ordinals rising) has this
    // plain number.
    void Add(std::uint64_t value, std::uint64_t ordinal) {
        if (value == m_nextValue && ordinal == m_nextOrdinal) {
            ++m_current.count;
            m_nextValue += m_current.valueStep;
            m_nextOrdinal += m_current.ordinalStep;
            return;
        }
        AddOther(value, ordinal);
    }
    // For runs of blocks a quick path keeps in registers: the value that
    // extends the record at the block after `ordinal` (the last added), and
    // the step from it to the value after; kNone when no value would.
    std::uint64_t NextValueAfter(std::uint64_t ordinal, std::uint64_t& step) const {
        step = m_current.valueStep;
        return m_nextOrdinal == ordinal + 1 ? m_nextValue : kNone;
    }
    // Adds the next `count` blocks, each the one NextValueAfter gave.
    void Extend(std::uint64_t count) {
        m_current.count += count;
        m_nextValue += count * m_current.valueStep;
        m_nextOrdinal += count;
    }
    // For a new program.
    void Clear();
    // Whether every number added since Clear is kept.
    bool complete() const { return m_complete; }
    // Ends the record: of the given values (sorted, each once), those
    // recorded, with the first ordinal of each, by value; nothing, with
    // complete() false, when finding them would take too long.
    std::vector<Found> FirstOrdinals(const std::vector<std::uint64_t>& values);

  private:
    struct Run {
        std::uint64_t value = 0;
        std::uint64_t ordinal = 0;
        std::uint64_t valueStep = 0;
        std::uint64_t ordinalStep = 0;
        std::uint64_t count = 0;
    };

    void AddOther(std::uint64_t value, std::uint64_t ordinal);

    std::vector<Run> m_runs; // before m_current
    Run m_current;
  public:
    // No value, nor ordinal, that is added.
    static constexpr std::uint64_t kNone = UINT64_MAX;

  private:
    // The block that extends m_current; none while it holds fewer than two
    // numbers.
    std::uint64_t m_nextValue = kNone;
    std::uint64_t m_nextOrdinal = kNone;
    bool m_complete = true;
};

} // namespace nc
