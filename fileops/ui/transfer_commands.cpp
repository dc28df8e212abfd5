// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer_commands.h"

#include "copy_move_dialog.h"
#include "display_text.h"
#include "file_list_model.h"
#include "fileops_texts.h"
#include "message_box.h"
#include "new_folder.h"
#include "paths.h"
#include "system_reason.h"
#include "transfer_texts.h"
#include "trash_entries.h"

#include <QTreeView>
#include <ctime>

namespace fileopsui {

TransferCommands::TransferCommands(app::CommandHost& host, QObject* parent)
    : QObject(parent), m_host(host) {}

TransferCommands::~TransferCommands() = default;

std::optional<std::vector<std::string>> TransferCommands::SelectedNames() {
    const auto rows = m_host.SelectedRows();
    if (rows.empty()) {
        // The box's answer is kept in the shared state, and the nullopt tells callers the refusal
        // was already shown.
        m_host.state().MsgAnswer = platform::ShowStop(m_host.hostWindow(), fileops::kConfirmCaption,
                                                      fileops::kSelectEntryMessage);
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const auto* row : rows) {
        // The parent row is dropped, so a selection of only ".." gives an empty list with no
        // message.
        if (row->kind != filelist::FileRow::Kind::Parent) names.push_back(row->name);
    }
    return names;
}

void TransferCommands::tlbtnDelClick() {
    const auto names = SelectedNames();
    if (!names || names->empty()) return;
    // False when the user declined the trash; the list is then left as it is.
    if (!TrashEntries(m_host, *names)) return;
    m_host.RefreshFileList(false, true, false);
}

void TransferCommands::tlbtnCopyClick() {
    OpenCopyMoveDialog(false);
}

void TransferCommands::tlbtnMoveClick() {
    OpenCopyMoveDialog(true);
}

void TransferCommands::OpenCopyMoveDialog(bool move) {
    const auto names = SelectedNames();
    if (!names) return;
    // The mode is recorded as soon as any row is selected, before the check that skips an empty
    // name list.
    m_host.state().MoveMode = move;
    if (names->empty()) return;
    if (!m_copyMoveDialog) m_copyMoveDialog = std::make_unique<CopyMoveDialog>(m_host);
    m_host.RememberWindowRect();
    m_copyMoveDialog->Open(*names);
}

// The folder is made under the first free name and its row appended at the
// end of the list, where the user types its final name in place.
void TransferCommands::tlbtnNewFdClick() {
    app::MainState& state = m_host.state();
    const fileops::NewFolderResult made = fileops::CreateNewFolder(state.CurrentDir);
    // An empty name is how CreateNewFolder reports failure; the message is followed by the
    // system's reason for made.error.
    if (made.name.empty()) {
        state.MsgAnswer =
            platform::ShowStop(m_host.hostWindow(), kErrorCaption,
                               fileops::kNewFolderFailedMessage +
                                   platform::DisplayText(fileops::SystemReason(made.error)));
        return;
    }
    state.OutputName = platform::JoinPath(state.CurrentDir, made.name);
    filelist::FileRow row;
    row.name = made.name;
    row.caption = platform::DisplayText(made.name);
    row.kind = filelist::FileRow::Kind::Folder;
    // Only name, caption, kind and time are filled; the row's other fields keep their default
    // values.
    row.modified = std::time(nullptr);
    filelist::FileListModel& model = *m_host.fileModel();
    model.AppendRow(std::move(row));
    // The appended row is the last one, rowCount minus one, and becomes the only selection before
    // its name cell opens for editing.
    const int last = model.rowCount() - 1;
    m_host.SelectOnlyItem(last);
    m_host.fileList()->edit(model.index(last, filelist::NameColumn));
}

} // namespace fileopsui
