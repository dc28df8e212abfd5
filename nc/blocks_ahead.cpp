// SPDX-License-Identifier: GPL-3.0-or-later
#include "blocks_ahead.h"

namespace nc {
namespace {

// Below this a thread gains nothing.
constexpr std::uint64_t kLargeFile = std::uint64_t{1} << 21;

} // namespace

BlocksAhead::BlocksAhead(NcReader& reader) : m_reader(reader) {
    if (!reader.textWasEmpty() && reader.fileSize() >= kLargeFile)
        m_thread = std::thread([this] { ReadAhead(); });
}

BlocksAhead::~BlocksAhead() {
    Stop();
}

void BlocksAhead::Stop() noexcept {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_changed.notify_all();
    }
    m_thread.join();
}

void BlocksAhead::ReadAhead() {
    for (;;) {
        std::unique_lock lock(m_mutex);
        // Once all slots are full, it waits for two to be free and then
        // reads two blocks in a row: half as many wake-ups.
        if (m_filled - m_released == kSlots)
            m_changed.wait(lock, [this] { return m_stop || m_filled - m_released + 2 <= kSlots; });
        if (m_stop) return;
        Slot& slot = m_slots[m_filled % kSlots];
        lock.unlock();
        std::exception_ptr failure;
        bool got = false;
        try {
            got = m_reader.NextBlock(slot.storage, slot.block);
        } catch (...) {
            failure = std::current_exception();
        }
        slot.bytesDone = m_reader.bytesDone();
        slot.last = !got;
        lock.lock();
        m_failure = failure;
        ++m_filled;
        m_changed.notify_all();
        if (!got) return;
    }
}

bool BlocksAhead::Next(std::string_view& block) {
    if (m_ended) return false;
    if (!m_thread.joinable()) {
        const bool got = m_reader.NextBlock(block);
        m_bytesDone = m_reader.bytesDone();
        m_ended = !got;
        return got;
    }
    std::unique_lock lock(m_mutex);
    if (m_holdsSlot) {
        ++m_released;
        if (m_filled - m_released + 2 == kSlots) m_changed.notify_all();
    }
    m_changed.wait(lock, [this] { return m_filled > m_taken; });
    const Slot& slot = m_slots[m_taken % kSlots];
    ++m_taken;
    m_holdsSlot = true;
    if (slot.last) {
        m_ended = true;
        const std::exception_ptr failure = m_failure;
        lock.unlock();
        // The reader is the caller's again, its end state with it.
        m_thread.join();
        if (failure) std::rethrow_exception(failure);
        return false;
    }
    block = slot.block;
    m_bytesDone = slot.bytesDone;
    return true;
}

} // namespace nc
