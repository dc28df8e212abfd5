// SPDX-License-Identifier: GPL-3.0-or-later
#include "navigation.h"

#include "command_frame.h"
#include "desktop_open.h"
#include "display_text.h"
#include "folder_browser.h"
#include "list_keys.h"
#include "main_window.h"
#include "path_mask_boxes.h"
#include "paths.h"

#include "volume_list.h"

#include <QAction>
#include <QMenu>
#include <QTreeView>

namespace app {
namespace {

// Followed by the file's path.
constexpr const char* kNoOpenerMessage = "このﾌｧｲﾙを開くﾌﾟﾛｸﾞﾗﾑが見つかりません。\n";

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

} // namespace

// The volume menu is parented to the window and reused by ShowVolumeMenu; a double-click on a list
// row opens it just as Enter does.
Navigation::Navigation(MainWindow& window)
    : QObject(&window), m_window(window), m_volumeMenu(new QMenu(&window)) {
    m_volumeMenu->setObjectName("PopupMenu1");
    connect(window.fileList(), &QAbstractItemView::doubleClicked, this,
            &Navigation::OpenSelectedRow);
    // The frame builds every tool button disabled, so the two navigation buttons are enabled here
    // before their triggers are connected.
    for (const auto& [name, slot] :
         {std::pair{"tlbtnUpOneLevel", &Navigation::tlbtnUpOneLevelClick},
          std::pair{"tlbtnBrowse", &Navigation::tlbtnBrowseClick}}) {
        auto* action = window.findChild<QAction*>(name);
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, slot);
    }
}

void Navigation::BindKeys(ListKeys& keys) {
    // Enter (13) opens the selected row, Backspace (8) goes to the parent, space refreshes while
    // keeping the selected row, and Escape (27) closes the window.
    keys.Bind(13, [this] { OpenSelectedRow(); });
    keys.Bind(8, [this] { ParentFolderStep(); });
    keys.Bind(' ', [this] { m_window.RefreshFileList(false, true, false); });
    keys.Bind(27, [this] { m_window.close(); });
    keys.Bind('L', [this] { ShowVolumeMenu(); });
    // Left and Right act on key release, not on press.
    keys.BindRelease(Qt::Key_Left, [this] { ParentFolderStep(); });
    keys.BindRelease(Qt::Key_Right, [this] { EnterSelectedFolder(); });
}

const std::string* Navigation::FirstSelectedName() const {
    const auto rows = m_window.SelectedRows();
    return rows.empty() ? nullptr : &rows.front()->name;
}

// ".." steps up; a folder is listed; anything else is handed to the desktop, and if no program
// opens it, the callback reports the saved path.
void Navigation::OpenSelectedRow() {
    const std::string* name = FirstSelectedName();
    if (!name) return;
    if (*name == "..") {
        ParentFolderStep();
        return;
    }
    MainState& state = m_window.state();
    state.EntryPath = platform::JoinPath(state.CurrentDir, *name);
    if (platform::IsFolder(state.EntryPath)) {
        ListFolder(state.EntryPath);
    } else {
        platform::OpenWithDesktopWatched(state.EntryPath, this, [this, path = state.EntryPath] {
            ncui::ShowCommandError(&m_window, kNoOpenerMessage + platform::DisplayText(path));
        });
    }
}

// Unlike OpenSelectedRow, ".." and files do nothing here; only a folder is entered.
void Navigation::EnterSelectedFolder() {
    const std::string* name = FirstSelectedName();
    if (!name || *name == "..") return;
    MainState& state = m_window.state();
    state.EntryPath = platform::JoinPath(state.CurrentDir, *name);
    if (platform::IsFolder(state.EntryPath)) ListFolder(state.EntryPath);
}

// Nothing happens at the root or with no folder; otherwise the parent is listed first, because
// that replaces the rows in which the folder just left is then looked up.
void Navigation::ParentFolderStep() {
    MainState& state = m_window.state();
    if (platform::IsRootPath(state.CurrentDir) || state.CurrentDir.empty()) return;
    state.WorkPath = state.CurrentDir;
    const auto [parent, name] = platform::SplitPath(state.CurrentDir);
    ListFolder(parent);
    SelectFolderLeft(name);
}

// The folder just left, by its exact name, else by a name that differs only in
// the case of a-z (the path may have been typed in another case).
void Navigation::SelectFolderLeft(const std::string& name) {
    // Only the folder rows, ".." included, are searched, and the count is clipped to the rows
    // present in case FolderCount exceeds them.
    const auto& rows = m_window.fileModel()->Rows();
    const int folders = std::min<int>(m_window.state().FolderCount, static_cast<int>(rows.size()));
    int found = -1;
    for (int row = 0; row < folders && found < 0; ++row) {
        if (rows[static_cast<std::size_t>(row)].name == name) found = row;
    }
    // The case-insensitive pass runs only when no exact match was found, so an exact name always
    // wins over an earlier row differing only in case.
    for (int row = 0; row < folders && found < 0; ++row) {
        if (EqualIgnoringAsciiCase(rows[static_cast<std::size_t>(row)].name, name)) found = row;
    }
    if (found >= 0) m_window.SelectOnlyItem(found);
}

void Navigation::tlbtnUpOneLevelClick() {
    ParentFolderStep();
}

void Navigation::tlbtnBrowseClick() {
    const std::string& current = m_window.state().CurrentDir;
    const std::string chosen = platform::BrowseForFolder(
        &m_window, "現ﾃﾞｨﾚｸﾄﾘ " + platform::DisplayText(current), current);
    if (!chosen.empty()) ListFolder(chosen);
}

// Cleared on each call, so opening it again does not add the volumes twice; each item lists that
// volume's mount point.
void Navigation::ShowVolumeMenu() {
    m_volumeMenu->clear();
    for (const filelist::Volume& volume : filelist::MountedVolumes()) {
        QAction* item = m_volumeMenu->addAction(QIcon::fromTheme(volume.iconName.c_str()),
                                                QString::fromStdString(volume.caption));
        connect(item, &QAction::triggered, this,
                [this, folder = volume.mountPoint] { ListFolder(folder); });
    }
    const QRect frame = m_window.frameGeometry();
    // Placed 30 px in from the window's left edge and half the list's height above its bottom
    // edge: with top 100, height 600 and a 400 px list, y is 500.
    m_volumeMenu->popup(QPoint(frame.left() + 30,
                               frame.top() + frame.height() - m_window.fileList()->height() / 2));
}

// Shows the folder in the path box and records it in the history before a full refresh that resets
// the filter and does not keep the selection.
void Navigation::ListFolder(const std::string& folder) {
    m_window.state().CurrentDir = folder;
    m_window.boxes().ShowPath(folder);
    m_window.boxes().PushPathHistory();
    m_window.RefreshFileList(false, false, false);
}

} // namespace app
