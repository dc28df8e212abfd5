// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "nc_reader.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace nc {

// The blocks of a reader, read by a thread of its own a few blocks ahead of
// their use, so that reading a large file overlaps with the work on it. A
// small file is read as it is used. Read errors come out of Next as they
// would from the reader.
class BlocksAhead final {
  public:
    explicit BlocksAhead(NcReader& reader);
    ~BlocksAhead();
    BlocksAhead(const BlocksAhead&) = delete;
    BlocksAhead& operator=(const BlocksAhead&) = delete;

    // As NcReader::NextBlock; the block stays valid until the next call.
    bool Next(std::string_view& block);
    // The reader's bytesDone() as it was after the block returned last.
    std::uint64_t bytesDone() const { return m_bytesDone; }

  private:
    struct Slot {
        std::vector<char> storage;
        std::string_view block;
        std::uint64_t bytesDone = 0;
        bool last = false; // no block: the end, or a read error
    };
    // Few blocks: enough to keep the reading ahead, little memory.
    static constexpr std::size_t kSlots = 4;

    void ReadAhead();
    void Stop() noexcept;

    NcReader& m_reader;
    std::uint64_t m_bytesDone = 0;
    bool m_holdsSlot = false;
    bool m_ended = false;

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Slot m_slots[kSlots];
    std::size_t m_filled = 0;   // slots filled by the thread
    std::size_t m_taken = 0;    // slots taken by Next
    std::size_t m_released = 0; // slots Next is done with
    bool m_stop = false;
    std::exception_ptr m_failure;
};

} // namespace nc
