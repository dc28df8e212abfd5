// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "byte_buffer.h"
#include "clean_up.h"

#include <cstdint>

namespace nc {

namespace quick {
struct Written;
}

// The quick path of the clean-up for runs of common lines: printable ASCII
// and tabs without "(", "[" or "]", not blank, ended by LF or CR LF. Such a
// line has no control byte, comment or sequence-number question for the
// other steps, and a blank line step leaves it; the blank rule, upper case
// and line-end rule are applied to it in one pass, sixteen bytes or more at
// a time, as the steps one after another would. A line that is not common,
// or that lies within the last 32 bytes of the text given, is left for the
// general path.
class QuickCleaning final {
  public:
    // How the lines are written: sixteen bytes at a time with SSE2, which
    // every x86-64 has, a run of bytes for each blank that comes or goes;
    // with SSSE3 shuffles, eight bytes at a time; with AVX-512 compression,
    // a line of up to 62 bytes at a time.
    enum class Kind { Portable, Ssse3, Avx512 };

    // The options' sequence-number step is not this path's: an editor that
    // removes numbers does not use it. The kind is one this processor runs.
    QuickCleaning(const CleanOptions& options, Kind kind);

    static bool Runs(Kind kind);
    // The quickest kind this processor runs.
    static Kind Best();

    // Appends the cleaned lines at the start of [at, end) with their
    // terminators to `out` and returns where they end (`at` when the first
    // line is not one it takes). `lineNumber` is that of the line before and
    // moves on with them.
    const char* EditLines(const char* at, const char* end, std::int64_t& lineNumber,
                          ByteBuffer& out) const;

  private:
    using Lines = quick::Written (*)(const char* at, const char* end, LineEnd lineEnds, char* out,
                                     const char* outEnd);

    LineEnd m_lineEnds;
    Lines m_lines; // none where this build has no quick path
};

} // namespace nc
