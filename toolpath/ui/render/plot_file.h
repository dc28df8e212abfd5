// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "path_view_frame.h"
#include "toolpath_settings.h"

#include <QSize>
#include <optional>
#include <string>

namespace toolpath {

enum class PlotFormat { Png, Svg };

// By the output name's extension (.png or .svg, either case).
std::optional<PlotFormat> PlotFormatOf(const std::string& output);

struct PlotRequest {
    std::string input;
    std::string output;
    View view = View::Plan;
    QSize size{1600, 1000};
    ToolpathSettings settings;
};

// Draws a program's toolpath, fitted, into a picture file written under a
// temporary name and renamed into place. Needs a QGuiApplication for the
// text of a PNG. Throws std::system_error ("cannot read FILE", "cannot
// write OUT") when a file cannot be read or written, std::invalid_argument for an output that is
// the input or has no known extension.
void PlotFile(const PlotRequest& request);

} // namespace toolpath
