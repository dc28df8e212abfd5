// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace extapps {

// The project's own addresses, notice and licence, shown by the help menu
// and the about box.
inline constexpr const char* kHomePageAddress = "https://tornwel.example.org/";
inline constexpr const char* kMailAddress = "mailto:tornwel@example.org";
inline constexpr const char* kMakerNotice = "Tornwel developers";
inline constexpr const char* kLicenceNotice =
    "GNU 一般公衆利用許諾書 第3版以降 (GPL-3.0-or-later) の下で再頒布・改変できる"
    "フリーソフトウェアです。無保証です。";

} // namespace extapps
