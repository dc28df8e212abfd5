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
    // Whether the edit begins before the survey, which it then asks for only
    // when a line needs it: Edit leaves that line alone (Stopped), the file
    // is surveyed, and the edit goes on at that line when what it wrote
    // stands (GoesOn), or starts over. The first look of that survey begins
    // at the line stopped at: the lines before it hold nothing it seeks.
    virtual bool BeginsBeforeSurvey() { return false; }
    virtual bool Stopped() const { return false; }
    // Makes Edit stop at the next line, for a survey now.
    virtual void StopAtNextLine() {}
    virtual bool GoesOn() const { return true; }
    // Asked when that survey is to look once more, and its first look began
    // at the line stopped at: whether the next look may begin there too, the
    // edit having kept what the survey needs of the lines before it.
    virtual bool LookOnFromStop() { return false; }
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
    // Whether the editor has a quick path (EditQuickLines).
    virtual bool HasQuickLines() const { return false; }
    // Edits, as Edit would, the lines at the start of [at, end) that the
    // editor's quick path takes, each ended by LF or CR LF and written with
    // its terminator; returns where they end (`at` when it takes none).
    // `lineNumber` is that of the line before and moves on with them.
    virtual const char* EditQuickLines(const char* at, const char*, std::int64_t&, ByteBuffer&) {
        return at;
    }
};

// Streams the source through the editor into the output, in two passes when
// the editor surveys: both read the file afresh, so memory does not grow with
// its size. An editor that begins before its survey is surveyed only when it
// stops for it; warnings it gives before that are held back (and dropped when
// the edit starts over). The output replaces an existing file only when the
// pass succeeds; it is never the source itself. The file-form question is
// asked once. A text that ends at a NUL byte before the file does is
// reported: what follows the NUL is not in the output.
void RunEditPass(const std::string& source, const std::string& output, LineEditor& editor,
                 const FormQuestion& ask, EditReport& report, const Progress& progress);

} // namespace nc
