// SPDX-License-Identifier: GPL-3.0-or-later
#include "number_record.h"

#include <algorithm>

namespace nc {
namespace {

// Enough runs for a program numbered in a few series; few bytes.
constexpr std::size_t kMostRuns = 4096;
// The values looked at in the runs before the record is given up for a
// second look at the lines.
constexpr std::uint64_t kMostLookups = std::uint64_t{1} << 24;

} // namespace

void NumberRecord::Clear() {
    m_runs.clear();
    m_current = {};
    m_nextValue = m_nextOrdinal = kNone;
    m_complete = true;
}

void NumberRecord::AddOther(std::uint64_t value, std::uint64_t ordinal) {
    // A number too long to compare (kNone) is no target, as in the survey.
    if (!m_complete || value == kNone) return;
    if (m_current.count == 1 && value > m_current.value) {
        m_current.valueStep = value - m_current.value;
        m_current.ordinalStep = ordinal - m_current.ordinal;
        m_current.count = 2;
        if (__builtin_add_overflow(value, m_current.valueStep, &m_nextValue)) m_nextValue = kNone;
        m_nextOrdinal = ordinal + m_current.ordinalStep;
        return;
    }
    if (m_current.count > 0) {
        if (m_runs.size() == kMostRuns) {
            m_complete = false;
            m_runs = {};
            m_current = {};
            m_nextValue = m_nextOrdinal = kNone;
            return;
        }
        m_runs.push_back(m_current);
    }
    m_current = {value, ordinal, 0, 0, 1};
    m_nextValue = m_nextOrdinal = kNone;
}

std::vector<NumberRecord::Found>
NumberRecord::FirstOrdinals(const std::vector<std::uint64_t>& values) {
    if (!m_complete) return {};
    std::vector<std::uint64_t> first(values.size(), kNone);
    if (m_current.count > 0) m_runs.push_back(m_current);
    std::uint64_t lookups = 0;
    for (const Run& run : m_runs) {
        const std::uint64_t last = run.value + run.valueStep * (run.count - 1);
        const auto from = std::lower_bound(values.begin(), values.end(), run.value);
        const auto to = std::upper_bound(from, values.end(), last);
        lookups += static_cast<std::uint64_t>(to - from) + 1;
        if (lookups > kMostLookups) {
            m_complete = false;
            return {};
        }
        for (auto at = from; at != to; ++at) {
            std::uint64_t& ordinal = first[static_cast<std::size_t>(at - values.begin())];
            const std::uint64_t offset = *at - run.value;
            if (ordinal != kNone || (run.count > 1 && offset % run.valueStep != 0)) continue;
            ordinal = run.ordinal + (run.count > 1 ? run.ordinalStep * (offset / run.valueStep) : 0);
        }
    }
    std::vector<Found> found;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (first[i] != kNone) found.push_back({values[i], first[i]});
    }
    return found;
}

} // namespace nc
