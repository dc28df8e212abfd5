// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the benchmarks that drive the main window share: memory figures of
// this process, letting events run, and the window opened on a file.

#include "file_list_model.h"
#include "main_window.h"
#include "settings_file.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <fstream>
#include <memory>
#include <string>

namespace benchsupport {

// Kilobytes of a /proc/self/status line such as "VmRSS:".
inline long StatusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
    }
    return 0;
}

// Starts the peak (VmHWM) afresh at the current size.
inline void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

inline void SettleEvents(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

// The main window on the file's folder with the file's row selected, or
// nothing when the row is not listed.
inline std::unique_ptr<app::MainWindow> OpenWindowOn(const QTemporaryDir& settings,
                                                     const QFileInfo& file) {
    app::MainState state;
    state.CurrentDir = QFile::encodeName(file.absolutePath()).toStdString();
    const std::string path =
        QFile::encodeName(QDir(settings.path()).filePath("bench.INI")).toStdString();
    app::SaveSettings(path, state);
    auto window = std::make_unique<app::MainWindow>(
        app::ProgramFiles{path, QFile::encodeName(settings.path()).toStdString()});
    window->resize(1000, 700);
    window->show();
    QElapsedTimer waited;
    waited.start();
    while (window->fileModel()->rowCount() == 0 && waited.elapsed() < 10000)
        SettleEvents(10);
    const int row = window->fileModel()->FindName(QFile::encodeName(file.fileName()).toStdString());
    if (row < 0) return nullptr;
    window->SelectOnlyItem(row);
    SettleEvents(300);
    return window;
}

} // namespace benchsupport
