// SPDX-License-Identifier: GPL-3.0-or-later
#include "folder_reader.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace filelist {
namespace {

std::uint8_t AttributesOf(const std::string& name, const struct stat& info) {
    std::uint8_t attributes = 0;
    // Only the owner's write bit is checked, whoever runs the program; Archive is never set here.
    if (!(info.st_mode & S_IWUSR)) attributes |= ReadOnly;
    if (!name.empty() && name[0] == '.') attributes |= Hidden;
    // Devices, sockets, pipes, and dangling links (examined without following) are marked System.
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) attributes |= System;
    return attributes;
}

} // namespace

int ReadFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
    // closedir runs on every return, the early error one included.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir) return errno;
    const int fd = ::dirfd(dir.get());
    errno = 0;
    while (const dirent* raw = ::readdir(dir.get())) {
        const char* name = raw->d_name;
        // Compares bytes so that "." and ".." are skipped but names such as "..a" are kept.
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        FolderEntry entry;
        entry.name = name;
        struct stat info {};
        // Links are followed first; when the target is missing, the link itself is examined, so a
        // dangling link becomes a non-folder entry marked System.
        if (::fstatat(fd, name, &info, 0) != 0 &&
            ::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            // Vanished between reading and examining: a file row of zero size.
            info = {};
            // A regular, owner-writable mode gives no R and no S letter.
            info.st_mode = S_IFREG | S_IWUSR;
        }
        entry.folder = S_ISDIR(info.st_mode);
        entry.program = S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR);
        entry.attributes = AttributesOf(entry.name, info);
        // Folders always show size 0, whatever st_size holds for them.
        entry.size = entry.folder ? 0 : static_cast<std::uint64_t>(info.st_size);
        entry.modified = info.st_mtime;
        entries.push_back(std::move(entry));
        errno = 0; // only readdir's own failure ends the listing with an error
    }
    // readdir returns null both at the end, leaving errno at 0, and on failure, when it sets
    // errno.
    return errno == 0 ? 0 : errno;
}

std::string AttributeLetters(std::uint8_t attributes) {
    std::string letters;
    if (attributes & ReadOnly) letters += 'R';
    if (attributes & Hidden) letters += 'H';
    if (attributes & System) letters += 'S';
    if (attributes & Archive) letters += 'A';
    return letters;
}

} // namespace filelist
