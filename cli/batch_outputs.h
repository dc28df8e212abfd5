// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "file_batch.h"

#include <functional>
#include <string>
#include <vector>

namespace cli {

// The file a command writes for one input: "" or "-" when it writes none that
// could meet another (nothing, standard output, a folder of its own).
using OutputOf = std::function<std::string(const std::string& input)>;

struct RefusedFile {
    std::string input;
    std::string reason; // "output OUT is an input of this command"
};

// What a command that takes several files may safely do with them.
struct BatchPlan {
    std::vector<std::string> inputs; // to convert, in the order given
    std::vector<RefusedFile> refused;
};

// Files are the same when they are one file (device and inode), or, for a
// file that does not exist yet, one name in one folder, however spelt. Each
// file is kept once, as first named; an input whose output is one of the
// inputs, or the output of an input kept before it, is refused, so a batch
// never writes over its own sources and no output depends on the order in
// which the files are done.
BatchPlan PlanBatch(const std::vector<std::string>& inputs, const OutputOf& outputOf);

// RunOnEachFile on the inputs the plan keeps; each refused input is reported
// (as a failure, before any file is converted). Returns how many inputs failed
// or were refused.
std::size_t RunBatch(const std::vector<std::string>& inputs, const OutputOf& outputOf,
                     unsigned workers, const FileTask& task, const FailureReport& report);

} // namespace cli
