// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nc {

// A note of a program edit on one line of the source (numbered from 1).
struct EditWarning {
    std::int64_t line = 0;
    std::string text;
};

// What a program edit changed and what it warned about. Only the first
// warnings are kept, so that a file full of them stays in bounded memory;
// `onWarning` hears every one as it happens.
struct EditReport {
    static constexpr std::size_t kKeptWarnings = 100;

    std::uint64_t numbersWritten = 0; // sequence numbers replaced or inserted
    std::uint64_t numbersRemoved = 0;
    std::uint64_t jumpsRewritten = 0;
    std::uint64_t commentsRemoved = 0;
    std::uint64_t linesRemoved = 0;
    std::uint64_t warningCount = 0;
    std::vector<EditWarning> warnings;
    std::function<void(const EditWarning&)> onWarning;

    void Warn(std::int64_t line, std::string text) {
        ++warningCount;
        EditWarning warning{line, std::move(text)};
        if (onWarning) onWarning(warning);
        if (warnings.size() < kKeptWarnings) warnings.push_back(std::move(warning));
    }
};

} // namespace nc
