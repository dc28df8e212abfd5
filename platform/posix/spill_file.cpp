// SPDX-License-Identifier: GPL-3.0-or-later
#include "spill_file.h"

#include "paths.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

// Opens an unnamed file in `folder`: O_TMPFILE where the file system has it,
// else a named one that is removed at once.
int OpenUnnamed(const std::string& folder) {
    // O_TMPFILE opens the folder itself and creates a file with no entry in it; mode 0600 leaves
    // it readable and writable by the owner only.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Only the errors that mean O_TMPFILE is not supported here fall through to the named
    // fallback. Any other failure, such as EACCES or ENOENT, returns -1 with open's errno kept.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    std::string name = folder + "/spill-XXXXXX";
    // mkostemp replaces the six X's inside `name` in place, so the unlink below removes exactly
    // the file it created.
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    // Removing the name at once leaves the descriptor as the file's only reference, so its data
    // goes when the descriptor is closed.
    if (named >= 0) ::unlink(name.c_str());
    return named;
}

} // namespace

std::unique_ptr<SpillFile> SpillFile::Open(const std::string& folder) {
    // The folder is made first, so both ways of opening below find it.
    ForceFolderPath(folder);
    const int fd = OpenUnnamed(folder);
    if (fd < 0) return nullptr;
    return std::unique_ptr<SpillFile>(new SpillFile(fd));
}

SpillFile::~SpillFile() {
    ::close(m_fd);
}

bool SpillFile::Write(std::size_t offset, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // pwrite may write fewer bytes than asked. The loop advances the pointer, the offset and
        // the remaining size by what went out: with 10 bytes asked and 6 written, the next call
        // writes 4 bytes at offset + 6.
        const ssize_t written = ::pwrite(m_fd, bytes, size, static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR) continue;
        // A return of 0 for a nonzero size would otherwise loop forever, so it counts as a failure
        // like any other error.
        if (written <= 0) return false;
        bytes += written;
        offset += static_cast<std::size_t>(written);
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void* SpillFile::Map(std::size_t offset, std::size_t size) {
    // MAP_SHARED carries writes through the mapping into the file; mmap refuses an offset that is
    // not page-aligned.
    void* at =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, static_cast<off_t>(offset));
    return at == MAP_FAILED ? nullptr : at;
}

void SpillFile::Unmap(void* at, std::size_t size) {
    ::munmap(at, size);
}

std::string SpillFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // Only an absolute XDG_CACHE_HOME is used; an empty or relative one falls through to HOME.
    if (cache && *cache == '/') return JoinPath(cache, "tornwel");
    const char* home = std::getenv("HOME");
    // With HOME unset or empty, the folder becomes /tmp/.cache/tornwel.
    return JoinPath(home && *home ? home : "/tmp", ".cache/tornwel");
}

} // namespace platform
