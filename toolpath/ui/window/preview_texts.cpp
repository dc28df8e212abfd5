// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview_texts.h"

#include "encoding.h"

#include <QStringList>
#include <charconv>
#include <cmath>

namespace toolpath {
namespace {

QString Fixed3(double value) {
    char buffer[64];
    const double rounded = std::round(value * 1000) / 1000;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded,
                                      std::chars_format::fixed, 3);
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

} // namespace

QString LengthText(double millimetres) {
    return Fixed3(millimetres) + " mm";
}

QString DurationText(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const auto total = static_cast<long long>(std::llround(seconds));
    return QString("%1:%2:%3")
        .arg(total / 3600)
        .arg(total / 60 % 60, 2, 10, QChar('0'))
        .arg(total % 60, 2, 10, QChar('0'));
}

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

QString ToolsText(const ToolpathFigures& figures) {
    if (figures.tools.empty()) return "なし";
    QStringList parts;
    for (const ToolFigures& tool : figures.tools)
        parts << QString("T%1 (%2)").arg(tool.tool).arg(LengthText(tool.feedLength));
    return parts.join("  ");
}

QString PositionText(const std::array<float, 3>& position, std::int64_t tool, Machine machine) {
    if (machine == Machine::Lathe) {
        return QString("X %1  Z %2  T%3")
            .arg(Fixed3(2.0 * position[0]), Fixed3(position[2]))
            .arg(tool);
    }
    return QString("X %1  Y %2  Z %3  T%4")
        .arg(Fixed3(position[0]), Fixed3(position[1]), Fixed3(position[2]))
        .arg(tool);
}

QString SkippedText(const SkippedLine& line) {
    const auto decoded = platform::Cp932ToUtf8(line.text);
    const QString text =
        decoded ? QString::fromStdString(*decoded) : QString::fromLatin1(line.text);
    return QString("行 %1: %2 (%3)")
        .arg(line.line)
        .arg(text.trimmed(), QString::fromStdString(line.reason));
}

} // namespace toolpath
