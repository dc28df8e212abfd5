// SPDX-License-Identifier: GPL-3.0-or-later
// Measurements of the toolpath preview on one file, run by
// bench/preview_bench.sh:
//   preview_bench FILE
// The main window lists the file's folder with the file selected; prints the
// seconds from the P key to the whole picture drawn, the longest time the
// GUI thread did not answer meanwhile, a redraw after a zoom and after a pan,
// the moves kept and the peak memory above the window before P.

#include "main_window.h"
#include "message_box.h"
#include "path_view.h"
#include "preview_command.h"
#include "preview_window.h"
#include "settings_file.h"
#include "window_bench_support.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

using benchsupport::OpenWindowOn;
using benchsupport::ResetPeak;
using benchsupport::StatusKilobytes;

// The longest gap between the ticks of a 1 ms timer on the GUI thread.
class StallWatch final {
  public:
    StallWatch() {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_last > 0) m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_timer.start(1);
    }
    double longestSeconds() const { return static_cast<double>(m_longest) / 1e9; }

  private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Until the picture of every move in the current frame is shown: a large one
// is drawn in slices between events.
void WaitForPicture(toolpath::PathView& view) {
    view.repaint();
    while (!view.pictureComplete())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

template <typename Action> double TimedRedraw(toolpath::PathView& view, Action action) {
    QElapsedTimer timer;
    timer.start();
    action();
    WaitForPicture(view);
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: preview_bench FILE\n");
        return 2;
    }
    platform::SetMessageResponder([](const platform::MessageRequest&) { return platform::IDOK; });
    QTemporaryDir settings;
    const auto window = OpenWindowOn(settings, QFileInfo(QFile::decodeName(argv[1])));
    if (!window) {
        std::fprintf(stderr, "preview_bench: %s is not listed\n", argv[1]);
        return 1;
    }
    const long emptyKilobytes = StatusKilobytes("VmRSS:");
    ResetPeak();

    QElapsedTimer whole;
    whole.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, "p");
    QApplication::sendEvent(window->fileList(), &press);
    auto* command = window->findChild<toolpath::PreviewCommand*>("toolpathPreviewCommand");
    toolpath::PreviewWindow* preview = command->window();
    if (!preview) {
        std::fprintf(stderr, "preview_bench: P did not open the preview\n");
        return 1;
    }
    bool finished = false;
    double interpreted = 0;
    QObject::connect(preview, &toolpath::PreviewWindow::InterpretationFinished,
                     [&finished, &whole, &interpreted] {
                         finished = true;
                         interpreted = static_cast<double>(whole.nsecsElapsed()) / 1e9;
                     });
    double stall = 0;
    {
        const StallWatch watch;
        while (!finished)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        WaitForPicture(*preview->pathView());
        stall = watch.longestSeconds();
    }
    const double wholePicture = static_cast<double>(whole.nsecsElapsed()) / 1e9;
    toolpath::PathView& view = *preview->pathView();
    const QPointF middle(view.width() / 2.0, view.height() / 2.0);
    const double zoom = TimedRedraw(view, [&] { view.ZoomAbout(middle, 4); });
    const double pan = TimedRedraw(view, [&] { view.Pan({120, 80}); });
    const long peakKilobytes = StatusKilobytes("VmHWM:");

    std::printf("whole_picture %.3f s (%zu moves kept, %.1f MB of geometry)\n", wholePicture,
                preview->store().moves().size(),
                static_cast<double>(preview->store().bytes()) / (1024 * 1024));
    std::printf("  of which reading the file %.3f s\n", interpreted);
    std::printf("longest_stall %.3f s\n", stall);
    std::printf("redraw_after_zoom %.3f s\n", zoom);
    std::printf("redraw_after_pan %.3f s\n", pan);
    std::printf("peak_above_window %.1f MB (window before P %.1f MB)\n",
                static_cast<double>(peakKilobytes - emptyKilobytes) / 1024,
                static_cast<double>(emptyKilobytes) / 1024);
    return 0;
}
