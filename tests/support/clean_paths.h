// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The clean-up's two paths over a text in memory, for tests that hold them
// side by side: every line through the general path, and the quick path
// wherever it takes the lines.

#include "clean_editor.h"
#include "text_lines.h"

#include <cstdint>
#include <memory>
#include <string>

namespace testsupport {

struct CleanedText {
    std::string text;
    std::int64_t lines = 0; // lines edited
    std::uint64_t commentsRemoved = 0;
    std::uint64_t linesRemoved = 0;
    std::uint64_t quickLines = 0; // lines the quick path took
};

// Edits the line at `at` through the general path; returns where the next begins.
inline const char* EditOneLine(nc::CleanEditor& editor, const char* at, const char* end,
                               std::int64_t& lineNumber, nc::ByteBuffer& out) {
    nc::TextLines lines(std::string_view(at, static_cast<std::size_t>(end - at)));
    std::string_view line;
    lines.Next(line);
    const char* lineEnd = line.data() + line.size();
    editor.Edit(line,
                std::string_view(lineEnd, static_cast<std::size_t>(lines.position() - lineEnd)),
                ++lineNumber, out);
    return lines.position();
}

inline CleanedText Result(const nc::ByteBuffer& out, std::int64_t lines,
                          const nc::EditReport& report) {
    return {std::string(out.view()), lines, report.commentsRemoved, report.linesRemoved, 0};
}

// Every line through Edit, the steps one after another.
inline CleanedText CleanLineByLine(const std::string& text, const nc::CleanOptions& options) {
    nc::EditReport report;
    nc::CleanEditor editor(options, report);
    nc::ByteBuffer out;
    std::int64_t lineNumber = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end)
        at = EditOneLine(editor, at, end, lineNumber, out);
    return Result(out, lineNumber, report);
}

// The quick path of the kind given where it takes the lines, Edit elsewhere.
// The text lies in a buffer of its exact size, so that a read past it is an
// error to the sanitizers.
inline CleanedText CleanQuickly(const std::string& text, const nc::CleanOptions& options,
                                nc::QuickCleaning::Kind kind) {
    const auto bytes = std::make_unique<char[]>(text.size());
    text.copy(bytes.get(), text.size());
    nc::EditReport report;
    nc::CleanEditor editor(options, report, kind);
    nc::ByteBuffer out;
    std::int64_t lineNumber = 0;
    std::uint64_t quickLines = 0;
    const char* at = bytes.get();
    const char* const end = at + text.size();
    while (at != end) {
        const std::int64_t before = lineNumber;
        at = editor.EditQuickLines(at, end, lineNumber, out);
        quickLines += static_cast<std::uint64_t>(lineNumber - before);
        if (at != end) at = EditOneLine(editor, at, end, lineNumber, out);
    }
    CleanedText result = Result(out, lineNumber, report);
    result.quickLines = quickLines;
    return result;
}

} // namespace testsupport
