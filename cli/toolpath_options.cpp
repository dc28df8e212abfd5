// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolpath_options.h"

namespace cli {

// These five names must match the branches of TakeToolpathSetting.
bool IsToolpathSettingOption(const std::string& arg) {
    return arg == "--machine" || arg == "--increment" || arg == "--rapid" || arg == "--clearance" ||
           arg == "--max-spindle";
}

// error is written even when --machine or --increment succeeds, so callers read it only on false.
// arg must be one of the five options: any other name falls through to the numeric branch and sets
// maxSpindle.
bool TakeToolpathSetting(const std::string& arg, const std::string& value,
                         toolpath::ToolpathSettings& settings, std::string& error) {
    if (arg == "--machine") {
        const auto machine = toolpath::MachineFromText(value);
        if (machine) settings.machine = *machine;
        error = "--machine takes mill or lathe";
        return machine.has_value();
    }
    if (arg == "--increment") {
        const auto decimals = toolpath::IncrementDecimalsFromText(value);
        if (decimals) settings.incrementDecimals = *decimals;
        error = "--increment takes one of 1 0.1 0.01 0.001 0.0001 0.00001 0.000001";
        return decimals.has_value();
    }
    const auto number = toolpath::PositiveNumberFromText(value);
    if (!number) {
        error = arg + " takes a positive number";
        return false;
    }
    (arg == "--rapid"       ? settings.rapidRate
     : arg == "--clearance" ? settings.peckClearance
                            : settings.maxSpindle) = *number;
    return true;
}

} // namespace cli
