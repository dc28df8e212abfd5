// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer_mode.h"

#include "command_frame.h"
#include "main_window.h"
#include "paths.h"
#include "text_viewer.h"

#include <QAction>
#include <QFrame>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeView>

namespace app {

ViewerMode::ViewerMode(MainWindow& window, viewer::TextViewer& textViewer)
    : QObject(&window), m_window(window), m_viewer(textViewer), m_caption(window) {
    m_viewer.setObjectName("TextView");
    m_viewer.hide();
    // Hidden while viewing: the two tool bars found by name, the Panel1 frame and the file list.
    for (const char* name : {"tlbrMyButtons", "pathBand"})
        m_listWidgets.push_back(window.findChild<QToolBar*>(name));
    m_listWidgets.push_back(window.findChild<QFrame*>("Panel1"));
    m_listWidgets.push_back(window.fileList());
    // The menus are collected before the viewer's two actions are added, so m_listMenus holds only
    // the window's own menus.
    for (QAction* menu : window.menuBar()->actions())
        m_listMenus.push_back(menu);
    for (QAction* item : {m_viewer.closeAction(), m_viewer.findAction()}) {
        // The viewer's close and find actions go on the menu bar but stay hidden until viewing
        // starts.
        window.menuBar()->addAction(item);
        item->setVisible(false);
    }
    // Both named items open the viewer on the selected file.
    for (const char* name : {"Menu_view", "Popup_view"}) {
        auto* item = window.findChild<QAction*>(name);
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, &ViewerMode::OpenViewer);
    }
    // The viewer's Closed signal leads back to the list.
    connect(&m_viewer, &viewer::TextViewer::Closed, this, &ViewerMode::ViewCloseClick);
}

void ViewerMode::OpenViewer() {
    // Nothing happens unless the single-file selection check passes.
    if (!ncui::CheckSingleFileSelection(m_window)) return;
    const MainState& state = m_window.state();
    // A file that cannot be read is reported and the list stays.
    if (!m_viewer.Open(platform::JoinPath(state.CurrentDir, state.SelectedName))) return;
    // The window switches only after Open succeeds, so a failed open leaves the list as it was.
    Show(true);
    m_caption.Enter(state.SelectedName);
    m_viewer.setFocus();
}

void ViewerMode::ViewCloseClick() {
    Show(false);
    m_caption.Leave();
    // Focus goes back to the list, so its keys work again at once.
    m_window.fileList()->setFocus();
}

void ViewerMode::Show(bool viewing) {
    for (QWidget* widget : m_listWidgets)
        widget->setVisible(!viewing);
    for (QAction* menu : m_listMenus)
        menu->setVisible(!viewing);
    // The viewer's two actions and the view show while viewing and hide otherwise, the opposite of
    // the list widgets and menus.
    m_viewer.closeAction()->setVisible(viewing);
    m_viewer.findAction()->setVisible(viewing);
    m_viewer.setVisible(viewing);
}

} // namespace app
