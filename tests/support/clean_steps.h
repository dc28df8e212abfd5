// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clean_up.h"

#include <string_view>

namespace testsupport {

// Clean-up options from letters, for tables of cases: t control bytes,
// c comments, n numbers, 0 / 1 no or one blank, u upper case, b blank lines,
// r CR LF, l LF.
inline nc::CleanOptions CleanSteps(std::string_view letters) {
    nc::CleanOptions options;
    for (const char letter : letters) {
        switch (letter) {
        case 't':
            options.controlBytes = true;
            break;
        case 'c':
            options.comments = true;
            break;
        case 'n':
            options.numbers = true;
            break;
        case '0':
            options.blanks = nc::BlankRule::None;
            break;
        case '1':
            options.blanks = nc::BlankRule::One;
            break;
        case 'u':
            options.upperCase = true;
            break;
        case 'b':
            options.blankLines = true;
            break;
        case 'r':
            options.lineEnds = nc::LineEnd::CrLf;
            break;
        case 'l':
            options.lineEnds = nc::LineEnd::Lf;
            break;
        }
    }
    return options;
}

} // namespace testsupport
