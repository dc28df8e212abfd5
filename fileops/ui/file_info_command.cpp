// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_info_command.h"

#include "file_info_dialog.h"
#include "file_list_model.h"
#include "fileops_texts.h"
#include "message_box.h"

namespace fileopsui {

// Only references are kept; the host, type table and image list must outlive the command. The
// dialog is made on the first click.
FileInfoCommand::FileInfoCommand(app::CommandHost& host, filelist::TypeTable& types,
                                 const filelist::ImageList& images, QObject* parent)
    : QObject(parent), m_host(host), m_types(types), m_images(images) {}

// Defined here, where FileInfoDialog is complete, so the unique_ptr can delete it.
FileInfoCommand::~FileInfoCommand() = default;

void FileInfoCommand::FileInfoClick() {
    const auto rows = m_host.SelectedRows();
    // Zero rows or several rows both get the stop box; the information is for one entry only.
    if (rows.size() != 1) {
        m_host.state().MsgAnswer = platform::ShowStop(m_host.hostWindow(), fileops::kConfirmCaption,
                                                      fileops::kSingleSelectionMessage);
        return;
    }
    // A row of the Parent kind is ignored without a message.
    if (rows.front()->kind == filelist::FileRow::Kind::Parent) return;
    // The dialog finds its entry through SelectedName and CurrentDir in the shared state, so the
    // name must be set before Open.
    m_host.state().SelectedName = rows.front()->name;
    m_host.RememberWindowRect();
    // Made once, then reused by every later click.
    if (!m_dialog) m_dialog = std::make_unique<FileInfoDialog>(m_host, m_types, m_images);
    m_dialog->Open();
}

} // namespace fileopsui
