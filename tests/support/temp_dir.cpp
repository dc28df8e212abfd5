// SPDX-License-Identifier: GPL-3.0-or-later
#include "temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace testsupport {

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tornwel-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place and creates the folder, owner-only; a failure throws.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

// Errors go into an error code so the destructor never throws.
TempDir::~TempDir() {
    std::error_code ignored;
    // Read-only folders made by a test must not keep their contents alive.
    for (auto it = fs::recursive_directory_iterator(m_path, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // Adds owner read, write and execute to every entry, so remove_all can also delete inside
        // folders a test made read-only.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(m_path, ignored);
}

// Parent folders are made first, so a name like "progs/A.NC" works; binary mode keeps CR LF as
// written. Returns the full path.
std::string TempDir::Write(const std::string& name, std::string_view bytes) const {
    const fs::path path = fs::path(m_path) / name;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Throws rather than returning an empty text for a file that cannot be opened.
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) {
    std::error_code ignored;
    // symlink_status looks at the link itself, so a dangling link still counts as existing.
    return fs::exists(fs::symlink_status(path, ignored));
}

// Sorted names joined by single blanks; an empty folder gives "".
std::string ListNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const auto& name : names)
        joined += (joined.empty() ? "" : " ") + name;
    return joined;
}

} // namespace testsupport
