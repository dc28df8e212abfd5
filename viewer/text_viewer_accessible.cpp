// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_viewer_accessible.h"

#include "text_viewer.h"

namespace viewer {
namespace {

// Qt passes each object's class name. Only an exact TextViewer gets an interface; any other object
// gets null, so Qt's other factories or its defaults handle it.
QAccessibleInterface* CreateInterface(const QString& className, QObject* object) {
    if (className != QLatin1String(TextViewer::staticMetaObject.className())) return nullptr;
    auto* viewer = qobject_cast<TextViewer*>(object);
    return viewer ? new TextViewerAccessible(viewer) : nullptr;
}

} // namespace

void InstallTextViewerAccessibility() {
    // A function-local static is initialised once, even under concurrent calls, so repeated calls
    // never install the factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(CreateInterface);
        return true;
    }();
    // The flag's only use is to run the lambda above; the cast keeps the compiler quiet about the
    // otherwise unused variable.
    static_cast<void>(installed);
}

TextViewerAccessible::TextViewerAccessible(TextViewer* viewer)
    : QAccessibleWidget(viewer, QAccessible::EditableText) {}

TextViewer* TextViewerAccessible::viewer() const {
    return static_cast<TextViewer*>(widget());
}

QString TextViewerAccessible::text(QAccessible::Text kind) const {
    // Only the Value text is the on-screen rows; name, description and the like come from the
    // widget as usual.
    if (kind == QAccessible::Value) return viewer()->visibleText();
    return QAccessibleWidget::text(kind);
}

QAccessible::State TextViewerAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void* TextViewerAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Clients reach the offset and selection methods below only through this cast.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void TextViewerAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    // Both outputs are zeroed first, so any index other than 0, or a selection that is off screen,
    // reads as the empty range 0..0.
    const auto selected = viewer()->visibleSelection();
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !selected) return;
    *startOffset = selected->first;
    *endOffset = selected->second;
}

int TextViewerAccessible::selectionCount() const {
    return viewer()->visibleSelection() ? 1 : 0;
}

void TextViewerAccessible::addSelection(int, int) {}

void TextViewerAccessible::removeSelection(int) {}

void TextViewerAccessible::setSelection(int, int, int) {}

int TextViewerAccessible::cursorPosition() const {
    const auto selected = viewer()->visibleSelection();
    // The caret is reported as the start of the visible selection, and as 0 when no selected text
    // is on screen.
    return selected ? selected->first : 0;
}

void TextViewerAccessible::setCursorPosition(int) {}

QString TextViewerAccessible::text(int startOffset, int endOffset) const {
    // Offsets index into visibleText(); for example, 2 and 5 on "abcdefg" give "cde".
    return viewer()->visibleText().mid(startOffset, endOffset - startOffset);
}

int TextViewerAccessible::characterCount() const {
    return static_cast<int>(viewer()->visibleText().size());
}

QRect TextViewerAccessible::characterRect(int offset) const {
    return viewer()->characterRect(offset);
}

int TextViewerAccessible::offsetAtPoint(const QPoint& point) const {
    return viewer()->offsetAt(point);
}

void TextViewerAccessible::scrollToSubstring(int, int) {}

QString TextViewerAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One run without attributes spans the whole text.
    static_cast<void>(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

} // namespace viewer
