// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean_up_dialog.h"

#include <QCheckBox>
#include <QComboBox>

namespace ncui {

// The steps in the order they are applied.
CleanUpDialog::CleanUpDialog(app::CommandHost& host)
    : ProgramEditDialog(host, "ﾌﾟﾛｸﾞﾗﾑ整理", "CleanUpForm"),
      m_controlBox(AddStep("制御ｺｰﾄﾞ削除", "CheckBox1")),
      m_commentsBox(AddStep("ｺﾒﾝﾄ削除", "CheckBox2")),
      m_numbersBox(AddStep("ｼｰｹﾝｽ番号削除", "CheckBox3")),
      m_blanksBox(AddChoice("空白", "ComboBox1", {"そのまま", "削除", "ﾜｰﾄﾞ間に１つ"})),
      m_upperBox(AddStep("英小文字を大文字に", "CheckBox4")),
      m_blankLinesBox(AddStep("空行削除", "CheckBox5")),
      m_lineEndsBox(AddChoice("改行ｺｰﾄﾞ", "ComboBox2", {"そのまま", "CR+LF", "LF"})) {}

// The check box is added as an option row with no caption, because its own text serves as the
// label. Rows appear in the order the constructor calls this and AddChoice.
QCheckBox* CleanUpDialog::AddStep(const QString& caption, const char* name) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    AddOption({}, nullptr, box);
    return box;
}

// Items keep their listed order because the chosen index, not the text, is what gets stored. The
// caption label is named after the box, e.g. "ComboBox1Label".
QComboBox* CleanUpDialog::AddChoice(const QString& caption, const char* name,
                                    std::initializer_list<const char*> items) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    for (const char* item : items)
        box->addItem(item);
    // The temporary string lives only until the end of this statement, so the c_str pointer is
    // valid only during the AddOption call.
    AddOption(caption, (std::string(name) + "Label").c_str(), box);
    return box;
}

// Runs each time the dialog opens, so the boxes show the choices last taken into the shared
// settings.
void CleanUpDialog::ResetInput() {
    const app::CleanSettings& settings = state().Clean;
    m_controlBox->setChecked(settings.ControlBytes);
    m_commentsBox->setChecked(settings.Comments);
    m_numbersBox->setChecked(settings.Numbers);
    // Blanks and LineEnds are kept in the settings as combo-box indices, so index 1 of Blanks is
    // "削除".
    m_blanksBox->setCurrentIndex(settings.Blanks);
    m_upperBox->setChecked(settings.UpperCase);
    m_blankLinesBox->setChecked(settings.BlankLines);
    m_lineEndsBox->setCurrentIndex(settings.LineEnds);
}

// The boxes are first copied into the shared settings, so they persist. They are then copied into
// m_options, so the pass reads m_options rather than the widgets.
void CleanUpDialog::TakeInput() {
    app::CleanSettings& settings = state().Clean;
    settings.ControlBytes = m_controlBox->isChecked();
    settings.Comments = m_commentsBox->isChecked();
    settings.Numbers = m_numbersBox->isChecked();
    settings.Blanks = m_blanksBox->currentIndex();
    settings.UpperCase = m_upperBox->isChecked();
    settings.BlankLines = m_blankLinesBox->isChecked();
    settings.LineEnds = m_lineEndsBox->currentIndex();
    // The choices are listed in the order of the engine's values.
    m_options = {settings.ControlBytes,
                 settings.Comments,
                 settings.Numbers,
                 static_cast<nc::BlankRule>(settings.Blanks),
                 settings.UpperCase,
                 settings.BlankLines,
                 static_cast<nc::LineEnd>(settings.LineEnds)};
}

void CleanUpDialog::RunEdit(const std::string& source, const std::string& output,
                            const nc::FormQuestion& ask, nc::EditReport& report,
                            const nc::Progress& progress) {
    // Only the options taken in TakeInput reach the engine; the boxes are not read here.
    nc::CleanUp(source, output, m_options, ask, report, progress);
}

// A fixed message, because the output name is not part of this completion text.
QString CleanUpDialog::DoneText() const {
    return "ﾌﾟﾛｸﾞﾗﾑを整理しました。";
}

} // namespace ncui
