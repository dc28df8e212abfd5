// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats_report.h"

#include <iconv.h>

namespace toolpath {
namespace {

// Appended once in place of each byte that does not start a character the decoder accepts.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

class Cp932Decoder final {
  public:
    // When iconv_open fails it returns (iconv_t)-1, and Append then refuses everything, so every
    // byte from 0x80 up becomes the replacement.
    Cp932Decoder() : m_cd(iconv_open("UTF-8", "CP932")) {}
    ~Cp932Decoder() {
        if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
    }
    Cp932Decoder(const Cp932Decoder&) = delete;
    Cp932Decoder& operator=(const Cp932Decoder&) = delete;

    // One character of one or two bytes; false when it is not CP932.
    bool Append(std::string_view character, std::string& out) {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) return false;
        // Resets the conversion state, so a character that failed earlier leaves nothing behind
        // for this one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char buffer[8];
        char* in = const_cast<char*>(character.data());
        std::size_t inLeft = character.size();
        char* written = buffer;
        std::size_t outLeft = sizeof buffer;
        // Leftover input means iconv took only part of a pair, and that also counts as not CP932.
        if (iconv(m_cd, &in, &inLeft, &written, &outLeft) == static_cast<std::size_t>(-1) ||
            inLeft != 0) {
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(written - buffer));
        return true;
    }

  private:
    iconv_t m_cd;
};

} // namespace

std::string Cp932ToUtf8Lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    Cp932Decoder decoder;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A lead byte that is the last byte of the text is tried alone and, when it fails, is
        // replaced.
        const std::size_t length = IsLeadByte(c) && i + 1 < bytes.size() ? 2 : 1;
        if (decoder.Append(bytes.substr(i, length), out)) {
            i += length;
        } else {
            out.append(kReplacement);
            ++i;
        }
    }
    return out;
}

} // namespace toolpath
