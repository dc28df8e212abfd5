// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer_progress_dialog.h"

#include "conflict_question.h"
#include "display_text.h"
#include "file_list_model.h"
#include "transfer_texts.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <thread>

namespace fileopsui {
namespace {

// A transfer that ends sooner does not flash a window at the user.
constexpr int kShowDelayMs = 400;
// Often enough to look fluid, rarely enough to cost nothing.
constexpr int kRefreshMs = 30;
// The bar runs from 0 to 1000, so progress is shown in thousandths.
constexpr int kBarSteps = 1000;
// Fixed width of the name label in pixels; ShowProgress shortens the name to it, so the fixed-size
// window keeps its size as names change.
constexpr int kNameWidth = 380;

// Below 1 MiB (1,048,576 bytes) SizeText gives the text, then MB with one decimal, then GB with
// two from 1024 MB: 5,242,880 bytes show as 5.0MB and 3,221,225,472 bytes as 3.00GB.
QString ByteText(std::uint64_t bytes) {
    constexpr double kMiB = 1024.0 * 1024.0;
    if (bytes < (1u << 20)) return filelist::SizeText(bytes);
    const double mib = static_cast<double>(bytes) / kMiB;
    if (mib < 1024.0) return QString::number(mib, 'f', 1) + "MB";
    return QString::number(mib / 1024.0, 'f', 2) + "GB";
}

// Bytes decide when a byte total is known, else files, else 0: 250 of 1,000 bytes gives 250, and 3
// of 4 files with no byte total gives 750.
int BarValue(const fileops::TransferProgress& progress) {
    if (progress.bytesTotal > 0) {
        return static_cast<int>(progress.bytesDone * kBarSteps / progress.bytesTotal);
    }
    if (progress.filesTotal > 0) {
        return static_cast<int>(progress.filesDone * kBarSteps / progress.filesTotal);
    }
    return 0;
}

} // namespace

TransferProgressDialog::TransferProgressDialog(QWidget* owner, const QString& caption)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_nameLabel(new QLabel(this)), m_fileCountLabel(new QLabel(this)),
      m_byteCountLabel(new QLabel(this)), m_progressBar(new QProgressBar(this)),
      m_cancelButton(new QPushButton(kCancelButton, this)) {
    setObjectName("TransferProgress");
    setWindowTitle(caption);
    setModal(true);
    m_nameLabel->setObjectName("NameLabel");
    m_nameLabel->setFixedWidth(kNameWidth);
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setAccessibleDescription("処理中のﾌｧｲﾙ");
    m_fileCountLabel->setObjectName("FileCountLabel");
    m_byteCountLabel->setObjectName("ByteCountLabel");
    m_progressBar->setObjectName("ProgressBar1");
    m_progressBar->setRange(0, kBarSteps);
    m_progressBar->setTextVisible(false);
    m_progressBar->setAccessibleName("進行状況");
    m_cancelButton->setObjectName("CancelButton");
    // Not auto-default, so Enter does not press Cancel and stop the transfer.
    m_cancelButton->setAutoDefault(false);

    auto* counts = new QHBoxLayout;
    counts->addWidget(m_fileCountLabel);
    counts->addStretch();
    counts->addWidget(m_byteCountLabel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_nameLabel);
    layout->addWidget(m_progressBar);
    layout->addLayout(counts);
    layout->addLayout(buttons);
    connect(m_cancelButton, &QPushButton::clicked, this, &TransferProgressDialog::reject);
}

fileops::TransferReport TransferProgressDialog::Run(fileops::Transfer& transfer) {
    m_transfer = &transfer;
    m_finished = false;
    m_cancelButton->setEnabled(true);
    ShowProgress(fileops::TransferProgress{});
    fileops::TransferReport report;
    // Built before the thread and captured by reference along with report; both outlive the worker
    // because it is joined before Run returns.
    const fileops::TransferCallbacks callbacks = Callbacks();
    std::thread worker([this, &transfer, &report, &callbacks] {
        report = transfer.Run(callbacks);
        // Finished is queued so that it runs on the GUI thread, after the report has been written.
        QMetaObject::invokeMethod(
            this, [this] { Finished(); }, Qt::QueuedConnection);
    });
    QTimer refresh;
    connect(&refresh, &QTimer::timeout, this, qOverload<>(&TransferProgressDialog::ShowProgress));
    refresh.start(kRefreshMs);
    WaitBeforeShowing();
    // When the transfer ended in the first moment, exec is skipped and the window never appears;
    // otherwise exec shows it until Finished calls done.
    if (!m_finished) exec();
    // Only a close from outside ends the window early: the transfer stops
    // then, and its last question (if any) is answered with a cancel.
    if (!m_finished) transfer.Cancel();
    // Waits for the queued Finished; a question arriving meanwhile is answered with a cancel
    // because the window is hidden, so the worker cannot stay blocked.
    while (!m_finished)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    worker.join();
    m_transfer = nullptr;
    return report;
}

fileops::TransferCallbacks TransferProgressDialog::Callbacks() {
    fileops::TransferCallbacks callbacks;
    callbacks.progress = [this](const fileops::TransferProgress& progress) {
        // Runs on the worker: it only stores the latest progress and marks it, leaving all widget
        // work to the timer on the GUI thread.
        const std::lock_guard lock(m_progressMutex);
        m_progress = progress;
        m_progressChanged = true;
    };
    callbacks.askConflict = [this](const fileops::Conflict& conflict) {
        return WaitForAnswer(conflict);
    };
    return callbacks;
}

// The first moment: the window is not shown yet, and input to the windows
// below it waits, as it would behind a modal window.
void TransferProgressDialog::WaitBeforeShowing() {
    if (m_finished) return;
    QEventLoop wait;
    m_waitLoop = &wait;
    // The loop ends on the timer, on Finished, or on a question, which is why its address is kept
    // in m_waitLoop.
    QTimer::singleShot(kShowDelayMs, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    m_waitLoop = nullptr;
}

// On the worker thread: hands the question to the GUI thread and waits.
fileops::ConflictAnswer TransferProgressDialog::WaitForAnswer(const fileops::Conflict& conflict) {
    std::promise<fileops::ConflictAnswer> answer;
    std::future<fileops::ConflictAnswer> answered = answer.get_future();
    // The conflict and the promise live on this stack; the pointers stay valid because get()
    // blocks until the GUI thread has set the value.
    QMetaObject::invokeMethod(
        this, [this, question = Question{&conflict, &answer}] { QuestionArrived(question); },
        Qt::QueuedConnection);
    return answered.get();
}

// A question is asked over the shown window: one that comes before the
// window is shown ends the first moment, and showEvent asks it. Once the
// window has been closed, every question is answered with a cancel.
void TransferProgressDialog::QuestionArrived(Question question) {
    m_question = question;
    if (m_waitLoop) {
        m_waitLoop->quit();
        return;
    }
    AskPendingQuestion();
}

void TransferProgressDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Asked from a zero timer, after the show has completed, so the question box opens over a
    // window already on screen.
    QTimer::singleShot(0, this, &TransferProgressDialog::AskPendingQuestion);
}

void TransferProgressDialog::AskPendingQuestion() {
    if (!m_question) return;
    const Question question = *m_question;
    // Reset before answering, so each promise gets its value once and a later question finds the
    // slot empty.
    m_question.reset();
    // Brings the name and counts up to the worker's latest report before the question is asked.
    ShowProgress();
    const bool stopping = !isVisible() || (m_transfer && m_transfer->cancelled());
    question.answer->set_value(stopping ? fileops::ConflictAnswer::Cancel
                                        : AskReplace(this, *question.conflict));
}

void TransferProgressDialog::ShowProgress() {
    fileops::TransferProgress progress;
    {
        const std::lock_guard lock(m_progressMutex);
        if (!m_progressChanged) return;
        m_progressChanged = false;
        progress = m_progress;
    }
    // Widgets are updated after the lock is released, so the worker is never held up while the GUI
    // paints.
    ShowProgress(progress);
}

void TransferProgressDialog::ShowProgress(const fileops::TransferProgress& progress) {
    const QString name = platform::DisplayText(progress.currentName);
    m_nameLabel->setText(
        m_nameLabel->fontMetrics().elidedText(name, Qt::ElideMiddle, m_nameLabel->width()));
    m_nameLabel->setToolTip(name);
    // A screen reader reads the whole name, not the shortened one.
    m_nameLabel->setAccessibleName(name);
    m_fileCountLabel->setText(QString(kFileCount).arg(progress.filesDone).arg(progress.filesTotal));
    m_byteCountLabel->setText(
        QString(kByteCount).arg(ByteText(progress.bytesDone), ByteText(progress.bytesTotal)));
    m_progressBar->setValue(BarValue(progress));
}

void TransferProgressDialog::reject() {
    if (m_finished || !m_transfer) {
        QDialog::reject();
        return;
    }
    // While the transfer runs, the first reject only asks it to stop and disables Cancel; the
    // window stays until Finished closes it.
    m_transfer->Cancel();
    m_cancelButton->setEnabled(false);
}

void TransferProgressDialog::Finished() {
    m_finished = true;
    ShowProgress();
    // Ends the first moment early, so Run skips exec; a window already shown closes as accepted.
    if (m_waitLoop) m_waitLoop->quit();
    if (isVisible()) done(Accepted);
}

} // namespace fileopsui
