// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_sorting.h"

#include "collation.h"
#include "folder_reader.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace filelist {
namespace {

// One comparable value per row, so that sorting 100,000 rows compares
// numbers or precomputed collation keys, never texts.
struct SortValue {
    std::int64_t number = 0;
    std::size_t key = 0; // index into the collation keys
};

// One collation key per row, in row order, so index i of the result belongs to rows[i] and
// comparing two keys stands for collating the two captions; each caption goes through the collator
// once, not once per comparison.
std::vector<QCollatorSortKey> NameKeys(const std::vector<FileRow>& rows) {
    std::vector<QCollatorSortKey> keys;
    keys.reserve(rows.size());
    for (const auto& row : rows)
        keys.push_back(platform::Collation().SortKey(row.caption));
    return keys;
}

// The ranks of texts in collation order, for a few distinct texts shared by
// many rows (type texts, attribute letters).
std::vector<std::int64_t> TextRanks(const std::vector<QString>& texts) {
    // Exact duplicates are dropped first with plain code-unit order, so the collating sort below
    // only sees each distinct text once, however many rows share it.
    std::vector<QString> distinct = texts;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    // Stable after the code-unit sort, so texts that collate equal stay in code-unit order and the
    // result does not depend on the input order.
    std::stable_sort(distinct.begin(), distinct.end(), [](const QString& a, const QString& b) {
        return platform::Collation().Compare(a, b) < 0;
    });
    std::map<QString, std::int64_t> rank;
    // Each run of equal-collating texts takes the index of its first member, already stored for
    // distinct[i - 1]: for distinct "a", "A", "b" with "a" and "A" collating equal, the ranks are
    // 0, 0, 2. Gaps do not matter, only the order.
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        // Texts that collate equal share a rank.
        const bool same = i > 0 && platform::Collation().Compare(distinct[i - 1], distinct[i]) == 0;
        rank[distinct[i]] = same ? rank[distinct[i - 1]] : static_cast<std::int64_t>(i);
    }
    std::vector<std::int64_t> ranks;
    ranks.reserve(texts.size());
    // Every text is in the map, because distinct was built from these same texts.
    for (const auto& text : texts)
        ranks.push_back(rank[text]);
    return ranks;
}

// One integer per row for kinds 2 to 5, so that comparing integers gives the order of what the
// column shows.
std::vector<std::int64_t> Numbers(const std::vector<FileRow>& rows, int sortKind,
                                  const FileListModel& texts) {
    std::vector<std::int64_t> numbers;
    numbers.reserve(rows.size());
    if (sortKind == 2) {
        for (const auto& row : rows)
            numbers.push_back(static_cast<std::int64_t>((row.size + 1023) / 1024));
    } else if (sortKind == 4) {
        // The shown text has minutes; files changed within one minute are equal.
        for (const auto& row : rows) {
            const std::int64_t seconds = row.modified;
            // Floor division, because C++ division truncates toward zero: -1 / 60 would be 0, the
            // same minute as 0..59, while (-1 - 59) / 60 is -1; -61 gives -120 / 60 = -2.
            numbers.push_back(seconds >= 0 ? seconds / 60 : (seconds - 59) / 60);
        }
    } else {
        std::vector<QString> values;
        values.reserve(rows.size());
        for (const auto& row : rows) {
            // Kind 3 takes the model's type text; kind 5 takes the attribute letters.
            values.push_back(sortKind == 3
                                 ? texts.TypeText(row)
                                 : QString::fromStdString(AttributeLetters(row.attributes)));
        }
        // The texts become their collation ranks, so equal-collating texts compare equal as
        // integers.
        numbers = TextRanks(values);
    }
    return numbers;
}

// Puts rows[order[i]] at i, in place: a big folder is not held twice.
void ApplyOrder(std::vector<FileRow>& rows, std::vector<std::size_t>& order) {
    // order[i] names the row that belongs at i and must be a permutation of 0..n-1. Each cycle is
    // walked once: the row at start is held, each position pulls its row from order[at] and is
    // marked placed, and the held row closes the cycle. For order [2,0,1]: rows[0]=r2, rows[2]=r1,
    // rows[1]=r0, giving [r2,r0,r1]. On return, order is the identity.
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) continue;
        FileRow held = std::move(rows[start]);
        std::size_t at = start;
        while (order[at] != start) {
            const std::size_t from = order[at];
            rows[at] = std::move(rows[from]);
            order[at] = at;
            at = from;
        }
        rows[at] = std::move(held);
        order[at] = at;
    }
}

template <typename Less> void SortBy(std::vector<FileRow>& rows, Less less, bool descending) {
    // Indices are sorted rather than rows, so the comparator can look up the precomputed keys or
    // numbers and each row moves only once, in ApplyOrder.
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (descending) {
        // Descending swaps the arguments instead of reversing the result, so a stable sort keeps
        // equal rows in their first order both ways.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return less(b, a); });
    } else {
        std::stable_sort(order.begin(), order.end(), less);
    }
    ApplyOrder(rows, order);
}

} // namespace

void SortFileRows(std::vector<FileRow>& rows, int sortKind, bool descending,
                  const FileListModel& texts) {
    // Only kind 1 uses collation keys; kinds 2 to 5 compare integers, and any other kind leaves
    // rows untouched.
    if (sortKind == 1) {
        const auto keys = NameKeys(rows);
        SortBy(
            rows, [&](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; },
            descending);
    } else if (sortKind >= 2 && sortKind <= 5) {
        const auto numbers = Numbers(rows, sortKind, texts);
        SortBy(
            rows, [&](std::size_t a, std::size_t b) { return numbers[a] < numbers[b]; },
            descending);
    }
}

void SortByName(std::vector<FileRow>& rows) {
    const auto keys = NameKeys(rows);
    SortBy(
        rows, [&](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; }, false);
}

} // namespace filelist
