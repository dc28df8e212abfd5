// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Renumbering the slow way, for tests that hold the edit pass to it: the jump
// targets surveyed over the whole text first, then every line through Edit.

#include "byte_buffer.h"
#include "jump_targets.h"
#include "sequence_numbering.h"
#include "text_lines.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace testsupport {

inline nc::JumpTargets SurveyedTargets(std::string_view text, nc::NumberMode mode) {
    nc::JumpTargetFinder finder(mode);
    finder.Block(text);
    if (finder.EndLook()) {
        finder.Block(text);
        finder.EndLook();
    }
    return std::move(finder).Finish();
}

// Every line through Edit with its terminator after it. `asFileIs`: a line
// left as a bare LF after one ended by a lone CR is ended by a CR instead, as
// the edit pass writes a file.
inline void EditEveryLine(nc::SequenceNumbering& numbering, std::string_view text,
                          nc::ByteBuffer& out, bool asFileIs) {
    nc::TextLines lines(text);
    std::string_view line;
    std::int64_t lineNumber = 0;
    bool afterLoneCr = false;
    while (lines.Next(line)) {
        const std::size_t before = out.size();
        numbering.Edit(line, ++lineNumber, out);
        const char* lineEnd = line.data() + line.size();
        std::string_view terminator(lineEnd, static_cast<std::size_t>(lines.position() - lineEnd));
        if (asFileIs && afterLoneCr && out.size() == before && terminator == "\n")
            terminator = "\r";
        out.Append(terminator);
        if (out.size() > before) afterLoneCr = out.view().back() == '\r';
    }
}

} // namespace testsupport
