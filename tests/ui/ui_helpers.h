// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the widget tests read from and type into the main window and dialogs.

#include "history_list.h"
#include "main_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QStringList>
#include <QTest>
#include <QTreeView>
#include <QUrl>

namespace testsupport {

// The captions of the file list, top to bottom.
inline QStringList Names(const app::MainWindow& window) {
    QStringList names;
    for (const auto& row : window.fileModel()->Rows())
        names << row.caption;
    return names;
}

inline QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

inline QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// The entries of a history list file; "(none)" when there is no file.
inline QStringList History(const std::string& path) {
    const auto entries = filelist::LoadHistoryFile(path);
    if (!entries) return {"(none)"};
    QStringList texts;
    for (const auto& entry : *entries)
        texts << QString::fromStdString(entry);
    return texts;
}

// Types the text into the widget key by key; a character beyond ASCII
// arrives as the text of a key, as an input method commits it.
inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(widget, QString(c));
        } else {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// Replaces a box's text by typing. Keys go to the box, as the keyboard's do.
inline void TypeInto(QComboBox* box, const QString& text) {
    box->lineEdit()->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    TypeText(box, text);
}

// Where a key typed now arrives: an open pop-up (such as a box's list of
// matches) takes it, else the widget with the focus.
inline QWidget* KeyboardTarget() {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    return QApplication::focusWidget();
}

// Types the text key by key where the keyboard's keys would arrive.
inline void TypeAtKeyboard(const QString& text) {
    for (const QChar c : text)
        TypeText(KeyboardTarget(), QString(c));
}

inline void PressAtKeyboard(Qt::Key key) {
    QTest::keyClick(KeyboardTarget(), key);
}

// The entries a box offers in its list of matches while it is open.
inline QStringList Offered(const QComboBox* box) {
    QStringList offered;
    const QAbstractItemView* popup = box->completer()->popup();
    if (!popup->isVisible()) return offered;
    for (int row = 0; row < popup->model()->rowCount(); ++row)
        offered << popup->model()->index(row, 0).data().toString();
    return offered;
}

// Selects exactly these rows of the file list; false when one is missing.
inline bool SelectRows(app::MainWindow& window, const QStringList& names) {
    auto* list = window.fileList();
    list->clearSelection();
    for (const QString& name : names) {
        const int row = window.fileModel()->FindName(name.toStdString());
        if (row < 0) return false;
        list->selectionModel()->select(window.fileModel()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    return true;
}

// Makes the window the active one, as a user's click would: commands remember
// its place only then.
inline bool Activate(app::MainWindow& window) {
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// A drag entering the window, then the drop, as the desktop delivers them.
inline void DropOn(QWidget* window, const QList<QUrl>& urls) {
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint at(100, 100);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
}

} // namespace testsupport
