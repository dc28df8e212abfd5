// SPDX-License-Identifier: GPL-3.0-or-later
#include "folder_browser.h"

#include "display_text.h"
#include "paths.h"

#include <QFile>
#include <QFileDialog>

namespace platform {

std::string BrowseForFolder(QWidget* owner, const QString& title, const std::string& startFolder) {
    // A missing start folder opens the dialog at its default place instead of at a path that does
    // not exist.
    const bool startExists = FolderExists(startFolder);
    const QString chosen = QFileDialog::getExistingDirectory(
        owner, title, startExists ? DisplayText(startFolder) : QString(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // An empty answer means the user cancelled.
    if (chosen.isEmpty()) return startExists ? startFolder : std::string();
    // encodeName turns the chosen text back into file-name bytes in the local 8-bit encoding.
    return QFile::encodeName(chosen).toStdString();
}

} // namespace platform
