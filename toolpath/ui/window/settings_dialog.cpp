// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_dialog.h"

#include "message_box.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <charconv>

namespace toolpath {
namespace {

// std::to_chars writes the shortest text that reads back as the same double, and it ignores the
// user's locale. So 1500.0 shows as "1500" and 0.1 as "0.1". No NUL is written, so the result's
// ptr marks where the text ends.
QString NumberText(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

// The box is created with `parent` as its parent, so the dialog owns it.
QLineEdit* NumberBox(QWidget* parent, const char* name, double value) {
    auto* box = new QLineEdit(NumberText(value), parent);
    box->setObjectName(name);
    return box;
}

} // namespace

SettingsDialog::SettingsDialog(const ToolpathSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
    setObjectName("toolpathSettings");
    setWindowTitle("ﾂｰﾙﾊﾟｽ設定");
    m_machine = new QComboBox(this);
    m_machine->setObjectName("machineBox");
    m_machine->addItem("ﾏｼﾆﾝｸﾞｾﾝﾀ (X Y Z)");
    m_machine->addItem("旋盤 (X 直径, Z)");
    // Index 1 is the lathe entry and any other machine selects entry 0. accept() maps the index
    // back the same way, so the two must stay in step.
    m_machine->setCurrentIndex(settings.machine == Machine::Lathe ? 1 : 0);
    m_increment = new QComboBox(this);
    m_increment->setObjectName("incrementBox");
    // There is one entry for each decimal count from 0 up to kMaxIncrementDecimals, so an entry's
    // index is its decimal count. Both the setCurrentIndex below and accept() rely on this.
    for (int decimals = 0; decimals <= kMaxIncrementDecimals; ++decimals)
        m_increment->addItem(QString::fromStdString(IncrementText(decimals)));
    m_increment->setCurrentIndex(settings.incrementDecimals);
    m_rapid = NumberBox(this, "rapidBox", settings.rapidRate);
    m_clearance = NumberBox(this, "clearanceBox", settings.peckClearance);
    m_spindle = NumberBox(this, "spindleBox", settings.maxSpindle);

    auto* form = new QFormLayout();
    form->addRow("機械", m_machine);
    form->addRow("最小単位 (mm)", m_increment);
    form->addRow("早送り速度 (mm/min)", m_rapid);
    form->addRow("ﾍﾟｯｸ逃げ量 (mm)", m_clearance);
    form->addRow("最高回転数 (rev/min)", m_spindle);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("OK");
    buttons->button(QDialogButtonBox::Cancel)->setText("ｷｬﾝｾﾙ");
    // Ok goes through the overridden accept(), which checks the numbers before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void SettingsDialog::accept() {
    // The changes go into a copy, so m_settings (and settings()) keep their old values while a
    // field is refused or when the dialog is cancelled.
    ToolpathSettings chosen = m_settings;
    chosen.machine = m_machine->currentIndex() == 1 ? Machine::Lathe : Machine::Mill;
    chosen.incrementDecimals = m_increment->currentIndex();
    // Pairs each box with the setting it fills, so the three numbers share one check.
    struct Field {
        QLineEdit* box;
        double* value;
    };
    for (const Field& field :
         {Field{m_rapid, &chosen.rapidRate}, Field{m_clearance, &chosen.peckClearance},
          Field{m_spindle, &chosen.maxSpindle}}) {
        // Spaces around the text are dropped before parsing. An empty optional means the text was
        // refused.
        const auto number = PositiveNumberFromText(field.box->text().trimmed().toStdString());
        // The first refused field ends accept(). The message is shown, the field's text is
        // selected for retyping, and the dialog stays open with nothing changed.
        if (!number) {
            platform::ShowStop(this, "ﾂｰﾙﾊﾟｽ設定", "正の数値を入力してください。");
            field.box->setFocus();
            field.box->selectAll();
            return;
        }
        *field.value = *number;
    }
    // This is reached only after all three numbers were accepted.
    m_settings = chosen;
    QDialog::accept();
}

} // namespace toolpath
