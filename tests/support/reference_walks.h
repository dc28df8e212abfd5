// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Axis doubling and decimal point insertion written out plainly from their
// rules, byte by byte, with the comments found on their own: what the engine,
// its fast paths and its shared comment rule are held against. The number
// rules are the engine's (they have tests of their own).

#include "value_transforms.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// For each byte of the line: whether it belongs to a comment, that is from a
// "(" up to and including the next ")", or to the end of the line.
inline std::vector<bool> CommentBytesOf(std::string_view line) {
    std::vector<bool> inside(line.size(), false);
    bool open = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (open) {
            inside[i] = true;
            open = line[i] != ')';
        } else if (line[i] == '(') {
            inside[i] = true;
            open = true;
        }
    }
    return inside;
}

// Doubles the value after the first `axis` outside comments.
inline void ReferenceDoubling(std::string_view line, char axis, std::string& out) {
    const auto inside = CommentBytesOf(line);
    std::size_t letter = 0;
    while (letter < line.size() && (inside[letter] || line[letter] != axis))
        ++letter;
    const auto isRunByte = [&](std::size_t at) {
        const char c = line[at];
        return !inside[at] && ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == ' ');
    };
    std::size_t end = letter + 1;
    while (end < line.size() && isRunByte(end))
        ++end;
    if (letter >= line.size() || end == letter + 1) {
        out.append(line);
        return;
    }
    const std::string_view run = line.substr(letter + 1, end - letter - 1);
    if (run == "-") {
        out.append(line);
        return;
    }
    const std::string_view number = run.substr(0, run.find_last_not_of(' ') + 1);
    int decimals = 0;
    if (const auto point = number.find('.'); point != std::string_view::npos) {
        decimals = std::max(1, static_cast<int>(number.size() - point - 1));
    }
    out.append(line.substr(0, letter + 1));
    nc::AppendDoubledGeneral(out, run, decimals);
    out.append(line.substr(letter + 1 + number.size()));
}

// Walks the line from its last byte to its first, collecting number
// characters; a comment empties what was collected, like any byte that is
// no number character and no letter.
inline void ReferenceInsertion(std::string_view line, std::string_view keep, int decimals,
                               std::string& out) {
    if (!line.empty() && (line[0] == 'O' || line[0] == ':')) {
        out.append(line);
        return;
    }
    const auto inside = CommentBytesOf(line);
    std::string result(line);
    std::string collected;
    for (std::size_t i = line.size(); i-- > 0;) {
        const char b = line[i];
        if (inside[i]) {
            collected.clear();
            continue;
        }
        if ((b >= '0' && b <= '9') || b == '.' || b == '-') {
            collected.insert(collected.begin(), b);
            continue;
        }
        if (keep.find(b) != std::string_view::npos || collected.find('.') != std::string::npos ||
            b < 'A' || b > 'Z' || collected == "-") {
            collected.clear();
            continue;
        }
        if (collected.empty()) continue;
        std::string value;
        nc::AppendInsertedGeneral(value, collected, decimals);
        result.replace(i + 1, collected.size(), value);
        collected.clear();
    }
    out.append(result);
}

} // namespace testsupport
