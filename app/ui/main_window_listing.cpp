// SPDX-License-Identifier: GPL-3.0-or-later
// RefreshFileList: the folder into the list, the status labels and the focus.

#include "main_window.h"

#include "display_text.h"
#include "file_mask.h"
#include "file_sorting.h"
#include "folder_watcher.h"
#include "free_space.h"
#include "message_box.h"
#include "name_filter.h"
#include "path_mask_boxes.h"
#include "paths.h"
#include "system_reason.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeView>
#include <cerrno>

namespace app {
namespace {

using filelist::FileRow;

// The pattern that means no filter: a FilterName ending in it lists the whole folder, and other
// patterns prune the entries.
constexpr const char* kAllFiles = "*.*";
// "%1" the folder's path, "%2" the system's reason.
constexpr const char* kFolderGoneFormat = "ﾌｫﾙﾀﾞｰが見つかりません。\n%1";
constexpr const char* kFolderUnreadableFormat = "ﾌｫﾙﾀﾞｰを読み込めません。\n%1\n%2";

// Maps a one-letter sort key to a sort kind from 1 to 5 by its place in NSTDA, so "S" gives 2 and
// "A" gives 5; any other key, or a key of another length, keeps the current kind.
int SortKindOf(const std::string& sortKey, int current) {
    static const std::string keys = "NSTDA";
    if (sortKey.size() != 1 || keys.find(sortKey[0]) == std::string::npos) return current;
    return static_cast<int>(keys.find(sortKey[0])) + 1;
}

// A sort kind outside 1..5 leaves the type name out, and any direction other than "D" is shown as
// ascending.
QString SortLabelText(int sortKind, const std::string& sortDirection) {
    static const char* const names[] = {" 名前", " サイズ", " 種類", " 更新日時", " 属性"};
    QString text = "ソートタイプ：";
    if (sortKind >= 1 && sortKind <= 5) text += names[sortKind - 1];
    return text + (sortDirection == "D" ? "   向き： 降順" : "   向き： 昇順");
}

// An empty string when FreeBytes gives no value, so the count label then ends without a free-space
// part.
QString FreeSpaceOf(const std::string& folder) {
    const auto bytes = filelist::FreeBytes(folder);
    return bytes ? QString::fromStdString(filelist::FreeSpaceText(*bytes)) : QString();
}

FileRow ParentRow() {
    FileRow row;
    row.kind = FileRow::Kind::Parent;
    row.name = "..";
    row.caption = "..";
    return row;
}

} // namespace

// Three paths: ResortOnly re-sorts the rows already in the model; otherwise the folder of
// FilterName is read, filtered and masked; in both, FinishListing sorts and writes the labels.
void MainWindow::RefreshFileList(bool KeepFilter, bool KeepPosition, bool ResortOnly) {
    std::vector<FileRow> files;
    if (ResortOnly) {
        // The model rows hold ".." and the folders in front, FolderCount of them from the last
        // full listing, so dropping that many leaves only the file rows to sort again;
        // m_folderRows still holds the folders.
        RememberKeptCaption(KeepPosition);
        files = m_model->TakeRows();
        files.erase(files.begin(),
                    files.begin() + std::min<std::size_t>(m_state.FolderCount, files.size()));
        FinishListing(std::move(files), false, KeepPosition);
        return;
    }
    // A trailing separator is dropped first so that later joins and root checks see one form of
    // the path.
    m_state.CurrentDir = platform::WithoutTrailingSeparator(m_state.CurrentDir);
    if (!KeepFilter) m_state.FilterName = platform::JoinPath(m_state.CurrentDir, kAllFiles);
    RememberKeptCaption(KeepPosition);
    // Watched before it is read, so that no change between the two is missed.
    const std::string watched = m_state.CurrentDir;
    m_watcher->Watch(watched);
    std::vector<filelist::FolderEntry> entries;
    const bool listed = ReadListedFolder(entries);
    // ReadListedFolder may have moved CurrentDir to a fallback folder; that folder is then watched
    // too.
    if (m_state.CurrentDir != watched) m_watcher->Watch(m_state.CurrentDir);
    if (!listed) return;
    m_model->SetRows({});
    m_folderRows.clear();
    // With an empty current folder the list is left empty and FinishListing is not reached, so no
    // labels or refresh signal follow.
    if (m_state.CurrentDir.empty()) return;
    FillRows(std::move(entries), files);
    FinishListing(std::move(files), true, KeepPosition);
}

// Remembers the name in the lowest selected row, not the current one, so a multi-row selection
// comes back at its top row.
void MainWindow::RememberKeptCaption(bool keepPosition) {
    m_state.KeptCaption.clear();
    if (!keepPosition) return;
    const auto selected = m_fileList->selectionModel()->selectedRows();
    if (selected.isEmpty()) return;
    int first = selected.first().row();
    for (const auto& index : selected)
        first = std::min(first, index.row());
    m_state.KeptCaption = m_model->Row(first).name;
}

// Reads the folder of FilterName. A folder that cannot be read is reported:
// the list goes back to the folder it showed, or, when that is the one gone,
// to the nearest folder above it; the listed folder that merely cannot be
// read now keeps its rows. A filter that matches nothing empties the list.
// Returns false when the listing ends there.
bool MainWindow::ReadListedFolder(std::vector<filelist::FolderEntry>& entries) {
    auto [folder, pattern] = platform::SplitPath(m_state.FilterName);
    const int error = filelist::ReadFolder(folder, entries);
    if (error != 0) {
        // ENOENT or ENOTDIR means the folder no longer exists; any other error is shown with the
        // system's reason text.
        const bool gone = error == ENOENT || error == ENOTDIR;
        const QString path = platform::DisplayText(folder);
        platform::ShowStop(
            this, "Tornwel",
            gone ? QString(kFolderGoneFormat).arg(path)
                 : QString(kFolderUnreadableFormat)
                       .arg(path, platform::DisplayText(fileops::SystemReason(error))));
        const std::string fallback = FallbackFolder(folder, error);
        // No fallback means the listed folder just cannot be read now: CurrentDir returns to it,
        // the path box shows it again and the old rows stay in the model.
        if (fallback.empty()) {
            m_state.CurrentDir = m_listedDir;
            m_boxes->ShowPath(m_state.CurrentDir);
            emit FileListRefreshed();
            return false;
        }
        // The fallback folder is read afresh, and the pattern becomes all files since the old
        // filter named the folder that failed.
        ReadNearestFolder(fallback, entries);
        m_boxes->ShowPath(m_state.CurrentDir);
        m_boxes->PushPathHistory();
        pattern = kAllFiles;
    }
    if (pattern != kAllFiles) {
        const fileops::FilterPattern filter(pattern);
        std::erase_if(entries, [&](const auto& entry) { return !filter.Matches(entry.name); });
    }
    // Only a real filter that matches nothing ends the listing; an empty folder read with all
    // files goes on and lists only its folders and "..".
    if (entries.empty() && pattern != kAllFiles) {
        ShowNothingMatches();
        return false;
    }
    // Updated only on success, so m_listedDir always names the last folder that was read.
    m_listedDir = m_state.CurrentDir;
    return true;
}

// A failed folder other than the listed one falls back to the listed one; if the listed one failed
// and is gone, or nothing was listed yet, its parent is tried; otherwise the result is empty.
std::string MainWindow::FallbackFolder(const std::string& failed, int error) const {
    if (failed != m_listedDir && !m_listedDir.empty()) return m_listedDir;
    const bool gone = error == ENOENT || error == ENOTDIR;
    if (gone || m_listedDir.empty()) return platform::SplitPath(failed).first;
    return {};
}

// Climbs one level per failed read until a folder reads or the root is reached; for /a/b/c with
// /a/b unreadable and /a readable, it stops at /a.
void MainWindow::ReadNearestFolder(std::string folder,
                                   std::vector<filelist::FolderEntry>& entries) {
    for (;;) {
        entries.clear();
        // At the root the loop stops even when the read failed, leaving entries empty.
        if (filelist::ReadFolder(folder, entries) == 0 || platform::IsRootPath(folder)) break;
        folder = platform::SplitPath(folder).first;
    }
    m_state.CurrentDir = folder;
    m_state.FilterName = platform::JoinPath(folder, kAllFiles);
}

void MainWindow::ShowNothingMatches() {
    m_model->SetRows({});
    m_folderRows.clear();
    m_state.FileCount = 0;
    m_state.FolderCount = 0;
    m_pathLabel->setText(platform::DisplayText(m_state.FilterName));
    m_countLabel->setText("0 files " + FreeSpaceOf(m_state.CurrentDir));
    emit FileListRefreshed();
}

void MainWindow::FillRows(std::vector<filelist::FolderEntry>&& entries,
                          std::vector<FileRow>& files) {
    m_state.FileCount = 0;
    m_state.FolderCount = 0;
    // Only the first five parts of the mask are copied into MaskParts; the mask object itself
    // still holds all parts.
    const filelist::FileMask mask(m_state.FileMask);
    m_state.MaskParts = {};
    for (std::size_t i = 0; i < std::min<std::size_t>(mask.parts().size(), 5); ++i) {
        m_state.MaskParts[i] = mask.parts()[i];
    }
    // Room for the folders and ".." too: they go in front of the files later.
    files.reserve(entries.size() + 1);
    for (auto& entry : entries) {
        FileRow row;
        row.caption = platform::DisplayText(entry.name);
        row.name = std::move(entry.name);
        row.modified = entry.modified;
        row.attributes = entry.attributes;
        // Folders are counted and kept aside before the mask test, so a mask never hides a folder.
        if (entry.folder) {
            row.kind = FileRow::Kind::Folder;
            m_folderRows.push_back(std::move(row));
            ++m_state.FolderCount;
            continue;
        }
        if (!mask.Passes(row.name)) continue;
        row.size = entry.size;
        row.type = m_types.FileTypeName(row.name, entry.program);
        files.push_back(std::move(row));
        ++m_state.FileCount;
    }
    entries = {}; // the entries are rows now: free them before sorting
    // Folders are always sorted by name, whatever sort kind the files use.
    filelist::SortByName(m_folderRows);
    m_state.TypeTableLast = m_types.TypeTableLast();
}

// The common tail: sort the files, put the folders and ".." back in front,
// write the labels and focus a row.
void MainWindow::FinishListing(std::vector<FileRow> files, bool fullListing, bool keepPosition) {
    // SortKey is mapped again on each listing, so a changed key takes effect on a resort too.
    m_state.SortKind = SortKindOf(m_state.SortKey, m_state.SortKind);
    filelist::SortFileRows(files, m_state.SortKind, m_state.SortDirection == "D", *m_model);
    // ".." and the folders go in front, in the files' own storage.
    const bool parentRow = !platform::IsRootPath(m_state.CurrentDir);
    files.insert(files.begin(), m_folderRows.begin(), m_folderRows.end());
    if (parentRow) files.insert(files.begin(), ParentRow());
    // ".." is counted as a folder only on a full listing, because a resort keeps FolderCount from
    // the full listing, which already counts it; a non-root folder with 3 subfolders ends at 4
    // either way.
    if (parentRow && fullListing) ++m_state.FolderCount;
    m_model->SetRows(std::move(files));
    WriteStatusLabels();
    FocusAfterListing(keepPosition);
    emit FileListRefreshed();
}

void MainWindow::WriteStatusLabels() {
    const std::string& folder = m_state.CurrentDir;
    m_pathLabel->setText(platform::DisplayText(platform::JoinPath(folder, m_state.FileMask)));
    // Outside the root FolderCount includes "..", so one is taken off for the label: 4 counted
    // shows as 3 folders.
    const int folders =
        platform::IsRootPath(folder) ? m_state.FolderCount : m_state.FolderCount - 1;
    m_countLabel->setText(QString("%1 Files ( +%2 Folder) %3")
                              .arg(m_state.FileCount)
                              .arg(folders)
                              .arg(FreeSpaceOf(folder)));
    m_sortLabel->setText(SortLabelText(m_state.SortKind, m_state.SortDirection));
}

void MainWindow::FocusAfterListing(bool keepPosition) {
    int target = -1;
    if (keepPosition && !m_state.KeptCaption.empty())
        target = m_model->FindName(m_state.KeptCaption);
    // Folders and ".." fill rows 0 to FolderCount - 1, so FolderCount is the row of the first
    // file, for example row 4 after ".." and 3 folders.
    if (target < 0 && m_state.FileCount != 0) target = m_state.FolderCount;
    // Without files, row 0 is chosen, which is ".." when the folder is not the root.
    if (target < 0 && m_state.FolderCount > 0) target = 0;
    if (target >= 0) SelectOnlyItem(target);
}

} // namespace app
