// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot_file.h"

#include "atomic_file.h"
#include "painter_sink.h"
#include "path_renderer.h"
#include "path_store.h"
#include "paths.h"
#include "svg_sink.h"
#include "whole_picture.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace toolpath {
namespace {

// Given to the store only when the picture's larger side is at most PathStore::kBudgetPixels.
constexpr std::size_t kMoveBudget = 4'000'000;

std::string PngBytes(const PathStore& store, const ViewFrame& frame) {
    QImage image = WholePicture(store, frame);
    {
        // The painter lives only in this block, so it has finished painting before the image is
        // saved.
        QPainter painter(&image);
        PainterSink sink(painter);
        RenderDecorations(store, frame, sink);
    }
    QByteArray bytes;
    // The PNG is encoded into memory, so the file is written only after the whole picture is
    // ready.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

std::string SvgBytes(const PathStore& store, const ViewFrame& frame) {
    // The SVG holds the path as text at the frame's size; Finish gives the whole document.
    SvgSink sink(frame.size);
    RenderPath(store, frame, sink);
    return sink.Finish();
}

// Finds and loads the decorations' font, which takes a good part of a tenth
// of a second on first use: done while the program is still being read.
void LoadDecorationFont() {
    // The text is drawn only to make the font load; the scratch image is thrown away.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    PainterSink sink(painter);
    sink.Text(QPointF(0, 0), QStringLiteral("0 mm"), Qt::black);
}

// Called in PlotJob's initializer list before m_reading is built, so a bad request throws before
// any reading begins.
PlotFormat CheckedFormat(const PlotRequest& request) {
    const auto format = PlotFormatOf(request.output);
    if (!format) throw std::invalid_argument("the output must end in .png or .svg");
    // Writing here would replace the very program being read.
    if (platform::SameFile(request.input, request.output)) {
        throw std::invalid_argument("the output is the program itself");
    }
    return *format;
}

} // namespace

std::optional<PlotFormat> PlotFormatOf(const std::string& output) {
    const auto dot = output.rfind('.');
    // A '/' after the last dot means the dot is in a directory name, as in "out.d/plot", so there
    // is no extension.
    if (dot == std::string::npos || output.find('/', dot) != std::string::npos) return std::nullopt;
    std::string extension = output.substr(dot + 1);
    // Lowered so that ".PNG" and ".Svg" match too.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "png") return PlotFormat::Png;
    if (extension == "svg") return PlotFormat::Svg;
    return std::nullopt;
}

PlotJob::PlotJob(PlotRequest request)
    : m_request(std::move(request)), m_format(CheckedFormat(m_request)),
      m_reading(m_request.input, m_request.settings) {}

void PlotJob::Write() {
    // Only the PNG draws its text through a painter; the font is loaded before blocking on the
    // reading.
    if (m_format == PlotFormat::Png) LoadDecorationFont();
    PathStore store;
    // A picture no larger than the merges' pixel stays exact to a pixel.
    if (std::max(m_request.size.width(), m_request.size.height()) <= PathStore::kBudgetPixels)
        store.SetMoveBudget(kMoveBudget);
    try {
        // This waits for the reading begun in the constructor and fills the store from it.
        m_reading.ReadInto(store);
    } catch (const std::system_error& failure) {
        // The error code is kept; the message gains the file's name.
        throw std::system_error(failure.code(), "cannot read " + m_request.input);
    }
    // A lathe machine turns on the X-Z half plane whatever `view` asks for.
    const ViewFrame frame = FitFrame(store.box(), m_request.view,
                                     m_request.settings.machine == Machine::Lathe, m_request.size);
    const std::string bytes =
        m_format == PlotFormat::Png ? PngBytes(store, frame) : SvgBytes(store, frame);
    try {
        // Done last, so a failure anywhere before leaves the output untouched.
        platform::WriteFileAtomically(m_request.output, bytes);
    } catch (const std::system_error& failure) {
        throw std::system_error(failure.code(), "cannot write " + m_request.output);
    }
}

} // namespace toolpath
