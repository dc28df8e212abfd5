// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clean_up.h"
#include "numbering_editor.h"
#include "quick_cleaning.h"

#include <optional>
#include <string>

namespace nc {

// The clean-up as a line editor: the steps one after another on each line
// (Edit), and quick paths for runs of common lines.
class CleanEditor final : public NumberingEditor {
  public:
    CleanEditor(const CleanOptions& options, EditReport& report,
                QuickCleaning::Kind kind = QuickCleaning::Best());

    bool Surveys() const override { return m_options.numbers; }

    // Without the steps that change every line or look at its words, a line
    // without a byte to clean comes out as it stands.
    bool CopiesUnchangedLines() const override {
        return !m_options.numbers && m_options.blanks == BlankRule::Keep && !m_options.blankLines &&
               m_options.lineEnds == LineEnd::Keep;
    }

    const char* FirstChange(const char* at, const char* end) const override {
        return FindByteToClean(at, end, m_bytesToClean);
    }

    // The numbers are looked at as the steps before them leave the line.
    bool Stopped() const override { return m_options.numbers && NumberingEditor::Stopped(); }

    void Edit(std::string_view line, std::string_view terminator, std::int64_t lineNumber,
              ByteBuffer& out) override;

    // Without numbers to remove, common lines take the clean-up's quick
    // path; removing numbers, with only the steps that leave a line without
    // a byte to clean as it stands, such a line takes the numbering's.
    bool HasQuickLines() const override {
        return !m_options.numbers || (m_options.blanks == BlankRule::Keep && !m_options.upperCase &&
                                      !m_options.blankLines && m_options.lineEnds == LineEnd::Keep);
    }

    const char* EditQuickLines(const char* at, const char* end, std::int64_t& lineNumber,
                               ByteBuffer& out) override;

  private:
    // The line after the control bytes and comments went; nothing when
    // removing its comments left it blank. `counted`: in the report.
    std::optional<std::string_view> BeforeNumbers(std::string_view line, bool counted);

    // Runs one step into the next scratch buffer; the line as it was when the
    // step changes nothing.
    template <typename Clean> std::string_view Step(std::string_view text, Clean clean) {
        std::string& scratch = m_scratch[m_nextScratch];
        scratch.clear();
        if (!clean(text, scratch)) return text;
        m_nextScratch ^= 1;
        return scratch;
    }

    std::string_view Terminator(std::string_view terminator) const;

    CleanOptions m_options;
    BytesToClean m_bytesToClean{m_options.controlBytes, m_options.comments, m_options.upperCase};
    EditReport& m_report;
    QuickCleaning m_quick;
    ByteBuffer m_numbered;
    std::string m_scratch[2];
    int m_nextScratch = 0;
};

} // namespace nc
