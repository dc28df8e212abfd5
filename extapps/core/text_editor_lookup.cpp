// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_editor_lookup.h"

#include "desktop_entry.h"
#include "desktop_programs.h"
#include "key_file.h"
#include "paths.h"
#include "program_files.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <set>

namespace extapps {

namespace {

constexpr std::string_view kTextMimeType = "text/plain";
// FallbackTextEditor tries these in this order, and only when no text/plain association yields a
// launch.
constexpr std::array<const char*, 11> kCommonTextEditors = {
    "gnome-text-editor", "gedit",   "kwrite", "kate", "mousepad", "xed", "pluma",
    "featherpad",        "leafpad", "geany",  "xedit"};

// Empty pieces are dropped, so a leading, doubled or trailing separator adds nothing:
// Split("a::b:", ':') gives {"a", "b"}, and every part it returns is non-empty.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    while (!text.empty()) {
        const auto end = text.find(separator);
        if (end != 0) parts.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return parts;
}

// The fallback is used only when the list is empty; a list holding only relative folders gives no
// folders at all, not the fallback.
std::vector<std::string> AbsoluteFolders(std::string_view list, std::string_view fallback) {
    std::vector<std::string> folders = Split(list.empty() ? fallback : list, ':');
    // front() is safe here because Split never returns an empty part.
    std::erase_if(folders, [](const std::string& folder) { return folder.front() != '/'; });
    return folders;
}

std::string AbsoluteFolderOr(const std::string& folder, const std::string& fallback) {
    return !folder.empty() && folder.front() == '/' ? folder : fallback;
}

// DataHome comes first, then DataDirs in order, each with "applications" appended; this order
// decides which desktop file of an id is found.
std::vector<std::string> ApplicationFolders(const DesktopEnvironment& environment) {
    std::vector<std::string> folders = {platform::JoinPath(environment.DataHome, "applications")};
    for (const auto& data : environment.DataDirs)
        folders.push_back(platform::JoinPath(data, "applications"));
    return folders;
}

// The mimeapps.list files in falling priority: per folder, the desktop-specific
// lists before the common one.
std::vector<std::string> MimeAppsLists(const DesktopEnvironment& environment) {
    // Example: desktops {"gnome"} and folder "/etc/xdg" add "/etc/xdg/gnome-mimeapps.list" then
    // "/etc/xdg/mimeapps.list"; all config folders come before the applications folders.
    std::vector<std::string> folders = {environment.ConfigHome};
    folders.insert(folders.end(), environment.ConfigDirs.begin(), environment.ConfigDirs.end());
    const auto applications = ApplicationFolders(environment);
    folders.insert(folders.end(), applications.begin(), applications.end());
    std::vector<std::string> lists;
    for (const auto& folder : folders) {
        for (const auto& desktop : environment.CurrentDesktops)
            lists.push_back(platform::JoinPath(folder, desktop + "-mimeapps.list"));
        lists.push_back(platform::JoinPath(folder, "mimeapps.list"));
    }
    return lists;
}

// No ids when the file gives no text or the group has no text/plain key; the trailing ";" of a
// list leaves no empty id.
std::vector<std::string> TextPlainIds(const std::string& file, std::string_view group) {
    const auto text = ReadWholeFile(file);
    if (!text) return {};
    const auto keys = KeyFileGroup(*text, group);
    const auto found = keys.find(kTextMimeType);
    return found == keys.end() ? std::vector<std::string>() : Split(found->second, ';');
}

// The desktop file ids associated with text/plain, most preferred first.
std::vector<std::string> TextPlainCandidates(const DesktopEnvironment& environment) {
    std::vector<std::string> defaults;
    std::vector<std::string> associated;
    // Removed associations from every list filter added associations and cache entries alike,
    // whatever the list's priority, but never the defaults.
    std::set<std::string> removed;
    for (const auto& list : MimeAppsLists(environment)) {
        std::ranges::copy(TextPlainIds(list, "Default Applications"), std::back_inserter(defaults));
        std::ranges::copy(TextPlainIds(list, "Added Associations"), std::back_inserter(associated));
        std::ranges::copy(TextPlainIds(list, "Removed Associations"),
                          std::inserter(removed, removed.end()));
    }
    for (const auto& folder : ApplicationFolders(environment)) {
        std::ranges::copy(TextPlainIds(platform::JoinPath(folder, "mimeinfo.cache"), "MIME Cache"),
                          std::back_inserter(associated));
    }
    std::erase_if(associated, [&](const std::string& id) { return removed.contains(id); });
    // Defaults stay ahead of all associations; duplicates are kept, so an id may be tried more
    // than once.
    defaults.insert(defaults.end(), associated.begin(), associated.end());
    return defaults;
}

// A desktop file id names a file below an applications folder; "-" in the id
// may stand for a subfolder ("kde4-kate.desktop" is kde4/kate.desktop).
std::optional<std::string> DesktopFileText(const DesktopEnvironment& environment,
                                           const std::string& id) {
    for (const auto& folder : ApplicationFolders(environment)) {
        std::string relative = id;
        // The dash search resumes after the last replacement, so dashes turn into slashes
        // cumulatively from the left: "a-b-c.desktop" tries "a-b-c.desktop", "a/b-c.desktop", then
        // "a/b/c.desktop", all in one folder before the next folder.
        for (std::size_t dash = 0;; ++dash) {
            if (auto text = ReadWholeFile(platform::JoinPath(folder, relative))) return text;
            dash = relative.find('-', dash);
            if (dash == std::string::npos) break;
            relative[dash] = '/';
        }
    }
    return std::nullopt;
}

std::optional<LaunchRequest> LaunchFromEntry(const DesktopEnvironment& environment,
                                             const DesktopEntry& entry, const std::string& file) {
    if (entry.Type != "Application" || entry.Hidden || entry.Terminal) return std::nullopt;
    // A TryExec that names no program on the search path rules the entry out before Exec is
    // expanded.
    if (!entry.TryExec.empty() && FindProgram(entry.TryExec, environment.SearchPath).empty())
        return std::nullopt;
    // The file is handed to the Exec expansion; when that gives no words the entry is ruled out.
    auto words = ExpandDesktopExec(entry.Exec, file);
    if (!words) return std::nullopt;
    // The first word is resolved to a full program path; the rest become the arguments, one argv
    // entry each.
    std::string program = FindProgram(words->front(), environment.SearchPath);
    if (program.empty()) return std::nullopt;
    words->erase(words->begin());
    return LaunchRequest{std::move(program), std::move(*words)};
}

std::optional<LaunchRequest> DefaultTextApplication(const DesktopEnvironment& environment,
                                                    const std::string& file) {
    // The first candidate with a readable desktop file that passes LaunchFromEntry wins; an id
    // with no file is skipped.
    for (const auto& id : TextPlainCandidates(environment)) {
        const auto text = DesktopFileText(environment, id);
        if (!text) continue;
        if (auto request = LaunchFromEntry(environment, ParseDesktopEntry(*text), file))
            return request;
    }
    return std::nullopt;
}

} // namespace

