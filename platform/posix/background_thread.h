// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// Lowers the calling thread's scheduling priority, as work in the background
// of a window should be: when the window's thread wakes, it gets a processor
// at once instead of waiting for a share among busy threads. Where the
// system refuses, the thread goes on as it was.
void RunInBackground();

} // namespace platform
