// SPDX-License-Identifier: GPL-3.0-or-later
#include "store_reading.h"

#include "text_interpreter.h"

#include <utility>

namespace toolpath {
namespace {

// A batch is handed over once its moves plus holes reach this number; tool rules and skipped lines
// don't count toward it.
constexpr std::size_t kBatchEvents = 32768;
// Moves on their way at most: enough that the reading goes on while the
// caller starts up (some tenths of a second), some tens of MB at most.
constexpr std::size_t kMostMovesWaiting = std::size_t{1} << 20;

// Ends the interpretation from inside a consumer when the reading is to stop.
struct ReadingStopped {};

} // namespace

// Records events and hands them over in batches.
class StoreReading::BatchSender final : public ToolpathConsumer {
  public:
    explicit BatchSender(StoreReading& reading) : m_reading(reading) {}

    void OnMove(const Move& move) override {
        m_recorder.OnMove(move);
        SendWhenFull();
    }
    void OnHole(const Hole& hole) override {
        m_recorder.OnHole(hole);
        SendWhenFull();
    }
    void OnToolRule(ToolRule rule) override { m_recorder.OnToolRule(rule); }
    void OnNotEvaluated(const NotEvaluated& block) override { m_recorder.OnNotEvaluated(block); }

    // Also called after InterpretFile returns, to hand over the last, partial batch. If Send
    // returns false, the throw unwinds Run.
    void SendRest() {
        if (!m_reading.Send(m_recorder.Take())) throw ReadingStopped();
    }

  private:
    void SendWhenFull() {
        if (m_recorder.size() >= kBatchEvents) SendRest();
    }

    StoreReading& m_reading;
    EventRecorder m_recorder;
};

// The thread starts here, so m_thread must stay declared last: members are built in declaration
// order, and Run uses the mutex, condition and deque.
StoreReading::StoreReading(std::string path, const ToolpathSettings& settings)
    : m_thread([this, path = std::move(path), settings] { Run(path, settings); }) {}

// Setting m_stop wakes a Send blocked on a full queue, which then returns false so Run unwinds.
// The stop is seen only at the next Send, and join waits for it.
StoreReading::~StoreReading() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void StoreReading::Run(const std::string& path, const ToolpathSettings& settings) {
    // A failure is kept for ReadInto to rethrow on the calling thread; ReadingStopped is a
    // requested stop, not a failure.
    std::exception_ptr failure;
    try {
        BatchSender sender(*this);
        InterpretFile(path, settings, sender);
        sender.SendRest();
    } catch (const ReadingStopped&) {
    } catch (...) {
        failure = std::current_exception();
    }
    {
        const std::lock_guard lock(m_mutex);
        m_failure = failure;
        // m_done is set on failure too, so ReadInto's wait always ends.
        m_done = true;
    }
    m_changed.notify_all();
}

bool StoreReading::Send(RecordedEvents batch) {
    std::unique_lock lock(m_mutex);
    // The limit is checked before adding, so the queue can pass 2^20 moves by up to one batch.
    m_changed.wait(lock, [this] { return m_stop || m_movesWaiting < kMostMovesWaiting; });
    if (m_stop) return false;
    m_movesWaiting += batch.moves.size();
    m_batches.push_back(std::move(batch));
    lock.unlock();
    m_changed.notify_all();
    return true;
}

void StoreReading::ReadInto(PathStore& store) {
    for (;;) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_batches.empty() || m_done; });
        // Batches already queued are replayed before a failure is rethrown or the store is merged.
        if (m_batches.empty()) {
            if (m_failure) std::rethrow_exception(m_failure);
            store.MergeOverBudget();
            return;
        }
        const RecordedEvents batch = std::move(m_batches.front());
        m_batches.pop_front();
        m_movesWaiting -= batch.moves.size();
        lock.unlock();
        // Wakes a Send waiting for room. Replaying outside the lock lets the reader thread keep
        // interpreting meanwhile.
        m_changed.notify_all();
        batch.ReplayInto(store);
    }
}

} // namespace toolpath
