// SPDX-License-Identifier: GPL-3.0-or-later
#include "sort_commands.h"

#include "main_window.h"
#include "sort_dialog.h"

#include <QAction>
#include <QHeaderView>
#include <QTreeView>

namespace app {
namespace {

// The key of each column of the list, left to right.
constexpr const char* kColumnKeys = "NSTDA";

} // namespace

SortCommands::SortCommands(MainWindow& window) : QObject(&window), m_window(window) {
    // Header clicks pass the column index to ListView1ColumnClick.
    QHeaderView* header = window.fileList()->header();
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sectionClicked, this, &SortCommands::ListView1ColumnClick);
    // The sort menu item is looked up by its object name and enabled here.
    auto* menuItem = window.findChild<QAction*>("Popup_sort");
    menuItem->setEnabled(true);
    connect(menuItem, &QAction::triggered, this, &SortCommands::OpenSortDialog);
}

void SortCommands::ListView1ColumnClick(int column) {
    // Only columns 0 to 4 have a letter in kColumnKeys; other indices are ignored.
    if (column < 0 || column >= 5) return;
    MainState& state = m_window.state();
    // For example, column 2 gives the key "T".
    const std::string key(1, kColumnKeys[column]);
    // Only "D" flips to "U"; any other direction, "U" included, becomes "D".
    if (key == state.SortKey) state.SortDirection = state.SortDirection == "D" ? "U" : "D";
    state.SortKey = key;
    m_window.RefreshFileList(false, true, true);
}

void SortCommands::OpenSortDialog() {
    // The dialog is made on first use, as a child of the window, and kept for later openings.
    if (!m_dialog) m_dialog = new filelist::SortDialog(&m_window);
    // The window rectangle is stored first, so Choose gets the current one.
    m_window.RememberWindowRect();
    MainState& state = m_window.state();
    if (m_dialog->Choose(state.SortKey, state.SortDirection, state.WindowRect)) {
        m_window.RefreshFileList(false, true, true);
    }
}

} // namespace app
