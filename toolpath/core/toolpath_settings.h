// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {
class IniDocument;
}

namespace toolpath {

enum class Machine { Mill, Lathe };

// How programs are interpreted; kept in the section "Toolpath" of the
// settings file so that the statistics and the preview agree.
struct ToolpathSettings {
    Machine machine = Machine::Mill;
    // The least increment in millimetres is 10^-incrementDecimals (0.001 mm);
    // under G20 it is ten times finer in inches (0.0001 inch).
    int incrementDecimals = 3;
    double rapidRate = 10000;   // mm/min
    double peckClearance = 0.1; // mm, the retract of G73 and the approach of G83
    double maxSpindle = 4000;   // rev/min, the cap of G96 without G50 S
};

// The increments that can be chosen: 1, 0.1 .. 0.000001 mm.
constexpr int kMaxIncrementDecimals = 6;
std::optional<int> IncrementDecimalsFromText(std::string_view text);
std::string IncrementText(int decimals);
std::optional<Machine> MachineFromText(std::string_view text);
const char* MachineText(Machine machine);
// A positive finite number in the C locale; nothing otherwise.
std::optional<double> PositiveNumberFromText(std::string_view text);

// Keys Machine, Increment, RapidRate, PeckClearance, MaxSpindle. A missing
// or unreadable key keeps the default.
ToolpathSettings ReadToolpathSettings(const app::IniDocument& document);
void WriteToolpathSettings(app::IniDocument& document, const ToolpathSettings& settings);

// The same on the settings file itself; saving keeps the file's other
// sections and replaces it atomically (throws std::system_error).
ToolpathSettings LoadToolpathSettings(const std::string& path);
void SaveToolpathSettings(const std::string& path, const ToolpathSettings& settings);

} // namespace toolpath
