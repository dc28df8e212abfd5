// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot_usage.h"

namespace cli {

// Printed by tornwel-nc along with its own usage. The last two lines list the same five
// interpretation options that stats takes, which IsToolpathSettingOption recognises.
const char* const kPlotUsage =
    "  tornwel-nc plot FILE -o OUT.png|OUT.svg [--view xy|xz|yz|iso] [--size WxH]\n"
    "                  [--machine mill|lathe] [--increment MM] [--rapid MM_PER_MIN]\n"
    "                  [--clearance MM] [--max-spindle RPM]\n";

// The raw string starts and ends with a newline, so the help prints as a block with a line break
// before and after it.
const char* const kPlotHelp = R"(
a picture of a program:
  plot     draws the toolpath of FILE, fitted, into a PNG or SVG picture:
           rapid moves dashed, feed moves in one colour per tool, holes
           marked, the origin and axes, a scale bar in mm
           -o OUT          the picture; its extension (.png, .svg) sets the form
           --view V        xy (default), xz, yz or iso; a lathe program is
                           always drawn in its X-Z half plane, X as radius
           --size WxH      pixels (default 1600x1000)
           and the interpretation options of stats
)";

} // namespace cli
