// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview_command.h"

#include "command_frame.h"
#include "paths.h"
#include "preview_window.h"

#include <QTreeView>

namespace toolpath {

PreviewCommand::PreviewCommand(app::CommandHost& host, std::string settingsPath, QObject* parent)
    : QObject(parent), m_host(host), m_settingsPath(std::move(settingsPath)) {}

PreviewCommand::~PreviewCommand() {
    delete m_window;
}

PreviewWindow* PreviewCommand::window() const {
    return m_window;
}

void PreviewCommand::Open() {
    if (!ncui::CheckSingleFileSelection(m_host)) return;
    const app::MainState& state = m_host.state();
    const std::string path = platform::JoinPath(state.CurrentDir, state.SelectedName);
    const auto readText = ncui::AskFileForm(m_host, m_host.hostWindow(), path);
    if (!readText || !*readText) return;
    if (!m_window) {
        // A window of its own (no parent), so that it is not kept above the
        // main window; it is deleted with the command.
        m_window = new PreviewWindow(m_settingsPath);
        connect(m_window, &PreviewWindow::Closed, this, [this] {
            m_host.hostWindow()->activateWindow();
            m_host.fileList()->setFocus();
        });
    }
    m_window->Open(path);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace toolpath
