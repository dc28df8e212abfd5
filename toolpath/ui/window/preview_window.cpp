// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview_window.h"

#include "display_text.h"
#include "interpretation_job.h"
#include "move_lookup.h"
#include "path_view.h"
#include "paths.h"
#include "preview_geometry.h"
#include "preview_texts.h"
#include "settings_dialog.h"
#include "stats_panel.h"
#include "text_viewer.h"

#include "message_box.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QThread>
#include <QVBoxLayout>
#include <system_error>

namespace toolpath {
namespace {

// A splitter's handles are controls (they are dragged) and are named as such.
void NameHandles(QSplitter& splitter, const QString& name) {
    // Every handle, index 0 included, gets the same accessible name.
    for (int index = 0; index < splitter.count(); ++index)
        splitter.handle(index)->setAccessibleName(name);
}

// About 150 MB of moves before short ones are merged.
constexpr std::size_t kMoveBudget = 4'000'000;

} // namespace

// Qt::Window makes this a top-level window even when it has a parent. The settings are loaded
// before BuildLayout because the layout reads the machine type from them. Geometry is restored
// after the layout exists, so the saved size applies to the finished widget tree.
PreviewWindow::PreviewWindow(std::string settingsPath, QWidget* parent)
    : QWidget(parent, Qt::Window), m_settingsPath(std::move(settingsPath)) {
    setObjectName("toolpathPreview");
    m_settings = LoadToolpathSettings(m_settingsPath);
    BuildLayout();
    RestoreGeometry();
    // Escape goes through close(), and so through closeEvent, which stops the job and saves the
    // window's place.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    auto* reload = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(reload, &QShortcut::activated, this, &PreviewWindow::Reload);
}

// StopInterpretation joins the job's thread before the window's members are destroyed.
PreviewWindow::~PreviewWindow() {
    StopInterpretation();
}

// The path view is built over m_store and reads it directly. The text viewer's key presses pass
// through eventFilter first.
void PreviewWindow::BuildLayout() {
    m_text = new viewer::TextViewer(this);
    m_text->installEventFilter(this);
    m_pathView = new PathView(m_store, this);
    m_pathView->SetLathe(m_settings.machine == Machine::Lathe);
    m_stats = new StatsPanel(this);
    m_position = new QLabel(this);
    m_position->setObjectName("toolPosition");
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("progress");
    m_progress->setAccessibleName("進行状況");
    m_progress->setMaximumWidth(160);
    m_settingsButton = new QPushButton("設定", this);
    m_settingsButton->setObjectName("settingsButton");
    m_settingsButton->setFocusPolicy(Qt::TabFocus);

    auto* bar = new QHBoxLayout();
    bar->addWidget(m_position, 1);
    bar->addWidget(m_progress);
    bar->addWidget(m_settingsButton);
    // The right splitter puts the picture above the statistics, growing at 3 to 1. The outer
    // splitter puts the text beside that pair, growing at 1 to 2.
    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(m_pathView);
    right->addWidget(m_stats);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 1);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(m_text);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    NameHandles(*right, "図と数値の境界");
    NameHandles(*split, "ﾃｷｽﾄと図の境界");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(split, 1);
    layout->addLayout(bar);

    // Caret moves update the highlight and the position label. A click in the picture or an
    // activated line in the statistics moves the caret instead.
    connect(m_text, &viewer::TextViewer::CaretMoved, this, &PreviewWindow::FollowCaret);
    connect(m_pathView, &PathView::LineClicked, this, &PreviewWindow::GoToLine);
    connect(m_stats, &StatsPanel::LineActivated, this, &PreviewWindow::GoToLine);
    connect(m_settingsButton, &QPushButton::clicked, this, &PreviewWindow::OpenSettingsDialog);
}

// The title is set even when the file cannot be read. On that failure the store, the statistics
// and the view are emptied, so nothing of an earlier file is left shown.
void PreviewWindow::Open(const std::string& path) {
    m_path = path;
    setWindowTitle("ﾂｰﾙﾊﾟｽ -> " + platform::DisplayText(platform::SplitPath(path).second));
    // The viewer reports a file it cannot read.
    if (!m_text->Open(path)) {
        StopInterpretation();
        m_store.Clear();
        m_stats->Clear();
        m_pathView->StoreReset();
        return;
    }
    StartInterpretation();
}

// The caret row is taken before reopening and set again right after Open, while the new
// interpretation may still be running.
void PreviewWindow::Reload() {
    if (m_path.empty()) return;
    const std::uint64_t row = m_text->caretRow();
    Open(m_path);
    m_text->GoToRow(row);
}

// Any earlier job is stopped and its thread joined before the store is cleared, so none of its
// batches can land in the new store. The progress bar counts in thousandths.
void PreviewWindow::StartInterpretation() {
    StopInterpretation();
    m_store.Clear();
    m_store.SetMoveBudget(kMoveBudget);
    m_stats->Clear();
    m_position->clear();
    m_pathView->SetLathe(m_settings.machine == Machine::Lathe);
    m_pathView->StoreReset();
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    // The job is made without a parent so that moveToThread can move it. The window owns the
    // thread. The job is deleted by deleteLater once the thread finishes.
    m_thread = new QThread(this);
    m_job = new InterpretationJob(m_path, m_settings);
    m_job->moveToThread(m_thread);
    connect(m_thread, &QThread::started, m_job, &InterpretationJob::Run);
    connect(m_thread, &QThread::finished, m_job, &QObject::deleteLater);
    connect(m_job, &InterpretationJob::EventsReady, this, &PreviewWindow::TakeEvents);
    // Progress is in per mille: 250000 of 1000000 bytes gives 250. A total of 0, as for an empty
    // file, shows the bar full.
    connect(m_job, &InterpretationJob::Progress, this, [this](qint64 done, qint64 total) {
        m_progress->setValue(total > 0 ? static_cast<int>(done * 1000 / total) : 1000);
    });
    connect(m_job, &InterpretationJob::Finished, this, &PreviewWindow::FinishInterpretation);
    m_thread->start();
}

