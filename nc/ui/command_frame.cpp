// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_frame.h"

#include "display_text.h"
#include "file_form.h"
#include "file_list_model.h"
#include "message_box.h"
#include "nc_error.h"
#include "paths.h"

#include <QDialog>

namespace ncui {
namespace {

// Refusal texts, shown by Refuse in a stop box captioned kConfirmCaption.
constexpr const char* kSeveralFilesMessage = "ﾌｧｲﾙを選択して下さい。\n(複数のﾌｧｲﾙ選択は不可です。)";
constexpr const char* kFolderMessage = "ﾌｧｲﾙを選択して下さい。\n(ﾌｫﾙﾀﾞ選択は不可です。)";
constexpr const char* kJoinTooFewMessage =
    "ﾌｧｲﾙ（ﾌｫﾙﾀﾞ）を選択して下さい。\nﾌｧｲﾙを２つ以上選択してください。";
constexpr const char* kJoinFolderMessage =
    "ﾌｫﾙﾀﾞが選択されています。\nﾌｫﾙﾀﾞは不可ですので中止します。";

// The pressed button is stored in MsgAnswer, as every message box in this file does.
void Refuse(app::CommandHost& host, const char* text) {
    host.state().MsgAnswer = platform::ShowStop(host.hostWindow(), kConfirmCaption, text);
}

// The row name is joined to CurrentDir, so the check asks the disk now rather than trusting the
// list row.
bool RowIsFolder(app::CommandHost& host, const filelist::FileRow& row) {
    return platform::IsFolder(platform::JoinPath(host.state().CurrentDir, row.name));
}

} // namespace

bool CheckSingleFileSelection(app::CommandHost& host) {
    const auto rows = host.SelectedRows();
    if (rows.size() != 1) {
        Refuse(host, kSeveralFilesMessage);
        return false;
    }
    // SelectedName is set before the folder check, so a refused folder still leaves its name in
    // the state.
    host.state().SelectedName = rows.front()->name;
    if (RowIsFolder(host, *rows.front())) {
        Refuse(host, kFolderMessage);
        return false;
    }
    return true;
}

std::optional<std::vector<std::string>> CheckJoinSelection(app::CommandHost& host) {
    const auto rows = host.SelectedRows();
    if (rows.size() < 2) {
        Refuse(host, kJoinTooFewMessage);
        return std::nullopt;
    }
    std::vector<std::string> names;
    bool folderMet = false;
    // Every row is visited: only the first folder shows the refusal, and names go on being
    // collected after it.
    for (const auto* row : rows) {
        if (!folderMet && RowIsFolder(host, *row)) {
            folderMet = true;
            Refuse(host, kJoinFolderMessage);
        }
        names.push_back(row->name);
    }
    // The window rectangle is remembered whether or not a folder was met.
    host.RememberWindowRect();
    if (folderMet) return std::nullopt;
    return names;
}

std::optional<bool> AskFileForm(app::CommandHost& host, QWidget* owner, const std::string& path) {
    // TextIsEmpty gives nothing when the file can't be read (error shown, nothing returned) and
    // false when the file has text (true with no question). For an empty file the user is asked,
    // and Yes gives true.
    const auto empty = TextIsEmpty(path);
    if (!empty) {
        ShowCommandError(owner, platform::DisplayText(nc::CannotOpenMessage(path)));
        return std::nullopt;
    }
    if (!*empty) return true;
    host.state().MsgAnswer = platform::AskWarningYesNo(owner, nc::kFileFormQuestion);
    return host.state().MsgAnswer == platform::IDYES;
}

void PlaceOnMainWindow(QDialog& dialog, const app::MainState& state) {
    const auto& [left, top, width, height] = state.WindowRect;
    // adjustSize runs first so width() and height() are the laid-out size. For example, a
    // rectangle (100, 50, 800, 600) and a 300×200 dialog put it at (350, 250).
    dialog.adjustSize();
    dialog.move(left + width / 2 - dialog.width() / 2, top + height / 2 - dialog.height() / 2);
}

void ShowCommandError(QWidget* owner, const QString& text) {
    platform::ShowStop(owner, kErrorCaption, text);
}

// Returns the pressed button, which is also left in MsgAnswer.
int ShowCompletion(app::CommandHost& host, QWidget* owner, const QString& text) {
    host.state().MsgAnswer = platform::ShowInformation(owner, kDoneCaption, text);
    return host.state().MsgAnswer;
}

// toStdString encodes as UTF-8.
std::string TypedBytes(const QString& text) {
    return text.toStdString();
}

} // namespace ncui
