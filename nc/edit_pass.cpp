// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit_pass.h"

#include "nc_error.h"
#include "nc_writer.h"
#include "paths.h"
#include "text_lines.h"

#include <algorithm>
#include <optional>

namespace nc {
namespace {

constexpr const char* kCutAtNul = "NUL ﾊﾞｲﾄがあるので、ここから後は書き出していません";

// The survey takes the first half of the progress bar, which a second
// survey pass does not move back.
void SurveyFile(const std::string& source, LineEditor& editor, const FormQuestion& ask,
                const Progress& progress) {
    std::uint64_t shown = 0;
    do {
        NcReader reader(source, ask);
        std::string_view block;
        while (reader.NextBlock(block)) {
            const bool more = editor.SurveyBlock(block);
            shown = std::max(shown, reader.bytesDone() / 2);
            if (progress) progress(shown, reader.fileSize());
            if (!more) break;
        }
    } while (editor.EndSurvey());
}

// A line written as a bare LF right after a line ended by a lone CR would
// make one CR LF of the two, and the lines after it would move up: it is ended
// by a CR instead. Returns whether the output now ends with a lone CR.
bool KeepLineApart(ByteBuffer& out, std::size_t lineStart, bool afterLoneCr) {
    const std::string_view written = out.view().substr(lineStart);
    if (written.empty()) return afterLoneCr;
    if (afterLoneCr && written == "\n") {
        out.Truncate(lineStart);
        out.Append("\r");
        return true;
    }
    return written.back() == '\r';
}

} // namespace

void RunEditPass(const std::string& source, const std::string& output, LineEditor& editor,
                 const FormQuestion& ask, EditReport& report, const Progress& progress) {
    if (platform::SameFile(source, output)) throw NcError(CannotCreateMessage(output));
    std::optional<bool> answer;
    const FormQuestion askOnce = [&] {
        if (!answer) answer = ask ? ask() : false;
        return *answer;
    };
    const bool surveys = editor.Surveys();
    if (surveys) SurveyFile(source, editor, askOnce, progress);
    NcReader reader(source, askOnce);
    NcWriter writer(output);
    std::int64_t lineNumber = 0;
    bool afterLoneCr = false;
    bool lastLineEnded = true;
    std::string_view block;
    while (reader.NextBlock(block)) {
        TextLines lines(block);
        std::string_view line;
        while (lines.Next(line)) {
            const char* lineEnd = line.data() + line.size();
            const std::string_view terminator(lineEnd,
                                              static_cast<std::size_t>(lines.position() - lineEnd));
            const std::size_t before = writer.buffer().size();
            editor.Edit(line, terminator, ++lineNumber, writer.buffer());
            afterLoneCr = KeepLineApart(writer.buffer(), before, afterLoneCr);
            lastLineEnded = !terminator.empty();
        }
        writer.FlushIfFull();
        if (progress) {
            const std::uint64_t done = reader.bytesDone();
            progress(surveys ? (reader.fileSize() + done) / 2 : done, reader.fileSize());
        }
    }
    writer.Commit();
    if (reader.endsAtNul() && !reader.textWasEmpty())
        report.Warn(lineNumber + (lastLineEnded ? 1 : 0), kCutAtNul);
    if (progress) progress(reader.fileSize(), reader.fileSize());
}

} // namespace nc
