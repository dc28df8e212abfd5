// SPDX-License-Identifier: GPL-3.0-or-later
#include "history_combo.h"

#include "display_text.h"
#include "message_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <system_error>

namespace filelist {
namespace {

// Enter in the open list of matches ends the list and goes to the box as it
// stands: its text is what was typed, or the entry picked with the arrow
// keys. Left to the completer, Enter would put the list's current entry in
// the box after the box had acted on its text.
class EnterTakesTheText final : public QObject {
  public:
    EnterTakesTheText(QAbstractItemView& popup, QLineEdit& edit)
        : QObject(&popup), m_popup(popup), m_edit(edit) {
        popup.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_popup || event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        m_popup.hide();
        QCoreApplication::sendEvent(&m_edit, event);
        return true;
    }

  private:
    QAbstractItemView& m_popup;
    QLineEdit& m_edit;
};

} // namespace

// A box whose duplicates keep their case completes and matches entries with
// their case: "out" and "OUT" are two folders here, and a finished edit must
// not turn one into the other.
// The entries that start with the typed text are offered in a list below the
// box, never written into it: "out" typed with "out/old_jobs" in the history
// must stay "out" when Enter takes it. An entry takes the box's text only when
// the user picks it from the list.
HistoryCombo::HistoryCombo(QComboBox& box, std::string path, HistoryMatch match)
    : m_box(box), m_path(std::move(path)), m_match(match) {
    m_box.setEditable(true);
    m_box.setInsertPolicy(QComboBox::NoInsert);
    QCompleter* completer = m_box.completer();
    completer->setCompletionMode(QCompleter::PopupCompletion);
    new EnterTakesTheText(*completer->popup(), *m_box.lineEdit());
    completer->setCaseSensitivity(match == HistoryMatch::Exact ? Qt::CaseSensitive
                                                               : Qt::CaseInsensitive);
}

bool HistoryCombo::Load(QWidget* owner) {
    try {
        const auto entries = LoadHistoryFile(m_path);
        if (!entries) return false;
        SetEntries(*entries);
        return true;
    } catch (const std::system_error& failure) {
        platform::ShowFileFailure(owner, platform::kCannotReadFormat, m_path, failure);
        return false;
    }
}

bool HistoryCombo::Save(QWidget* owner) const {
    try {
        SaveHistoryFile(m_path, Entries());
        return true;
    } catch (const std::system_error& failure) {
        platform::ShowFileFailure(owner, platform::kCannotWriteFormat, m_path, failure);
        return false;
    }
}

void HistoryCombo::Push(const std::string& text) {
    auto entries = Entries();
    PushHistory(entries, text, m_match);
    SetEntries(entries);
    SetText(entries.front());
}

void HistoryCombo::MoveToTop(const std::string& text) {
    auto entries = Entries();
    MoveHistoryTextToTop(entries, text, m_match);
    SetEntries(entries);
    m_box.setCurrentIndex(0);
}

std::vector<std::string> HistoryCombo::Entries() const {
    std::vector<std::string> entries;
    for (int i = 0; i < m_box.count(); ++i)
        entries.push_back(Bytes(i));
    return entries;
}

// The shown text stands for the bytes it was shown from: the entry picked, the
// text set last, or another entry shown the same; typed text is UTF-8.
std::string HistoryCombo::Text() const {
    const QString shown = m_box.currentText();
    const int current = m_box.currentIndex();
    if (current >= 0 && m_box.itemText(current) == shown) return Bytes(current);
    if (platform::DisplayText(m_setText) == shown) return m_setText;
    const int entry = m_box.findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry >= 0) return Bytes(entry);
    return shown.toStdString();
}

void HistoryCombo::SetText(const std::string& text) {
    m_setText = text;
    m_box.setEditText(platform::DisplayText(text));
}

std::string HistoryCombo::Bytes(int index) const {
    return m_box.itemData(index).toByteArray().toStdString();
}

void HistoryCombo::SetEntries(const std::vector<std::string>& entries) {
    const QString text = m_box.currentText();
    m_box.clear();
    for (const auto& entry : entries)
        m_box.addItem(platform::DisplayText(entry), QByteArray::fromStdString(entry));
    m_box.setEditText(text);
}

} // namespace filelist
