// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_picker.h"

#include "display_text.h"
#include "paths.h"

#include <QFile>
#include <QFileDialog>

namespace extapps {
namespace {

// Where most programs of the system are.
constexpr const char* kProgramFolder = "/usr/bin";

} // namespace

std::optional<std::string> PickProgram(QWidget* owner, const QString& title,
                                       const std::string& current) {
    // The folder part of `current`; it is used only when `current` is absolute and that folder
    // exists, so an empty or relative `current` falls back to kProgramFolder.
    const std::string folder = platform::SplitPath(current).first;
    const bool known = !current.empty() && current.front() == '/' && platform::FolderExists(folder);
    QFileDialog picker(owner, title, known ? platform::DisplayText(folder) : kProgramFolder);
    picker.setObjectName("OpenDialog1");
    picker.setFileMode(QFileDialog::ExistingFile);
    picker.setOption(QFileDialog::DontUseNativeDialog);
    if (known) picker.selectFile(platform::DisplayText(current));
    // A cancel, or an accept with no file, gives nothing rather than an empty path.
    if (picker.exec() != QDialog::Accepted || picker.selectedFiles().isEmpty()) return std::nullopt;
    // encodeName turns the display path back into the file system's bytes, the form the rest of
    // the program keeps paths in.
    return QFile::encodeName(picker.selectedFiles().front()).toStdString();
}

} // namespace extapps
