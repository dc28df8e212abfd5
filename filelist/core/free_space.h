// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace filelist {

// The bytes an ordinary user can still write on the volume holding a folder
// (as df shows them: the blocks kept for root do not count), or nothing when
// unknown.
std::optional<double> FreeBytes(const std::string& folder);

// "/ 1.234GB Free" and its smaller units; empty from 1024 GB on.
std::string FreeSpaceText(double freeBytes);

} // namespace filelist
