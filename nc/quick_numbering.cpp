// SPDX-License-Identifier: GPL-3.0-or-later
// The quick path of the numbering: runs of common blocks, a plain sequence
// number first ("N12 G01X1."), edited as Edit would edit them.
#include "packed_digits.h"
#include "sequence_numbering.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nc {
namespace {

// "N" and digits that do not go on after blanks ("N1 0" is N10), few enough
// to be read exactly: as ReadBlockStart reads them.
constexpr std::ptrdiff_t kMostDigits = 18;

#if defined(__SSE2__)
// A bit for each digit of sixteen bytes.
unsigned DigitMarks(__m128i bytes) {
    const __m128i value = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(value, _mm_set1_epi8(9)), value)));
}

// The value of 1 to 8 digits at `at`, with at least 8 bytes readable there:
// pairs, fours and eights of digits added up in one word.
std::uint64_t DigitsValue(const char* at, unsigned digits) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    // The digits as the highest bytes, the first digit lowest among them.
    word = (word - 0x3030303030303030) << (8 * (8 - digits));
    word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FF;
    word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFF;
    return (word * 10000 + (word >> 32)) & 0xFFFFFFFF;
}

// Copies `size` bytes and up to 47 more, sixteen at a time: three chunks at
// once for the common line, so that its length takes no branch.
void CopyChunks(char* to, const char* from, std::size_t size) {
    const auto copy = [&](std::size_t at) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at)));
    };
    copy(0);
    copy(16);
    copy(32);
    for (std::size_t at = 48; at < size; at += 16)
        copy(at);
}
#endif

} // namespace

// Mostly the number after the last one: worked out at once, in line.
[[gnu::always_inline]] inline const DecimalCounter& SequenceNumbering::NextNumber() {
    if (m_nextNumberKnown && m_nextNumberCounter + 1 == m_counter && m_nextNumber.Next()) {
        m_nextNumberCounter = m_counter;
    } else if (!m_nextNumberKnown || m_nextNumberCounter != m_counter) {
        SetNextNumber();
    }
    return m_nextNumber;
}

void SequenceNumbering::SetNextNumber() {
    m_nextNumber.Set(NumberOf(m_counter - m_programBase));
    m_nextNumberKnown = true;
    m_nextNumberCounter = m_counter;
}

const char* SequenceNumbering::EditCommonLines(const char* at, const char* const end,
                                               std::int64_t& lineNumber, ByteBuffer& out,
                                               LineStops stops) {
    // Only a program without targets has none to keep.
    const bool remove = m_options.mode == NumberMode::Remove;
    if (m_stopAtNextLine || (remove && !m_programTargets->empty())) return at;
    stops.jumpLetters = m_targets.mayHoldJumps();
    const LineStopFinder finder(stops);
    for (;;) {
#if defined(__SSE2__)
        const bool recording = !m_targetsKnown && m_record.complete();
        if (remove) {
            at = recording ? EditLinesQuickly<true, true>(at, end, lineNumber, out, finder)
                           : EditLinesQuickly<true, false>(at, end, lineNumber, out, finder);
        } else {
            at = recording ? EditLinesQuickly<false, true>(at, end, lineNumber, out, finder)
                           : EditLinesQuickly<false, false>(at, end, lineNumber, out, finder);
        }
#endif
        const char* const next = EditCommonLine(at, end, lineNumber, out, finder);
        if (next == nullptr) return at;
        at = next;
    }
}

