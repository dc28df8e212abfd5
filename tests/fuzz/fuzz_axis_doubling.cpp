// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_line_conversion.h"
#include "reference_walks.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte picks one of nine axis letters by its remainder modulo 9, so byte 10 gives Y.
    // The bytes after it are the text that is converted.
    const char axis = "XYZIJKUVW"[data[0] % 9];
    ExpectSameAsReference([&] { return nc::AxisDoubling(axis); },
                          std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1),
                          [axis](std::string_view line, std::string& out) {
                              testsupport::ReferenceDoubling(line, axis, out);
                          });
    return 0;
}
