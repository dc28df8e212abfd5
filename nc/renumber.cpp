// SPDX-License-Identifier: GPL-3.0-or-later
#include "renumber.h"

#include "numbering_editor.h"

namespace nc {
namespace {

// Hands each line to its SequenceNumbering, which owns the numbering state; the editor adds only
// terminators and the quick path.
class RenumberEditor final : public NumberingEditor {
  public:
    using NumberingEditor::NumberingEditor;

    bool Surveys() const override { return true; }

    void Edit(std::string_view line, std::string_view terminator, std::int64_t lineNumber,
              ByteBuffer& out) override {
        numbering().Edit(line, lineNumber, out);
        // When Edit stops, it writes nothing for the line, so the terminator is left out as well.
        if (!numbering().stopped()) out.Append(terminator);
    }

    bool HasQuickLines() const override { return true; }
    const char* EditQuickLines(const char* at, const char* end, std::int64_t& lineNumber,
                               ByteBuffer& out) override {
        // EditCommonLines returns `at` unchanged when it cannot start, and otherwise returns the
        // start of the first line it did not edit.
        return numbering().EditCommonLines(at, end, lineNumber, out);
    }
};

} // namespace

void Renumber(const std::string& source, const std::string& output, const RenumberOptions& options,
              const FormQuestion& ask, EditReport& report, const Progress& progress) {
    RenumberEditor editor(options, report);
    RunEditPass(source, output, editor, ask, report, progress);
}

} // namespace nc