#if defined(__SSE2__)
// Sixteen bytes at a time; the number's digits come from a packed counter in
// one word; the output and the counts stay in registers until the run ends. It stops, leaving the line to
// EditCommonLine, near the text's end, at a number of more than eight digits
// or padded wider, or above the usual numbers before that was reported.
// Made for each mode and whether the old numbers are recorded, so that the
// loop asks neither.
template <bool remove, bool recording>
const char* SequenceNumbering::EditLinesQuickly(const char* at, const char* const end,
                                                std::int64_t& lineNumber, ByteBuffer& out,
                                                const LineStopFinder& finder) {
    using namespace packed_digits;
    constexpr std::ptrdiff_t kLongestLine = 4096;
    constexpr std::size_t kRoom = std::size_t{1} << 16;
    const int width = std::max(m_options.width, 0);
    const std::uint64_t step = m_options.step;
    std::uint64_t value = 0;
    std::uint64_t packed = 0;
    std::uint64_t packedStep = 0;
    if constexpr (!remove) {
        value = NumberOf(m_counter - m_programBase);
        if (width > 8 || step >= kLimit || value >= kLimit) return at;
        packed = Pack(value);
        packedStep = Pack(step);
    }
    // The first number above the usual ones is reported on its line.
    const std::uint64_t valueLimit = m_largeReported ? kLimit : kLargestUsualNumber + 1;
    // The old numbers are recorded until the targets are known, read here
    // when they have at most eight digits.
    constexpr unsigned mostDigits = recording ? 8 : 15;
    // The record's run as far as it goes on line by line, in registers.
    std::uint64_t recordStep = 0;
    std::uint64_t recordNext = NumberRecord::kNone;
    std::uint64_t recordExtended = 0;
    char* written = out.Room(kRoom);
    char* const writtenLimit = written + kRoom - kLongestLine - 64;
    std::uint64_t lines = 0;
    while (written < writtenLimit && end - at >= 64 && at[0] == 'N' && value < valueLimit) {
        const unsigned digits = static_cast<unsigned>(
            __builtin_ctz(~DigitMarks(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1)))));
        if (digits == 0 || digits > mostDigits) break;
        const char* const digitsEnd = at + 1 + digits;
        const char* rest = digitsEnd;
        if (MayGoOnAsDecimal(*digitsEnd)) break;
        if (IsBlank(*digitsEnd)) {
            const char* afterBlanks = digitsEnd + 1;
            while (afterBlanks != end && IsBlank(*afterBlanks))
                ++afterBlanks;
            if (afterBlanks == end || IsDigit(*afterBlanks) || *afterBlanks == '.') break;
            if constexpr (remove) rest = digitsEnd + 1;
        }
        // The line's end is looked for from its start, apart from its number,
        // so that the next line's start waits on that search alone.
        // Sixteen bytes are read at `lineEnd` while it is at most lastChunk.
        const char* const lastChunk = std::min(end - 16, at + kLongestLine);
        const char* lineEnd = at;
        unsigned marks = 0;
        for (;;) {
            marks = finder.Marks(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lineEnd)));
            if (marks != 0 || lastChunk - lineEnd < 16) break;
            lineEnd += 16;
        }
        if (marks == 0) break;
        lineEnd += __builtin_ctz(marks);
        const char* next = lineEnd + 1;
        if (*lineEnd == '\r' && next != end && *next == '\n') {
            ++next;
        } else if (*lineEnd != '\n') {
            break;
        }
        // A line left empty takes the general path, which keeps it apart
        // from a line ended by a lone CR.
        if (remove && rest == lineEnd) break;
        char* to = written;
        if constexpr (!remove) {
            const int count = Count(packed, width);
            const std::uint64_t text = Text(packed, count);
            *to = 'N';
            std::memcpy(to + 1, &text, sizeof text);
            to += 1 + count;
        }
        // The rest of the line and its terminator, sixteen bytes at a time.
        const auto restSize = static_cast<std::size_t>(next - rest);
        if (end - next < 48) break;
        CopyChunks(to, rest, restSize);
        to += restSize;
        if constexpr (recording) {
            const std::uint64_t oldValue = DigitsValue(at + 1, digits);
            if (oldValue == recordNext) {
                recordNext += recordStep;
                ++recordExtended;
            } else {
                m_record.Extend(recordExtended);
                recordExtended = 0;
                const std::uint64_t ordinal = m_counter + lines - m_programBase;
                m_record.Add(oldValue, ordinal);
                recordNext = m_record.NextValueAfter(ordinal, recordStep);
            }
        }
        written = to;
        at = next;
        ++lines;
        if constexpr (!remove) {
            value += step;
            if (value < kLimit) packed = Add(packed, packedStep);
        }
    }
    out.Advance(written);
    m_record.Extend(recordExtended);
    m_counter += lines;
    if constexpr (remove) {
        m_report.numbersRemoved += lines;
    } else {
        m_report.numbersWritten += lines;
    }
    lineNumber += static_cast<std::int64_t>(lines);
    return at;
}
#endif

