// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clean_up.h"
#include "program_edit_dialog.h"

// Forward declarations are enough because the class holds only pointers to these widgets.
class QCheckBox;
class QComboBox;

namespace ncui {

// Cleans the selected file into the "_C" copy with the chosen steps.
class CleanUpDialog final : public ProgramEditDialog {
    Q_OBJECT

  public:
    // Builds the seven option rows through AddStep and AddChoice inside the member-initializer
    // list.
    explicit CleanUpDialog(app::CommandHost& host);

    // Read-only access to the boxes. The dialog remains their Qt parent and so owns them.
    QCheckBox* controlBox() const { return m_controlBox; }
    QCheckBox* commentsBox() const { return m_commentsBox; }
    QCheckBox* numbersBox() const { return m_numbersBox; }
    QComboBox* blanksBox() const { return m_blanksBox; }
    QCheckBox* upperBox() const { return m_upperBox; }
    QCheckBox* blankLinesBox() const { return m_blankLinesBox; }
    QComboBox* lineEndsBox() const { return m_lineEndsBox; }

  protected:
    void ResetInput() override;
    void TakeInput() override;
    void RunEdit(const std::string& source, const std::string& output, const nc::FormQuestion& ask,
                 nc::EditReport& report, const nc::Progress& progress) override;
    QString DoneText() const override;

  private:
    // Both helpers run from the initializer list, before the constructor body, and each adds its
    // row to the dialog at once.
    QCheckBox* AddStep(const QString& caption, const char* name);
    QComboBox* AddChoice(const QString& caption, const char* name,
                         std::initializer_list<const char*> items);

    // Members are initialized in this declaration order, not the order of the initializer list, so
    // these declarations fix the order of the rows.
    QCheckBox* m_controlBox;
    QCheckBox* m_commentsBox;
    QCheckBox* m_numbersBox;
    QComboBox* m_blanksBox;
    QCheckBox* m_upperBox;
    QCheckBox* m_blankLinesBox;
    QComboBox* m_lineEndsBox;
    nc::CleanOptions m_options; // taken on OK, for the pass's thread
};

} // namespace ncui
