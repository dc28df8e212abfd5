// SPDX-License-Identifier: GPL-3.0-or-later
#include "jump_targets.h"

#include "line_stops.h"
#include "text_lines.h"

#include <algorithm>

namespace nc {
namespace {

// Orders targets by value, with equal values ordered by ordinal: the order in which Of's vectors
// are kept, which OrdinalOf's binary search needs.
bool ByValueThenOrdinal(const JumpTargets::Target& a, const JumpTargets::Target& b) {
    return a.value != b.value ? a.value < b.value : a.ordinal < b.ordinal;
}

} // namespace

void JumpScout::Block(std::string_view text) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* at = begin;
    for (;;) {
        const char* letter = FindJumpLetter(at, end);
        if (letter == end) return;
        // A line is found from its jump letter by searching back to the last line break before
        // that letter, or to the block start.
        const char* lineBreak = FindLastLineBreak(begin, letter);
        const char* lineStart = lineBreak == nullptr ? begin : lineBreak + 1;
        // The next search begins at the break that ends this line, so a line with several jump
        // letters is examined only once.
        at = FindLineBreak(letter, end);
        Examine(std::string_view(lineStart, static_cast<std::size_t>(at - lineStart)));
    }
}

void JumpScout::Examine(std::string_view line) {
    std::optional<std::string_view> prepared = line;
    if (m_prepare) prepared = m_prepare(line);
    // A line the prepare function drops, or a block that cannot take a number, adds no jumps.
    if (!prepared || !ReadBlockStart(*prepared).numberable) return;
    m_jumps.clear();
    FindJumps(*prepared, m_jumps);
    m_sawJump = m_sawJump || !m_jumps.empty();
    for (const JumpSite& jump : m_jumps) {
        if (jump.plain && jump.value != kHugeNumber) m_named.push_back(jump.value);
    }
    // Duplicates are removed only when the list reaches m_compactAt. For example, 1500 entries
    // that leave 700 distinct numbers set the next limit to max(1024, 1400) = 1400.
    if (m_named.size() >= m_compactAt) Compact();
}

// Many jumps name few numbers: duplicates go whenever the list has doubled.
void JumpScout::Compact() {
    std::sort(m_named.begin(), m_named.end());
    m_named.erase(std::unique(m_named.begin(), m_named.end()), m_named.end());
    m_compactAt = std::max<std::size_t>(1024, 2 * m_named.size());
}

std::vector<std::uint64_t> JumpScout::Finish() && {
    // A last compaction leaves the result sorted and unique, even when numbers were added after
    // the previous one; it consumes m_named.
    Compact();
    return std::move(m_named);
}

void JumpTargets::Add(std::uint64_t program, std::vector<Target> targets) {
    m_programs.push_back({program, std::move(targets)});
}

const std::vector<JumpTargets::Target>& JumpTargets::Of(std::uint64_t program) {
    // m_next only moves forward. A program with no entry gets the empty m_none, and so does a
    // program asked for after a later one.
    while (m_next < m_programs.size() && m_programs[m_next].index < program)
        ++m_next;
    if (m_next < m_programs.size() && m_programs[m_next].index == program)
        return m_programs[m_next].targets;
    return m_none;
}

std::optional<std::uint64_t> OrdinalOf(const std::vector<JumpTargets::Target>& targets,
                                       std::uint64_t value) {
    const auto found = std::lower_bound(targets.begin(), targets.end(), value,
                                        [](const JumpTargets::Target& target,
                                           std::uint64_t wanted) { return target.value < wanted; });
    // Targets hold each value once, so finding nothing gives nothing, and a match gives that
    // block's ordinal.
    if (found == targets.end() || found->value != value) return std::nullopt;
    return found->ordinal;
}

