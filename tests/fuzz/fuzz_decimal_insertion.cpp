// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_line_conversion.h"
#include "reference_walks.h"

// The default set, a set with a bracket and a number character in it, and a single letter.
constexpr const char* kKeep[] = {"ONGMSDHTP", "X(1", "N"};

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view keep = kKeep[data[0] / 6 % 3];
    const int decimals = 1 + data[0] % 6;
    ExpectSameAsReference([&] { return nc::DecimalInsertion(keep, decimals); },
                          std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1),
                          [&](std::string_view line, std::string& out) {
                              testsupport::ReferenceInsertion(line, keep, decimals, out);
                          });
    return 0;
}
