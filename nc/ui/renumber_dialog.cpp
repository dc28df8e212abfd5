// SPDX-License-Identifier: GPL-3.0-or-later
#include "renumber_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace ncui {
namespace {

// In the order of nc::NumberMode.
const char* const kModes[] = {"全ﾌﾞﾛｯｸに付ける", "番号付きﾌﾞﾛｯｸのみ", "番号を削除"};
// The index of the last entry of kModes, the mode that removes numbers.
constexpr int kRemoveMode = 2;

} // namespace

// The spin boxes are null until the body creates them, in grid order: mode, start, step, width,
// then the restart check box. Step starts at 1, while start and width start at 0.
RenumberDialog::RenumberDialog(app::CommandHost& host)
    : ProgramEditDialog(host, "ｼｰｹﾝｽ番号振り直し", "RenumberForm"), m_modeBox(new QComboBox(this)),
      m_startBox(nullptr), m_stepBox(nullptr), m_widthBox(nullptr),
      m_restartBox(new QCheckBox("ﾌﾟﾛｸﾞﾗﾑ毎に開始番号から", this)) {
    m_modeBox->setObjectName("ComboBox1");
    for (const char* mode : kModes)
        m_modeBox->addItem(mode);
    AddOption("振り方", "Label1", m_modeBox);
    m_startBox = AddNumberBox("開始番号", "SpinEdit1", 0, app::kLargestStartOrStep);
    m_stepBox = AddNumberBox("増分", "SpinEdit2", 1, app::kLargestStartOrStep);
    m_widthBox = AddNumberBox("桁数", "SpinEdit3", 0, app::kWidestNumber);
    // A width of 0, the minimum, shows as "自動" instead of a number.
    m_widthBox->setSpecialValueText("自動");
    m_restartBox->setObjectName("CheckBox1");
    AddOption({}, nullptr, m_restartBox);
    // ShowModeChoices runs on every change of mode, and also from ResetInput.
    connect(m_modeBox, &QComboBox::currentIndexChanged, this, &RenumberDialog::ShowModeChoices);
}

QSpinBox* RenumberDialog::AddNumberBox(const QString& caption, const char* name, int lowest,
                                       int highest) {
    auto* box = new QSpinBox(this);
    box->setObjectName(name);
    box->setRange(lowest, highest);
    // The label name is the box name plus "Label", for example "SpinEdit1Label". The temporary
    // string lives until AddOption returns.
    AddOption(caption, (std::string(name) + "Label").c_str(), box);
    return box;
}

void RenumberDialog::ShowModeChoices() {
    const bool numbering = m_modeBox->currentIndex() != kRemoveMode;
    for (QWidget* box : {static_cast<QWidget*>(m_startBox), static_cast<QWidget*>(m_stepBox),
                         static_cast<QWidget*>(m_widthBox), static_cast<QWidget*>(m_restartBox)}) {
        box->setEnabled(numbering);
    }
}

void RenumberDialog::ResetInput() {
    const app::RenumberSettings& settings = state().Renumber;
    m_modeBox->setCurrentIndex(settings.Mode);
    m_startBox->setValue(settings.Start);
    m_stepBox->setValue(settings.Step);
    m_widthBox->setValue(settings.Width);
    m_restartBox->setChecked(settings.Restart);
    // setCurrentIndex signals only when the index changes, so the enabled states are set here
    // directly.
    ShowModeChoices();
}

void RenumberDialog::TakeInput() {
    app::RenumberSettings& settings = state().Renumber;
    settings.Mode = m_modeBox->currentIndex();
    settings.Start = m_startBox->value();
    settings.Step = m_stepBox->value();
    settings.Width = m_widthBox->value();
    settings.Restart = m_restartBox->isChecked();
    // The cast relies on kModes following the order of nc::NumberMode. Start and step cannot be
    // negative because of the spin box ranges, so the casts to unsigned keep their values.
    m_options.mode = static_cast<nc::NumberMode>(settings.Mode);
    m_options.start = static_cast<std::uint64_t>(settings.Start);
    m_options.step = static_cast<std::uint64_t>(settings.Step);
    m_options.width = settings.Width;
    m_options.restart = settings.Restart;
}

void RenumberDialog::RunEdit(const std::string& source, const std::string& output,
                             const nc::FormQuestion& ask, nc::EditReport& report,
                             const nc::Progress& progress) {
    nc::Renumber(source, output, m_options, ask, report, progress);
}

QString RenumberDialog::DoneText() const {
    return "ｼｰｹﾝｽ番号を振り直しました。";
}

} // namespace ncui
