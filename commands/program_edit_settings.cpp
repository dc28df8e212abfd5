// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_edit_settings.h"

#include <string>

namespace app {
namespace {

// Section names in the settings file. FindSection compares them ignoring case.
constexpr const char* kRenumber = "Renumber";
constexpr const char* kClean = "CleanUp";

// Reads the keys of one section. A value that is missing, unreadable or out of range leaves the
// field as it was, so the defaults survive a damaged file.
class Section final {
  public:
    Section(const IniDocument& document, const char* name) : m_document(document), m_name(name) {}

    // Both bounds are inclusive. Width=12 is ignored because it exceeds kWidestNumber, and the
    // current width stays.
    void Integer(const char* key, int& field, int lowest, int highest) const {
        const auto value = m_document.Value(m_name, key);
        const auto number = value ? ParseIniInteger(*value) : std::nullopt;
        if (number && *number >= lowest && *number <= highest) field = *number;
    }
    // Only 0 or 1 are accepted. "yes" or 2 keep the current value, because Integer rejects them.
    void Flag(const char* key, bool& field) const {
        int number = field ? 1 : 0;
        Integer(key, number, 0, 1);
        field = number != 0;
    }

  private:
    const IniDocument& m_document;
    const char* m_name;
};

} // namespace

// Mode, Blanks and LineEnds are stored as numbers in the range 0 to 2. Each key is read on its
// own, so one bad key does not affect the others.
void LoadProgramEditSettings(const IniDocument& document, RenumberSettings& renumber,
                             CleanSettings& clean) {
    const Section numbering(document, kRenumber);
    numbering.Integer("Mode", renumber.Mode, 0, 2);
    numbering.Integer("Start", renumber.Start, 0, kLargestStartOrStep);
    numbering.Integer("Step", renumber.Step, 1, kLargestStartOrStep);
    numbering.Integer("Width", renumber.Width, 0, kWidestNumber);
    numbering.Flag("Restart", renumber.Restart);
    const Section cleaning(document, kClean);
    cleaning.Flag("Control", clean.ControlBytes);
    cleaning.Flag("Comments", clean.Comments);
    cleaning.Flag("Numbers", clean.Numbers);
    cleaning.Integer("Blanks", clean.Blanks, 0, 2);
    cleaning.Flag("Upper", clean.UpperCase);
    cleaning.Flag("BlankLines", clean.BlankLines);
    cleaning.Integer("LineEnds", clean.LineEnds, 0, 2);
}

// Every value is written as a decimal number. Set replaces existing keys in place and leaves every
// other line of the document alone.
void SaveProgramEditSettings(IniDocument& document, const RenumberSettings& renumber,
                             const CleanSettings& clean) {
    const auto integer = [&document](const char* section, const char* key, int value) {
        document.Set(section, key, std::to_string(value));
    };
    integer(kRenumber, "Mode", renumber.Mode);
    integer(kRenumber, "Start", renumber.Start);
    integer(kRenumber, "Step", renumber.Step);
    integer(kRenumber, "Width", renumber.Width);
    // The bools convert to 1 or 0, the only values Flag reads back.
    integer(kRenumber, "Restart", renumber.Restart);
    integer(kClean, "Control", clean.ControlBytes);
    integer(kClean, "Comments", clean.Comments);
    integer(kClean, "Numbers", clean.Numbers);
    integer(kClean, "Blanks", clean.Blanks);
    integer(kClean, "Upper", clean.UpperCase);
    integer(kClean, "BlankLines", clean.BlankLines);
    integer(kClean, "LineEnds", clean.LineEnds);
}

} // namespace app
