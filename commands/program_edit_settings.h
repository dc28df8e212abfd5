// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ini_document.h"

namespace app {

// The options of the renumbering dialog, as the settings file keeps them.
struct RenumberSettings {
    int Mode = 0; // 0 every block, 1 numbered blocks only, 2 remove
    int Start = 10;
    int Step = 10;
    int Width = 0; // 0: as many digits as needed
    bool Restart = true;
};

// The options of the clean-up dialog.
struct CleanSettings {
    bool ControlBytes = true;
    bool Comments = false;
    bool Numbers = false;
    int Blanks = 0; // 0 keep, 1 none, 2 one between words
    bool UpperCase = false;
    bool BlankLines = false;
    int LineEnds = 0; // 0 keep, 1 CR LF, 2 LF
};

inline constexpr int kLargestStartOrStep = 99999999;
inline constexpr int kWidestNumber = 9;

// Sections "Renumber" and "CleanUp"; a missing key or a value out of range
// gives the default.
void LoadProgramEditSettings(const IniDocument& document, RenumberSettings& renumber,
                             CleanSettings& clean);
void SaveProgramEditSettings(IniDocument& document, const RenumberSettings& renumber,
                             const CleanSettings& clean);

} // namespace app
