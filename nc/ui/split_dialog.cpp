// SPDX-License-Identifier: GPL-3.0-or-later
#include "split_dialog.h"

#include "command_frame.h"
#include "conflict_question.h"
#include "display_text.h"
#include "folder_browser.h"
#include "message_box.h"
#include "paths.h"
#include "shown_names.h"
#include "split_options_file.h"
#include "typed_char_filter.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <ctime>
#include <system_error>

namespace ncui {
namespace {

// flag points to a bool member of SplitOptions. One table therefore drives building the menu, the
// triggered handler and ShowOptions.
struct OptionItem {
    const char* name;
    const char* caption;
    bool nc::SplitOptions::*flag;
};

constexpr OptionItem kOptionItems[] = {
    {"op_f", "先頭に％付加", &nc::SplitOptions::percentFirst},
    {"op_b", "末尾に％付加", &nc::SplitOptions::percentLast},
    {"op_n", "分割ﾌｧｲﾙ名に連番付加", &nc::SplitOptions::numbered},
    {"op_sp", "ﾃﾞｰﾀ無し行は無効", &nc::SplitOptions::skipEmpty},
};

std::string SettingsFile(app::CommandHost& host, const char* name) {
    return platform::JoinPath(host.settingsFolder(), name);
}

} // namespace

// m_history is built from *m_destinationBox, so the box must come before it in the header's member
// order. BuildOptionMenu runs after FixedLayout because it sets the menu bar on layout().
SplitDialog::SplitDialog(app::CommandHost& host)
    : PassDialog(host, "Ｏ番号毎分割", "DividesForm"), m_sourceLabel(new QLabel(this)),
      m_programList(new QListWidget(this)), m_destinationBox(new QComboBox(this)),
      m_history(*m_destinationBox, SettingsFile(host, filelist::kPathListFile),
                filelist::HistoryMatch::Exact),
      m_okButton(AddButton("ＯＫ", "Button1")), m_progressBar(AddProgressBar()) {
    m_sourceLabel->setObjectName("Label1");
    m_sourceLabel->setTextFormat(Qt::PlainText); // a name is shown as it is, never as markup
    m_programList->setObjectName("ListBox1");
    m_programList->setAccessibleName("分割ﾌﾟﾛｸﾞﾗﾑ");
    m_destinationBox->setObjectName("ComboBox1");
    m_destinationBox->setMinimumWidth(260);
    m_destinationBox->setAccessibleName("保存先");
    new platform::TypedCharFilter(m_destinationBox, platform::TypedCharFilter::Rule::RefuseListed,
                                  platform::kFolderNameRefused, platform::kFolderNameMessage);
    auto* destinationLabel = new QLabel("保存先", this);
    destinationLabel->setObjectName("Label2");
    destinationLabel->setBuddy(m_destinationBox);
    // Made with AddButton, so Enter pressed on it opens the folder browser.
    QPushButton* browse = AddButton("...", "Button3");
    browse->setAccessibleName("保存先の参照");
    QPushButton* cancel = AddButton("ｷｬﾝｾﾙ", "Button2");

    auto* destination = new QHBoxLayout;
    destination->addWidget(destinationLabel);
    destination->addWidget(m_destinationBox, 1);
    destination->addWidget(browse);
    QVBoxLayout* layout = FixedLayout();
    layout->addWidget(m_sourceLabel);
    layout->addWidget(m_programList);
    layout->addLayout(destination);
    layout->addLayout(ButtonRow({m_okButton, cancel}));
    layout->addWidget(m_progressBar);
    BuildOptionMenu();

    TieOkToBox(*m_destinationBox, *m_okButton, [this] { Button1Click(); });
    connect(browse, &QPushButton::clicked, this, &SplitDialog::Button3Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The loop count 4 matches kOptionItems and m_optionItems, with a separator before the fourth
// item. Each action writes straight into m_options, so a change is saved by done even when the
// dialog is cancelled.
void SplitDialog::BuildOptionMenu() {
    auto* bar = new QMenuBar(this);
    QMenu* menu = bar->addMenu("分割ｵﾌﾟｼｮﾝ");
    menu->setObjectName("Menu_options");
    for (int i = 0; i < 4; ++i) {
        if (i == 3) menu->addSeparator();
        const OptionItem& item = kOptionItems[i];
        QAction* action = menu->addAction(item.caption);
        action->setObjectName(item.name);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this,
                [this, flag = item.flag](bool checked) { m_options.*flag = checked; });
        m_optionItems[i] = action;
    }
    layout()->setMenuBar(bar);
}

// setChecked emits toggled but not triggered, so showing the options leaves m_options as it is.
void SplitDialog::ShowOptions() {
    for (int i = 0; i < 4; ++i)
        m_optionItems[i]->setChecked(m_options.*kOptionItems[i].flag);
}

void SplitDialog::ClearFoundPrograms() {
    m_programList->clear();
}

// The options are reloaded from their file on each showing. The box takes the first history entry
// and falls back to CurrentDir when the history is empty or fails to load.
void SplitDialog::Open(bool readPieces) {
    m_readPieces = readPieces;
    m_options = LoadSplitOptions(SettingsFile(host(), kSplitOptionsFile));
    if (m_history.Load(this)) {
        const auto entries = m_history.Entries();
        m_history.SetText(entries.empty() ? state().CurrentDir : entries.front());
    } else {
        m_history.SetText(state().CurrentDir);
    }
    m_progressBar->setRange(0, 1);
    m_progressBar->setValue(0);
    m_sourceLabel->setText(platform::DisplayText(state().SelectedName));
    m_okButton->setEnabled(true);
    ShowOptions();
    m_destinationBox->setFocus();
    ShowCentred();
}

// The options are saved on every close, OK or Cancel. A write failure is shown but does not stop
// the close.
void SplitDialog::done(int result) {
    try {
        SaveSplitOptions(SettingsFile(host(), kSplitOptionsFile), m_options);
    } catch (const std::system_error& failure) {
        platform::ShowFileFailure(this, platform::kCannotWriteFormat,
                                  SettingsFile(host(), kSplitOptionsFile), failure);
    }
    m_history.Save(this);
    QDialog::done(result);
}

// An empty result from the browser puts CurrentDir back in the box.
void SplitDialog::Button3Click() {
    const std::string& current = state().CurrentDir;
    m_history.SetText(
        platform::BrowseForFolder(this, "現ﾃﾞｨﾚｸﾄﾘ " + platform::DisplayText(current), current));
    if (m_destinationBox->currentText().isEmpty()) m_history.SetText(current);
    m_destinationBox->setFocus();
}

// The empty-box check comes before the pass check, so Enter in an empty box only moves focus. The
// text goes into the history before the destination is checked. A folder that does not exist yet
// is passed to the split to be created.
void SplitDialog::Button1Click() {
    if (m_destinationBox->currentText().isEmpty()) {
        m_destinationBox->setFocus();
        return;
    }
    if (passRunning()) return;
    m_history.Push(m_history.Text());
    m_okButton->setEnabled(false);
    const auto destination = Destination();
    // When the user declines to create the folder, the box shows the first history entry and OK is
    // enabled again.
    if (!destination) {
        m_history.SetText(m_history.Entries().front());
        m_okButton->setEnabled(true);
        return;
    }
    RunSplit(*destination, !platform::FolderExists(*destination));
}

std::optional<std::string> SplitDialog::Destination() {
    // The trailing separator is removed, and the typed path is resolved against CurrentDir, with
    // the home folder in its local 8-bit encoding.
    const std::string destination = platform::TypedPathOnDisk(
        platform::WithoutTrailingSeparator(m_history.Text()), state().CurrentDir,
        QFile::encodeName(QDir::homePath()).toStdString());
    // A root or an existing folder is accepted without a question. A yes to the question returns
    // the same path, and the folder is created later by the split itself.
    if (platform::IsRootPath(destination) || platform::FolderExists(destination))
        return destination;
    state().MsgAnswer = platform::AskWarningYesNo(
        this, "ディレクトリが見つかりません。ディレクトリを作成しますか？");
    if (state().MsgAnswer != platform::IDYES) return std::nullopt;
    return destination;
}

void SplitDialog::RunSplit(const std::string& destination, bool create) {
    // A copy, so createDestination and the callbacks never reach m_options, which done saves.
    nc::SplitOptions options = m_options;
    options.createDestination = create;
    // This runs on the split's thread. Lines are queued under the mutex and moved into the list by
    // the tick on the dialog's thread.
    options.onProgramLine = [this](std::string_view line) {
        std::lock_guard lock(m_foundMutex);
        m_found.emplace_back(line);
    };
    // The split's thread waits while the question is asked here.
    options.askReplace = [this](const nc::ExistingOutput& existing) {
        // Cancel stands unless the question returns. BlockingQueuedConnection runs the lambda on
        // the dialog's thread and makes the caller wait, which keeps the reference to answer
        // valid. The callback must therefore only be called from another thread.
        nc::ReplaceAnswer answer = nc::ReplaceAnswer::Cancel;
        QMetaObject::invokeMethod(
            this, [&] { answer = AskReplace(existing); }, Qt::BlockingQueuedConnection);
        return answer;
    };
    const std::string source = platform::JoinPath(state().CurrentDir, state().SelectedName);
    const bool readPieces = m_readPieces;
    nc::SplitResult result;
    const auto failure = RunPass(
        m_progressBar,
        [&](const nc::Progress& progress) {
            result = nc::SplitPrograms(
                source, destination, options, [readPieces] { return readPieces; }, progress);
        },
        [this] { ShowFoundPrograms(); });
    if (failure) {
        ShowCommandError(this, failure->message);
        CloseIfAsked();
        return;
    }
    // After a split the selection and output names are cleared, since the outputs are several
    // files.
    state().SelectedName.clear();
    state().OutputName.clear();
    host().RefreshFileList(false, true, false);
    // A cancel at a question ends it all, as in a copy: no completion.
    if (!result.cancelled) ShowCompletion(host(), this, "Ｏ番号毎に分割完了しました。");
    accept();
}

// The question a copy asks before it replaces a file.
nc::ReplaceAnswer SplitDialog::AskReplace(const nc::ExistingOutput& existing) {
    // Built from the existing output. The new file's time is now, since it is being written now.
    fileops::Conflict conflict;
    conflict.target = existing.path;
    conflict.targetSize = existing.size;
    conflict.targetModified = existing.modified;
    conflict.sourceSize = existing.newSize;
    conflict.sourceModified = std::time(nullptr);
    switch (fileopsui::AskReplace(this, conflict)) {
    case fileops::ConflictAnswer::Yes:
        return nc::ReplaceAnswer::Yes;
    case fileops::ConflictAnswer::No:
        return nc::ReplaceAnswer::No;
    case fileops::ConflictAnswer::YesToAll:
        return nc::ReplaceAnswer::YesToAll;
    // Any other answer, including Cancel, cancels the split.
    default:
        return nc::ReplaceAnswer::Cancel;
    }
}

// Lines found since the last call go into the list, the newest selected.
void SplitDialog::ShowFoundPrograms() {
    std::vector<std::string> found;
    {
        std::lock_guard lock(m_foundMutex);
        // The swap keeps the lock short; the list is filled outside it.
        found.swap(m_found);
    }
    if (found.empty()) return;
    for (const auto& line : found)
        m_programList->addItem(platform::DisplayText(line));
    m_programList->setCurrentRow(m_programList->count() - 1);
    // repaint paints the list at once instead of waiting for the next update.
    m_programList->repaint();
}

} // namespace ncui
