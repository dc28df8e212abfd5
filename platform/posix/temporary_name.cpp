// SPDX-License-Identifier: GPL-3.0-or-later
#include "temporary_name.h"

#include <climits>
#include <cstdio>
#include <random>
#include <string_view>
#include <sys/stat.h>

namespace platform {
namespace {

constexpr std::string_view kTempMarker = ".tornwel-";
constexpr std::size_t kRandomLength = 6;

} // namespace

std::string TemporaryName(const std::string& finalName) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Seeded once per thread, so threads never share or race on one generator.
    thread_local std::mt19937_64 random{std::random_device{}()};
    // This is the room left for the final name after the leading dot, the 9-character marker and 6
    // random letters. With Linux's NAME_MAX of 255 it is 255 - 1 - 9 - 6 = 239 bytes.
    const std::size_t room = NAME_MAX - 1 - kTempMarker.size() - kRandomLength;
    std::string name = "." + finalName.substr(0, room);
    name += kTempMarker;
    for (std::size_t i = 0; i < kRandomLength; ++i)
        name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

std::string ProcFdPath(int fd) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    return path;
}

bool CanLinkThroughProc(int fd) {
    struct stat open {};
    struct stat viaProc {};
    // Matching device and inode proves that the /proc path leads to this descriptor's file, not
    // merely that some path exists there.
    return ::fstat(fd, &open) == 0 && ::stat(ProcFdPath(fd).c_str(), &viaProc) == 0 &&
           open.st_dev == viaProc.st_dev && open.st_ino == viaProc.st_ino;
}

} // namespace platform