// Cancels a running interpretation and waits for its thread to end; the
// batches it sent and has not delivered are dropped with it.
void PreviewWindow::StopInterpretation() {
    // Cancel lets Run leave its read loop or WaitForRoom. Disconnecting keeps batches and Finished
    // still queued for this window from arriving. wait() then blocks until Run has returned and
    // the thread has ended.
    if (!m_thread) return;
    if (m_job) {
        m_job->Cancel();
        disconnect(m_job, nullptr, this, nullptr);
    }
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_job = nullptr;
}

// A batch that arrives with no job is ignored. Otherwise it is counted as taken before it is
// replayed, so the job's WaitForRoom can go on while the store grows.
void PreviewWindow::TakeEvents(const std::shared_ptr<RecordedEvents>& events) {
    if (!m_job) return;
    m_job->BatchTaken();
    events->ReplayInto(m_store);
    m_stats->ListSkipped(m_store);
    m_pathView->StoreGrew();
}

// A cancelled job's Finished does nothing. Otherwise the thread is joined first and moves over the
// budget are merged. Only then does the view learn that the store is complete, so it draws the
// merged moves.
void PreviewWindow::FinishInterpretation(const std::shared_ptr<ToolpathFigures>& figures, int error,
                                         bool cancelled) {
    if (cancelled) return;
    StopInterpretation();
    m_store.MergeOverBudget();
    m_stats->ShowFigures(*figures);
    m_stats->ListSkipped(m_store);
    m_pathView->Describe("範囲 " + ExtentsText(figures->all, figures->machine));
    m_pathView->StoreComplete();
    m_progress->setValue(m_progress->maximum());
    FollowCaret();
    // A read error is reported after the figures of the part that was read are shown. error is the
    // job's errno.
    if (error != 0) {
        platform::ShowFileFailure(this, platform::kCannotReadFormat, m_path,
                                  std::system_error(error, std::generic_category()));
    }
    emit InterpretationFinished();
}

// The moves of the caret's line stand out, and the tool's place after it
// is shown.
void PreviewWindow::FollowCaret() {
    const std::uint64_t line = m_text->caretRow() + 1;
    const auto stored = static_cast<std::uint32_t>(std::min<std::uint64_t>(line, UINT32_MAX));
    m_pathView->SetHighlightLine(stored);
    const auto last = LastMoveUpTo(m_store.moves(), stored);
    // With no move on or before this line, only the line number is shown.
    if (!last) {
        m_position->setText(QString("行 %1").arg(line));
        return;
    }
    const StoredMove& move = m_store.moves()[*last];
    m_position->setText(QString("行 %1  ").arg(line) +
                        PositionText(move.end, m_store.tools()[move.tool], m_settings.machine));
}

void PreviewWindow::GoToLine(std::uint64_t line) {
    // Lines count from 1, so a line of 0 has no row and is ignored.
    if (line == 0) return;
    m_text->GoToRow(line - 1);
    m_text->setFocus();
}

// Up and Down walk the caret, and with it the tool, line by line.
bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    // Up and Down are taken from the viewer and stepped through GoToRow. Up at row 0 is swallowed
    // and does nothing. Down is passed on with no upper check.
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            const std::uint64_t row = m_text->caretRow();
            if (key == Qt::Key_Down)
                m_text->GoToRow(row + 1);
            else if (row > 0)
                m_text->GoToRow(row - 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The new settings stay in use even when saving them fails. An open file is interpreted again with
// them.
void PreviewWindow::OpenSettingsDialog() {
    SettingsDialog dialog(m_settings, this);
    if (dialog.exec() != QDialog::Accepted) return;
    m_settings = dialog.settings();
    try {
        SaveToolpathSettings(m_settingsPath, m_settings);
    } catch (const std::system_error& failure) {
        platform::ShowFileFailure(this, platform::kCannotWriteFormat, m_settingsPath, failure);
    }
    if (!m_path.empty()) StartInterpretation();
}

// The job is stopped and the place saved before Closed is emitted, so a handler of Closed runs
// with no job left.
void PreviewWindow::closeEvent(QCloseEvent* event) {
    StopInterpretation();
    SaveGeometry();
    QWidget::closeEvent(event);
    emit Closed();
}

// The size is always applied, falling back to the defaults when nothing was saved. The position is
// applied only when all four values were read.
void PreviewWindow::RestoreGeometry() {
    const auto bounds = LoadPreviewBounds(m_settingsPath);
    resize(bounds.width, bounds.height);
    if (bounds.placed) move(bounds.left, bounds.top);
}

// In Qt, x() and y() give the frame's corner while width() and height() leave out the frame.
// move() and resize() in RestoreGeometry take them the same way, so a saved place comes back
// unchanged.
void PreviewWindow::SaveGeometry() {
    PreviewBounds bounds;
    bounds.placed = true;
    bounds.left = x();
    bounds.top = y();
    bounds.width = width();
    bounds.height = height();
    try {
        // Any failure here is dropped.
        SavePreviewBounds(m_settingsPath, bounds);
    } catch (const std::system_error&) {
        // The window's place is a convenience; a settings file that cannot
        // be written is reported when the settings themselves are saved.
    }
}

} // namespace toolpath
