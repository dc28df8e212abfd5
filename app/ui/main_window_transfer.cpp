// SPDX-License-Identifier: GPL-3.0-or-later
// Delete, copy, move and new folder on their tool buttons, menu items and keys.

#include "command_binding.h"
#include "main_window.h"
#include "transfer_commands.h"

namespace app {

void MainWindow::ConnectTransferCommands(ListKeys& keys) {
    using Commands = fileopsui::TransferCommands;
    // Each entry ties a tool button, a menu item and a list-menu item to one list key and one
    // TransferCommands member.
    struct Binding {
        const char* button;
        const char* menuItem;
        const char* popupItem;
        char key;
        void (Commands::*handler)();
    };
    static constexpr Binding kBindings[] = {
        {"tlbtnDel", "Menu_delete", "Popup_delete", 'D', &Commands::tlbtnDelClick},
        {"tlbtnCopy", "Menu_copy", "Popup_copy", 'C', &Commands::tlbtnCopyClick},
        {"tlbtnMove", "Menu_move", "Popup_move", 'M', &Commands::tlbtnMoveClick},
    };
    // One TransferCommands object serves all three entries and the new-folder binding below; each
    // lambda calls the chosen member on that shared object.
    auto* commands = new Commands(*this, this);
    for (const Binding& binding : kBindings) {
        BindCommand(*this, keys, {binding.button, binding.menuItem, binding.popupItem}, binding.key,
                    [commands, handler = binding.handler] { (commands->*handler)(); });
    }
    // New folder uses the same object but calls its own member directly, with 'O' as its key.
    BindCommand(*this, keys, {"tlbtnNewFd", "Menu_newfolder", "Popup_newfolder"}, 'O',
                [commands] { commands->tlbtnNewFdClick(); });
}

} // namespace app
