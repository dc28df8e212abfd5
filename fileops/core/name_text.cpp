// SPDX-License-Identifier: GPL-3.0-or-later
#include "name_text.h"

#include "encoding.h"

#include <algorithm>

namespace fileops {
namespace {

// Escaped bytes become 0xDC00 + byte. Only bytes 0x80 and up are escaped, so they land in U+DC80
// to U+DCFF: byte 0x85 gives U+DC85.
constexpr char32_t kEscapedByte = 0xDC00;

// A lead byte counts as the start of a double-byte character only when a valid trail byte follows
// it (see CharacterLength).
bool IsCp932Lead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

bool IsCp932Trail(unsigned char c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// The length is read from the lead's high bits. Any other byte, a stray continuation byte
// included, gives 4, which CharacterLength clips to the bytes left.
std::size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    return 4;
}

// Only called on valid UTF-8.
void AppendUtf8(std::string_view utf8, std::u32string& out) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = Utf8Length(lead);
        // The mask keeps the lead's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4.
        // Example: "é" is C3 A9; 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += code;
        i += length;
    }
}

void AppendEscaped(std::string_view bytes, std::u32string& out) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // ASCII bytes stay themselves, so "*", "?" and "." in an undecodable name still compare
        // with pattern characters.
        out += byte < 0x80 ? char32_t{byte} : kEscapedByte + byte;
    }
}

} // namespace

NameEncoding EncodingOfName(std::string_view name) {
    return platform::IsValidUtf8(name) ? NameEncoding::Utf8 : NameEncoding::Cp932;
}

std::size_t CharacterLength(std::string_view name, std::size_t pos, NameEncoding encoding) {
    const auto lead = static_cast<unsigned char>(name[pos]);
    // min keeps a sequence cut short by the end of the name from reaching past it.
    if (encoding == NameEncoding::Utf8) return std::min(Utf8Length(lead), name.size() - pos);
    // A lead byte that is last, or that is followed by a byte outside the trail ranges, is a
    // character of one byte.
    if (IsCp932Lead(lead) && pos + 1 < name.size() &&
        IsCp932Trail(static_cast<unsigned char>(name[pos + 1]))) {
        return 2;
    }
    return 1;
}

std::u32string NameCharacters(std::string_view name) {
    std::u32string characters;
    if (EncodingOfName(name) == NameEncoding::Utf8) {
        AppendUtf8(name, characters);
        return characters;
    }
    // The whole-name conversion comes first; character-by-character decoding runs only when it
    // fails.
    if (const auto whole = platform::Cp932ToUtf8(name)) {
        AppendUtf8(*whole, characters);
        return characters;
    }
    // Some character has no Unicode form: decode the others one by one.
    for (std::size_t pos = 0; pos < name.size();) {
        const std::size_t length = CharacterLength(name, pos, NameEncoding::Cp932);
        const std::string_view character = name.substr(pos, length);
        if (const auto decoded = platform::Cp932ToUtf8(character)) {
            AppendUtf8(*decoded, characters);
        } else {
            // Only the failing character is escaped, byte by byte; its bytes below 0x80 stay plain
            // characters.
            AppendEscaped(character, characters);
        }
        pos += length;
    }
    return characters;
}

} // namespace fileops
