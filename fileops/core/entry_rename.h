// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace fileops {

enum class RenameOutcome {
    Renamed,
    Unchanged,   // the new name is the old one: nothing to do
    NameTaken,   // another entry has the new name; it is never replaced
    InvalidName, // empty, ".", "..", or holding "/" (which would move the entry)
    Failed,      // the system refused; `error` says why
};

struct RenameResult {
    RenameOutcome outcome = RenameOutcome::Failed;
    int error = 0; // errno value for NameTaken, InvalidName and Failed
};

// A name the user may give an entry of a folder.
bool IsValidEntryName(const std::string& name);

// Renames the entry `oldName` of `folder` to `newName` in the same folder,
// never replacing an existing entry. The ".." row is never renamed.
RenameResult RenameEntry(const std::string& folder, const std::string& oldName,
                         const std::string& newName);

// The end of an in-place edit of a row's caption.
enum class InPlaceOutcome {
    Renamed,   // the row shows the new name
    Unchanged, // the same name, or the parent row: nothing to do or say
    Refused,   // `rename` says why; the typed name stays in the edit
};

struct InPlaceRenameResult {
    InPlaceOutcome outcome = InPlaceOutcome::Refused;
    std::string caption; // what the row shows afterwards
    RenameResult rename; // why a rename was refused
};

// A rename that cannot be done (a name that is taken, by a file or a folder,
// an invalid or empty name, one the system refuses) is refused with its
// reason, for the user to correct the name.
InPlaceRenameResult RenameInPlace(const std::string& currentDir, const std::string& oldName,
                                  const std::string& text);

} // namespace fileops
