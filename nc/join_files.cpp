// SPDX-License-Identifier: GPL-3.0-or-later
#include "nc_commands.h"

#include "nc_error.h"
#include "nc_writer.h"
#include "paths.h"

namespace nc {

// A source that is the output, by the same name or as the same file on disk, stops the join before
// any output is opened; then every source is checked for reading, so no part of the output is
// written when one is missing.
void JoinFiles(const std::vector<std::string>& sources, const std::string& output,
               const FileFormQuestion& ask, const Progress& progress) {
    for (const auto& source : sources) {
        if (source == output || platform::SameFile(source, output)) {
            throw NcError(kJoinNameIsSourceMessage);
        }
    }
    // Check every source first: a missing one stops the join before anything is written.
    for (const auto& source : sources) {
        if (!platform::CanReadFile(source)) throw NcError(CannotOpenMessage(source));
    }
    NcWriter writer(output);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // Each source gets its own reader; when no `ask` was given, the reader's file-form
        // question is answered no.
        NcReader reader(sources[i], [&] { return ask && ask(sources[i]); });
        std::string_view block;
        while (reader.NextBlock(block)) {
            AppendWithCrLf(block, writer.buffer());
            writer.FlushIfFull();
        }
        // Progress is reported once per source, after it is fully read: for 3 sources it reports
        // 1/3, 2/3 and 3/3.
        if (progress) progress(i + 1, sources.size());
    }
    writer.Commit();
}

} // namespace nc
