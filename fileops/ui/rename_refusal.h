// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "entry_rename.h"

#include <QString>
#include <string>

class QWidget;

namespace fileopsui {

// Why a rename to `newName` was refused, in one line: the cause, with the
// system's own reason where it gave one.
QString RenameRefusalReason(const std::string& newName, const fileops::RenameResult& result);

// The box that says so: the cause, then the name (a name that is empty has
// only the cause), then the system's reason. Caption "確認", stop icon.
int ShowRenameRefusal(QWidget* owner, const std::string& newName,
                      const fileops::RenameResult& result);

} // namespace fileopsui
