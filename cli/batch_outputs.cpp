// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch_outputs.h"

#include "paths.h"

#include <compare>
#include <map>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>

namespace cli {
namespace {

// Device and inode of an existing path.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    auto operator<=>(const FileId&) const = default;
};

std::optional<FileId> IdOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileId{info.st_dev, info.st_ino};
}

// A path as the file it names and as a name in a folder.
struct FileKey {
    std::optional<FileId> file;
    std::optional<FileId> folder;
    std::string name;

    explicit FileKey(const std::string& path) : file(IdOf(path)) {
        const auto [folderPath, lastName] = platform::SplitPath(path);
        folder = IdOf(folderPath);
        name = lastName;
    }
};

// Files met so far, found by what they are or by where they are (a file that
// does not exist yet), each with the path it was first met under. Sorted
// maps: a batch of thousands of files is checked without comparing each pair.
class FileIndex final {
  public:
    const std::string* Find(const FileKey& key) const {
        if (key.file) {
            const auto found = m_files.find(*key.file);
            if (found != m_files.end()) return &found->second;
        }
        if (key.folder) {
            const auto found = m_places.find({*key.folder, key.name});
            if (found != m_places.end()) return &found->second;
        }
        return nullptr;
    }
    void Add(const FileKey& key, const std::string& path) {
        if (key.file) m_files.emplace(*key.file, path);
        if (key.folder) m_places.emplace(std::make_pair(*key.folder, key.name), path);
    }

  private:
    std::map<FileId, std::string> m_files;
    std::map<std::pair<FileId, std::string>, std::string> m_places;
};

bool WritesAFile(const std::string& output) {
    return !output.empty() && output != "-";
}

} // namespace

BatchPlan PlanBatch(const std::vector<std::string>& inputs, const OutputOf& outputOf) {
    std::vector<FileKey> keys;
    FileIndex allInputs;
    for (const auto& input : inputs) {
        keys.emplace_back(input);
        allInputs.Add(keys.back(), input);
    }
    BatchPlan plan;
    FileIndex named;
    FileIndex written;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (named.Find(keys[i]) != nullptr) continue; // done once, as first named
        named.Add(keys[i], inputs[i]);
        const std::string output = outputOf(inputs[i]);
        if (!WritesAFile(output)) {
            plan.inputs.push_back(inputs[i]);
            continue;
        }
        const FileKey outputKey(output);
        if (allInputs.Find(outputKey) != nullptr) {
            plan.refused.push_back(
                {inputs[i], "output " + output + " is an input of this command"});
            continue;
        }
        if (const std::string* other = written.Find(outputKey)) {
            plan.refused.push_back(
                {inputs[i], "output " + output + " is also the output of " + *other});
            continue;
        }
        written.Add(outputKey, inputs[i]);
        plan.inputs.push_back(inputs[i]);
    }
    return plan;
}

std::size_t RunBatch(const std::vector<std::string>& inputs, const OutputOf& outputOf,
                     unsigned workers, const FileTask& task, const FailureReport& report) {
    const BatchPlan plan = PlanBatch(inputs, outputOf);
    for (const auto& refused : plan.refused)
        report(refused.input, std::runtime_error(refused.reason));
    return plan.refused.size() + RunOnEachFile(plan.inputs, workers, task, report);
}

} // namespace cli
