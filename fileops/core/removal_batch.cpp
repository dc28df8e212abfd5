// SPDX-License-Identifier: GPL-3.0-or-later
#include "removal_batch.h"

#include "system_reason.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace fileops {

void RemovalBatch::Add(int sourceFolder, std::string name, bool folder, std::string path) {
    // Nothing is removed here; the source is only queued until Flush.
    m_sources.push_back({sourceFolder, std::move(name), folder, std::move(path)});
}

std::vector<TransferFailure> RemovalBatch::Flush() {
    std::vector<TransferFailure> failures;
    if (m_sources.empty()) return failures;
    // If the copies' folder cannot be synced, no source is removed, and every queued source is
    // reported with that one error.
    if (::fsync(m_copiesFolder) != 0) {
        const int error = errno;
        for (const auto& source : m_sources)
            failures.push_back({source.path, error, SystemReason(error)});
    } else {
        for (const auto& source : m_sources) {
            // AT_REMOVEDIR removes a folder only when it is already empty.
            const int flags = source.isFolder ? AT_REMOVEDIR : 0;
            if (::unlinkat(source.folder, source.name.c_str(), flags) != 0) {
                failures.push_back({source.path, errno, SystemReason(errno)});
            }
        }
    }
    // The queue is cleared in every case, so failed sources are not retried and a second Flush
    // returns nothing.
    m_sources.clear();
    return failures;
}

} // namespace fileops
