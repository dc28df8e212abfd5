// SPDX-License-Identifier: GPL-3.0-or-later
#include "whole_picture.h"

#include "path_renderer.h"
#include "picture_build.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace toolpath {
namespace {

// Bands thinner than this would cost more in setting up than they save.
constexpr int kLeastBandRows = 64;

int BandCount(const ViewFrame& frame) {
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(frame.size.height() / kLeastBandRows, 1, processors);
}

// Copies the rows of `band` from one picture into another of the same size.
void CopyRows(const QImage& from, const QRect& band, QImage& to) {
    const auto bytes = static_cast<std::size_t>(from.bytesPerLine());
    for (int y = band.top(); y <= band.bottom(); ++y)
        std::memcpy(to.scanLine(y), from.constScanLine(y), bytes);
}

} // namespace

QImage WholePicture(const PathStore& store, const ViewFrame& frame) {
    // Spilled moves are mapped back as they are read, which one thread does at a time.
    const int bands = store.moves().spilledBytes() == 0 ? BandCount(frame) : 1;
    if (bands == 1 || DrawnSmooth(store)) {
        PictureBuild build(store, frame);
        build.Finish();
        return build.image();
    }
    const int width = frame.size.width(), height = frame.size.height();
    std::vector<std::unique_ptr<PictureBuild>> builds;
    std::vector<QRect> rows;
    for (int band = 0; band < bands; ++band) {
        const int top = height * band / bands, bottom = height * (band + 1) / bands;
        rows.emplace_back(0, top, width, bottom - top);
        builds.push_back(std::make_unique<PictureBuild>(store, frame, rows.back()));
    }
    {
        // The first band is drawn here, the others beside it.
        std::vector<std::jthread> threads;
        for (std::size_t band = 1; band < builds.size(); ++band)
            threads.emplace_back([&build = *builds[band]] { build.Finish(); });
        builds.front()->Finish();
    }
    QImage image = builds.front()->image();
    for (std::size_t band = 1; band < builds.size(); ++band)
        CopyRows(builds[band]->image(), rows[band], image);
    return image;
}

} // namespace toolpath