DesktopEnvironment
DesktopEnvironmentFrom(const std::function<std::string(std::string_view name)>& variable) {
    // With HOME unset the fallbacks become "/.config" and "/.local/share" at the root.
    const std::string home = variable("HOME");
    DesktopEnvironment environment;
    environment.ConfigHome = AbsoluteFolderOr(variable("XDG_CONFIG_HOME"), home + "/.config");
    environment.ConfigDirs = AbsoluteFolders(variable("XDG_CONFIG_DIRS"), "/etc/xdg");
    environment.DataHome = AbsoluteFolderOr(variable("XDG_DATA_HOME"), home + "/.local/share");
    environment.DataDirs =
        AbsoluteFolders(variable("XDG_DATA_DIRS"), "/usr/local/share:/usr/share");
    // Example: "GNOME:Unity" gives {"gnome", "unity"}; only ASCII A to Z are lowered, other bytes
    // pass unchanged.
    environment.CurrentDesktops = Split(variable("XDG_CURRENT_DESKTOP"), ':');
    for (auto& desktop : environment.CurrentDesktops) {
        std::ranges::transform(desktop, desktop.begin(), [](unsigned char c) {
            return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        });
    }
    // PATH follows the same rule: relative entries, and empty ones that would mean the current
    // folder, are dropped.
    environment.SearchPath = AbsoluteFolders(variable("PATH"), "/usr/local/bin:/usr/bin:/bin");
    return environment;
}

DesktopEnvironment DesktopEnvironmentFromProcess() {
    return DesktopEnvironmentFrom([](std::string_view name) {
        // An unset variable and an empty one both become "", so both take the default.
        const char* value = std::getenv(std::string(name).c_str());
        return value ? std::string(value) : std::string();
    });
}

std::optional<LaunchRequest> FallbackTextEditor(const DesktopEnvironment& environment,
                                                const std::string& file) {
    // An association always wins over the list of common editors.
    if (auto request = DefaultTextApplication(environment, file)) return request;
    std::string program = FirstProgramFound(kCommonTextEditors, environment.SearchPath);
    if (program.empty()) return std::nullopt;
    // The fallback editor gets the file as its only argument.
    return LaunchRequest{std::move(program), {file}};
}

} // namespace extapps
