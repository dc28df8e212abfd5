// SPDX-License-Identifier: GPL-3.0-or-later
#include "copy_engine.h"

#include "atomic_file.h"
#include "file_data_copy.h"
#include "fileops_texts.h"
#include "folder_identity.h"
#include "folder_names.h"
#include "no_replace_rename.h"
#include "paths.h"
#include "removal_batch.h"
#include "removed_on_signal.h"
#include "system_reason.h"
#include "tree_totals.h"
#include "unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fileops {
namespace {

// An entry by its open folder, with its path for the messages.
struct Place {
    // An open descriptor of the folder that holds the entry; name is relative to it.
    int folder;
    std::string name;
    // Used only for messages, failures and child paths, never to open anything.
    std::string path;
    // Compared with the target's device to choose between a rename and a copy.
    dev_t device; // of the folder

    // childFolder is this entry opened as a folder; the child's path is built from this one.
    Place Child(int childFolder, dev_t childDevice, const std::string& childName) const {
        return {childFolder, childName, platform::JoinPath(path, childName), childDevice};
    }
};

// Skipped is a No to a conflict; Cancelled stops every loop on its way up.
enum class Step { Done, Skipped, Failed, Cancelled };

// Errors after which every further write to the destination fails as well.
bool StopsEverything(int error) {
    // Fail sets m_stopped on these, and Stopping then ends the rest of the run as Failed.
    return error == ENOSPC || error == EDQUOT || error == EROFS || error == EIO;
}

std::uint64_t SizeOf(const struct stat& info) {
    // Only regular files count bytes; folders and links count 0.
    return S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
}

bool SameEntry(const struct stat& a, const struct stat& b) {
    // The same device and inode: the target is the source itself, reached through another name.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int ReadLink(const Place& from, std::size_t sizeHint, std::string& target) {
    // readlinkat neither ends the text with a NUL nor says when it cut it, so a result as long as
    // the buffer may be cut. The buffer starts one byte above the hint and doubles until the
    // result is shorter: a hint of 10 gives 11, and a link that grew to 15 returns 11 and retries
    // with 22.
    std::size_t size = sizeHint + 1;
    for (;;) {
        target.resize(size);
        const ssize_t got = ::readlinkat(from.folder, from.name.c_str(), target.data(), size);
        if (got < 0) return errno;
        if (static_cast<std::size_t>(got) < size) {
            target.resize(static_cast<std::size_t>(got));
            return 0;
        }
        size *= 2;
    }
}

std::string TemporaryLinkName(const std::string& name) {
    thread_local std::mt19937_64 random{std::random_device{}()};
    // A hidden name from at most 200 characters of the name and a number below 1,000,000, from a
    // generator seeded once per thread. If the name exists, symlinkat fails and that error is
    // reported.
    return "." + name.substr(0, 200) + ".tornwel-" + std::to_string(random() % 1000000);
}

class TransferRun final {
  public:
    TransferRun(TransferKind kind, const TransferOptions& options,
                const TransferCallbacks& callbacks, const std::atomic<bool>& cancelled)
        : m_move(kind == TransferKind::Move), m_renameWithin(!options.moveByCopy),
          m_callbacks(callbacks), m_cancelled(cancelled) {}

    TransferReport Run(const std::vector<std::string>& sources, const std::string& destination);

  private:
    struct Source {
        // Position in the caller's list, so each outcome goes back to its own slot.
        std::size_t index;
        std::string path;
        std::string folder;
        std::string name;
    };

