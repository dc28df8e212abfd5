// SPDX-License-Identifier: GPL-3.0-or-later
#include "name_filter.h"

#include "file_mask.h"
#include "name_text.h"

#include <algorithm>

namespace fileops {
namespace {

// Names and patterns get the same decoding and a-z folding, so "readme.txt" and "README.TXT"
// become the same characters.
std::u32string FoldedCharacters(const std::string& text) {
    std::u32string characters = NameCharacters(text);
    std::transform(characters.begin(), characters.end(), characters.begin(), UpperHalfWidth);
    return characters;
}

// Wildcard matching that backtracks only to the last "*": linear in the
// usual case and never worse than pattern length times name length.
bool WildcardMatch(const std::u32string& pattern, const std::u32string& name) {
    // `star` is the last "*" seen, and `resume` is where the name stood when that star took none
    // of it. Trace of "A*C" against "ABBC": A matches; "*" sets star=1, resume=1; B fails against
    // C twice, and each time the star takes one more character (n=2, then 3); C matches; the
    // pattern is used up, so the result is true.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::u32string::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            resume = n;
        } else if (star != std::u32string::npos) {
            // On a mismatch the last "*" swallows one more name character and matching restarts
            // just after it; earlier stars are never revisited.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "AB*" matches "AB".
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

} // namespace

FilterPattern::FilterPattern(const std::string& pattern) : m_pattern(FoldedCharacters(pattern)) {
    const std::u32string anyExtension = U".*";
    // For "*.*" the stored fallback is "*", and for "A.*" it is "A".
    if (m_pattern.ends_with(anyExtension)) {
        m_withoutAnyExtension = m_pattern.substr(0, m_pattern.size() - anyExtension.size());
    }
}

bool FilterPattern::Matches(const std::string& name) const {
    const std::u32string characters = FoldedCharacters(name);
    if (WildcardMatch(m_pattern, characters)) return true;
    // The fallback applies only to names without a ".": "*.*" fails on "README" directly, then "*"
    // matches it. "X.*" against "XY.Z" fails and has no fallback because the name has a dot.
    return m_withoutAnyExtension && characters.find(U'.') == std::u32string::npos &&
           WildcardMatch(*m_withoutAnyExtension, characters);
}

bool FilterPattern::Shows(const filelist::FileMask& mask, const std::string& name,
                          bool folder) const {
    // A folder passes whatever the mask says; only files are tested by it.
    return Matches(name) && (folder || mask.Passes(name));
}

bool MatchesFilterPattern(const std::string& pattern, const std::string& name) {
    // The pattern is decoded anew on each call.
    return FilterPattern(pattern).Matches(name);
}

std::optional<std::size_t> FirstCaptionContaining(const std::vector<std::string>& captions,
                                                  const std::string& text) {
    const std::u32string wanted = FoldedCharacters(text);
    // An empty search would be found at position 0 of every caption, returning row 0 every time.
    if (wanted.empty()) return std::nullopt;
    for (std::size_t row = 0; row < captions.size(); ++row) {
        if (FoldedCharacters(captions[row]).find(wanted) != std::u32string::npos) return row;
    }
    return std::nullopt;
}

} // namespace fileops
