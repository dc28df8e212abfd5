// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry_rename.h"

#include "no_replace_rename.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace fileops {

// Searching against std::string("/\0", 2) makes the set hold both "/" and the NUL byte, since a
// plain "/\0" literal would end at the NUL. A NUL would cut the name short at the system call, and
// a slash would reach into another folder.
bool IsValidEntryName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

RenameResult RenameEntry(const std::string& folder, const std::string& oldName,
                         const std::string& newName) {
    if (!IsValidEntryName(oldName) || !IsValidEntryName(newName)) {
        return {RenameOutcome::InvalidName, EINVAL};
    }
    // This runs only after both names pass the check, and before the folder is opened, so an equal
    // valid name gives Unchanged even when the folder cannot be opened.
    if (oldName == newName) return {RenameOutcome::Unchanged, 0};
    // The O_PATH descriptor only anchors both sides of the rename to the same folder, so the entry
    // cannot leave it.
    const int folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return {RenameOutcome::Failed, errno};
    const int error = platform::RenameWithoutReplacing(folderFd, oldName, folderFd, newName);
    ::close(folderFd);
    if (error == 0) return {RenameOutcome::Renamed, 0};
    // Only EEXIST becomes NameTaken; any other errno is passed on with Failed.
    return {error == EEXIST ? RenameOutcome::NameTaken : RenameOutcome::Failed, error};
}

InPlaceRenameResult RenameInPlace(const std::string& currentDir, const std::string& oldName,
                                  const std::string& text) {
    // ".." is caught here because IsValidEntryName would refuse it, so the parent row ends as
    // Unchanged, with nothing to tell the user.
    if (oldName == "..") return {InPlaceOutcome::Unchanged, "..", {RenameOutcome::Unchanged, 0}};
    const RenameResult rename = RenameEntry(currentDir, oldName, text);
    switch (rename.outcome) {
    case RenameOutcome::Renamed:
        return {InPlaceOutcome::Renamed, text, rename};
    case RenameOutcome::Unchanged:
        return {InPlaceOutcome::Unchanged, oldName, rename};
    // NameTaken, InvalidName and Failed all land here, and the row keeps its old caption.
    default:
        return {InPlaceOutcome::Refused, oldName, rename};
    }
}

} // namespace fileops
