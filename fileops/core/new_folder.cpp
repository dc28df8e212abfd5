// SPDX-License-Identifier: GPL-3.0-or-later
#include "new_folder.h"

#include "paths.h"

#include <cerrno>
#include <sys/stat.h>

namespace fileops {

std::string NewFolderName(int number) {
    const std::string base = "新規ﾌｫﾙﾀﾞ";
    // Numbers of 1 and below all give the bare name; 3 gives the name with "(3)" appended.
    return number <= 1 ? base : base + "(" + std::to_string(number) + ")";
}

NewFolderResult CreateNewFolder(const std::string& folder) {
    for (int number = 1; number <= kLastNewFolderNumber; ++number) {
        const std::string name = NewFolderName(number);
        // mkdir is the test itself: success claims the name, EEXIST moves on to the next number,
        // and any other error ends the loop at once with that errno.
        if (::mkdir(platform::JoinPath(folder, name).c_str(), 0777) == 0) return {name, 0};
        if (errno != EEXIST) return {{}, errno};
    }
    // Reached only when all 99 names exist.
    return {{}, EEXIST};
}

} // namespace fileops
