// SPDX-License-Identifier: GPL-3.0-or-later
#include "mount_info.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace filelist {

namespace {

bool IsOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

// The byte written as "\ooo" at `at`, or nothing when the text there is not such an escape.
std::optional<char> OctalEscapeAt(std::string_view text, std::size_t at) {
    // The backslash test comes first, so `at` must be below text.size(), which DecodeMountField's
    // loop ensures. After it the backslash needs three more bytes: a "\04" at the end of a field
    // stays as written.
    if (text[at] != '\\' || text.size() - at < 4) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = at + 1; i < at + 4; ++i) {
        if (!IsOctalDigit(text[i])) return std::nullopt;
        value = value * 8 + static_cast<unsigned>(text[i] - '0');
    }
    // Three octal digits reach 0777 = 511, so "\400" and above are not one byte; the backslash is
    // then copied as an ordinary byte and so are the digits.
    if (value > 0xFF) return std::nullopt;
    return static_cast<char>(static_cast<unsigned char>(value));
}

// Fields are separated by single blanks; an empty source gives an empty field.
std::vector<std::string_view> SplitAtBlanks(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // The loop runs while start <= size, so a trailing blank or an empty line still yields a final
    // empty field. "a b " gives "a", "b", "", and two blanks in a row give an empty field between
    // them.
    while (start <= line.size()) {
        // find returns npos when no blank remains; min clamps it, so the last field runs to the
        // line's end.
        const std::size_t end = std::min(line.find(' ', start), line.size());
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

bool ParseNumber(std::string_view text, unsigned& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes no sign or leading blank, and the end test rejects trailing bytes such as
    // "8x". A value too large for unsigned reports result_out_of_range, so that also gives false.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// "8:17" into 8 and 17.
bool ParseDeviceNumber(std::string_view text, unsigned& major, unsigned& minor) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    // "8:" has an empty minor, on which from_chars fails; so that gives false, like a text without
    // a colon.
    return ParseNumber(text.substr(0, colon), major) && ParseNumber(text.substr(colon + 1), minor);
}

// Fields: id, parent id, major:minor, root, mount point, options, optional
// fields ended by "-", then the file system type, the source and its options.
std::optional<MountEntry> ParseLine(std::string_view line) {
    const auto fields = SplitAtBlanks(line);
    // The optional fields start at index 6 and may be any in number; the scan stops at the first
    // "-" at or after it.
    constexpr std::size_t firstOptional = 6;
    std::size_t separator = firstOptional;
    while (separator < fields.size() && fields[separator] != "-")
        ++separator;
    // The type and the source must follow "-". Without a "-", separator equals fields.size() and
    // the line is dropped. Passing this test means at least nine fields, so indices 2 to 4 exist.
    if (separator + 2 >= fields.size()) return std::nullopt;
    MountEntry entry;
    if (!ParseDeviceNumber(fields[2], entry.major, entry.minor)) return std::nullopt;
    entry.root = DecodeMountField(fields[3]);
    entry.mountPoint = DecodeMountField(fields[4]);
    entry.fsType = DecodeMountField(fields[separator + 1]);
    entry.source = DecodeMountField(fields[separator + 2]);
    // Tested after decoding; an empty mount point field, or one not starting with "/", drops the
    // line.
    if (entry.mountPoint.empty() || entry.mountPoint.front() != '/') return std::nullopt;
    return entry;
}

} // namespace

std::string DecodeMountField(std::string_view field) {
    std::string decoded;
    decoded.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (const auto byte = OctalEscapeAt(field, i)) {
            decoded += *byte;
            // Together with the loop's ++i this skips the backslash and its three digits: "a\040b"
            // decodes to "a b".
            i += 3;
        } else {
            decoded += field[i];
        }
    }
    return decoded;
}

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
    std::vector<MountEntry> entries;
    std::size_t start = 0;
    // Lines end at LF, and a last line without one is parsed too; an empty text gives no entries.
    // An empty line fails ParseLine because it has only one field.
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (auto entry = ParseLine(text.substr(start, end - start))) entries.push_back(*entry);
        // At the last line end is text.size(), so start passes it and the loop ends.
        start = end + 1;
    }
    return entries;
}

} // namespace filelist
