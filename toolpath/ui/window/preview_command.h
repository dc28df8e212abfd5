// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "command_host.h"

#include <QObject>
#include <QPointer>
#include <string>

namespace toolpath {

class PreviewWindow;

// Opens the selected file in the toolpath preview, after the conversions'
// selection checks. One window serves every file; when it closes, the file
// list has the focus again.
class PreviewCommand final : public QObject {
    Q_OBJECT

  public:
    PreviewCommand(app::CommandHost& host, std::string settingsPath, QObject* parent = nullptr);
    ~PreviewCommand() override;

    void Open();
    // The window, once it has been opened.
    PreviewWindow* window() const;

  private:
    app::CommandHost& m_host;
    std::string m_settingsPath;
    QPointer<PreviewWindow> m_window;
};

} // namespace toolpath
