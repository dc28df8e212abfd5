// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomic_file.h"

#include "no_replace_rename.h"
#include "paths.h"
#include "temporary_name.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

// Tries before giving up on finding a free temporary name.
constexpr int kNameTries = 100;

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Whether /proc shows this very file is the same for the whole process, so
// it is checked once.
bool ProcLinkUsable(int fd) {
    static const bool usable = CanLinkThroughProc(fd);
    return usable;
}

} // namespace

AtomicFile::AtomicFile(std::string targetPath, TemporaryFile kind)
    : m_targetPath(std::move(targetPath)), m_kind(kind) {
    auto [folder, name] = SplitPath(m_targetPath);
    m_targetName = std::move(name);
    m_folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folderFd < 0) Fail(errno);
    m_ownsFolder = true;
    if (const int error = Create(m_targetName); error != 0) {
        ::close(m_folderFd);
        Fail(error);
    }
}

AtomicFile::AtomicFile(int folderFd, TemporaryFile kind) : m_folderFd(folderFd), m_kind(kind) {}

AtomicFile::~AtomicFile() {
    Discard();
    if (m_ownsFolder) ::close(m_folderFd);
}

int AtomicFile::Create(const std::string& finalName) {
    Discard();
    if (m_kind == TemporaryFile::UnnamedWherePossible && CreateUnnamed()) return 0;
    return CreateNamed(finalName);
}

// Any failure here (no O_TMPFILE in the kernel or the file system, no /proc)
// leaves the named file to try, which reports a real fault itself.
bool AtomicFile::CreateUnnamed() {
    m_fd = ::openat(m_folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd >= 0 && ProcLinkUsable(m_fd)) return true;
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    return false;
}

int AtomicFile::CreateNamed(const std::string& finalName) {
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        std::string name = TemporaryName(finalName);
        auto removed = std::make_unique<RemovedOnSignal>(m_folderFd, name);
        m_fd = ::openat(m_folderFd, name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            removed->Arm();
            m_tempName = std::move(name);
            m_removedOnSignal = std::move(removed);
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// linkat(fd, "", ..., AT_EMPTY_PATH) would need CAP_DAC_READ_SEARCH; the
// /proc form needs no privilege. A link never replaces an entry.
int AtomicFile::LinkUnder(const std::string& name) const {
    const std::string source = ProcFdPath(m_fd);
    if (::linkat(AT_FDCWD, source.c_str(), m_folderFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    return errno;
}

// A link cannot replace a file, so an unnamed file gets a fresh hidden name
// first and is renamed over the old entry right after.
int AtomicFile::LinkUnderTemporaryName(const std::string& finalName) {
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        std::string name = TemporaryName(finalName);
        auto removed = std::make_unique<RemovedOnSignal>(m_folderFd, name);
        const int linked = LinkUnder(name);
        if (linked == EEXIST) continue;
        if (linked != 0) return linked;
        removed->Arm();
        m_tempName = std::move(name);
        m_removedOnSignal = std::move(removed);
        return 0;
    }
    return EEXIST;
}

void AtomicFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void AtomicFile::KeepModeAndTime(unsigned mode, const struct timespec& modified) {
    m_keepMetadata = true;
    m_mode = mode;
    m_modified = modified;
}

void AtomicFile::Commit() {
    struct stat existing {};
    mode_t mode = ::fstatat(m_folderFd, m_targetName.c_str(), &existing, 0) == 0
                      ? (existing.st_mode & 07777)
                      : NewFileMode();
    if (m_keepMetadata) {
        mode = static_cast<mode_t>(m_mode);
        const struct timespec times[2] = {{0, UTIME_OMIT}, m_modified};
        if (::futimens(m_fd, times) != 0) Fail(errno);
    }
    if (::fchmod(m_fd, mode) != 0) Fail(errno);
    if (const int error = Publish(m_targetName, true); error != 0) Fail(error);
}

// The descriptor is closed before the file takes its name where it can be: a
// write error that only the close reports then leaves the old entry in place.
int AtomicFile::Publish(const std::string& name, bool replace) {
    if (m_tempName.empty()) {
        if (!replace) {
            const int linked = LinkUnder(name);
            return linked == 0 ? Close() : linked;
        }
        if (const int linked = LinkUnderTemporaryName(name); linked != 0) return linked;
    }
    if (const int closed = Close(); closed != 0) return closed;
    const int error =
        replace
            ? (::renameat(m_folderFd, m_tempName.c_str(), m_folderFd, name.c_str()) == 0 ? 0
                                                                                         : errno)
            : RenameWithoutReplacing(m_folderFd, m_tempName, m_folderFd, name);
    if (error != 0) return error;
    m_tempName.clear();
    m_removedOnSignal.reset();
    return 0;
}

int AtomicFile::Close() {
    if (m_fd < 0) return 0;
    return ::close(std::exchange(m_fd, -1)) == 0 ? 0 : errno;
}

void AtomicFile::Discard() noexcept {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_tempName.empty()) ::unlinkat(m_folderFd, m_tempName.c_str(), 0);
    m_tempName.clear();
    m_removedOnSignal.reset();
}

void AtomicFile::Fail(int error) const {
    throw std::system_error(error, std::generic_category(), m_targetPath);
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    AtomicFile file(path);
    file.Write(bytes);
    file.Commit();
}

} // namespace platform
