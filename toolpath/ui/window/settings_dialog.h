// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolpath_settings.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace toolpath {

// The interpretation settings: machine, least increment, rapid rate, peck
// clearance and the spindle cap of G96. OK is refused with a message while
// a number is not a positive one.
class SettingsDialog final : public QDialog {
    Q_OBJECT

  public:
    SettingsDialog(const ToolpathSettings& settings, QWidget* parent = nullptr);
    ToolpathSettings settings() const { return m_settings; }

    void accept() override;

  private:
    ToolpathSettings m_settings;
    QComboBox* m_machine;
    QComboBox* m_increment;
    QLineEdit* m_rapid;
    QLineEdit* m_clearance;
    QLineEdit* m_spindle;
};

} // namespace toolpath