void JumpTargetSurvey::Line(std::string_view line) {
    const BlockStart start = ReadBlockStart(line);
    // A program line closes the targets of the program before it and restarts the count; the line
    // itself is not counted.
    if (start.programLine) {
        EndProgram();
        ++m_program;
        m_ordinal = 0;
        return;
    }
    if (!start.numberable) return;
    // Only counted blocks advance the ordinal. A block's number is recorded only when some jump in
    // the file names it, which keeps memory bound to the jumps.
    if (IsCounted(m_mode, start)) {
        if (start.hasNumber &&
            std::binary_search(m_named.begin(), m_named.end(), start.number.value)) {
            AddNumber(start.number.value, m_ordinal);
        }
        ++m_ordinal;
    }
    // Jumps collect in m_wanted and are resolved at the program's end, so a jump can lead to a
    // block later in the program.
    if (!MayHoldJump(line)) return;
    m_jumps.clear();
    FindJumps(line, m_jumps);
    for (const JumpSite& jump : m_jumps) {
        if (jump.plain && jump.value != kHugeNumber) m_wanted.push_back(jump.value);
    }
}

bool JumpTargetSurvey::StartAt(std::uint64_t program, std::uint64_t ordinal,
                               NumberRecord& record) {
    const std::vector<NumberRecord::Found> found = record.FirstOrdinals(m_named);
    // An incomplete record returns here before any state changes, so the survey still runs from
    // the file's first line.
    if (!record.complete()) return false;
    m_program = program;
    m_ordinal = ordinal;
    for (const NumberRecord::Found& number : found)
        AddNumber(number.value, number.ordinal);
    return true;
}

const char* JumpTargetSurvey::CommonLines(const char* at, const char* const end) {
    // Digits that do not go on after blanks ("N1 0" is N10), few enough to
    // be read exactly: as ReadBlockStart reads them.
    constexpr std::ptrdiff_t kMostDigits = 18;
    LineStops stops;
    stops.jumpLetters = true;
    const LineStopFinder finder(stops);
    while (end - at >= 2 && at[0] == 'N' && IsDigit(at[1])) {
        const char* const lineEnd = finder.Find(at, end);
        // The line finder stops at a jump letter or a line end. A line stopped at a jump letter is
        // left to Line.
        if (lineEnd != end && *lineEnd != '\r' && *lineEnd != '\n') break;
        std::uint64_t value = 0;
        const char* digitsEnd = at + 1;
        for (; digitsEnd != lineEnd && IsDigit(*digitsEnd); ++digitsEnd)
            value = value * 10 + static_cast<std::uint64_t>(*digitsEnd - '0');
        // A number that has more than 18 digits, or goes on as a decimal, or is followed after
        // blanks by a digit or point ("N1 0" reads as N10), is left to Line. For "N12 G01X1.\r\n"
        // the value is 12, and CR LF is skipped as one break.
        if (digitsEnd - at - 1 > kMostDigits) break;
        if (digitsEnd != lineEnd && MayGoOnAsDecimal(*digitsEnd)) break;
        if (digitsEnd != lineEnd && IsBlank(*digitsEnd)) {
            const char* afterBlanks = digitsEnd + 1;
            while (afterBlanks != lineEnd && IsBlank(*afterBlanks))
                ++afterBlanks;
            if (afterBlanks != lineEnd && (IsDigit(*afterBlanks) || *afterBlanks == '.')) break;
        }
        if (std::binary_search(m_named.begin(), m_named.end(), value)) AddNumber(value, m_ordinal);
        ++m_ordinal;
        if (lineEnd == end) return end;
        at = lineEnd + 1;
        if (*lineEnd == '\r' && at != end && *at == '\n') ++at;
    }
    return at;
}

