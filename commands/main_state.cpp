// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_state.h"

namespace app {

// An empty set matches nothing, so CharNotInSet is then true for every character.
bool CharInSet(char typed, std::string_view set) {
    return set.find(typed) != std::string_view::npos;
}

bool CharNotInSet(char typed, std::string_view set) {
    return !CharInSet(typed, set);
}

} // namespace app
