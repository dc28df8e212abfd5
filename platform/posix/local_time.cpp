// SPDX-License-Identifier: GPL-3.0-or-later
#include "local_time.h"

namespace platform {

std::string FormatLocalTime(std::time_t time) {
    std::tm local{};
    // A zero time stands for no time and gives an empty string.
    if (time == 0 || !localtime_r(&time, &local)) return {};
    char text[32];
    // strftime returns 0 when the text does not fit in 32 bytes.
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) == 0) return {};
    return text;
}

} // namespace platform
