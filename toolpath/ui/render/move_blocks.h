// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "huge_page_memory.h"
#include "spill_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace toolpath {

// A move as kept for drawing: single-precision ends (a micrometre at a
// metre's distance), the block's line and the index of its tool. Arcs stay
// arcs; they are flattened when drawn, at the scale they are drawn at.
struct StoredMove {
    static constexpr std::uint8_t kFeed = 1;
    static constexpr std::uint8_t kArc = 2;
    static constexpr std::uint8_t kPendingTool = 4;
    static constexpr std::uint32_t kNoArc = std::numeric_limits<std::uint32_t>::max();

    std::array<float, 3> start{};
    std::array<float, 3> end{};
    std::uint32_t line = 0; // lines past 2^32 - 1 keep that number
    std::uint32_t arc = kNoArc;
    std::uint16_t tool = 0; // index into PathStore::tools()
    std::uint8_t flags = 0;

    bool feed() const { return flags & kFeed; }
    bool isArc() const { return flags & kArc; }
};

class SpilledBlocks;

// Moves in blocks of fixed size: growing never copies what is stored. A block
// is one huge page where the system offers them, as millions of moves would
// otherwise cost a page fault each few hundred. Beyond a number of blocks in
// memory the oldest go to a spill file and are mapped back while they are
// read, so that a program of any size is kept in bounded memory; where no
// spill file can be written they stay in memory.
//
// A reference to a move of a spilled block stays valid until moves of
// several other spilled blocks have been read.
class MoveBlocks final {
  public:
    static constexpr std::size_t kBlockBytes = platform::kHugePageBytes;
    static constexpr std::size_t kBlockSize = kBlockBytes / sizeof(StoredMove);
    static constexpr std::size_t kDefaultResidentBlocks = 64; // 128 MiB

    MoveBlocks();
    ~MoveBlocks();
    MoveBlocks(MoveBlocks&&) noexcept;
    MoveBlocks& operator=(MoveBlocks&&) noexcept;

    std::size_t size() const { return m_size; }
    const StoredMove& operator[](std::size_t index) const {
        return BlockAt(index / kBlockSize)[index % kBlockSize];
    }
    StoredMove& operator[](std::size_t index) {
        return BlockAt(index / kBlockSize)[index % kBlockSize];
    }
    void push_back(const StoredMove& move);
    // Keeps the first `size` moves and frees the blocks past them.
    void Truncate(std::size_t size);
    void clear();
    // How many blocks stay in memory before the oldest are spilled (at least 2).
    void LimitResidentBlocks(std::size_t blocks);
    // The bytes in memory, and those in the spill file.
    std::size_t bytes() const { return (m_blocks.size() - m_firstResident) * kBlockBytes; }
    std::size_t spilledBytes() const;

  private:
    struct Free {
        void operator()(StoredMove* block) const;
    };
    using Block = std::unique_ptr<StoredMove[], Free>;
    static Block NewBlock();
    StoredMove* BlockAt(std::size_t block) const {
        StoredMove* resident = m_blocks[block].get();
        return resident ? resident : Spilled(block);
    }
    StoredMove* Spilled(std::size_t block) const;
    void SpillOldest();

    std::vector<Block> m_blocks; // null where a block is spilled
    std::size_t m_size = 0;
    std::size_t m_residentLimit = kDefaultResidentBlocks;
    std::size_t m_firstResident = 0; // the blocks before it are spilled, the rest in memory
    std::unique_ptr<SpilledBlocks> m_spilled;
    bool m_spillRefused = false;
};

} // namespace toolpath
