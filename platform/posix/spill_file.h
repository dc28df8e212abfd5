// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

// A file without a name in any folder, gone when it is closed (also when the
// process dies), for data too large to keep in memory: written in pieces and
// mapped back while it is read. What is mapped counts as the process's
// memory; what is not stays in the system's file cache or on disk.
class SpillFile final {
  public:
    // One in `folder` (created when missing); nullptr when the system refuses.
    static std::unique_ptr<SpillFile> Open(const std::string& folder);
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    // Writes `size` bytes at `offset`; false when they could not all be written.
    bool Write(std::size_t offset, const void* data, std::size_t size);
    // The bytes at `offset` (a multiple of the page size), readable and
    // writable, changes going to the file; nullptr when they cannot be mapped.
    void* Map(std::size_t offset, std::size_t size);
    static void Unmap(void* at, std::size_t size);

  private:
    explicit SpillFile(int fd) : m_fd(fd) {}
    int m_fd;
};

// Where such files go: $XDG_CACHE_HOME/tornwel, or ~/.cache/tornwel, which
// is on disk where /tmp may be memory.
std::string SpillFolder();

} // namespace platform
