// SPDX-License-Identifier: GPL-3.0-or-later
#include "typed_char_filter.h"

#include "message_box.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace platform {
namespace {

constexpr QChar kBackspace(8);
constexpr QChar kEnter(13);

// Keeps pasted or dropped text to the characters the filter accepts.
class AcceptedTextValidator final : public QValidator {
  public:
    AcceptedTextValidator(const TypedCharFilter& filter, QObject* parent)
        : QValidator(parent), m_filter(filter) {}

    // Any refused character marks the whole input Invalid, so the edit is dropped as a whole:
    // pasting "A*B" under kFileNameRefused inserts nothing.
    State validate(QString& input, int&) const override {
        for (const QChar typed : input) {
            if (!m_filter.Accepts(typed)) return Invalid;
        }
        return Acceptable;
    }

  private:
    // A reference is safe to hold here: the validator is a child of the filter, so it never
    // outlives it.
    const TypedCharFilter& m_filter;
};

} // namespace

TypedCharFilter::TypedCharFilter(QLineEdit* box, Rule rule, QString listed, QString message)
    : QObject(box), m_box(box), m_rule(rule), m_listed(std::move(listed)),
      m_message(std::move(message)) {
    // Key presses reach the filter before the box handles them.
    box->installEventFilter(this);
    // The validator is parented to the filter and is deleted with it.
    box->setValidator(new AcceptedTextValidator(*this, this));
}

TypedCharFilter::TypedCharFilter(QComboBox* box, Rule rule, QString listed, QString message)
    : TypedCharFilter(box->lineEdit(), rule, std::move(listed), std::move(message)) {
    // The combo box is watched too, because typed keys arrive at it first.
    box->installEventFilter(this);
}

bool TypedCharFilter::Accepts(QChar typed) const {
    if (typed == kBackspace) return true;
    const bool listed = m_listed.contains(typed);
    // Under RefuseListed with kFileNameRefused, ':' is refused and 'A' accepted; AcceptOnlyListed
    // reverses this, accepting only what the list holds.
    return m_rule == Rule::RefuseListed ? !listed : listed;
}

bool TypedCharFilter::eventFilter(QObject*, QEvent* event) {
    // Events other than key presses, and keys that are not refused, pass on untouched.
    if (event->type() != QEvent::KeyPress || !Refuses(*static_cast<QKeyEvent*>(event)))
        return false;
    // The stop box is owned by the box's top-level window.
    ShowStop(m_box->window(), "確認", m_message);
    // Returning true swallows the key, so the character never reaches the box.
    return true;
}

bool TypedCharFilter::Refuses(const QKeyEvent& key) const {
    // Keys with Ctrl or Alt are never refused, so shortcuts such as paste still work; pasted text
    // then meets the validator.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    QString typed = key.text();
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        // Enter in a box that holds text passes unchecked, so the dialog can take it.
        if (!m_box->text().isEmpty()) return false;
        // In an empty box, Enter is checked as a carriage return, so a list that refuses it blocks
        // Enter.
        typed = kEnter;
    }
    for (const QChar character : typed) {
        // Characters that do not print, other than Enter, such as Tab or Escape, are never
        // refused.
        if ((character.isPrint() || character == kEnter) && !Accepts(character)) return true;
    }
    return false;
}

void KeepUpperCase(QLineEdit& box) {
    // textEdited fires only for the user's edits, not for setText, so the setText below does not
    // trigger it again.
    QObject::connect(&box, &QLineEdit::textEdited, &box, [&box](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        // setText moves the cursor to the end, so its position is saved and restored.
        const int cursor = box.cursorPosition();
        box.setText(upper);
        box.setCursorPosition(cursor);
    });
}

} // namespace platform
