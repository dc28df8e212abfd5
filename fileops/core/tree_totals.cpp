// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree_totals.h"

#include "folder_names.h"
#include "unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace fileops {
namespace {

// Walks depth first and adds into the one shared totals. One descriptor is kept open per folder
// level. A folder itself adds nothing; only the entries below it count.
void AddTree(int folderFd, const std::string& name, const std::function<bool()>& stop,
             TreeTotals& totals) {
    struct stat info {};
    // An entry that has vanished or cannot be stat'ed is skipped. AT_SYMLINK_NOFOLLOW makes a link
    // count as a file of its own, never as its target.
    if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (!S_ISDIR(info.st_mode)) {
        ++totals.files;
        // Only regular files add bytes; links, devices and pipes count as files of size zero.
        if (S_ISREG(info.st_mode)) totals.bytes += static_cast<std::uint64_t>(info.st_size);
        return;
    }
    const UniqueFd folder(OpenSubfolder(folderFd, name));
    std::vector<std::string> names;
    if (!folder.valid() || ReadEntryNames(folder.get(), names) != 0) return;
    for (const auto& child : names) {
        // Checked before each child, so a stop leaves the totals covering exactly what was seen so
        // far.
        if (stop && stop()) return;
        AddTree(folder.get(), child, stop, totals);
    }
}

} // namespace

TreeTotals CountTree(int folderFd, const std::string& name, const std::function<bool()>& stop) {
    TreeTotals totals;
    AddTree(folderFd, name, stop, totals);
    return totals;
}

} // namespace fileops
