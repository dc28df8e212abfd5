// SPDX-License-Identifier: GPL-3.0-or-later
#include "copy_move_dialog.h"

#include "command_frame.h"
#include "display_text.h"
#include "failure_list.h"
#include "fileops_texts.h"
#include "folder_browser.h"
#include "folder_identity.h"
#include "message_box.h"
#include "paths.h"
#include "shown_names.h"
#include "system_reason.h"
#include "transfer_progress_dialog.h"
#include "transfer_texts.h"
#include "typed_char_filter.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

namespace fileopsui {
namespace {

// Fixed pixel sizes of the name list and of the narrow "..." browse button.
constexpr int kListWidth = 300;
constexpr int kListHeight = 150;
constexpr int kBrowseWidth = 28;

} // namespace

// Members are made in declaration order. m_history binds to *m_destinationBox, which is declared
// before it, so the box already exists; reordering the fields would break this. The history file
// lives in the host's settings folder and matches entries exactly.
CopyMoveDialog::CopyMoveDialog(app::CommandHost& host)
    : PassDialog(host, kCopyCaption, "PlusCopyForm"), m_nameHeading(new QLabel(this)),
      m_nameList(new QListWidget(this)), m_destinationLabel(new QLabel(this)),
      m_destinationBox(new QComboBox(this)),
      m_history(*m_destinationBox,
                platform::JoinPath(host.settingsFolder(), filelist::kPathListFile),
                filelist::HistoryMatch::Exact),
      m_browseButton(AddButton("...", "Button3")), m_okButton(AddButton("ＯＫ", "Button1")),
      m_cancelButton(AddButton("ｷｬﾝｾﾙ", "Button2")) {
    m_nameHeading->setObjectName("Label1");
    m_nameList->setObjectName("ListBox1");
    m_nameList->setAccessibleName("選択ファイル一覧");
    m_nameList->setFixedSize(kListWidth, kListHeight);
    m_nameList->setSelectionMode(QAbstractItemView::NoSelection);
    m_nameHeading->setBuddy(m_nameList);
    m_destinationLabel->setObjectName("Label2");
    m_destinationLabel->setBuddy(m_destinationBox);
    m_destinationBox->setObjectName("ComboBox1");
    // Typed characters on the folder-name refused list are turned away with the folder-name
    // message.
    new platform::TypedCharFilter(m_destinationBox, platform::TypedCharFilter::Rule::RefuseListed,
                                  platform::kFolderNameRefused, platform::kFolderNameMessage);
    m_browseButton->setFixedWidth(kBrowseWidth);
    m_browseButton->setAccessibleName("フォルダーの参照");

    auto* destination = new QHBoxLayout;
    destination->addWidget(m_destinationLabel);
    destination->addWidget(m_destinationBox, 1);
    destination->addWidget(m_browseButton);
    QVBoxLayout* layout = FixedLayout();
    layout->addWidget(m_nameHeading);
    layout->addWidget(m_nameList);
    layout->addLayout(destination);
    layout->addLayout(ButtonRow({m_okButton, m_cancelButton}));

    TieOkToBox(*m_destinationBox, *m_okButton, [this] { Button1Click(); });
    connect(m_browseButton, &QPushButton::clicked, this, &CopyMoveDialog::Button3Click);
    // Cancel rejects, which still passes through done() and so saves the history.
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The names are kept as raw bytes for RunTransfer, which joins each with the current folder; the
// list shows only their display text.
void CopyMoveDialog::Open(const std::vector<std::string>& names) {
    m_names = names;
    m_nameList->clear();
    for (const auto& name : m_names)
        m_nameList->addItem(platform::DisplayText(name));
    FormShow();
    // FormShow runs first, so the title, label and proposed destination match the current MoveMode
    // before the dialog appears.
    ShowCentred();
}

void CopyMoveDialog::FormShow() {
    const bool move = state().MoveMode;
    m_nameHeading->setText(kNameListHeading);
    setWindowTitle(move ? kMoveCaption : kCopyCaption);
    m_destinationLabel->setText(move ? kMoveDestinationLabel : kCopyDestinationLabel);
    m_destinationBox->setAccessibleName(m_destinationLabel->text());
    // OK starts disabled and is enabled here only when the loaded history has an entry to propose.
    m_okButton->setEnabled(false);
    // When Load returns false, the box starts empty and OK stays disabled.
    if (m_history.Load(this)) {
        const auto entries = m_history.Entries();
        // The front entry, the most recent destination, is proposed.
        m_history.SetText(entries.empty() ? std::string() : entries.front());
        m_okButton->setEnabled(!entries.empty());
    } else {
        m_history.SetText({});
    }
    m_destinationBox->setFocus();
}

// accept(), Cancel's reject() and Escape all end in done(), so the history is saved once for each
// close.
void CopyMoveDialog::done(int result) {
    m_history.Save(this);
    QDialog::done(result);
}

// An empty result from the chooser still replaces the box's text, but OK is then left as it was.
void CopyMoveDialog::Button3Click() {
    const std::string& current = state().CurrentDir;
    const std::string chosen =
        platform::BrowseForFolder(this, kBrowseTitle + platform::DisplayText(current), current);
    m_history.SetText(chosen);
    if (!chosen.empty()) m_okButton->setEnabled(true);
    m_destinationBox->setFocus();
}

void CopyMoveDialog::Button1Click() {
    // An empty box only takes the focus back; nothing is pushed and OK is not touched.
    if (m_destinationBox->currentText().isEmpty()) {
        m_destinationBox->setFocus();
        return;
    }
    // A refused destination is kept in the history too.
    m_history.Push(m_history.Text());
    // OK is disabled from here on. After a refusal, within this file only a non-empty browse
    // choice enables it again.
    m_okButton->setEnabled(false);
    const auto destination = Destination();
    // Destination has already shown its own message or question.
    if (!destination) {
        m_destinationBox->setFocus();
        return;
    }
    RunTransfer(*destination);
}

// Resolves the typed text against the current folder and home. It offers to create a missing
// folder and refuses the current folder itself. WorkPath and MsgAnswer in the shared state record
// the outcome.
std::optional<std::string> CopyMoveDialog::Destination() {
    app::MainState& s = state();
    // The trailing separator is dropped first, so "/a/b/" and "/a/b" resolve alike.
    s.WorkPath = platform::WithoutTrailingSeparator(m_history.Text());
    // Home is passed in the file system's byte encoding, like the other paths here.
    const std::string folder = platform::TypedPathOnDisk(
        s.WorkPath, s.CurrentDir, QFile::encodeName(QDir::homePath()).toStdString());
    // The root folder is never asked about.
    if (!platform::IsRootPath(folder) && !platform::FolderExists(folder)) {
        s.MsgAnswer = platform::AskWarningYesNo(this, fileops::kCreateFolderQuestion);
        if (s.MsgAnswer != platform::IDYES) {
            // On any answer but Yes, the work path falls back to the current folder and the box
            // shows it.
            s.WorkPath = s.CurrentDir;
            m_history.SetText(s.CurrentDir);
            return std::nullopt;
        }
        // A failed creation has already shown its reason.
        if (!CreateDestination(folder)) return std::nullopt;
    }
    // The same folder by device and inode, however it is spelt.
    if (fileops::IsSameFolder(folder, s.CurrentDir)) {
        s.MsgAnswer = platform::ShowMessage(
            {this, fileops::kWarningCaption,
             platform::DisplayText(s.CurrentDir) + fileops::kSameFolderSuffix,
             platform::MessageIcon::Warning, platform::MessageButtons::Yes, true});
        return std::nullopt;
    }
    // On success WorkPath holds the resolved folder, not the typed text.
    s.WorkPath = folder;
    return folder;
}

// Makes the missing folders of the destination; a failure is reported
// rather than left to the transfer, which could only say that it is missing.
bool CopyMoveDialog::CreateDestination(const std::string& folder) {
    std::error_code error;
    // The error_code overload reports instead of throwing; a folder that already exists is not an
    // error.
    std::filesystem::create_directories(folder, error);
    // Success is judged by a folder being there afterwards, so an existing folder counts.
    if (platform::FolderExists(folder)) return true;
    // When no error was reported yet no folder exists, the reason shown is ENOTDIR.
    if (!error) error = std::make_error_code(std::errc::not_a_directory);
    state().MsgAnswer =
        platform::ShowStop(this, kErrorCaption,
                           fileops::kNewFolderFailedMessage + platform::DisplayText(folder) + "\n" +
                               platform::DisplayText(fileops::SystemReason(error.value())));
    return false;
}

// Sources are full paths: the current folder joined with each kept name, in the order given.
void CopyMoveDialog::RunTransfer(const std::string& destination) {
    const bool move = state().MoveMode;
    std::vector<std::string> sources;
    for (const auto& name : m_names)
        sources.push_back(platform::JoinPath(state().CurrentDir, name));
    fileops::Transfer transfer(move ? fileops::TransferKind::Move : fileops::TransferKind::Copy,
                               std::move(sources), destination);
    // The progress window is a temporary; only its report is kept.
    const fileops::TransferReport report =
        TransferProgressDialog(this, windowTitle()).Run(transfer);
    // A cancel ends it all: no message, and the list is not read again.
    if (report.status == fileops::TransferStatus::Cancelled) {
        accept();
        return;
    }
    FailureList failures;
    // Failures are listed whatever the status; the completion message below appears only for Done.
    for (const auto& failure : report.failures)
        failures.Add(failure.path, failure.reason);
    if (!failures.empty()) failures.Show(this, move ? kNotMovedHeading : kNotCopiedHeading);
    // A copy leaves the listed folder as it was.
    if (move) host().RefreshFileList(false, true, false);
    if (report.status == fileops::TransferStatus::Done) {
        ncui::ShowCompletion(host(), this, move ? fileops::kMovedMessage : fileops::kCopiedMessage);
    }
    // Every path that reaches the transfer closes the dialog, whatever the outcome.
    accept();
}

} // namespace fileopsui
