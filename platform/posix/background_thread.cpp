// SPDX-License-Identifier: GPL-3.0-or-later
#include "background_thread.h"

#include <sys/resource.h>
#include <unistd.h>

namespace platform {
namespace {

// A niceness well below the window's, yet enough that the work still gets
// a fair part of an idle processor.
constexpr int kBackgroundNiceness = 10;

} // namespace

void RunInBackground() {
    // On Linux a thread has a niceness of its own, set through its thread id.
    const int current = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    if (current < kBackgroundNiceness)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kBackgroundNiceness);
}

} // namespace platform
