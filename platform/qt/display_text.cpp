// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_text.h"

#include "shown_names.h"

namespace platform {

QString DisplayText(const std::string& bytes) {
    // fromStdString reads the text that ShownText returns as UTF-8.
    return QString::fromStdString(ShownText(bytes));
}

} // namespace platform
