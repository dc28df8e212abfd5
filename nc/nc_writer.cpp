// SPDX-License-Identifier: GPL-3.0-or-later
#include "nc_writer.h"

#include "nc_error.h"

#include <system_error>

namespace nc {
namespace {

// Written out in 256 KiB blocks, as large as the blocks read: few system
// calls, and two buffers that stay in the cache and fault in few pages.
constexpr std::size_t kFlushSize = std::size_t{1} << 18;

} // namespace

// AtomicFile reports failures as std::system_error; its message becomes the reason of the NcError.
NcWriter::NcWriter(const std::string& path) : m_path(path) {
    try {
        m_file = std::make_unique<platform::AtomicFile>(path);
    } catch (const std::system_error& failure) {
        throw NcError(CannotCreateMessage(path), 0, failure.code().message());
    }
}

// Joins the background thread so that it never runs past the members it uses.
NcWriter::~NcWriter() {
    StopThread();
}

// The check comes before appending, so one line can take the buffer past kFlushSize; the room
// asked for includes the two bytes of CR LF.
void NcWriter::WriteTerminatedLine(std::string_view line) {
    FlushIfFull();
    char* at = m_buffer.Room(line.size() + 2);
    line.copy(at, line.size());
    at += line.size();
    *at++ = '\r';
    *at++ = '\n';
    m_buffer.Advance(at);
}

void NcWriter::FlushIfFull() {
    if (m_buffer.size() >= kFlushSize) HandOver();
}

// Bypasses both buffers and the thread, and counts the bytes before writing them.
void NcWriter::Write(std::string_view bytes) {
    m_given += bytes.size();
    try {
        m_file->Write(bytes);
    } catch (const std::system_error& failure) {
        throw NcError(CannotCreateMessage(m_path), 0, failure.code().message());
    }
}

// A write failure in the background thread is thrown here, in the caller's thread, at the next
// handover or at Commit.
void NcWriter::WaitIdle(std::unique_lock<std::mutex>& lock) {
    m_changed.wait(lock, [this] { return !m_pending; });
    if (m_failed) throw NcError(CannotCreateMessage(m_path), 0, m_failure);
}

// Gives the full buffer to the background thread, started with the first one
// so that small outputs never start a thread.
void NcWriter::HandOver() {
    // The thread starts only with the first full buffer.
    if (!m_thread.joinable()) m_thread = std::thread([this] { WriteInBackground(); });
    std::unique_lock lock(m_mutex);
    // Waiting until nothing is pending means m_handedOver was cleared by the thread, so the swap
    // passes the full buffer without a copy.
    WaitIdle(lock);
    m_given += m_buffer.size();
    m_handedOver.swap(m_buffer);
    m_pending = true;
    m_changed.notify_all();
}

void NcWriter::WriteInBackground() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Pending is checked before stop, so a block handed over just before the stop request is
        // still written.
        m_changed.wait(lock, [this] { return m_pending || m_stop; });
        if (!m_pending) return;
        // The lock is released during the write, so the caller can fill the next buffer at the
        // same time.
        lock.unlock();
        std::string failure;
        try {
            m_file->Write(m_handedOver.view());
        } catch (const std::system_error& error) {
            failure = error.code().message();
        }
        lock.lock();
        m_handedOver.clear();
        // Only the first failure's reason is kept.
        if (!failure.empty() && !m_failed) m_failure = failure;
        m_failed = m_failed || !failure.empty();
        m_pending = false;
        m_changed.notify_all();
    }
}

void NcWriter::StopThread() noexcept {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_changed.notify_all();
    }
    m_thread.join();
}

// The order matters: wait for the last handed-over block and throw its failure, end the thread so
// that only this thread touches m_file, write the rest of the buffer, then commit.
void NcWriter::Commit() {
    {
        std::unique_lock lock(m_mutex);
        WaitIdle(lock);
    }
    StopThread();
    Write(m_buffer.view());
    m_buffer.clear();
    try {
        m_file->Commit();
    } catch (const std::system_error& failure) {
        throw NcError(CannotCreateMessage(m_path), 0, failure.code().message());
    }
}

} // namespace nc
