// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion_dialog.h"

#include "command_frame.h"
#include "display_text.h"
#include "paths.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ncui {

// OK and the progress bar come from the PassDialog helpers in the initializer list. m_form gets no
// parent until addLayout adopts it below.
ConversionDialog::ConversionDialog(app::CommandHost& host, const QString& caption,
                                   const char* objectName, const QString& letterLabel)
    : PassDialog(host, caption, objectName), m_sourceLabel(new QLabel(this)),
      m_outputLabel(new QLabel(this)), m_letterBox(new QLineEdit(this)), m_form(new QGridLayout),
      m_okButton(AddButton("ＯＫ", "Button1")), m_progressBar(AddProgressBar()) {
    m_sourceLabel->setObjectName("Label2");
    m_sourceLabel->setTextFormat(Qt::PlainText); // a name is shown as it is, never as markup
    m_outputLabel->setObjectName("Label3");
    m_outputLabel->setTextFormat(Qt::PlainText);
    m_letterBox->setObjectName("Edit1");
    auto* letterCaption = new QLabel(letterLabel, this);
    letterCaption->setObjectName("Label1");
    letterCaption->setBuddy(m_letterBox);
    QPushButton* cancel = AddButton("ｷｬﾝｾﾙ", "Button2");

    // The letter box is row 0 of the form; subclasses such as DecimalDialog add their rows from
    // row 1 down.
    m_form->addWidget(letterCaption, 0, 0);
    m_form->addWidget(m_letterBox, 0, 1);
    QVBoxLayout* layout = FixedLayout();
    layout->addWidget(m_sourceLabel);
    layout->addWidget(m_outputLabel);
    layout->addLayout(m_form);
    layout->addLayout(ButtonRow({m_okButton, cancel}));
    layout->addWidget(m_progressBar);
    m_progressBar->setMinimumWidth(300);

    // OK follows the box: enabled whenever it holds text, so ResetInput's choice lasts only until
    // the text next changes.
    connect(m_letterBox, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_okButton->setEnabled(!text.isEmpty()); });
    // Enter goes through EnterPressed, which also requires OK to be enabled. Because Button1Click
    // disables OK, Enter can't start a second pass.
    connect(m_letterBox, &QLineEdit::returnPressed, this, &ConversionDialog::EnterPressed);
    connect(m_okButton, &QPushButton::clicked, this, &ConversionDialog::Button1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ConversionDialog::Open(bool readPieces) {
    m_readPieces = readPieces;
    // A range of 0..1 at 0 shows an empty bar until RunPass sets its own range.
    m_progressBar->setRange(0, 1);
    m_progressBar->setValue(0);
    m_sourceLabel->setText("変換前:" + platform::DisplayText(state().SelectedName));
    m_outputLabel->setText("変換後:" + platform::DisplayText(state().OutputName));
    ResetInput();
    m_letterBox->setFocus();
    ShowCentred();
}

void ConversionDialog::EnterPressed() {
    if (!m_letterBox->text().isEmpty() && m_okButton->isEnabled()) Button1Click();
}

// An empty box sends the focus back to it. passRunning guards against a second click while RunPass
// is still handling events.
void ConversionDialog::Button1Click() {
    if (m_letterBox->text().isEmpty()) {
        m_letterBox->setFocus();
        return;
    }
    if (passRunning()) return;
    // TakeInput must run before MakeConverter, because DecimalDialog's converter reads the
    // NoChgChar that TakeInput stores.
    TakeInput();
    m_okButton->setEnabled(false);
    const auto converter = MakeConverter();
    const std::string source = platform::JoinPath(state().CurrentDir, state().SelectedName);
    const std::string output = platform::JoinPath(state().CurrentDir, state().OutputName);
    // The paths and the answer are copied into locals, so the work running in the pass reads no
    // widget or shared state; the file-form callback captures readPieces by value.
    const bool readPieces = m_readPieces;
    const auto failure = RunPass(m_progressBar, [&](const nc::Progress& progress) {
        nc::RunLinePass(
            source, output, *converter, [readPieces] { return readPieces; }, progress);
    });
    if (failure) {
        ShowCommandError(this, failure->message);
        CloseIfAsked();
        return;
    }
    // The file list is refreshed so the new output file appears before the completion box.
    host().RefreshFileList(false, true, false);
    ShowCompletion(host(), this, CompletionText());
    accept();
}

} // namespace ncui
