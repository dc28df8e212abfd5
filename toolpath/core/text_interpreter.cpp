// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_interpreter.h"

#include "text_lines.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace toolpath {
namespace {

// Reads the file in chunks of 262144 bytes.
constexpr std::size_t kChunkSize = std::size_t{1} << 18;
// The text kept of a line that spans chunks, for the list of blocks not
// evaluated; a longer line is listed by its beginning.
constexpr std::size_t kMaxLineHead = std::size_t{1} << 14;

// Closes the descriptor when it goes out of scope. It cannot be copied, so it is closed only once,
// and a failed open (negative) is never closed.
class FileDescriptor final {
  public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

  private:
    int m_fd;
};

} // namespace

TextInterpreter::TextInterpreter(const ToolpathSettings& settings, ToolpathConsumer& consumer)
    : m_scanner(settings.machine), m_interpreter(settings, consumer) {}

void TextInterpreter::Feed(std::string_view chunk) {
    const char* at = chunk.data();
    const char* const end = at + chunk.size();
    // A CR that ended the previous chunk was already a line break, so a LF at the start of this
    // chunk belongs to it and is not a second, empty line.
    if (m_skipLf && at != end) {
        if (*at == '\n') ++at;
        m_skipLf = false;
    }
    while (at != end) {
        const char* lineBreak = nc::FindLineBreak(at, end);
        const std::string_view piece(at, static_cast<std::size_t>(lineBreak - at));
        if (lineBreak == end) {
            // The line goes on in the next chunk.
            m_scanner.Feed(piece);
            // Keeps at most kMaxLineHead bytes of a line that spans chunks, across every piece of
            // it.
            if (m_lineHead.size() < kMaxLineHead) {
                m_lineHead.append(piece.substr(0, kMaxLineHead - m_lineHead.size()));
            }
            m_inLine = true;
            return;
        }
        // A line that began and ended in this chunk is offered to ScanLine with the count of bytes
        // left in the chunk. When ScanLine returns false, or the line began in an earlier chunk,
        // the piece is fed and the line is ended through EndLine.
        if (!m_inLine && m_scanner.ScanLine(piece, static_cast<std::size_t>(end - at))) {
            m_interpreter.Line(piece.substr(0, kMaxLineHead), m_scanner);
        } else {
            m_scanner.Feed(piece);
            EndLine(piece);
        }
        at = lineBreak + 1;
        // CR, LF and CRLF each end one line; a CR at the very end of the chunk defers the LF check
        // to the next Feed.
        if (*lineBreak == '\r') {
            if (at == end) {
                m_skipLf = true;
            } else if (*at == '\n') {
                ++at;
            }
        }
    }
}

void TextInterpreter::EndLine(std::string_view lastPiece) {
    // The scanner ends its line before the interpreter reads it.
    m_scanner.EndLine();
    if (!m_inLine) {
        m_interpreter.Line(lastPiece.substr(0, kMaxLineHead), m_scanner);
        return;
    }
    // The head is cleared and m_inLine reset afterwards, so the next line starts empty.
    if (m_lineHead.size() < kMaxLineHead) {
        m_lineHead.append(lastPiece.substr(0, kMaxLineHead - m_lineHead.size()));
    }
    m_interpreter.Line(m_lineHead, m_scanner);
    m_lineHead.clear();
    m_inLine = false;
}

void TextInterpreter::Finish() {
    // A last line without a line break is still ended and interpreted.
    if (m_inLine) EndLine({});
    m_interpreter.Finish();
}

void InterpretFile(const std::string& path, const ToolpathSettings& settings,
                   ToolpathConsumer& consumer) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (file.get() < 0) throw std::system_error(errno, std::generic_category(), path);
    if (::fstat(file.get(), &info) != 0)
        throw std::system_error(errno, std::generic_category(), path);
    // Opening a directory read-only can succeed, so it is rejected here with EISDIR.
    if (S_ISDIR(info.st_mode)) throw std::system_error(EISDIR, std::generic_category(), path);
    TextInterpreter interpreter(settings, consumer);
    const auto buffer = std::make_unique<char[]>(kChunkSize);
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer.get(), kChunkSize);
        // A read cut short by a signal is retried.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw std::system_error(errno, std::generic_category(), path);
        if (got == 0) break;
        interpreter.Feed(std::string_view(buffer.get(), static_cast<std::size_t>(got)));
    }
    interpreter.Finish();
}

void InterpretText(std::string_view text, const ToolpathSettings& settings,
                   ToolpathConsumer& consumer) {
    TextInterpreter interpreter(settings, consumer);
    // The whole text is fed as a single chunk.
    interpreter.Feed(text);
    interpreter.Finish();
}

} // namespace toolpath
