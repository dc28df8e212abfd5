// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "path_store.h"
#include "path_view_frame.h"

#include <QImage>

namespace toolpath {

// The complete picture of a store's moves and holes (PictureBuild's), a
// large one held in memory drawn in bands of rows on threads of their own,
// one per processor.
QImage WholePicture(const PathStore& store, const ViewFrame& frame);

} // namespace toolpath
