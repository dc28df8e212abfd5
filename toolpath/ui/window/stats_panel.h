// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "path_store.h"
#include "toolpath_stats.h"

#include <QWidget>
#include <cstdint>

class QLabel;
class QListWidget;

namespace toolpath {

// The figures of a program beside its drawing, and its not-evaluated lines;
// a double-click on one goes to it.
class StatsPanel final : public QWidget {
    Q_OBJECT

  public:
    explicit StatsPanel(QWidget* parent = nullptr);

    void ShowFigures(const ToolpathFigures& figures);
    // The not-evaluated lines of the store from the first not yet listed.
    void ListSkipped(const PathStore& store);
    void Clear();
    QListWidget* skippedList() const { return m_skipped; }
    // The value label of a caption (範囲, 早送り距離, ...).
    QLabel* value(const QString& caption) const;

  signals:
    void LineActivated(std::uint64_t line);

  private:
    QLabel* AddRow(const char* caption, const char* name);
    static void SetValue(QLabel* label, const QString& text);

    QLabel* m_range = nullptr;
    QLabel* m_rapid = nullptr;
    QLabel* m_feed = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_tools = nullptr;
    QLabel* m_holes = nullptr;
    QLabel* m_notEvaluated = nullptr;
    QListWidget* m_skipped = nullptr;
    std::size_t m_listed = 0;
};

} // namespace toolpath
