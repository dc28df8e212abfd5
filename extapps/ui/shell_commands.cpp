// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell_commands.h"

#include "command_frame.h"
#include "desktop_open.h"
#include "desktop_programs.h"
#include "desktop_shortcut.h"
#include "message_box.h"
#include "paths.h"
#include "program_start.h"
#include "project_addresses.h"
#include "text_editor_lookup.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTreeView>
#include <system_error>

namespace extapps {

// Shared by "select all" and by Alt+Home in ExternalAppCommands, so both select the same rows.
void SelectAllRows(app::CommandHost& host) {
    host.fileList()->selectAll();
}

ShellCommands::ShellCommands(app::CommandHost& host, QObject* parent)
    : QObject(parent), m_host(host) {}

QString ShellCommands::AboutApplicationText(const app::MainState& state) {
    // VersionText is appended with no space put between it and "Ver".
    return "Tornwel Ver" + QString::fromStdString(state.VersionText);
}

void ShellCommands::tlbcalculatClick() {
    // Starts the first calculator found on the search path, or says that none was found.
    StartFirstFound(kCalculatorPrograms, kNoCalculatorMessage);
}

// The listed folder in the desktop's file manager.
void ShellCommands::Menu_esplorerClick() {
    // A request with the folder as its program and no arguments; LaunchProgram decides how it is
    // opened, and a failure is shown by StartProgram.
    StartProgram(m_host.hostWindow(), {m_host.state().CurrentDir, {}});
}

void ShellCommands::Menu_controlClick() {
    StartFirstFound(kSettingsPrograms, kNoSettingsProgramMessage);
}

void ShellCommands::Menu_verClick() {
    const QString application = AboutApplicationText(m_host.state());
    // The title adds " のバージョン情報" to the application text; the body puts the maker notice on the
    // next line and the licence after a blank line.
    platform::ShowAbout(m_host.hostWindow(), application + " のバージョン情報",
                        application + "\n" + kMakerNotice + "\n\n" + kLicenceNotice);
}

void ShellCommands::Menu_hpClick() {
    OpenAddress(kHomePageAddress);
}

void ShellCommands::Menu_addClick() {
    OpenAddress(kMailAddress);
}

void ShellCommands::Menu_allClick() {
    SelectAllRows(m_host);
}

// A failure is told, unlike success: a shortcut that silently is not there
// would leave the user searching.
void ShellCommands::DeskTop_setClick() {
    // The desktop folder, in the file system's bytes, where MakeDesktopShortcut writes.
    const std::string desktop =
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
            .toStdString();
    // The running executable, which the shortcut is made to start.
    const std::string executable =
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    try {
        MakeDesktopShortcut(desktop, executable);
    } catch (const std::system_error& failure) {
        // The message names the shortcut's path, the desktop folder joined with kShortcutFileName,
        // and carries the system error.
        platform::ShowFileFailure(m_host.hostWindow(), platform::kCannotWriteFormat,
                                  platform::JoinPath(desktop, kShortcutFileName), failure);
    }
}

void ShellCommands::StartFirstFound(std::span<const char* const> candidates,
                                    const char* noneMessage) {
    // The candidates are tried in order on the search path of this process's environment; an empty
    // result means none of them was found.
    const std::string program =
        FirstProgramFound(candidates, DesktopEnvironmentFromProcess().SearchPath);
    if (program.empty()) {
        ncui::ShowCommandError(m_host.hostWindow(), noneMessage);
        return;
    }
    StartProgram(m_host.hostWindow(), {program, {}});
}

void ShellCommands::OpenAddress(const char* address) {
    // A false return means the desktop could not open the address, which the message then names.
    if (!platform::OpenAddressWithDesktop(address)) {
        ncui::ShowCommandError(m_host.hostWindow(), QString("%1 を開けません。").arg(address));
    }
}

} // namespace extapps
