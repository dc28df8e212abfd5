// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit_bytes.h"

#include "display_text.h"

#include <QLineEdit>
#include <QVariant>

namespace extapps {
namespace {

// This dynamic property holds the bytes last set and is stored on the edit itself.
constexpr const char* kBytesProperty = "shownBytes";

} // namespace

void SetEditBytes(QLineEdit& edit, const std::string& bytes) {
    edit.setProperty(kBytesProperty, QByteArray::fromStdString(bytes));
    edit.setText(platform::DisplayText(bytes));
}

std::string EditBytes(const QLineEdit& edit) {
    const std::string shown = edit.property(kBytesProperty).toByteArray().toStdString();
    // Unchanged text returns the stored bytes; typing even one character makes the whole text come
    // back as UTF-8.
    if (edit.text() == platform::DisplayText(shown)) return shown;
    return edit.text().toStdString();
}

} // namespace extapps
