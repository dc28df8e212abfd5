// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

class QObject;

namespace platform {

// Opens a file as the desktop does: a program (a regular file the owner may
// execute) is started in its own folder; anything else opens in the desktop's
// default application for its type. Never waits; false when nothing started.
bool OpenWithDesktop(const std::string& path);

// As OpenWithDesktop, and `notOpened` runs later (on this thread, while
// `context` lives) when no program took the file: the desktop's opener
// (xdg-open) is missing or ended with a failure, as it does for a type no
// program is set for.
void OpenWithDesktopWatched(const std::string& path, QObject* context,
                            std::function<void()> notOpened);

// Opens an address such as "https://..." or "mailto:..." in the desktop's
// program for its scheme. Never waits; false when nothing opened.
bool OpenAddressWithDesktop(const std::string& address);

} // namespace platform
