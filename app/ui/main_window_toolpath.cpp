// SPDX-License-Identifier: GPL-3.0-or-later
// The toolpath preview on its tool button, its menu item and the P key.

#include "command_binding.h"
#include "main_window.h"
#include "preview_command.h"
#include "preview_window.h"

namespace app {

void MainWindow::ConnectToolpathCommand(ListKeys& keys) {
    auto* preview = new toolpath::PreviewCommand(*this, m_files.settingsPath, this);
    preview->setObjectName("toolpathPreviewCommand");
    BindCommand(*this, keys, {"tlbtnToolpath", "Menu_toolpath"}, 'P', [preview] { preview->Open(); });
}

} // namespace app
