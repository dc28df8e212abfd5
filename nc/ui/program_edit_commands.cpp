// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_edit_commands.h"

#include "clean_up_dialog.h"
#include "command_frame.h"
#include "paths.h"
#include "renumber_dialog.h"

namespace ncui {

ProgramEditCommands::ProgramEditCommands(app::CommandHost& host, QObject* parent)
    : QObject(parent), m_host(host) {}

ProgramEditCommands::~ProgramEditCommands() = default;

// Returns nothing when the single-file check fails or when the file-form question gives no answer.
// Otherwise it returns that answer. OutputName is set from the selection and the suffix before the
// question is asked.
std::optional<bool> ProgramEditCommands::Start(const char* outputSuffix) {
    if (!CheckSingleFileSelection(m_host)) return std::nullopt;
    app::MainState& state = m_host.state();
    state.OutputName = nc::NameWithSuffix(state.SelectedName, outputSuffix);
    return AskFileForm(m_host, m_host.hostWindow(),
                       platform::JoinPath(state.CurrentDir, state.SelectedName));
}

void ProgramEditCommands::Menu_renumberClick() {
    const auto readPieces = Start("_R");
    if (!readPieces) return;
    // Each dialog is made once and reused. Its controls are refilled from the state by Open
    // through ResetInput.
    if (!m_renumber) m_renumber = std::make_unique<RenumberDialog>(m_host);
    m_host.RememberWindowRect();
    m_renumber->Open(*readPieces);
}

void ProgramEditCommands::Menu_cleanupClick() {
    const auto readPieces = Start("_C");
    if (!readPieces) return;
    if (!m_cleanUp) m_cleanUp = std::make_unique<CleanUpDialog>(m_host);
    m_host.RememberWindowRect();
    m_cleanUp->Open(*readPieces);
}

} // namespace ncui
