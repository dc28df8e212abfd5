// SPDX-License-Identifier: GPL-3.0-or-later
#include "key_file.h"

#include <fstream>
#include <iterator>

namespace extapps {

namespace {

// Reads one group of a freedesktop key file into a sorted map, one line per pass: each line is
// trimmed, blank and comment lines skipped, "[...]" lines switch whether keys are collected, and
// key lines split at their first "=". Values are unescaped after trimming; ReadWholeFile supplies
// the text as raw bytes.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    // Example: "  a=b \r" becomes "a=b", so the \r of a CRLF line goes too.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Unescaped(std::string_view value) {
    std::string text;
    for (std::size_t at = 0; at < value.size(); ++at) {
        // A lone backslash at the very end stays as it is.
        if (value[at] != '\\' || at + 1 == value.size()) {
            text += value[at];
            continue;
        }
        switch (value[++at]) {
        case 's':
            text += ' ';
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case 'r':
            text += '\r';
            break;
        case '\\':
            text += '\\';
            break;
        default: // not a key-file escape: left for the value's own syntax
            text += '\\';
            text += value[at];
        }
    }
    return text;
}

} // namespace

std::map<std::string, std::string, std::less<>> KeyFileGroup(std::string_view text,
                                                             std::string_view group) {
    std::map<std::string, std::string, std::less<>> keys;
    bool inGroup = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        // The last line needs no newline: npos empties the remainder and ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // "[Desktop Entry]" compares "Desktop Entry"; a header naming another group or not
            // closed by "]" stops collection, and a repeat of the wanted header resumes it.
            inGroup = line.back() == ']' && line.substr(1, line.size() - 2) == group;
            continue;
        }
        const auto equals = line.find('=');
        // The split is at the first "=", so values may hold further "=" signs.
        if (!inGroup || equals == std::string_view::npos) continue;
        // Trimming comes before unescaping, so "Name = \sA" keeps its leading blank: the value is
        // " A".
        keys.emplace(Trimmed(line.substr(0, equals)), Unescaped(Trimmed(line.substr(equals + 1))));
    }
    return keys;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives nothing; otherwise the bytes are returned unchanged.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace extapps
