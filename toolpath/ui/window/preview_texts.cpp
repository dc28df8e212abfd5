// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview_texts.h"

#include "encoding.h"
#include "path_renderer.h"

#include <QStringList>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace toolpath {
namespace {

// Rounds to thousandths before formatting, and writes any rounded zero as 0.0. So -0.0004 becomes
// "0.000" rather than "-0.000". to_chars ignores the locale.
QString Fixed3(double value) {
    char buffer[64];
    const double rounded = std::round(value * 1000) / 1000;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded,
                                      std::chars_format::fixed, 3);
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

// The interpreter's reasons are short English texts, kept so for scripts that
// read the statistics; the window says them in Japanese.
struct ReasonName {
    // Compared whole and exactly with the interpreter's reason.
    std::string_view reason;
    const char* text;
};
// ReasonText searches this table in order before any pattern is tried.
constexpr ReasonName kReasonNames[] = {
    {"macro statement", "ﾏｸﾛ文"},
    {"macro call", "ﾏｸﾛ呼び出し"},
    {"subprogram call", "ｻﾌﾞﾌﾟﾛｸﾞﾗﾑ呼び出し"},
    {"turning cycle", "旋削ｻｲｸﾙ"},
    {"unreadable number", "読めない数値"},
    {"number out of range", "範囲外の数値"},
    {"unexpected character", "読めない文字"},
    {"G code not evaluated", "評価しないGｺｰﾄﾞ"},
    {"hole without Z or R", "Z か R のない穴あけ"},
    {"peck without Q", "Q のないﾍﾟｯｸ"},
    {"arc without R or centre", "R も中心もない円弧"},
    {"arc by R ends where it starts", "始点と終点が同じ R 指定の円弧"},
    {"arc radius shorter than half the chord", "弦の半分より短い円弧半径"},
};

// "address X not evaluated", "address X without a number", "G65 not evaluated".
std::optional<QString> PatternReasonText(std::string_view reason) {
    // First pattern: exactly one character between the two parts. "address X not evaluated" has
    // length 8+1+14 = 23, and reason[8] is 'X'.
    constexpr std::string_view kAddress = "address ", kNotEvaluated = " not evaluated";
    if (reason.size() == kAddress.size() + 1 + kNotEvaluated.size() &&
        reason.starts_with(kAddress) && reason.ends_with(kNotEvaluated)) {
        return QString("評価しないｱﾄﾞﾚｽ %1").arg(reason[kAddress.size()]);
    }
    // Second pattern: one character after "address ", then exactly " without a number". The size
    // check keeps the substr start within the string.
    if (reason.size() > kAddress.size() && reason.starts_with(kAddress) &&
        reason.substr(kAddress.size() + 1) == " without a number") {
        return QString("数値のないｱﾄﾞﾚｽ %1").arg(reason[kAddress.size()]);
    }
    // Third pattern: a reason starting with G, whatever its length. "G65 not evaluated" leaves the
    // code "G65".
    if (reason.starts_with("G") && reason.ends_with(kNotEvaluated)) {
        const auto code = reason.substr(0, reason.size() - kNotEvaluated.size());
        return QString("評価しない %1").arg(QString::fromLatin1(code.data(), code.size()));
    }
    return std::nullopt;
}

} // namespace

// The table comes first, then the patterns, then the reason itself as UTF-8, so an unknown reason
// is still shown.
QString ReasonText(std::string_view reason) {
    for (const ReasonName& name : kReasonNames) {
        if (name.reason == reason) return QString::fromUtf8(name.text);
    }
    if (const auto text = PatternReasonText(reason)) return *text;
    return QString::fromUtf8(reason.data(), static_cast<qsizetype>(reason.size()));
}

QString LengthText(double millimetres) {
    return Fixed3(millimetres) + " mm";
}

// Negative or non-finite seconds show as 0:00:00. Hours do not wrap: 3725.6 s rounds to 3726 and
// reads 1:02:06.
QString DurationText(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const auto total = static_cast<long long>(std::llround(seconds));
    return QString("%1:%2:%3")
        .arg(total / 3600)
        .arg(total / 60 % 60, 2, 10, QChar('0'))
        .arg(total % 60, 2, 10, QChar('0'));
}

// Empty extents give a fixed text. Otherwise each axis shows its minimum and maximum to three
// decimals, and a lathe leaves Y out.
QString ExtentsText(const Extents& extents, Machine machine) {
    if (extents.empty) return "なし";
    QStringList parts;
    const char* const names[] = {"X", "Y", "Z"};
    for (int axis = 0; axis < 3; ++axis) {
        if (axis == 1 && machine == Machine::Lathe) continue;
        parts << QString("%1 %2 ～ %3")
                     .arg(names[axis], Fixed3(extents.min[axis]), Fixed3(extents.max[axis]));
    }
    return parts.join("  ");
}

// Tools are listed in the order of figures.tools, each with its feed length.
QString ToolsText(const ToolpathFigures& figures) {
    if (figures.tools.empty()) return "なし";
    QStringList parts;
    for (const ToolFigures& tool : figures.tools)
        parts << QString("%1 (%2)").arg(ToolName(tool.tool), LengthText(tool.feedLength));
    return parts.join("  ");
}

// On a lathe the stored X is doubled to show the diameter, so 12.5 reads X 25.000.
QString PositionText(const std::array<float, 3>& position, ToolNumber tool, Machine machine) {
    if (machine == Machine::Lathe) {
        return QString("X %1  Z %2  %3")
            .arg(Fixed3(2.0 * position[0]), Fixed3(position[2]), ToolName(tool));
    }
    return QString("X %1  Y %2  Z %3  %4")
        .arg(Fixed3(position[0]), Fixed3(position[1]), Fixed3(position[2]), ToolName(tool));
}

// The text is decoded as CP932. If that fails it is read as Latin-1, so every byte still shows.
// Surrounding whitespace is trimmed.
QString SkippedText(const SkippedLine& line) {
    const auto decoded = platform::Cp932ToUtf8(line.text);
    const QString text =
        decoded ? QString::fromStdString(*decoded) : QString::fromLatin1(line.text);
    return QString("行 %1: %2 (%3)").arg(line.line).arg(text.trimmed(), ReasonText(line.reason));
}

} // namespace toolpath
