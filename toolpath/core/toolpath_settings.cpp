// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolpath_settings.h"

#include "atomic_file.h"
#include "encoding.h"
#include "ini_document.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

namespace toolpath {
namespace {

// Every key this file reads or writes lives in this one section, so the settings file's other
// sections are left alone.
constexpr const char* kSection = "Toolpath";

// Strips spaces only, not tabs, so " 2.5 " reads as 2.5, while a tab around a value leaves text
// the parsers below reject.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Without a format, to_chars gives the shortest text that reads back to the same double, always in
// the C locale: 10000 gives "10000" and 0.1 gives "0.1".
std::string NumberText(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

} // namespace

// The whole trimmed text must be the number. "12abc" fails the end check. "-3", "0", "inf" and
// "nan" pass from_chars but fail the finite and positive test, and a leading "+" is not accepted
// by from_chars at all.
std::optional<double> PositiveNumberFromText(std::string_view text) {
    text = Trimmed(text);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    if (!std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

// Accepts only 1 or a power of ten below it. "0.001" gives 3, since 0.001 times 10^3 is within
// 1e-9 of 1. "0.002" and "10" match no exponent from 0 to kMaxIncrementDecimals and give nothing.
std::optional<int> IncrementDecimalsFromText(std::string_view text) {
    const auto value = PositiveNumberFromText(text);
    if (!value) return std::nullopt;
    for (int decimals = 0; decimals <= kMaxIncrementDecimals; ++decimals) {
        if (std::fabs(*value * std::pow(10.0, decimals) - 1) < 1e-9) return decimals;
    }
    return std::nullopt;
}

// The reverse of IncrementDecimalsFromText: 3 gives "0." plus two zeros plus "1", that is "0.001";
// zero or less gives "1".
std::string IncrementText(int decimals) {
    if (decimals <= 0) return "1";
    return "0." + std::string(static_cast<std::size_t>(decimals - 1), '0') + "1";
}

// Only the exact lower-case names are accepted after trimming, so "Mill" gives nothing.
std::optional<Machine> MachineFromText(std::string_view text) {
    text = Trimmed(text);
    if (text == "mill") return Machine::Mill;
    if (text == "lathe") return Machine::Lathe;
    return std::nullopt;
}

// Any machine other than Lathe is written as "mill".
const char* MachineText(Machine machine) {
    return machine == Machine::Lathe ? "lathe" : "mill";
}

// Each key is read on its own. A present but unreadable value falls back to the default through
// value_or, so one bad key does not spoil the others.
ToolpathSettings ReadToolpathSettings(const app::IniDocument& document) {
    ToolpathSettings settings;
    const auto value = [&](const char* key) { return document.Value(kSection, key); };
    if (const auto text = value("Machine")) {
        settings.machine = MachineFromText(*text).value_or(settings.machine);
    }
    if (const auto text = value("Increment")) {
        settings.incrementDecimals =
            IncrementDecimalsFromText(*text).value_or(settings.incrementDecimals);
    }
    // Used for the three positive-number keys: the field keeps its default unless
    // PositiveNumberFromText accepts the text.
    const auto number = [&](const char* key, double& field) {
        if (const auto text = value(key)) field = PositiveNumberFromText(*text).value_or(field);
    };
    number("RapidRate", settings.rapidRate);
    number("PeckClearance", settings.peckClearance);
    number("MaxSpindle", settings.maxSpindle);
    return settings;
}

// Writes all five keys each time, replacing what they held, in the forms the readers above accept.
void WriteToolpathSettings(app::IniDocument& document, const ToolpathSettings& settings) {
    document.Set(kSection, "Machine", MachineText(settings.machine));
    document.Set(kSection, "Increment", IncrementText(settings.incrementDecimals));
    document.Set(kSection, "RapidRate", NumberText(settings.rapidRate));
    document.Set(kSection, "PeckClearance", NumberText(settings.peckClearance));
    document.Set(kSection, "MaxSpindle", NumberText(settings.maxSpindle));
}

namespace {

// A file that cannot be opened gives an empty document, so loading yields the defaults and saving
// starts a fresh file. Binary mode passes the bytes unchanged to the conversion from the settings
// encoding.
app::IniDocument ReadDocument(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    return app::IniDocument::Parse(platform::FromSettingsEncoding(bytes));
}

} // namespace

ToolpathSettings LoadToolpathSettings(const std::string& path) {
    return ReadToolpathSettings(ReadDocument(path));
}

// The file is read again before writing, so its other sections and keys survive and only the
// Toolpath keys change. The result is converted back to the settings encoding before the atomic
// write.
void SaveToolpathSettings(const std::string& path, const ToolpathSettings& settings) {
    app::IniDocument document = ReadDocument(path);
    WriteToolpathSettings(document, settings);
    platform::WriteFileAtomically(path, platform::ToSettingsEncoding(document.Text()));
}

} // namespace toolpath
