// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog_parts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace fileopsui {
namespace {

// Installed only by AddButton, so the watched object is always the QPushButton the cast below
// expects.
class EnterPressesButton final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every event other than a key press passes through untouched.
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        auto* button = static_cast<QPushButton*>(watched);
        // Enter is consumed even on a disabled button, so it never reaches the dialog's own Enter
        // handling.
        if (button->isEnabled()) button->click();
        return true;
    }
};

} // namespace

Qt::WindowFlags FixedDialogFlags() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
           Qt::MSWindowsFixedSizeDialogHint;
}

QPushButton* AddButton(QWidget* dialog, const QString& text, const char* objectName) {
    auto* button = new QPushButton(text, dialog);
    button->setObjectName(objectName);
    // No button becomes the dialog's default, so Enter in a box is left to that box.
    button->setAutoDefault(false);
    // The filter is a child of the button and is deleted with it.
    button->installEventFilter(new EnterPressesButton(button));
    return button;
}

QLabel* AddLabel(QWidget* dialog, const QString& text, const char* objectName) {
    auto* label = new QLabel(text, dialog);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace fileopsui
