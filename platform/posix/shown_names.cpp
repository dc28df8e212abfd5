// SPDX-License-Identifier: GPL-3.0-or-later
#include "shown_names.h"

#include "encoding.h"
#include "paths.h"

#include <dirent.h>
#include <sys/stat.h>

namespace platform {
namespace {

// Each byte from 0x80 up becomes two UTF-8 bytes: 0xE9 becomes 0xC3 (0xC0 | 3), then 0xA9 (0x80 |
// 0x29).
std::string Latin1ToUtf8(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            text += byte;
        } else {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

bool Exists(const std::string& path) {
    struct stat info {};
    // lstat, so a link whose target is missing still counts as an existing entry.
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

std::string ShownText(std::string_view bytes) {
    // UTF-8 is tried first; Latin-1 is last because it accepts any bytes.
    if (IsValidUtf8(bytes)) return std::string(bytes);
    if (auto utf8 = Cp932ToUtf8(bytes)) return *utf8;
    return Latin1ToUtf8(bytes);
}

std::string EntryNameFor(const std::string& folder, const std::string& typed) {
    // A byte-for-byte match skips the folder scan.
    if (typed.empty() || typed == "." || typed == ".." || Exists(JoinPath(folder, typed))) {
        return typed;
    }
    DIR* entries = ::opendir(folder.c_str());
    if (!entries) return typed;
    const std::string shown = ShownText(typed);
    std::string found;
    int matches = 0;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        // Every entry is compared by what it shows, and the count tells a single match from
        // several.
        if (name == "." || name == ".." || ShownText(name) != shown) continue;
        found = name;
        ++matches;
    }
    ::closedir(entries);
    // No match, or more than one, keeps the name as typed.
    return matches == 1 ? found : typed;
}

std::string PathOnDisk(const std::string& path) {
    // A relative path is returned unchanged.
    if (path.empty() || path[0] != '/') return path;
    std::string resolved = "/";
    std::size_t start = 1;
    while (start < path.size()) {
        auto end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        // Empty parts from doubled slashes are skipped.
        if (end > start) {
            // Each part is looked up in the folder already matched on disk, so a CP932 parent
            // folder is found before its children are searched.
            resolved = JoinPath(resolved, EntryNameFor(resolved, path.substr(start, end - start)));
        }
        start = end + 1;
    }
    return resolved;
}

std::string TypedPathOnDisk(const std::string& typed, const std::string& currentDir,
                            const std::string& home) {
    return PathOnDisk(ResolveTypedPath(typed, currentDir, home));
}

} // namespace platform
