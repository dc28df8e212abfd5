// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot_command.h"

#include "plot_usage.h"

#include "file_batch.h"
#include "plot_file.h"
#include "toolpath_options.h"

#include <QGuiApplication>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace cli {
namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kLargestSide = 20000;

// The whole text must be a decimal number from 16 to 20000: "800" passes, while "8", "800px" and "
// 800" fail.
std::optional<int> Side(std::string_view text) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    if (value < 16 || value > kLargestSide) return std::nullopt;
    return value;
}

// Splits at the first lowercase 'x': "800x600" gives 800 by 600. "800X600" gives nothing, and so
// does "1x2x3", whose height "2x3" fails.
std::optional<QSize> SizeFromText(std::string_view text) {
    const auto cross = text.find('x');
    if (cross == std::string_view::npos) return std::nullopt;
    const auto width = Side(text.substr(0, cross));
    const auto height = Side(text.substr(cross + 1));
    if (!width || !height) return std::nullopt;
    return QSize(*width, *height);
}

class PlotParser {
  public:
    explicit PlotParser(const std::vector<std::string>& args) : m_args(args) {}

    // Unlike WalkArguments, this walk does not treat "-" as a file: it starts with '-' and is
    // refused as an unknown option.
    std::optional<toolpath::PlotRequest> Parse(std::string& error) {
        bool onlyFiles = false;
        std::vector<std::string> files;
        for (m_index = 0; m_index < m_args.size(); ++m_index) {
            const std::string& arg = m_args[m_index];
            if (onlyFiles || arg.empty() || arg[0] != '-') {
                files.push_back(arg);
            } else if (arg == "--") {
                onlyFiles = true;
            } else if (!TakeOption(arg, error)) {
                return std::nullopt;
            }
        }
        // These checks run after the walk, so options may come before or after the file.
        if (files.size() != 1) {
            error = files.empty() ? "plot needs a file" : "plot takes one file";
            return std::nullopt;
        }
        m_request.input = files.front();
        if (m_request.output.empty()) {
            error = "plot needs -o OUT.png or -o OUT.svg";
            return std::nullopt;
        }
        if (!toolpath::PlotFormatOf(m_request.output)) {
            error = "the output of plot must end in .png or .svg";
            return std::nullopt;
        }
        return m_request;
    }

  private:
    // Every known option takes a value, and m_index is stepped onto it so the walk skips it. A
    // repeated option replaces the earlier value.
    bool TakeOption(const std::string& arg, std::string& error) {
        const bool known =
            arg == "-o" || arg == "--view" || arg == "--size" || IsToolpathSettingOption(arg);
        if (!known) {
            error = "unknown option '" + arg + "'";
            return false;
        }
        if (m_index + 1 >= m_args.size()) {
            error = arg + " needs a value";
            return false;
        }
        const std::string& value = m_args[++m_index];
        if (arg == "-o") {
            m_request.output = value;
            return true;
        }
        if (arg == "--view") {
            const auto view = toolpath::ViewFromText(value);
            if (view) m_request.view = *view;
            // error is set before the result is known; the caller reads it only when false is
            // returned.
            error = "--view takes xy, xz, yz or iso";
            return view.has_value();
        }
        if (arg == "--size") {
            const auto size = SizeFromText(value);
            if (size) m_request.size = *size;
            error = "--size takes WIDTHxHEIGHT, each 16 to 20000 pixels";
            return size.has_value();
        }
        // Any remaining known option is a toolpath setting, parsed into the request's settings.
        return TakeToolpathSetting(arg, value, m_request.settings, error);
    }

    const std::vector<std::string>& m_args;
    std::size_t m_index = 0;
    toolpath::PlotRequest m_request;
};

// Text on a picture needs fonts, which come with a platform; none is needed
// on screen. Qt's notes about the platform are not the command's to report.
void UseQuietOffscreenQt() {
    // A platform already chosen in QT_QPA_PLATFORM is kept. The handler prints only critical and
    // fatal messages.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << text.toStdString() << "\n";
    });
}

} // namespace

int RunPlotCommand(const std::vector<std::string>& args, int& argc, char** argv) {
    std::string error;
    const auto request = PlotParser(args).Parse(error);
    if (!request) {
        std::cerr << "tornwel-nc: " << error << "\nusage:\n" << kPlotUsage;
        return kExitUsage;
    }
    // The program is read from here on, while Qt starts.
    std::optional<toolpath::PlotJob> job;
    try {
        // The job is built before QGuiApplication exists. An invalid_argument here is reported
        // with the output name and gives exit status 1.
        job.emplace(*request);
    } catch (const std::invalid_argument& failure) {
        WriteError("tornwel-nc: " + request->output + ": " + failure.what() + "\n");
        return kExitFailure;
    }
    UseQuietOffscreenQt();
    // argc is passed by reference because QGuiApplication takes an int&. The application lives
    // until the function returns, which covers Write.
    const QGuiApplication application(argc, argv);
    try {
        // Only std::system_error is caught here, and it is reported without the output name.
        job->Write();
    } catch (const std::system_error& failure) {
        WriteError(std::string("tornwel-nc: ") + failure.what() + "\n");
        return kExitFailure;
    }
    return 0;
}

} // namespace cli
