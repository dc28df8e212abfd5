// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "path_store.h"
#include "toolpath_settings.h"
#include "toolpath_stats.h"

#include <QString>
#include <array>
#include <cstdint>
#include <string_view>

namespace toolpath {

// "1234.567 mm", three decimals whatever the locale.
QString LengthText(double millimetres);
// "h:mm:ss", rounded to the second.
QString DurationText(double seconds);
// "X 0.000 ～ 150.000  Y ...  Z ..." (no Y on a lathe), or "なし".
QString ExtentsText(const Extents& extents, Machine machine);
// "T1 (123.456 mm)  T2 (...)" in order of first use, or "なし".
QString ToolsText(const ToolpathFigures& figures);
// Where the tool is after a block: "X 12.345  Y 0.000  Z -1.000  T1"; on a
// lathe X is the diameter and there is no Y.
QString PositionText(const std::array<float, 3>& position, ToolNumber tool, Machine machine);
// Why a block was not evaluated, in the window's words: "ﾏｸﾛ文" for
// "macro statement"; a reason it does not know as the interpreter gave it.
QString ReasonText(std::string_view reason);
// A not-evaluated line as listed: "行 12: #1=5 (ﾏｸﾛ文)".
QString SkippedText(const SkippedLine& line);

} // namespace toolpath
