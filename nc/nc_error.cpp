// SPDX-License-Identifier: GPL-3.0-or-later
#include "nc_error.h"

#include <cstring>

namespace nc {

std::string SystemReason(int error) {
    return std::strerror(error);
}

std::string NcError::LineHead(std::string_view line) {
    // Four bytes hold any character: 80 of them, and some to spare.
    constexpr std::size_t kHeadBytes = 4 * 80 + 4;
    if (line.size() <= kHeadBytes) return std::string(line);
    std::size_t end = kHeadBytes;
    // Back to the start of a UTF-8 sequence, which then is left out whole.
    for (int step = 0; step < 3 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80; ++step)
        --end;
    return std::string(line.substr(0, end));
}

std::string InvalidNumberMessage(const std::string& text) {
    return "'" + text + "' は浮動小数点数ではありません";
}

bool IsInvalidNumberMessage(std::string_view message) {
    const std::string empty = InvalidNumberMessage("");
    const std::string_view head = std::string_view(empty).substr(0, 1);
    const std::string_view tail = std::string_view(empty).substr(1);
    return message.size() >= empty.size() && message.starts_with(head) && message.ends_with(tail);
}

std::string CannotCreateMessage(const std::string& path) {
    return "ファイル " + path + " を作成できません";
}

std::string CannotOpenMessage(const std::string& path) {
    return "ファイル " + path + " は開けません";
}

} // namespace nc
