// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program_edit_dialog.h"
#include "renumber.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace ncui {

// Renumbers the sequence numbers of the selected file into the "_R" copy:
// the mode, start, step, width and the restart at each program line.
class RenumberDialog final : public ProgramEditDialog {
    Q_OBJECT

  public:
    explicit RenumberDialog(app::CommandHost& host);

    QComboBox* modeBox() const { return m_modeBox; }
    QSpinBox* startBox() const { return m_startBox; }
    QSpinBox* stepBox() const { return m_stepBox; }
    QSpinBox* widthBox() const { return m_widthBox; }
    QCheckBox* restartBox() const { return m_restartBox; }

  protected:
    void ResetInput() override;
    void TakeInput() override;
    void RunEdit(const std::string& source, const std::string& output, const nc::FormQuestion& ask,
                 nc::EditReport& report, const nc::Progress& progress) override;
    QString DoneText() const override;

  private:
    QSpinBox* AddNumberBox(const QString& caption, const char* name, int lowest, int highest);
    // Start, step and width mean nothing when numbers are removed.
    void ShowModeChoices();

    QComboBox* m_modeBox;
    QSpinBox* m_startBox;
    QSpinBox* m_stepBox;
    QSpinBox* m_widthBox;
    QCheckBox* m_restartBox;
    nc::RenumberOptions m_options; // taken on OK, for the pass's thread
};

} // namespace ncui
