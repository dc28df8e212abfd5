// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_commands.h"

#include "display_text.h"
#include "entry_rename.h"
#include "failure_list.h"
#include "file_information.h"
#include "file_list_model.h"
#include "fileops_texts.h"
#include "group_rename_dialog.h"
#include "message_box.h"
#include "name_edit_delegate.h"
#include "paths.h"
#include "rename_dialog.h"
#include "rename_refusal.h"
#include "typed_name.h"

#include <QLineEdit>
#include <QTimer>
#include <QTreeView>

namespace fileopsui {

using filelist::FileRow;

// The delegate is a child of the list, which deletes it. Its two handlers route the start and the
// end of an in-place edit to ListView1Editing and ListView1Edited.
RenameCommands::RenameCommands(app::CommandHost& host, filelist::TypeTable& types, QObject* parent)
    : QObject(parent), m_host(host), m_types(types) {
    QTreeView* list = host.fileList();
    auto* delegate =
        new NameEditDelegate({[this](int) { ListView1Editing(); },
                              [this](int row, const QString& text) { ListView1Edited(row, text); }},
                             list);
    list->setItemDelegateForColumn(filelist::NameColumn, delegate);
    // A double click opens the row; a click on the name of the selected row edits it.
    list->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

RenameCommands::~RenameCommands() = default;

void RenameCommands::ListView1Editing() {
    m_host.state().InPlaceEditing = true;
}

// InPlaceEditing is cleared first, so every path out leaves it false. For a row "a.txt" in
// "/data", OutputName is "/data/" joined with the name NameForText gives. Renamed updates the row
// in place, Refused reports the reason and reopens the editor, and other outcomes leave the list
// as it is.
void RenameCommands::ListView1Edited(int row, const QString& text) {
    app::MainState& state = m_host.state();
    const FileRow& edited = m_host.fileModel()->Row(row);
    state.InPlaceEditing = false;
    // The parent row ".." is never renamed.
    if (edited.kind == FileRow::Kind::Parent) return;
    state.SelectedName = edited.name;
    const std::string newName = NameForText(text, edited.name);
    state.OutputName = platform::JoinPath(state.CurrentDir, newName);
    const auto result = fileops::RenameInPlace(state.CurrentDir, state.SelectedName, newName);
    if (result.outcome == fileops::InPlaceOutcome::Renamed) {
        ShowRenamed(row, newName);
    } else if (result.outcome == fileops::InPlaceOutcome::Refused) {
        // Once the edit has ended: the list's editor is still being closed
        // while this runs.
        QTimer::singleShot(
            0, this, [this, oldName = edited.name, newName, text, rename = result.rename] {
                // The lambda holds copies of the names and the typed text, since the edited row
                // reference may no longer be valid when it runs.
                m_host.state().MsgAnswer = ShowRenameRefusal(m_host.hostWindow(), newName, rename);
                ResumeEditing(oldName, text);
            });
    }
}

// The row is found by name because the list may have been read again since the edit. The typed
// text is put back into the reopened editor so it can be corrected rather than typed again.
void RenameCommands::ResumeEditing(const std::string& name, const QString& text) {
    const int row = m_host.fileModel()->FindName(name);
    if (row < 0) return; // gone meanwhile
    QTreeView* list = m_host.fileList();
    m_host.SelectOnlyItem(row);
    const QModelIndex index = m_host.fileModel()->index(row, filelist::NameColumn);
    list->edit(index);
    if (auto* editor = qobject_cast<QLineEdit*>(list->indexWidget(index))) editor->setText(text);
}

// No selection gives a stop message, one row gives the single rename dialog, and several rows give
// the group rename.
void RenameCommands::NameChgClick() {
    const auto rows = m_host.SelectedRows();
    if (rows.empty()) {
        m_host.state().MsgAnswer = platform::ShowStop(m_host.hostWindow(), fileops::kConfirmCaption,
                                                      fileops::kSelectEntryMessage);
        return;
    }
    if (rows.size() == 1) {
        RenameSelectedRow(rows.front()->name);
        return;
    }
    // Names, not rows: the list may be read again while a dialog is open.
    std::vector<std::string> names;
    for (const FileRow* row : rows)
        names.push_back(row->name);
    RenameRows(names);
}

void RenameCommands::RenameSelectedRow(const std::string& name) {
    m_host.state().SelectedName = name;
    if (name == "..") return;
    AskNewName(name);
}

// The group dialog is built once and kept. EachInTurn asks for every name through the rename
// dialog. The other kinds compute a name with GroupRenamedName and pass over an entry when none
// comes back.
void RenameCommands::RenameRows(const std::vector<std::string>& names) {
    m_host.RememberWindowRect();
    if (!m_groupDialog) m_groupDialog = std::make_unique<GroupRenameDialog>(m_host.hostWindow());
    const auto kind = m_groupDialog->Ask(m_host.state());
    if (!kind) return;
    FailureList failures;
    for (const std::string& name : names) {
        m_host.state().SelectedName = name;
        if (name == "..") continue;
        if (*kind == fileops::GroupRenameKind::EachInTurn) {
            AskNewName(name);
            continue;
        }
        const auto newName = fileops::GroupRenamedName(*kind, name);
        if (!newName) continue;
        // A name that cannot be given is passed over, and named at the end.
        const std::string& folder = m_host.state().CurrentDir;
        const auto result = fileops::RenameEntry(folder, name, *newName);
        // Unchanged is not a failure. Any other outcome but Renamed is recorded with the entry's
        // full path and the refusal reason.
        if (result.outcome != fileops::RenameOutcome::Renamed &&
            result.outcome != fileops::RenameOutcome::Unchanged) {
            failures.Add(platform::JoinPath(folder, name),
                         RenameRefusalReason(*newName, result).toStdString());
        }
    }
    // The list is read once after the whole loop, and the failures are shown only after that, so
    // the list already shows what was renamed.
    m_host.RefreshFileList(false, false, false);
    if (!failures.empty()) failures.Show(m_host.hostWindow(), fileops::kNotRenamedHeading);
}

// The rename dialog is built once and reused, and it calls TryRename with each name given.
std::optional<std::string> RenameCommands::AskNewName(const std::string& oldName) {
    m_host.RememberWindowRect();
    if (!m_renameDialog) m_renameDialog = std::make_unique<RenameDialog>(m_host.hostWindow());
    return m_renameDialog->Ask(oldName, m_host.state(), [this, oldName](const std::string& name) {
        return TryRename(oldName, name);
    });
}

// Unchanged counts as success. A refusal is reported over the rename dialog and gives false. A
// rename updates the row found by the old name, if it is still listed.
bool RenameCommands::TryRename(const std::string& oldName, const std::string& newName) {
    const auto result = fileops::RenameEntry(m_host.state().CurrentDir, oldName, newName);
    if (result.outcome == fileops::RenameOutcome::Unchanged) return true;
    if (result.outcome != fileops::RenameOutcome::Renamed) {
        m_host.state().MsgAnswer = ShowRenameRefusal(m_renameDialog.get(), newName, result);
        return false;
    }
    const int row = m_host.fileModel()->FindName(oldName);
    if (row >= 0) ShowRenamed(row, newName);
    return true;
}

// The row is copied, changed and put back with ReplaceRow rather than reading the folder again.
// Only a file has its type worked out again from the new name. If its information cannot be read,
// the old type stays. TypeTableLast is copied to the state after the lookup.
void RenameCommands::ShowRenamed(int row, const std::string& newName) {
    filelist::FileListModel& model = *m_host.fileModel();
    FileRow renamed = model.Row(row);
    renamed.name = newName;
    renamed.caption = platform::DisplayText(newName);
    if (renamed.kind == FileRow::Kind::File) {
        int error = 0;
        const auto entry = fileops::ReadFileInformation(
            platform::JoinPath(m_host.state().CurrentDir, newName), error);
        if (entry && !entry->folder) renamed.type = m_types.FileTypeName(newName, entry->program);
        m_host.state().TypeTableLast = m_types.TypeTableLast();
    }
    model.ReplaceRow(row, std::move(renamed));
}

} // namespace fileopsui
