// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixed_pitch_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace platform {
namespace {

QFont FixedPitchFont() {
    // Looked up once: the font database is slow to ask.
    static const QString family = [] {
        // Installed families are listed only inside this initializer, which runs on the first
        // call.
        const QStringList installed = QFontDatabase::families();
        // The candidates are in order of preference; the first one installed wins.
        for (const char* name :
             {"ＭＳ ゴシック", "MS Gothic", "IPAGothic", "IPAゴシック", "Noto Sans Mono CJK JP"}) {
            if (installed.contains(QString(name))) return QString(name);
        }
        // When no candidate is installed, the family of the system's fixed-pitch font is used.
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    QFont font(family);
    // The TypeWriter hint lets font matching fall back to a monospace face if the family cannot be
    // found when drawing.
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

} // namespace

QFont FixedPitchFontOfPixels(int pixelSize) {
    QFont font = FixedPitchFont();
    // QFont keeps either a pixel size or a point size, so setting one here replaces the other.
    font.setPixelSize(pixelSize);
    return font;
}

QFont FixedPitchFontOfPoints(int pointSize) {
    QFont font = FixedPitchFont();
    font.setPointSize(pointSize);
    return font;
}

} // namespace platform
