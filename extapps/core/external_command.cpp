// SPDX-License-Identifier: GPL-3.0-or-later
#include "external_command.h"

#include "command_template.h"
#include "paths.h"
#include "program_files.h"

namespace extapps {

// Maps a command letter to one of the state's OutApps slots and decides what running it needs: a
// refusal, nothing, the argument dialog, or the program started alone. For example 'C' gives slot
// 2.
int SlotOfLetter(char letter) {
    if (letter < 'A' || letter > 'Z') return -1;
    return letter - 'A';
}

ExternalCommandStep RunExternalCommand(app::MainState& state, char letter,
                                       const std::vector<std::string>& selectedNames) {
    // Checked before the letter, so two rows with any letter show the refusal.
    if (selectedNames.size() != 1) return SelectionRefused{};
    const int slot = SlotOfLetter(letter);
    if (slot < 0) return NothingToRun{};
    const app::OutAppSlot& command = state.OutApps[static_cast<std::size_t>(slot)];
    // Stored as a full path here, whereas the edit command keeps the bare name; the prefill is
    // derived from it.
    state.SelectedName = platform::JoinPath(state.CurrentDir, selectedNames.front());
    const std::string program = ProgramOfCommand(command.CommandText);
    // Checked before the flag, so an argument slot whose program is missing also does nothing.
    if (!IsExistingNonFolder(program)) return NothingToRun{};
    if (command.ArgFlag == "Y") {
        return ArgumentsWanted{command.SettingName, command.CommandText,
                               ArgumentPrefill(command.CommandText, state.SelectedName)};
    }
    return LaunchRequest{program, {}};
}

LaunchRequest ArgumentDialogLaunch(std::string_view command, std::string_view argument) {
    // An empty argument drops the whole argument text, fixed words included.
    if (argument.empty()) return {ProgramOfCommand(command), {}};
    return ExpandCommand(command, argument);
}

} // namespace extapps
