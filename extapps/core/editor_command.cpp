// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_command.h"

#include "paths.h"
#include "program_files.h"

namespace extapps {

// Chooses the editor for one file and turns the edit command's selection into a step: the
// configured editor when it exists as a non-folder, else the desktop's fallback editor.
std::optional<LaunchRequest> EditorLaunch(const std::string& editApp, const std::string& file,
                                          const DesktopEnvironment& environment) {
    if (IsExistingNonFolder(editApp)) return LaunchRequest{editApp, {file}};
    return FallbackTextEditor(environment, file);
}

EditorStep EditSelectedFile(app::MainState& state, const std::vector<std::string>& selectedNames,
                            const DesktopEnvironment& environment) {
    if (selectedNames.size() != 1) return SelectionRefused{};
    // Set before the lookup, so the name is kept even when no editor is found.
    state.SelectedName = selectedNames.front();
    auto request = EditorLaunch(
        state.EditApp, platform::JoinPath(state.CurrentDir, state.SelectedName), environment);
    if (!request) return NoEditorFound{};
    return std::move(*request);
}

} // namespace extapps
