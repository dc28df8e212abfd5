// SPDX-License-Identifier: GPL-3.0-or-later
#include "system_reason.h"

#include <system_error>

namespace fileops {

// The generic category reads the value as an errno number, so 0 and unknown values still get some
// text.
std::string SystemReason(int error) {
    return std::generic_category().message(error);
}

} // namespace fileops
