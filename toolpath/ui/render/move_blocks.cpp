// SPDX-License-Identifier: GPL-3.0-or-later
#include "move_blocks.h"

#include <algorithm>
#include <cstring>

namespace toolpath {

// Blocks written to a spill file, each at its index times the block size,
// and a few of them mapped back for reading, the longest mapped replaced first.
class SpilledBlocks final {
  public:
    // At most eight spilled blocks are mapped at once. Reading a ninth unmaps the one mapped
    // longest ago, which is why references into spilled blocks go stale.
    static constexpr std::size_t kMapped = 8;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    explicit SpilledBlocks(std::unique_ptr<platform::SpillFile> file) : m_file(std::move(file)) {}
    // Unmaps every slot still holding a mapping; the file itself goes with m_file.
    ~SpilledBlocks() {
        for (const Mapping& mapping : m_mappings)
            if (mapping.at) platform::SpillFile::Unmap(mapping.at, MoveBlocks::kBlockBytes);
    }
    SpilledBlocks(const SpilledBlocks&) = delete;
    SpilledBlocks& operator=(const SpilledBlocks&) = delete;

    // Block i lives at byte offset i times kBlockBytes, so blocks can be stored in any order.
    // m_blocks becomes one past the highest block stored.
    bool Store(std::size_t block, const StoredMove* moves) {
        if (!m_file->Write(block * MoveBlocks::kBlockBytes, moves, MoveBlocks::kBlockBytes))
            return false;
        m_blocks = std::max(m_blocks, block + 1);
        return true;
    }

    // A block already mapped is returned as it is. Otherwise m_next picks the slot round robin, 0
    // to 7 and then 0 again, so the ninth distinct block loaded reuses slot 0.
    StoredMove* Load(std::size_t block) {
        for (const Mapping& mapping : m_mappings)
            if (mapping.block == block) return mapping.at;
        Mapping& oldest = m_mappings[m_next];
        m_next = (m_next + 1) % kMapped;
        if (oldest.at) platform::SpillFile::Unmap(oldest.at, MoveBlocks::kBlockBytes);
        // The slot is emptied before Map, so a failure that throws leaves no slot naming an
        // unmapped address or the old block.
        oldest = {kNone, nullptr};
        void* at = m_file->Map(block * MoveBlocks::kBlockBytes, MoveBlocks::kBlockBytes);
        // Written blocks are there to be mapped; a failure is the system
        // running out of address space or mappings, as bad as memory.
        if (!at) throw std::bad_alloc();
        oldest = {block, static_cast<StoredMove*>(at)};
        return oldest.at;
    }

    // Counts every block up to the highest stored, gaps included.
    std::size_t bytes() const { return m_blocks * MoveBlocks::kBlockBytes; }

  private:
    struct Mapping {
        std::size_t block = kNone;
        StoredMove* at = nullptr;
    };
    std::unique_ptr<platform::SpillFile> m_file;
    std::array<Mapping, kMapped> m_mappings{};
    std::size_t m_next = 0;
    std::size_t m_blocks = 0;
};

MoveBlocks::MoveBlocks() = default;
MoveBlocks::~MoveBlocks() = default;
MoveBlocks::MoveBlocks(MoveBlocks&&) noexcept = default;
MoveBlocks& MoveBlocks::operator=(MoveBlocks&&) noexcept = default;

// Blocks go back through FreeHugePage, the counterpart of AllocateHugePage.
void MoveBlocks::Free::operator()(StoredMove* block) const {
    platform::FreeHugePage(block);
}

MoveBlocks::Block MoveBlocks::NewBlock() {
    return Block(static_cast<StoredMove*>(platform::AllocateHugePage()));
}

// Const because reading a spilled block changes only the mapping slots.
StoredMove* MoveBlocks::Spilled(std::size_t block) const {
    return m_spilled->Load(block);
}

// A block is added only when every slot of the existing ones is full, for example at size 0 with
// no blocks. Under the default limit of 64, the move that opens block 64 (the 65th) spills block
// 0. The move is then written into the last block, which is resident.
void MoveBlocks::push_back(const StoredMove& move) {
    if (m_size == m_blocks.size() * kBlockSize) {
        m_blocks.push_back(NewBlock());
        if (m_blocks.size() - m_firstResident > m_residentLimit) SpillOldest();
    }
    (*this)[m_size++] = move;
}

// The oldest block in memory goes to the spill file, opened on first use.
void MoveBlocks::SpillOldest() {
    // Once the spill file could not be opened or written, no further spill is tried and blocks
    // stay in memory beyond the limit.
    if (m_spillRefused) return;
    if (!m_spilled) {
        auto file = platform::SpillFile::Open(platform::SpillFolder());
        if (!file) {
            m_spillRefused = true;
            return;
        }
        m_spilled = std::make_unique<SpilledBlocks>(std::move(file));
    }
    const std::size_t block = m_firstResident;
    // A failed write leaves the block in memory and m_firstResident unchanged, so the spilled
    // blocks stay a run from 0.
    if (!m_spilled->Store(block, m_blocks[block].get())) {
        m_spillRefused = true;
        return;
    }
    // Frees the page; the null entry is what makes BlockAt go to the spill file.
    m_blocks[block].reset();
    ++m_firstResident;
}

// Cannot grow: a size above the current one keeps all moves. The block count rounds up, so one and
// a half blocks of moves keep 2 blocks. A cut into spilled blocks lowers m_firstResident so
// bytes() counts no resident block. The spill file keeps its bytes.
void MoveBlocks::Truncate(std::size_t size) {
    m_size = std::min(size, m_size);
    m_blocks.resize((m_size + kBlockSize - 1) / kBlockSize);
    m_firstResident = std::min(m_firstResident, m_blocks.size());
}

// Assigning a fresh object frees every block and the spill file but would reset the limit, so the
// limit is saved and restored.
void MoveBlocks::clear() {
    const std::size_t limit = m_residentLimit;
    *this = MoveBlocks();
    m_residentLimit = limit;
}

// Floored at 2: a request of 0 or 1 gives 2.
void MoveBlocks::LimitResidentBlocks(std::size_t blocks) {
    m_residentLimit = std::max<std::size_t>(blocks, 2);
}

// Zero until the first spill opens the file.
std::size_t MoveBlocks::spilledBytes() const {
    return m_spilled ? m_spilled->bytes() : 0;
}

} // namespace toolpath
