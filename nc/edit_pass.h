// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "byte_buffer.h"
#include "edit_report.h"
#include "nc_commands.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace nc {

// A program edit, line by line. An edit that needs to know the whole file
// first (where the jumps of a program lead) surveys it before the first line
// is edited, in one or more passes over its blocks of whole lines.
class LineEditor {
  public:
    virtual ~LineEditor() = default;

    virtual bool Surveys() const { return false; }
    // False when this survey pass needs no more of the file.
    virtual bool SurveyBlock(std::string_view) { return false; }
    // True when the file is to be surveyed once more.
    virtual bool EndSurvey() { return false; }
    // Appends the new text of a line and its terminator to `out` (nothing
    // when the line goes). `lineNumber` counts from 1.
    virtual void Edit(std::string_view line, std::string_view terminator, std::int64_t lineNumber,
                      ByteBuffer& out) = 0;
    // Whether a line in which FirstChange finds no byte comes out as it
    // stands, so that runs of such lines can be written in one piece.
    virtual bool CopiesUnchangedLines() const { return false; }
    // The first byte in [at, end) that can make Edit change its line; end
    // when there is none.
    virtual const char* FirstChange(const char* at, const char*) const { return at; }
};

// Streams the source through the editor into the output, in two passes when
// the editor surveys: both read the file afresh, so memory does not grow with
// its size. The output replaces an existing file only when the pass succeeds;
// it is never the source itself. The file-form question is asked once. A text
// that ends at a NUL byte before the file does is reported: what follows the
// NUL is not in the output.
void RunEditPass(const std::string& source, const std::string& output, LineEditor& editor,
                 const FormQuestion& ask, EditReport& report, const Progress& progress);

} // namespace nc
