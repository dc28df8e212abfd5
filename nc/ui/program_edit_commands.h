// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "command_host.h"

#include <QObject>
#include <memory>
#include <optional>

namespace ncui {

class CleanUpDialog;
class RenumberDialog;

// The program edits of the menu: renumbering and clean-up, each with the
// single-file check and the file-form question of the conversions. The
// dialogs are made at their first use and kept.
class ProgramEditCommands final : public QObject {
    Q_OBJECT

  public:
    explicit ProgramEditCommands(app::CommandHost& host, QObject* parent = nullptr);
    ~ProgramEditCommands() override;

  public slots:
    void Menu_renumberClick();
    void Menu_cleanupClick();

  private:
    // The selection check, the output name and the file-form question;
    // nothing when the command stops.
    std::optional<bool> Start(const char* outputSuffix);

    app::CommandHost& m_host;
    std::unique_ptr<RenumberDialog> m_renumber;
    std::unique_ptr<CleanUpDialog> m_cleanUp;
};

} // namespace ncui
