// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_information.h"

#include "paths.h"

#include <cerrno>
#include <sys/stat.h>

namespace fileops {
namespace {

constexpr std::uint64_t kKilo = 1024;

// Commas go in from the right every three digits while more than three remain, so 1536 becomes
// "1,536", 1234567 becomes "1,234,567", and 999 gets none.
std::string WithThousandsSeparators(std::uint64_t value) {
    std::string digits = std::to_string(value);
    for (std::size_t pos = digits.size(); pos > 3; pos -= 3)
        digits.insert(pos - 3, ",");
    return digits;
}

// value / unit with three decimals, rounded half up, in integers so that no
// size is ever off by a binary rounding.
std::string ThreeDecimals(std::uint64_t value, std::uint64_t unit) {
    std::uint64_t whole = value / unit;
    // With 1536 bytes in KB, whole is 1 and the remainder 512 gives (512000 + 512) / 1024 = 500,
    // so the text is "1.500". The remainder is below 2^30, so times 1000 it cannot overflow.
    std::uint64_t thousandths = ((value % unit) * 1000 + unit / 2) / unit;
    // A remainder just under the unit can round up to 1000. For 2097151 bytes in MB, whole is 1
    // and thousandths is 1000, which carries over to "2.000".
    if (thousandths == 1000) {
        ++whole;
        thousandths = 0;
    }
    std::string fraction = std::to_string(thousandths);
    // This pads the fraction on the left to three digits, so 5 becomes "005".
    fraction.insert(0, 3 - fraction.size(), '0');
    return std::to_string(whole) + "." + fraction;
}

} // namespace

std::string FormatSizeText(std::uint64_t size) {
    const std::string prefix = kSizeLinePrefix;
    // Exactly 1024 bytes is still shown in bytes. The comparisons are strict, so 1025 shows as
    // "1.001KB" and exactly 1 MiB shows as "1024.000KB".
    if (size <= kKilo) return prefix + std::to_string(size) + "ﾊﾞｲﾄ";
    const char* unitName = "KB";
    std::uint64_t unit = kKilo;
    if (size > kKilo * kKilo * kKilo) {
        unitName = "GB";
        unit = kKilo * kKilo * kKilo;
    } else if (size > kKilo * kKilo) {
        unitName = "MB";
        unit = kKilo * kKilo;
    }
    return prefix + ThreeDecimals(size, unit) + unitName + " (" + WithThousandsSeparators(size) +
           "ﾊﾞｲﾄ)";
}

std::string FolderSizeText() {
    return std::string(kSizeLinePrefix) + "0";
}

std::optional<FileInformation> ReadFileInformation(const std::string& path, int& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = errno;
        return std::nullopt;
    }
    error = 0;
    FileInformation entry;
    entry.folder = S_ISDIR(info.st_mode);
    // stat follows symbolic links, so a link reports the size and kind of its target.
    entry.size = entry.folder ? 0 : static_cast<std::uint64_t>(info.st_size);
    if (!(info.st_mode & S_IWUSR)) entry.attributes |= kReadOnly;
    // The trailing separator is dropped before the last component is taken, so a path ending in
    // "/.config/" still counts as hidden.
    if (platform::SplitPath(platform::WithoutTrailingSeparator(path)).second.starts_with('.')) {
        entry.attributes |= kHidden;
    }
    // Devices, sockets and pipes get S. No branch ever sets kArchive.
    if (!S_ISREG(info.st_mode) && !entry.folder) entry.attributes |= kSystem;
    entry.program = S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR);
    entry.modified = info.st_mtim;
    return entry;
}

int SetReadOnly(const std::string& path, bool readOnly) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno;
    // Only the owner's write bit is touched, and the group and other bits stay as they were.
    const mode_t mode = readOnly ? (info.st_mode & ~S_IWUSR) : (info.st_mode | S_IWUSR);
    // When the bit already has the wanted value, chmod is skipped and 0 is returned. The 07777
    // mask drops the file type bits that chmod does not take.
    if ((mode & 07777) == (info.st_mode & 07777)) return 0;
    return ::chmod(path.c_str(), mode & 07777) == 0 ? 0 : errno;
}

} // namespace fileops
