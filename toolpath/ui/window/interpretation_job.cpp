// SPDX-License-Identifier: GPL-3.0-or-later
#include "interpretation_job.h"

#include "background_thread.h"
#include "text_interpreter.h"

#include <QElapsedTimer>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace toolpath {
namespace {

// Bytes asked for per read. The buffer is allocated once for the whole run.
constexpr std::size_t kChunk = 1 << 20;
// The window may find all the batches out waiting at once and replays them
// back to back: a batch is kept to a few milliseconds of its work.
constexpr std::size_t kBatchEvents = 8192;
// With kBatchEvents, a batch goes out once 8192 events are recorded or 40 ms have passed since the
// last send, whichever comes first.
constexpr qint64 kBatchMilliseconds = 40;
// WaitForRoom blocks while more than this many batches are sent and not yet reported taken.
constexpr int kMostBatchesOut = 4;

// Owns the descriptor, so every early return from Run closes it.
class OpenFile final {
  public:
    // A failed open leaves m_fd negative with errno set, which Run reports. O_CLOEXEC keeps the
    // descriptor from passing to child processes.
    explicit OpenFile(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return m_fd; }

  private:
    int m_fd;
};

} // namespace

// The settings are held by value, so later changes in the window do not reach a running job.
InterpretationJob::InterpretationJob(std::string path, ToolpathSettings settings)
    : m_path(std::move(path)), m_settings(settings) {}

// The count is raised before the emit, so a fast receiver's BatchTaken cannot take it below zero.
// An empty batch is neither counted nor sent, which keeps the count matched to the BatchTaken
// calls.
void InterpretationJob::Send(EventRecorder& recorder) {
    auto events = std::make_shared<RecordedEvents>(recorder.Take());
    if (events->empty()) return;
    m_batchesOut.fetch_add(1);
    emit EventsReady(events);
}

// Polls every 2 ms. The cancel flag is read again once room appears, so a cancel is seen before
// every chunk.
bool InterpretationJob::WaitForRoom() {
    while (m_batchesOut.load() > kMostBatchesOut) {
        if (m_cancelled.load()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return !m_cancelled.load();
}

void InterpretationJob::Run() {
    platform::RunInBackground();
    ToolpathStats stats(m_settings.machine);
    EventRecorder recorder;
    TeeConsumer tee(stats, recorder);
    // Every exit goes through here. Events still recorded are sent before Finished, so the
    // receiver has had every batch by the time the figures arrive.
    const auto finish = [&](int error, bool cancelled) {
        Send(recorder);
        emit Finished(std::make_shared<ToolpathFigures>(stats.figures()), error, cancelled);
    };
    const OpenFile file(m_path);
    struct stat info {};
    if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0) return finish(errno, false);
    // A directory can be opened read-only, so it is rejected here with EISDIR.
    if (S_ISDIR(info.st_mode)) return finish(EISDIR, false);
    TextInterpreter interpreter(m_settings, tee);
    const auto buffer = std::make_unique<char[]>(kChunk);
    qint64 done = 0;
    QElapsedTimer sinceSent;
    sinceSent.start();
    for (;;) {
        if (!WaitForRoom()) return finish(0, true);
        const ssize_t got = ::read(file.fd(), buffer.get(), kChunk);
        // A read interrupted by a signal is retried.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return finish(errno, false);
        if (got == 0) break;
        interpreter.Feed(std::string_view(buffer.get(), static_cast<std::size_t>(got)));
        done += got;
        if (recorder.size() >= kBatchEvents || sinceSent.elapsed() >= kBatchMilliseconds) {
            Send(recorder);
            emit Progress(done, info.st_size);
            sinceSent.restart();
        }
    }
    interpreter.Finish();
    // The total reported before was the size at fstat. Passing done as the total here ends the bar
    // full even if the file changed size meanwhile.
    emit Progress(done, done);
    finish(0, false);
}

} // namespace toolpath
