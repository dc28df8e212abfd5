// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineF>
#include <QRectF>

namespace toolpath {

// Liang-Barsky: cuts `line` to its part inside `clip`; false when none is.
bool ClipLine(QLineF& line, const QRectF& clip);

} // namespace toolpath
