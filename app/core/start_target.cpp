// SPDX-License-Identifier: GPL-3.0-or-later
#include "start_target.h"

#include "paths.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>

namespace app {
namespace {

// The options of QGuiApplication and QApplication that take a value.
constexpr std::array<std::string_view, 15> kQtValueOptions = {"-platform",
                                                              "-platformpluginpath",
                                                              "-platformtheme",
                                                              "-plugin",
                                                              "-qwindowgeometry",
                                                              "-geometry",
                                                              "-qwindowtitle",
                                                              "-title",
                                                              "-qwindowicon",
                                                              "-icon",
                                                              "-session",
                                                              "-display",
                                                              "-name",
                                                              "-style",
                                                              "-stylesheet"};

// True when the next argument is this option's value. "--style" is shortened to "-style" before
// the lookup. A form such as "-style=fusion" is not in the table, so it takes no separate value.
bool TakesValue(std::string_view option) {
    // Qt accepts each option with one dash or two.
    if (option.starts_with("--")) option.remove_prefix(1);
    return std::find(kQtValueOptions.begin(), kQtValueOptions.end(), option) !=
           kQtValueOptions.end();
}

// A relative path is joined to currentDir. lexically_normal folds "." and ".." without touching
// the disk, so "../b" from "/home/a" gives "/home/b". The trailing separator is then dropped, so
// "dir/" and "dir" give the same path.
std::string AbsolutePath(const std::string& path, const std::string& currentDir) {
    const std::filesystem::path whole = path.starts_with('/')
                                            ? std::filesystem::path(path)
                                            : std::filesystem::path(currentDir) / path;
    return platform::WithoutTrailingSeparator(whole.lexically_normal().string());
}

} // namespace

std::optional<std::string> StartPathArgument(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The argument right after "--" is the path, even if it starts with a dash. "--" as the
        // last argument gives nothing.
        if (arg == "--") {
            if (i + 1 < args.size()) return args[i + 1];
            return std::nullopt;
        }
        // Empty arguments are skipped rather than taken as a path.
        if (arg.empty()) continue;
        // The first argument without a dash wins. For "-platform offscreen p.nc", "offscreen" is
        // skipped as the option's value, so "p.nc" is returned.
        if (arg[0] != '-') return arg;
        // Steps over the option's value, which is never taken as the path.
        if (TakesValue(arg)) ++i;
    }
    return std::nullopt;
}

std::optional<StartTarget> ResolveStartTarget(const std::string& path,
                                              const std::string& currentDir) {
    if (path.empty()) return std::nullopt;
    const std::string absolute = AbsolutePath(path, currentDir);
    struct stat info {};
    // stat follows symbolic links, so a link to a folder is listed as a folder. A path that cannot
    // be stat'ed gives nothing.
    if (::stat(absolute.c_str(), &info) != 0) return std::nullopt;
    if (S_ISDIR(info.st_mode)) return StartTarget{absolute, {}};
    // A file becomes its folder plus its name, so the folder is listed with that file focused.
    const auto [folder, name] = platform::SplitPath(absolute);
    return StartTarget{folder, name};
}

std::string StartTargetPath(const StartTarget& target) {
    // A folder target comes back unchanged, and a file target is joined back to one path.
    if (target.fileName.empty()) return target.folder;
    return platform::JoinPath(target.folder, target.fileName);
}

} // namespace app
