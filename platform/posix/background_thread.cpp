// SPDX-License-Identifier: GPL-3.0-or-later
#include "background_thread.h"

#include <sys/resource.h>
#include <unistd.h>

namespace platform {
namespace {

// A little below the window's: enough that the window's thread takes a
// processor from the work when it wakes, little enough that the work keeps
// most of its share beside other programs (at 10 a busy machine starved it).
constexpr int kBackgroundNiceness = 3;

} // namespace

void RunInBackground() {
    // On Linux a thread has a niceness of its own, set through its thread id.
    const int current = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    if (current < kBackgroundNiceness)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kBackgroundNiceness);
}

} // namespace platform
