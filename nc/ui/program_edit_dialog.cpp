// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_edit_dialog.h"

#include "command_frame.h"
#include "display_text.h"
#include "paths.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ncui {
namespace {

// As many as a message box shows without growing past the screen.
constexpr std::size_t kShownWarnings = 20;

} // namespace

// The grid m_form is empty here and is filled by the subclass constructors through AddOption,
// which run after this one. m_form gets its parent when addLayout takes it.
ProgramEditDialog::ProgramEditDialog(app::CommandHost& host, const QString& caption,
                                     const char* objectName)
    : PassDialog(host, caption, objectName), m_sourceLabel(new QLabel(this)),
      m_outputLabel(new QLabel(this)), m_form(new QGridLayout),
      m_okButton(AddButton("ＯＫ", "Button1")), m_progressBar(AddProgressBar()) {
    m_sourceLabel->setObjectName("Label2");
    m_outputLabel->setObjectName("Label3");
    // Enter in any box is OK; Enter on a button presses that button.
    m_okButton->setDefault(true);
    QPushButton* cancel = AddButton("ｷｬﾝｾﾙ", "Button2");
    QVBoxLayout* layout = FixedLayout();
    layout->addWidget(m_sourceLabel);
    layout->addWidget(m_outputLabel);
    layout->addLayout(m_form);
    layout->addLayout(ButtonRow({m_okButton, cancel}));
    layout->addWidget(m_progressBar);
    m_progressBar->setMinimumWidth(300);
    connect(m_okButton, &QPushButton::clicked, this, &ProgramEditDialog::Button1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ProgramEditDialog::AddOption(const QString& caption, const char* labelName, QWidget* control) {
    // Each call appends a row below the rows already in the grid.
    const int row = m_form->rowCount();
    if (caption.isEmpty()) {
        // Without a caption the control spans both columns.
        m_form->addWidget(control, row, 0, 1, 2);
        return;
    }
    auto* label = new QLabel(caption, this);
    label->setObjectName(labelName);
    label->setBuddy(control);
    m_form->addWidget(label, row, 0);
    m_form->addWidget(control, row, 1);
}

// A range of 0..1 at 0 clears the bar left by an earlier run. ResetInput fills the options from
// the state before OK is enabled and the dialog is shown.
void ProgramEditDialog::Open(bool readPieces) {
    m_readPieces = readPieces;
    m_progressBar->setRange(0, 1);
    m_progressBar->setValue(0);
    m_sourceLabel->setText("変換前:" + platform::DisplayText(state().SelectedName));
    m_outputLabel->setText("変換後:" + platform::DisplayText(state().OutputName));
    ResetInput();
    m_okButton->setEnabled(true);
    m_okButton->setFocus();
    ShowCentred();
}

// TakeInput copies the options out of the widgets before the pass starts, so RunEdit does not read
// widgets. readPieces is copied to a local for the same reason. The edit fills report.
void ProgramEditDialog::Button1Click() {
    if (passRunning()) return;
    TakeInput();
    m_okButton->setEnabled(false);
    const std::string source = platform::JoinPath(state().CurrentDir, state().SelectedName);
    const std::string output = platform::JoinPath(state().CurrentDir, state().OutputName);
    const bool readPieces = m_readPieces;
    nc::EditReport report;
    const auto failure = RunPass(m_progressBar, [&](const nc::Progress& progress) {
        RunEdit(
            source, output, [readPieces] { return readPieces; }, report, progress);
    });
    // OK is enabled again so the user can retry, unless a close was asked for during the pass.
    if (failure) {
        ShowCommandError(this, failure->message);
        m_okButton->setEnabled(true);
        CloseIfAsked();
        return;
    }
    host().RefreshFileList(false, true, false);
    ShowCompletion(host(), this, EditCompletionText(DoneText(), state().OutputName, report));
    accept();
}

// With warningCount 25 and 25 warnings, the text gets "注意 25件（最初の20件）:" and 20 numbered lines.
// With a count of 0 it ends after the name line. Only warnings actually in the vector are listed,
// even if the count is larger.
QString EditCompletionText(const QString& done, const std::string& outputName,
                           const nc::EditReport& report) {
    QString text = done + "\n変換ファイル名は " + platform::DisplayText(outputName) + "です。";
    if (report.warningCount == 0) return text;
    text += QString("\n\n注意 %1件").arg(report.warningCount);
    if (report.warningCount > kShownWarnings) text += QString("（最初の%1件）").arg(kShownWarnings);
    text += ":";
    const std::size_t shown = std::min(report.warnings.size(), kShownWarnings);
    for (std::size_t i = 0; i < shown; ++i) {
        const nc::EditWarning& warning = report.warnings[i];
        text += QString("\n%1行目: ").arg(warning.line) + platform::DisplayText(warning.text);
    }
    return text;
}

} // namespace ncui
