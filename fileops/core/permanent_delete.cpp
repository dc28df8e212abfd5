// SPDX-License-Identifier: GPL-3.0-or-later
#include "permanent_delete.h"

#include "folder_names.h"
#include "paths.h"
#include "system_reason.h"
#include "unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileops {
namespace {

void Fail(const std::string& path, int error, std::vector<DeleteFailure>& failures) {
    failures.push_back({path, error, SystemReason(error)});
}

void Remove(int folderFd, const std::string& name, const std::string& path,
            std::vector<DeleteFailure>& failures) {
    struct stat info {};
    // AT_SYMLINK_NOFOLLOW examines a link itself, so a link to a folder is unlinked like a file
    // and its target is never entered.
    if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return Fail(path, errno, failures);
    }
    if (!S_ISDIR(info.st_mode)) {
        if (::unlinkat(folderFd, name.c_str(), 0) != 0) Fail(path, errno, failures);
        return;
    }
    // Counting the failures before the contents tells afterwards whether anything inside was
    // refused.
    const std::size_t failedBefore = failures.size();
    const UniqueFd folder(OpenSubfolder(folderFd, name));
    if (!folder.valid()) return Fail(path, errno, failures);
    std::vector<std::string> names;
    // A read error is recorded, but the names read before it are still removed.
    if (const int error = ReadEntryNames(folder.get(), names); error != 0) {
        Fail(path, error, failures);
    }
    // Children are reached through the open folder descriptor; the path strings serve only for
    // failure messages.
    for (const auto& child : names)
        Remove(folder.get(), child, platform::JoinPath(path, child), failures);
    // A folder whose contents were refused is not empty: that was said already.
    if (::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) != 0 && failures.size() == failedBefore) {
        Fail(path, errno, failures);
    }
}

} // namespace

std::vector<DeleteFailure> DeletePermanently(const std::string& path) {
    std::vector<DeleteFailure> failures;
    // With a trailing separator removed, "dir/" splits into its parent and "dir" instead of an
    // empty name.
    const std::string entry = platform::WithoutTrailingSeparator(path);
    const auto [folder, name] = platform::SplitPath(entry);
    // Empty, "." and ".." are refused with EINVAL before anything is touched.
    if (name.empty() || name == "." || name == "..") {
        Fail(entry, EINVAL, failures);
        return failures;
    }
    // O_PATH suffices because the parent serves only as the base of the *at calls.
    const UniqueFd parent(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!parent.valid()) {
        Fail(entry, errno, failures);
        return failures;
    }
    Remove(parent.get(), name, entry, failures);
    return failures;
}

} // namespace fileops
