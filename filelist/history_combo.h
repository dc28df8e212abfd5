// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history_list.h"

#include <string>
#include <vector>

class QComboBox;
class QWidget;

namespace filelist {

// A combo box over a history list file. The entries keep their bytes.
class HistoryCombo final {
  public:
    HistoryCombo(QComboBox& box, std::string path, HistoryMatch match);

    // Replaces the list by the file's entries; false (list unchanged) when
    // there is no file, or it cannot be read (reported over `owner`).
    bool Load(QWidget* owner);
    // Writes the list; false when that failed (reported over `owner`).
    bool Save(QWidget* owner) const;
    // Pushes the text and shows entry 0.
    void Push(const std::string& text);
    // A pick from the list: the text goes to the top, nothing is cut.
    void MoveToTop(const std::string& text);
    std::vector<std::string> Entries() const;
    // The text in the box as bytes: an entry's or a set text's own bytes,
    // whatever their encoding; typed text as UTF-8.
    std::string Text() const;
    void SetText(const std::string& text);

  private:
    void SetEntries(const std::vector<std::string>& entries);
    std::string Bytes(int index) const;

    QComboBox& m_box;
    std::string m_path;
    HistoryMatch m_match;
    std::string m_setText;
};

} // namespace filelist
