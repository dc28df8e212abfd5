// SPDX-License-Identifier: GPL-3.0-or-later
#include "nc_commands.h"

#include "nc_error.h"
#include "nc_value.h"
#include "nc_writer.h"
#include "paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace nc {
namespace {

// The file name of a program: its start line up to the first "(", with a
// leading ":" written as "O".
std::string ProgramName(std::string_view line) {
    std::string name(line.substr(0, line.find('(')));
    if (name[0] == ':') name[0] = 'O';
    return name;
}

// The first program start line, read ahead so that the lines before it can be
// written straight into the first file instead of being held in memory.
std::optional<std::string> FindFirstProgramLine(const std::string& source,
                                                const FormQuestion& ask) {
    NcReader reader(source, ask);
    std::string_view line;
    while (reader.Next(line)) {
        if (IsProgramStartLine(line)) return std::string(line);
    }
    return std::nullopt;
}

// Creates the destination with its missing parents.
void CreateDestination(const std::string& destination) {
    platform::ForceFolderPath(destination);
    if (!platform::FolderExists(destination)) throw NcError(CannotCreateMessage(destination));
}

// Copies the first `bytes` of a file written earlier in this split into the
// writer, a block at a time.
void CopyStartOf(const std::string& path, std::uint64_t bytes, NcWriter& writer) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw NcError(CannotOpenMessage(path), 0, std::strerror(errno));
    constexpr std::uint64_t kBlock = std::uint64_t{1} << 20;
    while (bytes > 0) {
        const auto want = static_cast<std::size_t>(std::min(bytes, kBlock));
        char* at = writer.buffer().Room(want);
        const ssize_t got = ::read(fd, at, want);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            const std::string reason = got < 0 ? std::strerror(errno) : "";
            ::close(fd);
            throw NcError(CannotOpenMessage(path), 0, reason);
        }
        writer.buffer().Advance(at + got);
        bytes -= static_cast<std::uint64_t>(got);
        writer.FlushIfFull();
    }
    ::close(fd);
}

// The output files of a split. A program whose name was written before in
// this split continues that file: the file is written again under a
// temporary name, its earlier programs first, and renamed into place.
class ProgramFiles final {
  public:
    ProgramFiles(const std::string& source, const std::string& destination,
                 const SplitOptions& options)
        : m_source(source), m_destination(destination), m_options(options),
          m_extension(platform::ExtensionOf(platform::SplitPath(source).second)) {}

    // Ends the current file and opens the file of the next program.
    void OpenFileFor(std::string_view startLine) {
        FinishFile();
        if (m_cancelled) return;
        ++m_count;
        std::string name = ProgramName(startLine);
        if (m_options.numbered) AppendNcValue(name, NcPattern{0, true}, m_count);
        const std::string path = platform::JoinPath(m_destination, name + m_extension);
        if (platform::SameFile(path, m_source)) throw NcError(CannotCreateMessage(path));
        const auto earlier = m_files.find(path);
        m_continuing = earlier != m_files.end();
        if (m_continuing && earlier->second.kept) return;
        m_writer = std::make_unique<NcWriter>(path);
        if (m_continuing) CopyStartOf(path, earlier->second.programBytes, *m_writer);
    }

    // The start line of the program is next; lines before the first program
    // were written ahead of it.
    void BeginProgram() {
        if (m_writer && m_options.percentFirst && !m_continuing) {
            m_writer->WriteTerminatedLine("%");
        }
    }

    // Whether the line is copied as it stands: no program start, no "%" line
    // and not an empty line that is skipped.
    bool CopiedAsItStands(std::string_view line) const {
        if (line.empty()) return !m_options.skipEmpty;
        return line[0] != '%' && !IsProgramStartLine(line);
    }

    void CopyLine(std::string_view line) {
        if (!m_writer) return;
        if (!line.empty() && line[0] == '%') return;
        if (m_options.skipEmpty && line.empty()) return;
        m_writer->WriteTerminatedLine(line);
    }

    // Lines copied as they stand, each already ended by CR LF.
    void CopyLinesWithCrLf(std::string_view lines) {
        if (!m_writer) return;
        m_writer->buffer().Append(lines);
        m_writer->FlushIfFull();
    }

    void FinishFile() {
        if (!m_writer) return;
        const std::uint64_t programBytes = m_writer->size();
        if (m_options.percentLast) m_writer->WriteTerminatedLine("%");
        const std::string path = m_writer->path();
        const bool first = !m_files.contains(path);
        if (first && !MayReplace(path)) {
            m_writer.reset();
            if (!m_cancelled) m_files[path].kept = true;
            return;
        }
        m_writer->Commit();
        m_writer.reset();
        m_files[path].programBytes = programBytes;
        if (first) m_written.push_back(path);
    }