void JumpTargetSurvey::AddNumber(std::uint64_t value, std::uint64_t ordinal) {
    if (value == kHugeNumber) return;
    // A value or ordinal past 32 bits goes to the large list, which is searched linearly. This can
    // hold a small value with a large ordinal.
    if (value > UINT32_MAX || ordinal > UINT32_MAX) {
        m_largeNumbers.push_back({value, ordinal});
        return;
    }
    const SmallEntry entry{static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(ordinal)};
    // Numbers mostly rise through a program; then no sorting is needed.
    if (!m_numbers.empty() && m_numbers.back().value > entry.value) m_sorted = false;
    m_numbers.push_back(entry);
}

std::optional<std::uint64_t> JumpTargetSurvey::FirstOrdinal(std::uint64_t value) const {
    std::optional<std::uint64_t> first;
    if (value <= UINT32_MAX) {
        const auto found = std::lower_bound(
            m_numbers.begin(), m_numbers.end(), value,
            [](const SmallEntry& entry, std::uint64_t v) { return entry.value < v; });
        if (found != m_numbers.end() && found->value == value) first = found->ordinal;
    }
    for (const auto& entry : m_largeNumbers) {
        // The large list is searched as well, and the smaller ordinal of the two lists is kept.
        if (entry.value == value && (!first || entry.ordinal < *first)) first = entry.ordinal;
    }
    return first;
}

void JumpTargetSurvey::EndProgram() {
    // Sorting and lookup happen only in a program with jumps, but the per-program lists are
    // cleared either way. A program where no wanted number was found is never added, so Of returns
    // m_none for it.
    if (!m_wanted.empty()) {
        if (!m_sorted) {
            std::sort(m_numbers.begin(), m_numbers.end(),
                      [](const SmallEntry& a, const SmallEntry& b) {
                          return a.value != b.value ? a.value < b.value : a.ordinal < b.ordinal;
                      });
        }
        std::sort(m_wanted.begin(), m_wanted.end());
        m_wanted.erase(std::unique(m_wanted.begin(), m_wanted.end()), m_wanted.end());
        std::vector<JumpTargets::Target> found;
        for (const std::uint64_t value : m_wanted) {
            if (const auto ordinal = FirstOrdinal(value)) found.push_back({value, *ordinal});
        }
        std::sort(found.begin(), found.end(), ByValueThenOrdinal);
        if (!found.empty()) m_targets.Add(m_program, std::move(found));
    }
    m_numbers.clear();
    m_largeNumbers.clear();
    m_wanted.clear();
    m_sorted = true;
}

JumpTargets JumpTargetSurvey::Finish() && {
    EndProgram();
    return std::move(m_targets);
}

void JumpTargetFinder::Block(std::string_view text) {
    // Until EndLook builds the survey, blocks go to the scout; after that, every line goes to the
    // survey.
    if (!m_survey) {
        m_scout.Block(text);
        return;
    }
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end) {
        // A line as it stands, not as an edit prepares it, can take the quick path.
        if (!m_prepare) {
            at = m_survey->CommonLines(at, end);
            if (at == end) return;
        }
        // Exactly one line goes through Line, and then the quick path is tried again on the rest.
        TextLines lines(std::string_view(at, static_cast<std::size_t>(end - at)));
        std::string_view line;
        lines.Next(line);
        if (!m_prepare) {
            m_survey->Line(line);
        } else if (const auto prepared = m_prepare(line)) {
            m_survey->Line(*prepared);
        }
        at = lines.position();
    }
}

bool JumpTargetFinder::EndLook() {
    // After the survey's look, nothing more is read. With no named numbers no survey is built, and
    // the second read is skipped.
    if (m_survey) return false;
    m_sawJump = m_scout.sawJump();
    auto named = std::move(m_scout).Finish();
    if (named.empty()) return false;
    m_survey.emplace(m_mode, std::move(named));
    return true;
}

JumpTargets JumpTargetFinder::Finish() && {
    // Without a survey the targets are empty, but they still record whether the scout saw any
    // jump.
    JumpTargets targets = m_survey ? std::move(*m_survey).Finish() : JumpTargets{};
    targets.setMayHoldJumps(m_sawJump);
    return targets;
}

} // namespace nc
