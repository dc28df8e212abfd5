// SPDX-License-Identifier: GPL-3.0-or-later
#include "type_table.h"

#include "file_mask.h"
#include "paths.h"

#include <QMimeDatabase>
#include <algorithm>

namespace filelist {
namespace {

// "NC ﾌｧｲﾙ" for the key ".NC": the key without its first character.
QString FallbackText(const std::string& key) {
    // An empty key gives the suffix alone.
    return QString::fromStdString(key.empty() ? key : key.substr(1)) + " ﾌｧｲﾙ";
}

} // namespace

bool IsNcExtension(const std::string& upperExtension) {
    static const char* const extensions[] = {"",     ".NC",  ".TAP", ".MIN", ".EIA",  ".NGC",
                                             ".CNC", ".PTP", ".ISO", ".PRG", ".GCODE"};
    // The match is exact, so the caller passes the extension upper-cased with its dot.
    return std::find(std::begin(extensions), std::end(extensions), upperExtension) !=
           std::end(extensions);
}

int TypeTable::FileTypeName(const std::string& name, bool program) {
    // Programs and extensions have separate maps, so a program name and an extension key never
    // share a row.
    auto& rows = program ? m_programRows : m_extensionRows;
    const std::string key = program ? UpperAscii(name) : UpperAscii(platform::ExtensionOf(name));
    if (const auto found = rows.find(key); found != rows.end()) return found->second;
    // A key is described once, so its icon is appended to the image list at most once per run.
    const int row = AddRow(program ? DescribeProgram(key) : DescribeExtension(key));
    rows.emplace(key, row);
    return row;
}

int TypeTable::AddRow(TypeRow row) {
    m_rows.push_back(std::move(row));
    // The new row's number is its index plus kFirstTypeRow: the first row added is 17.
    return TypeTableLast();
}

TypeRow TypeTable::DescribeExtension(const std::string& key) {
    // Each step below that fails returns this fallback row as it stands.
    TypeRow row{key, kFileImage, FallbackText(key)};
    if (IsNcExtension(key)) {
        const QIcon text = QIcon::fromTheme("text-x-generic");
        // NC keys skip the MIME lookup, so they never take another format's comment.
        if (!text.isNull()) row.image = m_images.Append(text);
        return row;
    }
    // By name only: the file is never opened for its type.
    static const QMimeDatabase database;
    const QMimeType mime =
        database.mimeTypeForFile("x" + QString::fromStdString(key), QMimeDatabase::MatchExtension);
    // The default type means the extension is unknown.
    if (!mime.isValid() || mime.isDefault()) return row;
    const QIcon icon = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
    if (icon.isNull()) return row;
    row.image = m_images.Append(icon);
    // The MIME comment replaces the fallback only when an icon was found; a type without an icon
    // keeps the fallback text.
    if (!mime.comment().isEmpty()) row.typeText = mime.comment();
    return row;
}

TypeRow TypeTable::DescribeProgram(const std::string& key) {
    TypeRow row{key, kFileImage, kProgramTypeText};
    const QIcon icon = QIcon::fromTheme("application-x-executable");
    if (!icon.isNull()) row.image = m_images.Append(icon);
    return row;
}

} // namespace filelist
