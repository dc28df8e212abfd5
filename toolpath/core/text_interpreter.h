// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "block_scanner.h"
#include "interpreter.h"
#include "toolpath_events.h"
#include "toolpath_settings.h"

#include <string>
#include <string_view>

namespace toolpath {

// Interprets a text that arrives in chunks of any size: CR LF, a lone CR and
// a lone LF end a line, and a text that ends with a line break has no empty
// last line. Memory stays bounded whatever the length of a line.
class TextInterpreter final {
  public:
    TextInterpreter(const ToolpathSettings& settings, ToolpathConsumer& consumer);
    void Feed(std::string_view chunk);
    // After the last chunk: ends the last line and reports the end.
    void Finish();

  private:
    void EndLine(std::string_view lastPiece);

    BlockScanner m_scanner;
    Interpreter m_interpreter;
    bool m_inLine = false;  // a line has begun in an earlier chunk
    bool m_skipLf = false;  // the last chunk ended with CR: an LF next belongs to it
    std::string m_lineHead; // the beginning of a line that spans chunks
};

// The figures of a file, read in chunks. Throws std::system_error with the
// system's reason when the file cannot be read.
void InterpretFile(const std::string& path, const ToolpathSettings& settings,
                   ToolpathConsumer& consumer);

// The same on a text in memory.
void InterpretText(std::string_view text, const ToolpathSettings& settings,
                   ToolpathConsumer& consumer);

} // namespace toolpath
