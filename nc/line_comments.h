// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace nc {

// Comments as axis doubling and decimal point insertion see a line: a comment
// runs from "(" to the next ")" on the same line, or to the end of the line
// when no ")" follows. Its bytes are neither read nor changed. To the walks a
// comment is a single byte that is no digit, no letter and no blank, so a
// value never runs across it. Square brackets and a ")" without its "(" are
// ordinary bytes. Bytes of CP932 characters never equal "(" or ")", so
// Japanese text in a comment cannot end it early.

inline constexpr char kCommentOpener = '(';
inline constexpr char kCommentCloser = ')';

// One past the last byte of the comment that opens at `opener`.
inline std::size_t CommentEnd(std::string_view line, std::size_t opener) {
    const std::size_t from = opener + 1;
    const void* closer = std::memchr(line.data() + from, kCommentCloser, line.size() - from);
    if (closer == nullptr) return line.size();
    return static_cast<std::size_t>(static_cast<const char*>(closer) - line.data()) + 1;
}

// The first comment opener in [from, to), or `to` when there is none.
inline std::size_t NextCommentOpener(std::string_view line, std::size_t from, std::size_t to) {
    const void* opener = std::memchr(line.data() + from, kCommentOpener, to - from);
    if (opener == nullptr) return to;
    return static_cast<std::size_t>(static_cast<const char*>(opener) - line.data());
}

// Calls visit(begin, end) for every comment of the line, left to right.
template <typename Visit> void ForEachComment(std::string_view line, Visit visit) {
    std::size_t at = NextCommentOpener(line, 0, line.size());
    while (at < line.size()) {
        const std::size_t end = CommentEnd(line, at);
        visit(at, end);
        at = NextCommentOpener(line, end, line.size());
    }
}

// The first occurrence of `byte` (not "(") outside comments, or npos.
inline std::size_t FindOutsideComments(std::string_view line, char byte) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t found = line.find(byte, from);
        if (found == std::string_view::npos) return found;
        const std::size_t opener = NextCommentOpener(line, from, found);
        if (opener == found) return found;
        from = CommentEnd(line, opener);
    }
}

} // namespace nc