    std::vector<Source> CheckSources(const std::vector<std::string>& sources,
                                     const std::string& destination, TransferReport& report);
    void CountTotals(const std::vector<Source>& sources);
    TransferOutcome TransferSource(const Source& source, int destination, dev_t device,
                                   const std::string& destinationPath);
    void NameNotDone(const Source& source, const std::string& targetPath,
                     std::size_t failuresBefore);
    bool CopiedAsItsFile(const Place& from, struct stat& info) const;
    Step TransferEntry(const Place& from, const Place& to, RemovalBatch& removals,
                       bool selected = false);
    std::optional<Step> SettleExisting(const Place& from, const Place& to, const struct stat& info,
                                       RemovalBatch& removals, bool& replace);
    Step MoveByRename(const Place& from, const Place& to, const struct stat& info, bool replace,
                      bool& otherDevice);
    Step CopyFolder(const Place& from, const Place& to, const struct stat& info, bool merge,
                    RemovalBatch& removals);
    Step CopyFolderContents(const Place& from, const Place& to, int sourceFd, int targetFd,
                            dev_t targetDevice, bool& everythingMoved);
    Step CopyFile(const Place& from, const Place& to, const struct stat& info, bool replace,
                  RemovalBatch& removals, bool throughLink = false);
    Step CopyLink(const Place& from, const Place& to, const struct stat& info, bool replace,
                  RemovalBatch& removals);
    int PublishLink(const std::string& target, const Place& to, bool replace);
    std::optional<ConflictAnswer> Ask(const Place& from, const Place& to, const struct stat& info,
                                      const struct stat& existing);

    std::optional<Step> Stopping() const;
    Step Fail(const std::string& path, int error);
    Step Refuse(const std::string& path, const std::string& reason);
    void Flush(RemovalBatch& removals);
    void PassOver(const Place& from, const struct stat& info);
    void Report();

