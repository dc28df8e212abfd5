// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "edit_report.h"
#include "nc_commands.h"
#include "pass_dialog.h"

class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;

namespace ncui {

// The dialog of a program edit that writes one file beside its source: the
// two names, the edit's options, OK and Cancel, and the progress bar. The
// options come from the state when the dialog opens and go back on OK.
class ProgramEditDialog : public PassDialog {
    Q_OBJECT

  public:
    // Shows the dialog for SelectedName and OutputName; `readPieces` is the
    // answer to the file-form question.
    void Open(bool readPieces);

    QPushButton* okButton() const { return m_okButton; }
    QProgressBar* progressBar() const { return m_progressBar; }

  protected:
    ProgramEditDialog(app::CommandHost& host, const QString& caption, const char* objectName);

    // Adds a row of options: a caption (when not empty) and its control.
    void AddOption(const QString& caption, const char* labelName, QWidget* control);

    virtual void ResetInput() = 0;
    virtual void TakeInput() = 0;
    virtual void RunEdit(const std::string& source, const std::string& output,
                         const nc::FormQuestion& ask, nc::EditReport& report,
                         const nc::Progress& progress) = 0;
    // The first line of the completion box.
    virtual QString DoneText() const = 0;

  private:
    void Button1Click();

    QLabel* m_sourceLabel;
    QLabel* m_outputLabel;
    QGridLayout* m_form;
    QPushButton* m_okButton;
    QProgressBar* m_progressBar;
    bool m_readPieces = true;
};

// The completion text: what was done, the output's name, and the report's
// warnings (the first 20, and how many there were).
QString EditCompletionText(const QString& done, const std::string& outputName,
                           const nc::EditReport& report);

} // namespace ncui
