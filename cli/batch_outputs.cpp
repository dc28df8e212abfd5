#include "batch_outputs.h"

#include "paths.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>

namespace cli {
namespace {

// Device and inode of an existing path.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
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

    bool SameAs(const FileKey& other) const {
        if (file && other.file) return *file == *other.file;
        return folder && other.folder && *folder == *other.folder && name == other.name;
    }
};

bool WritesAFile(const std::string& output) {
    return !output.empty() && output != "-";
}

} // namespace

BatchPlan PlanBatch(const std::vector<std::string>& inputs, const OutputOf& outputOf) {
    std::vector<FileKey> inputKeys;
    for (const auto& input : inputs)
        inputKeys.emplace_back(input);
    const auto isInput = [&](const FileKey& key) {
        return std::any_of(inputKeys.begin(), inputKeys.end(),
                           [&](const FileKey& inputKey) { return inputKey.SameAs(key); });
    };
    BatchPlan plan;
    std::vector<std::pair<FileKey, std::string>> outputs; // key, input writing it
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (std::any_of(inputKeys.begin(), inputKeys.begin() + static_cast<std::ptrdiff_t>(i),
                        [&](const FileKey& earlier) { return earlier.SameAs(inputKeys[i]); })) {
            continue; // named before: done once
        }
        const std::string output = outputOf(inputs[i]);
        if (!WritesAFile(output)) {
            plan.inputs.push_back(inputs[i]);
            continue;
        }
        const FileKey outputKey(output);
        if (isInput(outputKey)) {
            plan.refused.push_back({inputs[i], "output " + output + " is an input of this command"});
            continue;
        }
        const auto same = std::find_if(outputs.begin(), outputs.end(),
                                       [&](const auto& kept) { return kept.first.SameAs(outputKey); });
        if (same != outputs.end()) {
            plan.refused.push_back(
                {inputs[i], "output " + output + " is also the output of " + same->second});
            continue;
        }
        outputs.emplace_back(outputKey, inputs[i]);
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
