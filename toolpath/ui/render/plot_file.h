// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "path_view_frame.h"
#include "store_reading.h"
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
// temporary name and renamed into place. The program is read from the job's
// start, on a thread of its own, so that the reading overlaps what the
// caller does before Write (such as starting Qt).
class PlotJob final {
  public:
    // Throws std::invalid_argument for an output that is the input or has
    // no known extension.
    explicit PlotJob(PlotRequest request);

    // Needs a QGuiApplication for the text of a PNG. Throws std::system_error
    // ("cannot read FILE", "cannot write OUT") when a file cannot be read or written.
    void Write();

  private:
    PlotRequest m_request;
    PlotFormat m_format;
    StoreReading m_reading;
};

} // namespace toolpath
