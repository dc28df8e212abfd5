// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "command_host.h"

#include <QObject>
#include <memory>

namespace filelist {
class ImageList;
class TypeTable;
} // namespace filelist

namespace fileopsui {

// Forward declared only; the header never needs the complete type.
class FileInfoDialog;

// The file information of the one selected row.
class FileInfoCommand final : public QObject {
    Q_OBJECT

  public:
    FileInfoCommand(app::CommandHost& host, filelist::TypeTable& types,
                    const filelist::ImageList& images, QObject* parent);
    // Declared here and defined out of line, because deleting through
    // std::unique_ptr<FileInfoDialog> needs the complete type.
    ~FileInfoCommand() override;

    void FileInfoClick();

    // Null until a click with one non-Parent row selected.
    FileInfoDialog* dialog() const { return m_dialog.get(); }

  private:
    app::CommandHost& m_host;
    filelist::TypeTable& m_types;
    const filelist::ImageList& m_images;
    // Owned here, so later clicks reuse one dialog.
    std::unique_ptr<FileInfoDialog> m_dialog;
};

} // namespace fileopsui
