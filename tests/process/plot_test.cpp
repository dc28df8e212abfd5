// SPDX-License-Identifier: GPL-3.0-or-later
// tornwel-nc plot as a user runs it: pictures written in place, refusals.

#include "run_process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ListNames;
using testsupport::ProcessResult;
using testsupport::ReadFile;
using testsupport::TempDir;

// Rapid to the origin at Z5, feed down to Z-1, then cut a 50 by 50 square back to the origin.
const char* const kSquare = "G90 G00 X0 Y0 Z5.\nG01 Z-1. F100\nX50.\nY50.\nX0\nY0\n";

ProcessResult Nc(std::vector<std::string> args) {
    args.insert(args.begin(), TORNWEL_NC_PATH);
    return testsupport::RunProcess(args);
}

// Width and height from a PNG's header.
std::pair<unsigned, unsigned> PngSize(const std::string& bytes) {
    // Reads four bytes at an offset as a big-endian word; at() throws rather than reading past a
    // short file.
    const auto word = [&bytes](std::size_t at) {
        unsigned value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
        return value;
    };
    // After the 8-byte signature come the IHDR chunk's length and type, 4 bytes each, so width is
    // at byte 16 and height at byte 20.
    return {word(16), word(20)};
}

TEST(Plot, PngOfTheAskedSize) {
    TempDir dir;
    const auto file = dir.Write("A.NC", kSquare);
    for (const char* view : {"xy", "xz", "yz", "iso"}) {
        // Each view must give a PNG of exactly the asked size, whatever the shape of the projected
        // path.
        const auto result = Nc({"plot", file, "-o", dir.File("A.png"), "--view", view,
                                "--size", "320x200"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const std::string png = ReadFile(dir.File("A.png"));
        // Longer than 24 bytes so that both header words can be read.
        ASSERT_GT(png.size(), 24u);
        // Bytes 1 to 3 of the PNG signature spell PNG.
        EXPECT_EQ(png.substr(1, 3), "PNG");
        EXPECT_EQ(PngSize(png), std::make_pair(320u, 200u)) << view;
    }
    // Each run replaces A.png in place, so only the source and one picture remain.
    EXPECT_EQ(ListNames(dir.path()), "A.NC A.png");
}

TEST(Plot, SvgHoldsThePath) {
    TempDir dir;
    const auto file = dir.Write("A.NC", kSquare);
    // The size is chosen so the scale is whole: 648 - 48 = 600 by 448 - 48 = 400 pixels, the
    // height limits the square to 8 pixels per millimetre, and the 200 spare pixels across split
    // into 100 on each side, 24 + 100 = 124.
    const auto result = Nc({"plot", file, "-o", dir.File("A.SVG"), "--size", "648x448"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string svg = ReadFile(dir.File("A.SVG"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("width=\"648\" height=\"448\""), std::string::npos);
    // The square fills 400 x 400 pixels between the margins of 24: its
    // corners are at 124..524 across and 24..424 down.
    EXPECT_NE(svg.find("M124 424L524 424L524 24L124 24L124 424"), std::string::npos) << svg;
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

TEST(Plot, RefusalsWriteNothing) {
    TempDir dir;
    const auto file = dir.Write("A.NC", kSquare);
    // No -o, no input, an unknown .bmp extension, an unknown view, a size without an x, a zero
    // width, an unknown machine, a negative rapid value, and two inputs.
    const std::vector<std::vector<std::string>> usage = {
        {"plot", file},
        {"plot", "-o", dir.File("A.png")},
        {"plot", file, "-o", dir.File("A.bmp")},
        {"plot", file, "-o", dir.File("A.png"), "--view", "top"},
        {"plot", file, "-o", dir.File("A.png"), "--size", "100"},
        {"plot", file, "-o", dir.File("A.png"), "--size", "0x100"},
        {"plot", file, "-o", dir.File("A.png"), "--machine", "router"},
        {"plot", file, "-o", dir.File("A.png"), "--rapid", "-5"},
        {"plot", file, file, "-o", dir.File("A.png")},
    };
    for (const auto& args : usage) {
        const auto result = Nc(args);
        // The last argument labels the failing case.
        EXPECT_EQ(result.status, 2) << args.back();
        EXPECT_NE(result.err.find("usage:"), std::string::npos);
    }
    // A missing input and a folder that does not exist are runtime failures, exit 1, each with its
    // own message.
    const auto missing = Nc({"plot", dir.File("B.NC"), "-o", dir.File("B.png")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
    const auto unwritable = Nc({"plot", file, "-o", dir.File("no/such/A.png")});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;
    EXPECT_EQ(ListNames(dir.path()), "A.NC");
}

TEST(Plot, ThePictureNeverReplacesItsProgram) {
    TempDir dir;
    // The source is named like a picture, so only a check on the path itself can refuse it.
    const auto file = dir.Write("A.svg", kSquare);
    const auto result = Nc({"plot", file, "-o", file});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(ReadFile(file), kSquare);
}

TEST(Plot, HelpDescribesIt) {
    const auto result = Nc({"--help"});
    // Each word must appear in the help text on standard output.
    for (const char* word : {"plot", "--view", "--size", "iso"})
        EXPECT_NE(result.out.find(word), std::string::npos) << word;
}

} // namespace
