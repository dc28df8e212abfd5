// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_binding.h"

#include "list_keys.h"

#include <QAction>
#include <QWidget>

namespace app {

void BindCommand(QWidget& window, ListKeys& keys, std::initializer_list<const char*> actionNames,
                 char key, const std::function<void()>& command) {
    // Every named action must exist under the window, which is asserted. The connection uses
    // `keys` as its context, so it ends when `keys` is destroyed.
    for (const char* name : actionNames) {
        auto* action = window.findChild<QAction*>(name);
        Q_ASSERT_X(action, "BindCommand", name);
        action->setEnabled(true);
        QObject::connect(action, &QAction::triggered, &keys, [command] { command(); });
    }
    // A key of 0 binds no list key, so the command is reached only through its actions.
    if (key != 0) keys.Bind(key, command);
}

} // namespace app
