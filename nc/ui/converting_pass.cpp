// SPDX-License-Identifier: GPL-3.0-or-later
#include "converting_pass.h"

#include "display_text.h"
#include "nc_error.h"

#include <QEventLoop>
#include <QProgressBar>
#include <QTimer>
#include <exception>
#include <thread>

namespace ncui {
namespace {

// 30 ms: smooth to the eye, and rare enough to cost the pass nothing.
constexpr int kProgressInterval = 30;
// The bar counts in thousandths: 250 done of 1000 total shows 250.
constexpr int kProgressSteps = 1000;

// The line a value could not be read in, "N: text", cut to 80 characters:
// in a long program the number alone is hard to find.
QString LineOfValue(const nc::NcError& error) {
    constexpr qsizetype kShownCharacters = 80;
    // Cutting by Unicode code points rather than UTF-16 units keeps a surrogate pair whole.
    QList<uint> characters = platform::DisplayText(error.lineText()).toUcs4();
    if (characters.size() > kShownCharacters) characters.resize(kShownCharacters);
    return QString::number(error.line()) + ": " +
           QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                             characters.size());
}

// An NcError gives its message, plus "line: text" when a value was no valid number and the line is
// known, plus its reason when there is one. Any other std::exception gives only its text.
PassFailure FailureOf(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const nc::NcError& error) {
        QString message = platform::DisplayText(error.what());
        const bool invalidNumber = nc::IsInvalidNumberMessage(error.what());
        if (invalidNumber && error.line() > 0) message += "\n" + LineOfValue(error);
        if (!error.reason().empty()) message += "\n" + QString::fromLocal8Bit(error.reason());
        return {message, invalidNumber};
    } catch (const std::exception& error) {
        return {QString::fromLocal8Bit(error.what())};
    }
}

} // namespace

std::optional<PassFailure> ConvertingPass::Run(QProgressBar* bar, const Work& work,
                                               const std::function<void()>& tick) {
    // The counters are reset so ShowProgress leaves the bar alone until the work reports a total.
    m_running = true;
    m_done = 0;
    m_total = 0;
    if (bar) {
        bar->setRange(0, kProgressSteps);
        bar->setValue(0);
    }
    // Its own event loop keeps the window repainting and handling input while the worker runs.
    QEventLoop loop;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] {
        ShowProgress(bar);
        if (tick) tick();
    });
    timer.start(kProgressInterval);

    std::exception_ptr failure;
    // The loop, failure and the work are captured by reference; they outlive the thread because
    // Run joins it before returning.
    std::thread worker([&] {
        try {
            // This callback runs on the worker and only stores the two counters. The timer reads
            // them on this thread, possibly from different reports, which ShowProgress clamps.
            work([this](std::uint64_t done, std::uint64_t total) {
                m_total.store(total, std::memory_order_relaxed);
                m_done.store(done, std::memory_order_relaxed);
            });
        } catch (...) {
            failure = std::current_exception();
        }
        // The quit is queued to the loop's thread. If the work ends before exec starts, the posted
        // event still quits the loop once it runs.
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    timer.stop();
    // One last tick after the timer stops, so the caller sees the final state.
    if (tick) tick();
    m_running = false;
    if (failure) return FailureOf(failure);
    // The bar is filled only on success; after a failure it stays where the last update left it.
    if (bar) bar->setValue(bar->maximum());
    return std::nullopt;
}

// With no total yet, the bar is left as it is. done is clamped to total, so 3 done of 8 shows 375
// and a stale done above total shows 1000.
void ConvertingPass::ShowProgress(QProgressBar* bar) const {
    const std::uint64_t total = m_total.load(std::memory_order_relaxed);
    if (!bar || total == 0) return;
    const std::uint64_t done = std::min(m_done.load(std::memory_order_relaxed), total);
    bar->setValue(static_cast<int>(done * kProgressSteps / total));
}

} // namespace ncui
