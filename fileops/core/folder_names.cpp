// SPDX-License-Identifier: GPL-3.0-or-later
#include "folder_names.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace fileops {

int ReadEntryNames(int folderFd, std::vector<std::string>& names) {
    // Reopening "." gives fdopendir a descriptor of its own, which closedir later closes, so the
    // caller's folderFd stays open with its read position untouched.
    const int own = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0) return errno;
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::fdopendir(own), &::closedir);
    if (!folder) {
        // errno is saved before close, which may change it, and `own` is closed here because
        // fdopendir took no ownership of it.
        const int error = errno;
        ::close(own);
        return error;
    }
    // readdir returns null both at the end and on error, so errno is cleared before each call. A
    // nonzero value afterwards is an error, and the names read so far stay in `names`.
    errno = 0;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
        errno = 0;
    }
    return errno;
}

int OpenSubfolder(int folderFd, const std::string& name) {
    return ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace fileops
