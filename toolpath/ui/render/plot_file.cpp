// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot_file.h"

#include "atomic_file.h"
#include "painter_sink.h"
#include "path_renderer.h"
#include "path_store.h"
#include "paths.h"
#include "picture_build.h"
#include "svg_sink.h"
#include "text_interpreter.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace toolpath {
namespace {

constexpr std::size_t kMoveBudget = 4'000'000;

std::string PngBytes(const PathStore& store, const ViewFrame& frame) {
    PictureBuild build(store, frame);
    build.Finish();
    QImage image = build.image();
    {
        QPainter painter(&image);
        PainterSink sink(painter);
        RenderDecorations(store, frame, sink);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

std::string SvgBytes(const PathStore& store, const ViewFrame& frame) {
    SvgSink sink(frame.size);
    RenderPath(store, frame, sink);
    return sink.Finish();
}

} // namespace

std::optional<PlotFormat> PlotFormatOf(const std::string& output) {
    const auto dot = output.rfind('.');
    if (dot == std::string::npos || output.find('/', dot) != std::string::npos) return std::nullopt;
    std::string extension = output.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "png") return PlotFormat::Png;
    if (extension == "svg") return PlotFormat::Svg;
    return std::nullopt;
}

void PlotFile(const PlotRequest& request) {
    const auto format = PlotFormatOf(request.output);
    if (!format) throw std::invalid_argument("the output must end in .png or .svg");
    if (platform::SameFile(request.input, request.output)) {
        throw std::invalid_argument("the output is the program itself");
    }
    PathStore store;
    // A picture no larger than the merges' pixel stays exact to a pixel.
    if (std::max(request.size.width(), request.size.height()) <= PathStore::kBudgetPixels)
        store.SetMoveBudget(kMoveBudget);
    try {
        InterpretFile(request.input, request.settings, store);
    } catch (const std::system_error& failure) {
        throw std::system_error(failure.code(), "cannot read " + request.input);
    }
    const ViewFrame frame = FitFrame(store.box(), request.view,
                                     request.settings.machine == Machine::Lathe, request.size);
    const std::string bytes =
        *format == PlotFormat::Png ? PngBytes(store, frame) : SvgBytes(store, frame);
    try {
        platform::WriteFileAtomically(request.output, bytes);
    } catch (const std::system_error& failure) {
        throw std::system_error(failure.code(), "cannot write " + request.output);
    }
}

} // namespace toolpath
