// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace nc {

// The bytes at which a quick path over a line stops, besides the CR or LF
// that ends it: those that make the line one for the general path.
struct LineStops {
    bool jumpLetters = false;    // O and M, in either case: a jump may follow
    bool commentOpeners = false; // "("
    bool controlBytes = false;   // 0x00-0x1F but tab, CR and LF; 0x7F
};

// The first CR, LF or stop byte in [at, end), or end; sixteen bytes at a
// time where the processor has SSE2.
const char* FindLineStop(const char* at, const char* end, const LineStops& stops);

} // namespace nc