    const bool m_move;
    const bool m_renameWithin;
    const TransferCallbacks& m_callbacks;
    const std::atomic<bool>& m_cancelled;
    bool m_stopped = false; // after an error every later write would share
    // Set by a Cancel answer; from then on it counts like the shared cancel flag.
    bool m_answeredCancel = false;
    // Set by YesToAll; later conflicts are answered Yes without asking.
    bool m_replaceAll = false;
    TransferProgress m_progress;
    std::vector<TransferFailure> m_failures;
    FileDataCopier m_copier;
};

TransferReport TransferRun::Run(const std::vector<std::string>& sources,
                                const std::string& destination) {
    TransferReport report;
    // Every outcome starts Failed, so a destination that cannot be opened leaves all of them
    // Failed.
    report.outcomes.assign(sources.size(), TransferOutcome::Failed);
    // Opened once; its descriptor is the base of every target path, and its device is compared
    // with each source folder's.
    const UniqueFd target(::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat targetInfo {};
    if (!target.valid() || ::fstat(target.get(), &targetInfo) != 0) {
        // A single failure for the destination; no source is tried.
        Fail(destination, errno);
    } else {
        // Sources are checked, the totals counted and reported once, and only then is anything
        // written, so the progress has its totals from the start.
        const std::vector<Source> checked = CheckSources(sources, destination, report);
        CountTotals(checked);
        Report();
        for (const Source& source : checked) {
            report.outcomes[source.index] =
                TransferSource(source, target.get(), targetInfo.st_dev, destination);
        }
    }
    report.failures = std::move(m_failures);
    report.progress = m_progress;
    // Cancelling outranks failures; otherwise any failure makes the run Failed.
    if (Stopping() == Step::Cancelled) {
        report.status = TransferStatus::Cancelled;
    } else if (!report.failures.empty()) {
        report.status = TransferStatus::Failed;
    }
    return report;
}

// The refusals that need no writing: a name that is no entry, a source in
// the destination itself, a folder into itself.
std::vector<TransferRun::Source> TransferRun::CheckSources(const std::vector<std::string>& sources,
                                                           const std::string& destination,
                                                           TransferReport& report) {
    std::vector<Source> checked;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // "dir/" would otherwise split into a folder and an empty name.
        const std::string path = platform::WithoutTrailingSeparator(sources[i]);
        auto [folder, name] = platform::SplitPath(path);
        struct stat info {};
        if (name.empty() || name == "." || name == "..") {
            Fail(path, EINVAL);
        } else if (::lstat(path.c_str(), &info) != 0) {
            Fail(path, errno);
        } else if (IsSameFolder(folder, destination)) {
            Refuse(path, destination + kSameFolderSuffix);
        } else if (S_ISDIR(info.st_mode) && IsSameOrInside(destination, path)) {
            Refuse(path, kIntoItselfReason);
        } else {
            checked.push_back({i, path, std::move(folder), std::move(name)});
            continue;
        }
        report.outcomes[i] = TransferOutcome::Failed;
    }
    return checked;
}

void TransferRun::CountTotals(const std::vector<Source>& sources) {
    // CountTree stops early when the run is cancelled.
    const auto stop = [this] { return m_cancelled.load(std::memory_order_relaxed); };
    for (const Source& source : sources) {
        const UniqueFd folder(::open(source.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        // A folder that cannot be opened is not counted; TransferSource reports it when it gets
        // there.
        if (!folder.valid()) continue;
        TreeTotals totals = CountTree(folder.get(), source.name, stop);
        struct stat info {};
        // A selected link to a file counts the file's size, as TransferEntry will copy the file.
        // The device given is 0 because CopiedAsItsFile does not read it.
        if (::fstatat(folder.get(), source.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            CopiedAsItsFile({folder.get(), source.name, source.path, 0}, info)) {
            totals.bytes = SizeOf(info);
        }
        m_progress.filesTotal += totals.files;
        m_progress.bytesTotal += totals.bytes;
    }
}

TransferOutcome TransferRun::TransferSource(const Source& source, int destination, dev_t device,
                                            const std::string& destinationPath) {
    // The failures from here on belong to this source; they decide its outcome and whether
    // NameNotDone adds a line.
    const std::size_t failuresBefore = m_failures.size();
    const std::string targetPath = platform::JoinPath(destinationPath, source.name);
    if (const auto stop = Stopping()) {
        // A source reached after a stopping error is not tried; it is named as not done.
        if (*stop == Step::Cancelled) return TransferOutcome::Cancelled;
        NameNotDone(source, targetPath, failuresBefore);
        return TransferOutcome::Failed;
    }
    const UniqueFd folder(::open(source.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) {
        Fail(source.path, errno);
        return TransferOutcome::Failed;
    }
    struct stat folderInfo {};
    ::fstat(folder.get(), &folderInfo);
    // Removals queued for this source are carried out by Flush only after the whole entry was gone
    // through.
    RemovalBatch removals(destination);
    const Step step = TransferEntry({folder.get(), source.name, source.path, folderInfo.st_dev},
                                    {destination, source.name, targetPath, device}, removals, true);
    Flush(removals);
    // A stopping error, in this source or below it, names the source unless one of its failures
    // already does.
    if (step != Step::Cancelled && Stopping() == Step::Failed) {
        NameNotDone(source, targetPath, failuresBefore);
    }
    if (step == Step::Cancelled) return TransferOutcome::Cancelled;
    // Any failure recorded for this source, including a removal reported by Flush, makes it Failed
    // even when the step was Done.
    if (step == Step::Failed || m_failures.size() != failuresBefore) return TransferOutcome::Failed;
    return step == Step::Skipped ? TransferOutcome::Skipped : TransferOutcome::Done;
}

// After an error that stops the transfer, every selected entry it did not
// finish is named, also when what failed was another entry or a file below
// this one: the report then tells what is missing at the destination.
void TransferRun::NameNotDone(const Source& source, const std::string& targetPath,
                              std::size_t failuresBefore) {
    for (std::size_t i = failuresBefore; i < m_failures.size(); ++i) {
        // Already named by one of its own failures, by source or target path.
        if (m_failures[i].path == source.path || m_failures[i].path == targetPath) return;
    }
    m_failures.push_back({source.path, 0, kNotDoneReason});
}

// A copy of a selected link to a file is a copy of the file, as cp makes it:
// a link copied to another place would point nowhere or somewhere else. On
// true, `info` describes the file.
bool TransferRun::CopiedAsItsFile(const Place& from, struct stat& info) const {
    // A move never follows a link: a moved link stays a link. A link to anything but a regular
    // file is copied as a link.
    if (m_move || !S_ISLNK(info.st_mode)) return false;
    struct stat target {};
    if (::fstatat(from.folder, from.name.c_str(), &target, 0) != 0 || !S_ISREG(target.st_mode)) {
        return false;
    }
    // From here on, size, mode and times are the file's.
    info = target;
    return true;
}

// `selected`: the entry is one of the sources given, not an entry below one.
Step TransferRun::TransferEntry(const Place& from, const Place& to, RemovalBatch& removals,
                                bool selected) {
    if (const auto stop = Stopping()) return *stop;
    struct stat info {};
    if (::fstatat(from.folder, from.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return Fail(from.path, errno);
    }
    // Only selected entries are followed; links found inside folders are copied as links.
    const bool throughLink = selected && CopiedAsItsFile(from, info);
    m_progress.currentName = from.path;
    Report();
    bool replace = false;
    // A returned Step means SettleExisting dealt with the entry; otherwise replace tells whether
    // the entry there may be overwritten.
    if (const auto settled = SettleExisting(from, to, info, removals, replace)) return *settled;
    // A rename that still reports another device leaves otherDevice set and falls through to
    // copying.
    if (m_move && m_renameWithin && from.device == to.device) {
        bool otherDevice = false;
        const Step moved = MoveByRename(from, to, info, replace, otherDevice);
        if (!otherDevice) return moved;
    }
    if (S_ISDIR(info.st_mode)) return CopyFolder(from, to, info, false, removals);
    if (S_ISLNK(info.st_mode)) return CopyLink(from, to, info, replace, removals);
    if (S_ISREG(info.st_mode)) return CopyFile(from, to, info, replace, removals, throughLink);
    // Devices, sockets and pipes are counted as passed and failed as unsupported.
    PassOver(from, info);
    return Fail(from.path, EOPNOTSUPP);
}

// An entry of the same name at the target: a folder merges with a folder, a
// file or link is replaced only when the user says so, and one kind never
// replaces the other. Nothing returned: go on, replacing when `replace`.
std::optional<Step> TransferRun::SettleExisting(const Place& from, const Place& to,
                                                const struct stat& info, RemovalBatch& removals,
                                                bool& replace) {
    struct stat existing {};
    // No entry of that name at the target: nothing to settle.
    if (::fstatat(to.folder, to.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::nullopt;
    }
    // Replacing the entry with itself would lose it.
    if (SameEntry(info, existing)) {
        PassOver(from, info);
        return Refuse(from.path, kSameFileReason);
    }
    const bool folder = S_ISDIR(info.st_mode);
    // Folder onto folder: the merge's step is the entry's result.
    if (folder && S_ISDIR(existing.st_mode)) return CopyFolder(from, to, info, true, removals);
    if (folder || S_ISDIR(existing.st_mode)) {
        PassOver(from, info);
        // ENOTDIR for a folder onto a non-folder, EISDIR for anything else onto a folder.
        return Fail(to.path, folder ? ENOTDIR : EISDIR);
    }
    const auto answer = Ask(from, to, info, existing);
    // Cancel is not counted as passed.
    if (!answer) return Step::Cancelled;
    if (*answer == ConflictAnswer::No) {
        PassOver(from, info);
        return Step::Skipped;
    }
    replace = true;
    return std::nullopt;
}

// A rename keeps everything of the entry; it only fails across mounts.
Step TransferRun::MoveByRename(const Place& from, const Place& to, const struct stat& info,
                               bool replace, bool& otherDevice) {
    // Counted before the rename, since the name is gone afterwards.
    const TreeTotals totals =
        S_ISDIR(info.st_mode) ? CountTree(from.folder, from.name, {}) : TreeTotals{1, SizeOf(info)};
    // Without replace, a rename that never replaces, so an entry that appeared after
    // SettleExisting looked is not overwritten.
    const int error =
        replace
            ? (::renameat(from.folder, from.name.c_str(), to.folder, to.name.c_str()) == 0 ? 0
                                                                                           : errno)
            : platform::RenameWithoutReplacing(from.folder, from.name, to.folder, to.name);
    if (error == EXDEV) {
        // No failure is recorded and no progress counted: the caller copies instead.
        otherDevice = true;
        return Step::Failed;
    }
    if (error != 0) {
        PassOver(from, info);
        return Fail(from.path, error);
    }
    m_progress.filesDone += totals.files;
    m_progress.bytesDone += totals.bytes;
    Report();
    return Step::Done;
}

Step TransferRun::CopyFolder(const Place& from, const Place& to, const struct stat& info,
                             bool merge, RemovalBatch& removals) {
    // Made with 0700 while it is filled; its own mode and times are set after the contents. A
    // merged folder keeps its existing mode and times.
    if (!merge && ::mkdirat(to.folder, to.name.c_str(), 0700) != 0) {
        const int error = errno;
        PassOver(from, info);
        return Fail(to.path, error);
    }
    const UniqueFd source(OpenSubfolder(from.folder, from.name));
    // errno is saved after each open, since the second open can overwrite it.
    const int sourceError = errno;
    const UniqueFd target(OpenSubfolder(to.folder, to.name));
    const int targetError = errno;
    if (!source.valid() || !target.valid()) {
        // Only a folder just made here is removed, and only while it is empty.
        if (!merge) ::unlinkat(to.folder, to.name.c_str(), AT_REMOVEDIR);
        PassOver(from, info);
        // The source side is blamed first when both failed.
        return source.valid() ? Fail(to.path, targetError) : Fail(from.path, sourceError);
    }
    struct stat targetInfo {};
    ::fstat(target.get(), &targetInfo);
    // Stays true only when every entry below was Done.
    bool everythingMoved = true;
    const Step step = CopyFolderContents(from, to, source.get(), target.get(), targetInfo.st_dev,
                                         everythingMoved);
    if (!merge) {
        // After the contents, which change the folder's time.
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        // The mask keeps the permission bits together with setuid, setgid and sticky. A failure
        // here returns Failed, so a moved folder is not queued for removal.
        if (::fchmod(target.get(), info.st_mode & 07777) != 0 ||
            ::futimens(target.get(), times) != 0) {
            return Fail(to.path, errno);
        }
    }
    // A folder with a skipped or failed entry stays at the source. It is queued in the parent's
    // batch, which is flushed after this folder's own batch has removed its children.
    if (m_move && step == Step::Done && everythingMoved) {
        removals.Add(from.folder, from.name, true, from.path);
    }
    return step;
}

Step TransferRun::CopyFolderContents(const Place& from, const Place& to, int sourceFd, int targetFd,
                                     dev_t targetDevice, bool& everythingMoved) {
    std::vector<std::string> names;
    // Nothing in the folder is tried when its names cannot be read.
    if (const int error = ReadEntryNames(sourceFd, names); error != 0) {
        everythingMoved = false;
        return Fail(from.path, error);
    }
    // The children's removals, flushed at the end of this folder, before the parent's batch can
    // remove the folder itself.
    RemovalBatch removals(targetFd);
    Step result = Step::Done;
    for (const auto& name : names) {
        const Step step = TransferEntry(from.Child(sourceFd, from.device, name),
                                        to.Child(targetFd, targetDevice, name), removals);
        if (step != Step::Done) everythingMoved = false;
        // A failed entry does not end the loop; only a cancel or a stopping error does.
        if (step == Step::Failed) result = Step::Failed;
        if (step == Step::Cancelled) {
            result = Step::Cancelled;
            break;
        }
        if (const auto stop = Stopping()) {
            result = *stop;
            break;
        }
    }
    Flush(removals);
    return result;
}

Step TransferRun::CopyFile(const Place& from, const Place& to, const struct stat& info,
                           bool replace, RemovalBatch& removals, bool throughLink) {
    // O_NOFOLLOW unless the selected link is copied as its file, so a link put there since fstatat
    // makes the open fail.
    const int follow = throughLink ? 0 : O_NOFOLLOW;
    const UniqueFd in(
        ::openat(from.folder, from.name.c_str(), O_RDONLY | follow | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    // The type is checked on the opened descriptor, and its stat is used from here on.
    if (!in.valid() || ::fstat(in.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
        // Not a regular file any more: it was replaced since it was examined.
        const int error =
            in.valid() && S_ISREG(opened.st_mode) ? errno : (in.valid() ? EINVAL : errno);
        PassOver(from, info);
        return Fail(from.path, error);
    }
    platform::AtomicFile out(to.folder);
    if (const int error = out.Create(to.name); error != 0) {
        PassOver(from, info);
        return Fail(to.path, error);
    }
    std::uint64_t copied = 0;
    // The callback adds to the progress and returns false once the run is stopping, which is how
    // Copy comes to return ECANCELED.
    const int error = m_copier.Copy(in.get(), out.fd(), opened.st_dev, to.device,
                                    [this, &copied](std::uint64_t bytes) {
                                        copied += bytes;
                                        m_progress.bytesDone += bytes;
                                        Report();
                                        return !Stopping();
                                    });
    if (error == ECANCELED) return *Stopping();
    // The bytes counted during the copy are taken back, and PassOver then adds the whole size
    // once: a 10 MB file that fails after 4 MB goes +4, -4, +10.
    m_progress.bytesDone -= copied;
    PassOver(from, info);
    // Space, quota, read-only and I/O errors are blamed on the target, other errors on the source.
    if (error != 0) return Fail(StopsEverything(error) ? to.path : from.path, error);
    const struct timespec times[2] = {opened.st_atim, opened.st_mtim};
    // Owner and group are kept only when moving as root; a failure there is ignored.
    if (m_move && ::geteuid() == 0) (void)::fchown(out.fd(), opened.st_uid, opened.st_gid);
    if (::fchmod(out.fd(), opened.st_mode & 07777) != 0 || ::futimens(out.fd(), times) != 0 ||
        (m_move && ::fsync(out.fd()) != 0)) {
        return Fail(to.path, errno);
    }
    // Publish comes last, after data, mode and times, and is where replace takes effect.
    if (const int published = out.Publish(to.name, replace); published != 0) {
        return Fail(to.path, published);
    }
    // The source is queued for removal only once the copy has been published.
    if (m_move) removals.Add(from.folder, from.name, false, from.path);
    return Step::Done;
}

Step TransferRun::CopyLink(const Place& from, const Place& to, const struct stat& info,
                           bool replace, RemovalBatch& removals) {
    // Counted first: the link is passed over whatever follows.
    PassOver(from, info);
    std::string target;
    // st_size of a link is the length of its target, used as the hint.
    if (const int error = ReadLink(from, static_cast<std::size_t>(info.st_size), target);
        error != 0) {
        return Fail(from.path, error);
    }
    if (const int error = PublishLink(target, to, replace); error != 0) return Fail(to.path, error);
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    // Not every file system keeps times of links; the link itself is what counts.
    ::utimensat(to.folder, to.name.c_str(), times, AT_SYMLINK_NOFOLLOW);
    if (m_move) removals.Add(from.folder, from.name, false, from.path);
    return Step::Done;
}

// A new link cannot replace anything; a replacing one is made under a hidden
// name and renamed over the old entry.
int TransferRun::PublishLink(const std::string& target, const Place& to, bool replace) {
    if (!replace) {
        // symlinkat fails when the name exists, so a plain link never replaces anything.
        return ::symlinkat(target.c_str(), to.folder, to.name.c_str()) == 0 ? 0 : errno;
    }
    const std::string temporary = TemporaryLinkName(to.name);
    platform::RemovedOnSignal removed(to.folder, temporary);
    if (::symlinkat(target.c_str(), to.folder, temporary.c_str()) != 0) return errno;
    // Armed only once the temporary link exists.
    removed.Arm();
    // The rename puts the new link over the old entry in one step.
    if (::renameat(to.folder, temporary.c_str(), to.folder, to.name.c_str()) == 0) return 0;
    const int error = errno;
    ::unlinkat(to.folder, temporary.c_str(), 0);
    return error;
}

// Nothing for Cancel, else Yes or No.
std::optional<ConflictAnswer> TransferRun::Ask(const Place& from, const Place& to,
                                               const struct stat& info,
                                               const struct stat& existing) {
    if (m_replaceAll) return ConflictAnswer::Yes;
    // Without a callback, every conflict is answered No.
    if (!m_callbacks.askConflict) return ConflictAnswer::No;
    const Conflict conflict{from.path,           to.path,
                            SizeOf(info),        SizeOf(existing),
                            info.st_mtim.tv_sec, existing.st_mtim.tv_sec};
    const ConflictAnswer answer = m_callbacks.askConflict(conflict);
    // Cancel also stops everything after this entry.
    if (answer == ConflictAnswer::Cancel) m_answeredCancel = true;
    // A cancel that came while the question was open counts as well.
    if (Stopping() == Step::Cancelled) return std::nullopt;
    if (answer == ConflictAnswer::YesToAll) m_replaceAll = true;
    // Yes and YesToAll both mean Yes for this entry.
    return answer == ConflictAnswer::No ? ConflictAnswer::No : ConflictAnswer::Yes;
}

std::optional<Step> TransferRun::Stopping() const {
    // A cancel outranks a stopping error.
    if (m_answeredCancel || m_cancelled.load(std::memory_order_relaxed)) return Step::Cancelled;
    if (m_stopped) return Step::Failed;
    return std::nullopt;
}

Step TransferRun::Fail(const std::string& path, int error) {
    if (StopsEverything(error)) m_stopped = true;
    // Refuse, by contrast, records error 0 with its own reason.
    m_failures.push_back({path, error, SystemReason(error)});
    return Step::Failed;
}

Step TransferRun::Refuse(const std::string& path, const std::string& reason) {
    m_failures.push_back({path, 0, reason});
    return Step::Failed;
}

void TransferRun::Flush(RemovalBatch& removals) {
    for (auto& failure : removals.Flush())
        m_failures.push_back(std::move(failure));
}

// The entry is dealt with, whether done, skipped or failed: the progress
// counts all of it.
void TransferRun::PassOver(const Place& from, const struct stat& info) {
    if (S_ISDIR(info.st_mode)) {
        // A passed folder counts its whole tree.
        const TreeTotals totals = CountTree(from.folder, from.name, {});
        m_progress.filesDone += totals.files;
        m_progress.bytesDone += totals.bytes;
    } else {
        m_progress.filesDone += 1;
        m_progress.bytesDone += SizeOf(info);
    }
    Report();
}

void TransferRun::Report() {
    if (m_callbacks.progress) m_callbacks.progress(m_progress);
}

} // namespace

Transfer::Transfer(TransferKind kind, std::vector<std::string> sources,
                   std::string destinationFolder, TransferOptions options)
    : m_kind(kind), m_sources(std::move(sources)),
      m_destination(platform::WithoutTrailingSeparator(std::move(destinationFolder))),
      m_options(options) {}

TransferReport Transfer::Run(const TransferCallbacks& callbacks) {
    // A fresh TransferRun for each call, so progress, failures and YesToAll do not carry over from
    // one Run to the next; only the cancel flag is shared.
    return TransferRun(m_kind, m_options, callbacks, m_cancelled).Run(m_sources, m_destination);
}

} // namespace fileops