    bool cancelled() const { return m_cancelled; }
    std::vector<std::string> TakeWritten() { return std::move(m_written); }
    std::vector<std::string> TakeKept() { return std::move(m_kept); }

  private:
    struct OutputFile {
        std::uint64_t programBytes = 0; // without the closing "%" line
        bool kept = false;              // a file that was there, kept by the answer
    };

    // A file that was in the destination before the split is replaced only
    // when the answer says so.
    bool MayReplace(const std::string& path) {
        struct stat existing {};
        if (::lstat(path.c_str(), &existing) != 0 || S_ISDIR(existing.st_mode)) return true;
        if (m_replaceAll) return true;
        ReplaceAnswer answer = ReplaceAnswer::No;
        if (m_options.askReplace) {
            answer = m_options.askReplace({path, static_cast<std::uint64_t>(existing.st_size),
                                           existing.st_mtime, m_writer->size()});
        }
        if (answer == ReplaceAnswer::YesToAll) m_replaceAll = true;
        if (answer == ReplaceAnswer::Yes || answer == ReplaceAnswer::YesToAll) return true;
        if (answer == ReplaceAnswer::Cancel) {
            m_cancelled = true;
        } else {
            m_kept.push_back(path);
        }
        return false;
    }

    const std::string& m_source;
    const std::string& m_destination;
    const SplitOptions& m_options;
    std::string m_extension;
    long double m_count = 0;
    std::unique_ptr<NcWriter> m_writer; // none while a kept file's program passes
    bool m_continuing = false;          // the program continues a file of this split
    bool m_replaceAll = false;
    bool m_cancelled = false;
    std::map<std::string, OutputFile> m_files; // by path, once written or kept
    std::vector<std::string> m_written;
    std::vector<std::string> m_kept;
};

} // namespace

bool IsProgramStartLine(std::string_view line) {
    return !line.empty() && (line[0] == ':' || line[0] == 'O' || line[0] == 'L');
}

SplitResult SplitPrograms(const std::string& source, const std::string& destination,
                          const SplitOptions& options, const FormQuestion& ask,
                          const Progress& progress) {
    // The file-form question is asked once for both readings of the source.
    std::optional<bool> answer;
    const FormQuestion askOnce = [&] {
        if (!answer) answer = ask ? ask() : false;
        return *answer;
    };
    const auto firstProgram = FindFirstProgramLine(source, askOnce);
    if (!firstProgram) throw NcError(kNoProgramNumberMessage);

    SplitResult result;
    const auto found = [&](std::string_view line) {
        result.programLines.emplace_back(line);
        if (options.onProgramLine) options.onProgramLine(line);
    };
    // The first program is reported before its file is created, as are the
    // others below.
    found(*firstProgram);
    // Only now that there is a file to write: a split that finds no program
    // leaves no folder behind.
    if (options.createDestination) CreateDestination(destination);
    ProgramFiles files(source, destination, options);
    files.OpenFileFor(*firstProgram);
    NcReader reader(source, askOnce);
    bool firstSeen = false;
    std::string_view block;
    while (!files.cancelled() && reader.NextBlock(block)) {
        // Runs of ordinary lines ended by CR LF are copied in one piece.
        const char* runStart = block.data();
        TextLines lines(block);
        std::string_view line;
        while (lines.Next(line)) {
            const bool endsWithCrLf = lines.position() - (line.data() + line.size()) == 2;
            if (endsWithCrLf && files.CopiedAsItStands(line)) continue;
            files.CopyLinesWithCrLf(std::string_view(runStart, line.data() - runStart));
            runStart = lines.position();
            if (IsProgramStartLine(line)) {
                if (firstSeen) {
                    found(line);
                    files.OpenFileFor(line);
                    if (files.cancelled()) break;
                }
                firstSeen = true;
                files.BeginProgram();
            }
            files.CopyLine(line);
        }
        if (files.cancelled()) break;
        files.CopyLinesWithCrLf(std::string_view(runStart, block.data() + block.size() - runStart));
        if (progress) progress(reader.bytesDone(), reader.fileSize());
    }
    files.FinishFile();
    result.writtenFiles = files.TakeWritten();
    result.keptFiles = files.TakeKept();
    result.cancelled = files.cancelled();
    if (progress) progress(reader.fileSize(), reader.fileSize());
    return result;
}

} // namespace nc
