// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "path_store.h"
#include "toolpath_settings.h"
#include "toolpath_stats.h"

#include <QWidget>
#include <memory>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

namespace viewer {
class TextViewer;
}

namespace toolpath {

class InterpretationJob;
class PathView;
class StatsPanel;
struct RecordedEvents;

// One program beside its drawing and its figures. The program is
// interpreted on a thread of its own and drawn as its moves arrive; the
// caret's line is highlighted in the drawing and a click in the drawing
// puts the caret on the move's line. Esc closes the window (and cancels
// the interpretation), F5 reads the file again. Its place and size and the
// interpretation settings are kept in the settings file.
class PreviewWindow final : public QWidget {
    Q_OBJECT

  public:
    explicit PreviewWindow(std::string settingsPath, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // Shows the file at a raw path and starts interpreting it.
    void Open(const std::string& path);
    void Reload();
    void OpenSettingsDialog();
    bool interpreting() const { return m_job != nullptr; }

    PathView* pathView() const { return m_pathView; }
    StatsPanel* statsPanel() const { return m_stats; }
    viewer::TextViewer* textViewer() const { return m_text; }
    QLabel* positionLabel() const { return m_position; }
    const PathStore& store() const { return m_store; }
    const ToolpathSettings& settings() const { return m_settings; }

  signals:
    void Closed();
    // The whole file has been interpreted (or could not be read).
    void InterpretationFinished();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildLayout();
    void StartInterpretation();
    void StopInterpretation();
    void TakeEvents(const std::shared_ptr<RecordedEvents>& events);
    void FinishInterpretation(const std::shared_ptr<ToolpathFigures>& figures, int error,
                              bool cancelled);
    void FollowCaret();
    void GoToLine(std::uint64_t line);
    void RestoreGeometry();
    void SaveGeometry();

    std::string m_settingsPath;
    std::string m_path;
    ToolpathSettings m_settings;
    PathStore m_store;
    viewer::TextViewer* m_text = nullptr;
    PathView* m_pathView = nullptr;
    StatsPanel* m_stats = nullptr;
    QLabel* m_position = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_settingsButton = nullptr;
    QThread* m_thread = nullptr;
    InterpretationJob* m_job = nullptr;
};

} // namespace toolpath
