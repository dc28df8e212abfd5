// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops_fixtures.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileops_test {
namespace {

// Once per process: later mounts stay inside it and vanish with it.
bool EnterPrivateMountNamespace() {
    // The static is set once per process, and its result, a failure included, is reused. unshare
    // gives this process its own mount table, and marking every mount private keeps later mounts
    // from reaching the parent namespace.
    static const bool entered = ::unshare(CLONE_NEWNS) == 0 &&
                                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return entered;
}

} // namespace

// The mount point may already exist, so the mkdir result is ignored. The tmpfs is mounted only if
// the private namespace was entered, and m_mounted tells the destructor whether to unmount.
ScratchTmpfs::ScratchTmpfs(std::string mountPoint, const std::string& options)
    : m_mountPoint(std::move(mountPoint)) {
    ::mkdir(m_mountPoint.c_str(), 0755);
    m_mounted = EnterPrivateMountNamespace() &&
                ::mount("tmpfs", m_mountPoint.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

ScratchTmpfs::~ScratchTmpfs() {
    // MNT_DETACH unmounts even while files inside are still open.
    if (m_mounted) ::umount2(m_mountPoint.c_str(), MNT_DETACH);
}

UnwritableFolder::UnwritableFolder(std::string path) : m_path(std::move(path)) {
    // If the folder cannot be made 0555, m_ok stays false and the test skips.
    if (::chmod(m_path.c_str(), 0555) != 0) return;
    // A non-root user is stopped by the missing write bit alone; root ignores it, so the immutable
    // flag is also needed.
    if (::geteuid() != 0) {
        m_ok = true;
        return;
    }
    m_immutable = SetImmutable(true);
    m_ok = m_immutable;
}

UnwritableFolder::~UnwritableFolder() {
    // The immutable flag is cleared first, because an immutable folder refuses the chmod that
    // follows.
    if (m_immutable) SetImmutable(false);
    ::chmod(m_path.c_str(), 0755);
}

// Reads the inode flags, changes only the immutable bit, and writes them back. The descriptor is
// closed once it is open, whether the ioctls succeed or not.
bool UnwritableFolder::SetImmutable(bool on) const {
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the test
    // process.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; the hard limit stays at its old value, so the destructor can
    // raise the soft limit back.
    const struct rlimit limit = {bytes, m_old.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}

ScopedEnv::ScopedEnv(std::string name, const char* value) : m_name(std::move(name)) {
    // The old value is copied before setenv or unsetenv, since those may change the storage getenv
    // points to. m_had records whether the variable existed, so the destructor restores or removes
    // it.
    if (const char* old = std::getenv(m_name.c_str())) {
        m_had = true;
        m_old = old;
    }
    if (value) {
        ::setenv(m_name.c_str(), value, 1);
    } else {
        ::unsetenv(m_name.c_str());
    }
}

ScopedEnv::~ScopedEnv() {
    if (m_had) {
        ::setenv(m_name.c_str(), m_old.c_str(), 1);
    } else {
        ::unsetenv(m_name.c_str());
    }
}

// Byte i is seed plus i modulo 61, so seed 'A' gives 'A', 'B', ... and 'A' again at byte 61; two
// seeds give two different files.
std::string Content(std::size_t size, char seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + static_cast<char>(i % 61));
    return bytes;
}

} // namespace fileops_test
