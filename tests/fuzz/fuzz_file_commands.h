// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

// A scratch folder for one run of a file command, removed afterwards.
class FuzzFolder {
  public:
    FuzzFolder() {
        // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the pattern has
        // to be a writable array and not a literal.
        char pattern[] = "/tmp/tornwel-fuzz-XXXXXX";
        m_path = ::mkdtemp(pattern);
    }
    ~FuzzFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string Write(const std::string& name, std::string_view bytes) const {
        const std::string path = m_path + "/" + name;
        // If the file cannot be opened, nothing is written but the path is still returned, so the
        // caller only finds out when it reads the file.
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        return path;
    }
    static std::string Read(const std::string& path) {
        std::string bytes;
        // Reads in 4096-byte pieces until fread returns 0. A file that cannot be opened gives an
        // empty string.
        if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
            char buffer[4096];
            std::size_t got = 0;
            while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
                bytes.append(buffer, got);
            std::fclose(file);
        }
        return bytes;
    }
    const std::string& path() const { return m_path; }

  private:
    std::string m_path;
};