// One line, as EditLinesQuickly would edit it, with no byte read past the
// text; nullptr when it is no common line or the first above the usual
// numbers.
const char* SequenceNumbering::EditCommonLine(const char* at, const char* const end,
                                              std::int64_t& lineNumber, ByteBuffer& out,
                                              const LineStopFinder& finder) {
    constexpr std::size_t kChunk = 16;
    const bool remove = m_options.mode == NumberMode::Remove;
    if (end - at < 2 || at[0] != 'N' || !IsDigit(at[1])) return nullptr;
    const char* const lineEnd = finder.Find(at, end);
    if (lineEnd == end || (*lineEnd != '\r' && *lineEnd != '\n')) return nullptr;
    const char* next = lineEnd + 1;
    if (*lineEnd == '\r') {
        if (next == end || *next != '\n') return nullptr;
        ++next;
    }
    std::uint64_t oldValue = 0;
    const char* digitsEnd = at + 1;
    for (; digitsEnd != lineEnd && IsDigit(*digitsEnd); ++digitsEnd)
        oldValue = oldValue * 10 + static_cast<std::uint64_t>(*digitsEnd - '0');
    if (digitsEnd - at - 1 > kMostDigits) return nullptr;
    if (digitsEnd != lineEnd && MayGoOnAsDecimal(*digitsEnd)) return nullptr;
    const char* rest = digitsEnd;
    if (digitsEnd != lineEnd && IsBlank(*digitsEnd)) {
        const char* afterBlanks = digitsEnd + 1;
        while (afterBlanks != lineEnd && IsBlank(*afterBlanks))
            ++afterBlanks;
        if (afterBlanks != lineEnd && (IsDigit(*afterBlanks) || *afterBlanks == '.'))
            return nullptr;
        if (remove) rest = digitsEnd + 1;
    }
    if (remove && rest == lineEnd) return nullptr;
    const DecimalCounter* number = nullptr;
    if (!remove) {
        number = &NextNumber();
        if (number->value() > kLargestUsualNumber && !m_largeReported) return nullptr;
    }
    // The rest of the line and its terminator, copied sixteen bytes at a
    // time when the text goes on far enough to be read so.
    const auto restSize = static_cast<std::size_t>(next - rest);
    const std::size_t numberSize =
        remove ? 0
               : 1 + std::max<std::size_t>(number->digits().size(),
                                           static_cast<std::size_t>(std::max(m_options.width, 0)));
    char* written = out.Room(numberSize + restSize + 2 * kChunk);
    if (!remove) {
        *written++ = 'N';
        for (int pad = m_options.width - static_cast<int>(number->digits().size()); pad > 0; --pad)
            *written++ = '0';
        for (const char digit : number->digits())
            *written++ = digit;
    }
    if (static_cast<std::size_t>(end - rest) >= restSize + kChunk) {
        for (std::size_t copied = 0; copied < restSize; copied += kChunk)
            std::memcpy(written + copied, rest + copied, kChunk);
    } else {
        std::memcpy(written, rest, restSize);
    }
    out.Advance(written + restSize);
    if (!m_targetsKnown) m_record.Add(oldValue, m_counter - m_programBase);
    ++m_counter;
    if (remove) {
        ++m_report.numbersRemoved;
    } else {
        ++m_report.numbersWritten;
    }
    ++lineNumber;
    return next;
}

} // namespace nc
