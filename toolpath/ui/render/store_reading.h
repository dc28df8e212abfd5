// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "path_store.h"
#include "recorded_events.h"
#include "toolpath_settings.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

namespace toolpath {

// Reads a program into a store with the interpretation on a thread of its
// own, started at once: the calling thread keeps the moves as they come, so
// that interpreting and keeping overlap, and so does whatever the caller does
// before ReadInto.
class StoreReading final {
  public:
    StoreReading(std::string path, const ToolpathSettings& settings);
    ~StoreReading();
    StoreReading(const StoreReading&) = delete;
    StoreReading& operator=(const StoreReading&) = delete;

    // Keeps every event in `store` until the whole file is read, merged as
    // at the end of a reading (PathStore::MergeOverBudget). Throws
    // std::system_error with the system's reason as InterpretFile does.
    void ReadInto(PathStore& store);

  private:
    class BatchSender;
    void Run(const std::string& path, const ToolpathSettings& settings);
    // Hands a batch over; waits while too many are on their way. False when
    // the reading is to stop.
    bool Send(RecordedEvents batch);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<RecordedEvents> m_batches;
    std::size_t m_movesWaiting = 0;
    bool m_done = false;
    bool m_stop = false;
    std::exception_ptr m_failure;
    std::thread m_thread;
};

} // namespace toolpath
