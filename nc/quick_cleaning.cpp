// SPDX-License-Identifier: GPL-3.0-or-later
#include "quick_cleaning.h"

#include "quick_cleaning_lines.h"

#include <algorithm>

namespace nc {
namespace {

// The room the walk is given at a time: many lines, little memory.
constexpr std::size_t kBatchRoom = std::size_t{64} << 10;

#if defined(__SSE2__)
template <BlankRule kRule, bool kUpper>
quick::Written PortableLines(const char* at, const char* end, LineEnd lineEnds, char* out,
                             const char* outEnd) {
    // One call walks many lines, so the byte classes and the writer are built once and shared by
    // every line it cleans.
    const quick::ByteClasses classes;
    const quick::RunWriter<kRule, kUpper> writer(classes);
    return quick::CleanLines<kRule, kUpper>(classes, writer, at, end, lineEnds, out, outEnd);
}

// Turns the blank rule known only at run time into one of three instances; Keep takes the instance
// after the switch.
template <bool kUpper> quick::Lines PortableLinesFor(BlankRule rule) {
    switch (rule) {
    case BlankRule::None:
        return PortableLines<BlankRule::None, kUpper>;
    case BlankRule::One:
        return PortableLines<BlankRule::One, kUpper>;
    case BlankRule::Keep:
        break;
    }
    return PortableLines<BlankRule::Keep, kUpper>;
}
#endif

quick::Lines LinesFor(const CleanOptions& options, QuickCleaning::Kind kind) {
    // Avx512 and Ssse3 take their own walk, which is null where this build lacks it; Portable
    // takes the SSE2 walk, or none without SSE2.
    if (kind == QuickCleaning::Kind::Avx512)
        return quick::Avx512Lines(options.blanks, options.upperCase);
    if (kind == QuickCleaning::Kind::Ssse3)
        return quick::Ssse3Lines(options.blanks, options.upperCase);
#if defined(__SSE2__)
    return options.upperCase ? PortableLinesFor<true>(options.blanks)
                             : PortableLinesFor<false>(options.blanks);
#else
    return nullptr;
#endif
}

} // namespace

QuickCleaning::QuickCleaning(const CleanOptions& options, Kind kind)
    : m_lineEnds(options.lineEnds), m_lines(LinesFor(options, kind)) {}

bool QuickCleaning::Runs(Kind kind) {
    switch (kind) {
    case Kind::Portable:
        return true;
#if defined(__x86_64__) || defined(__i386__)
    case Kind::Ssse3:
        // Needs both this build's walk, probed with one rule, and every processor feature that
        // walk was built with.
        return quick::Ssse3Lines(BlankRule::Keep, false) != nullptr &&
               __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
    case Kind::Avx512:
        return quick::Avx512Lines(BlankRule::Keep, false) != nullptr &&
               __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") &&
               __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi2") &&
               __builtin_cpu_supports("popcnt");
#else
    case Kind::Ssse3:
    case Kind::Avx512:
        break;
#endif
    }
    return false;
}

QuickCleaning::Kind QuickCleaning::Best() {
    for (const Kind kind : {Kind::Avx512, Kind::Ssse3}) {
        if (Runs(kind)) return kind;
    }
    return Kind::Portable;
}

const char* QuickCleaning::EditLines(const char* at, const char* end, std::int64_t& lineNumber,
                                     ByteBuffer& out) const {
    // No walk: nothing is taken, and the whole text is left for the general path.
    if (m_lines == nullptr) return at;
    // The walk stops when its room runs short, and goes on in more.
    for (;;) {
        // No more than the lines at hand can become: a short text does not
        // take a batch's room.
        const std::size_t size = std::min(kBatchRoom, 2 * static_cast<std::size_t>(end - at) +
                                                          std::size_t{quick::kLineRoom});
        // With 100 bytes left the room is min(65536, 200 + 2114) = 2314; kLineRoom is always
        // added, since the walk takes a line only with that much room free.
        char* const room = out.Room(size);
        const quick::Written written = m_lines(at, end, m_lineEnds, room, room + size);
        // The walk counts its lines apart, and they join the caller's number once per batch.
        lineNumber += written.lines;
        out.Advance(written.out);
        // A batch that took no line ends the edit: the line at `at` is not common, is too long, or
        // lies too near the end.
        if (written.source == at) return at;
        at = written.source;
    }
}

} // namespace nc
