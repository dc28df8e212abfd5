// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recorded_events.h"
#include "toolpath_settings.h"
#include "toolpath_stats.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <string>

namespace toolpath {

// Interprets a file on a thread of its own: the events go to the thread that
// made the job in batches, as they come; a job can be cancelled at any time.
class InterpretationJob final : public QObject {
    Q_OBJECT

  public:
    InterpretationJob(std::string path, ToolpathSettings settings);

    // From any thread: the job stops at its next chunk.
    void Cancel() { m_cancelled.store(true); }
    // From the receiving thread, once a batch has been taken in: the job
    // waits while too many batches are on their way, so memory stays bounded.
    void BatchTaken() { m_batchesOut.fetch_sub(1); }

  public slots:
    void Run();

  signals:
    void Progress(qint64 done, qint64 total);
    void EventsReady(std::shared_ptr<toolpath::RecordedEvents> events);
    // `error` is 0 when the whole file was read, else the errno of the
    // failure; the figures are those of what was read.
    void Finished(std::shared_ptr<toolpath::ToolpathFigures> figures, int error, bool cancelled);

  private:
    void Send(EventRecorder& recorder);
    bool WaitForRoom();

    std::string m_path;
    ToolpathSettings m_settings;
    std::atomic<bool> m_cancelled{false};
    std::atomic<int> m_batchesOut{0};
};

} // namespace toolpath
