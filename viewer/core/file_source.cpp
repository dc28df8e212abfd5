// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_source.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace viewer {
namespace {

// Wraps an errno value in std::system_error with the generic category, so code() and what()
// describe the POSIX error.
[[noreturn]] void ThrowErrno(int error) {
    throw std::system_error(error, std::generic_category());
}

} // namespace

FileSource::FileSource(const std::string& path) {
    // Non-blocking, so that opening a fifo cannot hang before it is refused.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0) ThrowErrno(errno);
    struct stat status {};
    int error = 0;
    // A failed fstat or a file that is not regular closes the descriptor before throwing. A
    // constructor that throws never reaches the destructor.
    if (::fstat(m_fd, &status) != 0) {
        error = errno;
    } else if (S_ISDIR(status.st_mode)) {
        error = EISDIR;
    } else if (!S_ISREG(status.st_mode)) {
        // A fifo or a device ends up here with ENOTSUP.
        error = ENOTSUP;
    }
    if (error != 0) {
        ::close(m_fd);
        ThrowErrno(error);
    }
    // The size is taken once. ReadAt does not consult it, so a later change in size only shows in
    // what pread returns.
    m_size = static_cast<std::uint64_t>(status.st_size);
}

FileSource::~FileSource() {
    ::close(m_fd);
}

std::size_t FileSource::ReadAt(std::uint64_t offset, std::span<char> buffer) const {
    std::size_t done = 0;
    // pread may return fewer bytes than asked for, so it is called again until the buffer is full.
    // pread does not move a shared file offset, which lets several threads read at once.
    while (done < buffer.size()) {
        const ssize_t got = ::pread(m_fd, buffer.data() + done, buffer.size() - done,
                                    static_cast<off_t>(offset + done));
        // A read interrupted by a signal is retried rather than ended.
        if (got < 0 && errno == EINTR) continue;
        // Zero means end of file. Any other error ends the loop with the bytes read so far, and
        // the errno is not passed on.
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

} // namespace viewer
