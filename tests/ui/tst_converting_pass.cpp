// SPDX-License-Identifier: GPL-3.0-or-later
// A command's pass runs beside the GUI thread: the window keeps handling
// events, the progress bar follows, and a close asked for meanwhile waits for
// the pass to end.

#include "converting_pass.h"
#include "file_list_model.h"
#include "nc_error.h"
#include "pass_dialog.h"

#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// A main window stand-in: the pass dialog only needs a parent and the state.
class FakeHost final : public app::CommandHost {
  public:
    QWidget* hostWindow() override { return &m_window; }
    app::MainState& state() override { return m_state; }
    const std::string& settingsFolder() const override { return m_folder; }
    // The remaining host calls answer with no rows and a null list and model, or do nothing. Only
    // the window and the state reach the dialog.
    std::vector<const filelist::FileRow*> SelectedRows() const override { return {}; }
    void RefreshFileList(bool, bool, bool) override {}
    void RememberWindowRect() override {}
    QTreeView* fileList() const override { return nullptr; }
    filelist::FileListModel* fileModel() const override { return nullptr; }
    void SelectOnlyItem(int) override {}

  private:
    QWidget m_window;
    app::MainState m_state;
    std::string m_folder;
};

// The using declarations put RunPass and CloseIfAsked in this class's public section. The test can
// then start a pass and finish a held close itself.
class PassingDialog final : public ncui::PassDialog {
  public:
    explicit PassingDialog(app::CommandHost& host) : PassDialog(host, "pass", "PassingDialog") {}
    using PassDialog::CloseIfAsked;
    using PassDialog::RunPass;
};

// Work that reports half of its progress and then waits until released.
struct HeldWork {
    // Both flags are atomic because the work runs beside the GUI thread, while timers on the GUI
    // thread read started and set released.
    std::atomic<bool> released{false};
    std::atomic<bool> started{false};
    void operator()(const nc::Progress& progress) {
        // The half-way report comes before started is set. By the time the GUI side sees started,
        // the bar has already been told 50 of 100.
        progress(50, 100);
        started = true;
        while (!released)
            std::this_thread::yield();
    }
};

} // namespace

class ConvertingPassTest : public QObject {
    Q_OBJECT

  private slots:
    void windowHandlesEventsWhileThePassRuns() {
        ncui::ConvertingPass pass;
        QProgressBar bar;
        HeldWork work;
        int ticks = 0;
        int barDuringPass = -1;
        bool runningDuringPass = false;
        QTimer observer;
        // The observer fires on the GUI thread every 10 ms and counts ticks only once the work has
        // started. Five such ticks show the event loop kept running while Run waited. Only then
        // are the bar value and the running flag sampled and the work let go.
        connect(&observer, &QTimer::timeout, [&] {
            if (!work.started || ++ticks < 5) return;
            barDuringPass = bar.value();
            runningDuringPass = pass.running();
            work.released = true;
        });
        observer.start(10);
        QTimer::singleShot(5000, [&] { work.released = true; }); // never hang on a fault
        const auto failure = pass.Run(&bar, [&](const nc::Progress& p) { work(p); });
        QVERIFY(!failure);
        QVERIFY(ticks >= 5);
        QVERIFY(runningDuringPass);
        // The report of 50 out of 100 lands on half of the bar's range, whatever that range is. A
        // maximum of 100 gives 50.
        QCOMPARE(barDuringPass, bar.maximum() / 2);
        // A pass that ends without failure leaves the bar full and running false.
        QCOMPARE(bar.value(), bar.maximum());
        QVERIFY(!pass.running());
    }

    void failuresCarryTheirMessage_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("invalidNumber");
        // Only the row built from InvalidNumberMessage sets invalidNumber.
        QTest::newRow("value") << QString::fromStdString(nc::InvalidNumberMessage("1-2")) << true;
        QTest::newRow("create") << QString::fromStdString(nc::CannotCreateMessage("/x/A.NC"))
                                << false;
        QTest::newRow("open") << QString::fromStdString(nc::CannotOpenMessage("/x/A.NC")) << false;
    }
    void failuresCarryTheirMessage() {
        QFETCH(QString, message);
        QFETCH(bool, invalidNumber);
        ncui::ConvertingPass pass;
        QProgressBar bar;
        const auto failure = pass.Run(&bar, [&](const nc::Progress&) {
            throw nc::NcError(message.toStdString()).atLine(7, "G01X1-2");
        });
        QVERIFY(failure);
        // A value's line is named with its text: in a long program the value
        // alone is hard to find.
        QCOMPARE(failure->message, message + (invalidNumber ? "\n7: G01X1-2" : ""));
        QCOMPARE(failure->invalidNumber, invalidNumber);
        // A failing pass leaves the bar at 0 rather than full.
        QCOMPARE(bar.value(), 0);
    }

    void aFileFailureNamesTheSystemsReason() {
        ncui::ConvertingPass pass;
        const auto failure = pass.Run(nullptr, [](const nc::Progress&) {
            throw nc::NcError(nc::CannotCreateMessage("/x/A.NC"), 0, nc::SystemReason(EACCES));
        });
        QVERIFY(failure);
        QCOMPARE(failure->message,
                 QString("ファイル /x/A.NC を作成できません\n") + std::strerror(EACCES));
    }

    void closeDuringThePassWaitsForItsEnd() {
        FakeHost host;
        PassingDialog dialog(host);
        dialog.show();
        HeldWork work;
        bool visibleAfterClose = false;
        // After 20 ms, while the work is still held, reject and close are both asked for. The
        // dialog must stay visible until the pass ends. It closes only when CloseIfAsked is called
        // after RunPass has returned.
        QTimer::singleShot(20, [&] {
            dialog.reject();
            dialog.close();
            visibleAfterClose = dialog.isVisible();
            work.released = true;
        });
        const auto failure = dialog.RunPass(nullptr, [&](const nc::Progress& p) { work(p); });
        QVERIFY(!failure);
        QVERIFY(visibleAfterClose);
        QVERIFY(dialog.isVisible());
        dialog.CloseIfAsked();
        QVERIFY(!dialog.isVisible());
    }
};

QTEST_MAIN(ConvertingPassTest)
#include "tst_converting_pass.moc"
