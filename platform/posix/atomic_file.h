// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "removed_on_signal.h"

#include <ctime>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// How the data waits in the target's folder until it gets its name.
enum class TemporaryFile {
    // An unnamed file (O_TMPFILE) where the file system has them: whatever
    // ends the process, nothing is left behind. Elsewhere a named one.
    UnnamedWherePossible,
    // A hidden named file ".NAME.tornwel-XXXXXX", removed when the object is
    // destroyed before the file is published and by SIGINT, SIGTERM and SIGHUP.
    Named,
};

// A file written under a temporary name in its folder and given its final
// name in one step, so that readers never see a half-written file and a
// failure or a cancel leaves the folder as it was, an old file untouched.
// Every file the program writes goes through it. Nothing here syncs the data
// to the disk; a caller that removes the source afterwards syncs fd() itself.
//
// It is used in one of two ways:
// - at a path: the constructor creates the file, Write and Commit throw
//   std::system_error, and Commit replaces the target;
// - in an open folder, for callers that report errno values: Create, then
//   writing through fd() (copy_file_range fills it), then Publish, with or
//   without replacing an entry of the name.
class AtomicFile final {
  public:
    explicit AtomicFile(std::string targetPath,
                        TemporaryFile kind = TemporaryFile::UnnamedWherePossible);
    // Creates nothing before Create. `folderFd` must stay open while the
    // object lives.
    explicit AtomicFile(int folderFd, TemporaryFile kind = TemporaryFile::UnnamedWherePossible);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates an empty file, readable and writable by the owner only, in
    // place of one not yet published. `finalName` is the name it is meant to
    // get (a named temporary file is called after it). Returns 0 or the errno
    // value.
    int Create(const std::string& finalName);
    // The file, open for reading and writing until it is published.
    int fd() const { return m_fd; }

    void Write(std::string_view bytes);
    // Gives the file these permissions and this modification time on Commit
    // (a copy keeps its source's).
    void KeepModeAndTime(unsigned mode, const struct timespec& modified);
    // Renames the written file over the target. The file gets the target's
    // permissions when it existed, else those of a new file.
    void Commit();
    const std::string& targetPath() const { return m_targetPath; }

    // Gives the written file the name `name` in the folder. Without `replace`
    // an existing entry of that name is never touched: EEXIST is returned and
    // the file keeps waiting, ready for another name. With `replace` the file
    // takes the place of an existing entry in one step. The file keeps the
    // permissions it has. Returns 0 or the errno value; after 0 the object
    // holds nothing more.
    int Publish(const std::string& name, bool replace);

  private:
    bool CreateUnnamed();
    int CreateNamed(const std::string& finalName);
    int LinkUnder(const std::string& name) const;
    int LinkUnderTemporaryName(const std::string& finalName);
    int Close();
    void Discard() noexcept;
    [[noreturn]] void Fail(int error) const;

    std::string m_targetPath;
    std::string m_targetName;
    int m_folderFd = -1;
    bool m_ownsFolder = false;
    TemporaryFile m_kind;
    int m_fd = -1;
    // The name of the temporary file while it has one (always for a named
    // file; for an unnamed one between linking and renaming on replacing).
    std::string m_tempName;
    std::unique_ptr<RemovedOnSignal> m_removedOnSignal;
    bool m_keepMetadata = false;
    unsigned m_mode = 0;
    struct timespec m_modified {};
};

// Writes a whole file through AtomicFile.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

} // namespace platform
