// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_keys.h"

#include "main_state.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace app {
namespace {

// Enter is bound under the carriage-return code, as Bind's callers expect.
constexpr char kEnter = 13;

} // namespace

// Parented to the list, so it is destroyed with it. The viewport is filtered too, because mouse
// presses on the rows arrive there and not at the list.
ListKeys::ListKeys(QAbstractItemView* list, MainState& state)
    : QObject(list), m_list(list), m_state(state) {
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
}

void ListKeys::Bind(char character, Command command) {
    // Binding a character again replaces its earlier command.
    m_commands[character] = std::move(command);
}

void ListKeys::BindRelease(int key, Command command) {
    m_releases[key] = std::move(command);
}

void ListKeys::OnEveryRelease(Command command) {
    m_everyRelease = std::move(command);
}

bool ListKeys::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys held with Ctrl, Alt or Meta pass through unfiltered to the list and to shortcuts.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        return KeyPress(key->key(), key->text());
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat releases are ignored, so a held arrow runs its release command once.
        // Releases are never consumed.
        if (!key->isAutoRepeat()) KeyRelease(key->key());
        return false;
    }
    case QEvent::MouseButtonPress:
        // A click in the rows ends in-place editing.
        if (watched == m_list->viewport()) m_state.InPlaceEditing = false;
        return false;
    default:
        return false;
    }
}

// True when the key is consumed.
bool ListKeys::KeyPress(int key, const QString& text) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter ends editing first and then runs as a command key below.
    if (m_state.InPlaceEditing && enter) m_state.InPlaceEditing = false;
    if (m_state.InPlaceEditing) return false;
    // Tab and Shift+Tab lead to the next and previous control, as everywhere.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
    // The arrows act when released; pressed, they would scroll the list sideways.
    if (m_releases.count(key)) return true;
    // Enter maps to 13. A single ASCII character maps to its upper case, so "a" and "A" both find
    // 'A'. Any other key maps to 0.
    const char character = enter ? kEnter
                           : text.size() == 1 && text[0].unicode() < 0x80
                               ? static_cast<char>(text[0].toUpper().unicode())
                               : 0;
    // Unmapped printable text such as "é" is consumed, so type-ahead cannot move the selection.
    // Keys with no text, like Home, reach the list.
    if (character == 0) return !text.isEmpty() && text[0].isPrint();
    const auto command = m_commands.find(character);
    if (command != m_commands.end()) command->second();
    // A mapped character is consumed even when no command is bound to it.
    return true;
}

void ListKeys::KeyRelease(int key) {
    // The release of Enter also ends editing. m_everyRelease still runs on each release, even
    // while editing.
    if (m_state.InPlaceEditing && (key == Qt::Key_Return || key == Qt::Key_Enter))
        m_state.InPlaceEditing = false;
    if (!m_state.InPlaceEditing) {
        const auto command = m_releases.find(key);
        if (command != m_releases.end()) command->second();
    }
    if (m_everyRelease) m_everyRelease();
}

} // namespace app
