// SPDX-License-Identifier: GPL-3.0-or-later
#include "background_thread.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

int OwnNiceness() {
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
}

// Only the thread that asks runs in the background; asking again changes nothing.
TEST(BackgroundThread, LowersOnlyTheCallingThread) {
    const int before = OwnNiceness();
    int inside = 0, again = 0;
    std::thread worker([&] {
        platform::RunInBackground();
        inside = OwnNiceness();
        platform::RunInBackground();
        again = OwnNiceness();
    });
    worker.join();
    EXPECT_GE(inside, 3);
    EXPECT_GT(inside, before);
    EXPECT_EQ(again, inside);
    EXPECT_EQ(OwnNiceness(), before);
}

} // namespace
