// SPDX-License-Identifier: GPL-3.0-or-later
// The file list driven from the keyboard and the folder buttons: the single
// keys, opening rows, the parent folder step and the folder chooser.

#include "dialog_driver.h"
#include "filter_dialog.h"
#include "find_dialog.h"
#include "folder_browser.h"
#include "sort_dialog.h"
#include "text_viewer.h"
#include "ui_helpers.h"
#include "window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTreeView>
#include <QUrl>

using testsupport::BoxRecorder;
using testsupport::DriveDialog;
using testsupport::Names;

namespace {

// Gives the one selected row's name, or a count such as "(2 rows)" when none or several are
// selected, so a failed compare shows what was selected.
QString Selected(const app::MainWindow& window) {
    const auto rows = window.SelectedRows();
    return rows.size() == 1 ? QString::fromStdString(rows[0]->name)
                            : QString("(%1 rows)").arg(rows.size());
}

// Sets PATH while it lives.
class ScopedPath final {
  public:
    // The old value is kept so the destructor can put it back; copying is deleted so that the
    // restore runs only once.
    explicit ScopedPath(const QString& path) : m_old(qgetenv("PATH")) {
        // encodeName gives the path in the local 8-bit encoding that environment variables hold.
        qputenv("PATH", QFile::encodeName(path));
    }
    ~ScopedPath() { qputenv("PATH", m_old); }
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

  private:
    QByteArray m_old;
};

// Takes the URLs the desktop would open. The desktop's own opener is kept
// out of reach, so that it does not take them first.
class OpenedUrls final : public QObject {
    Q_OBJECT

  public:
    // Qt invokes the slot named Open for every file URL passed to openUrl while this object lives,
    // which is why Open is declared under public slots; the destructor removes the handler again.
    OpenedUrls() { QDesktopServices::setUrlHandler("file", this, "Open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> urls;

  private:
    // Declared before m_path, so the empty folder exists before PATH is pointed at it, and since
    // members are destroyed in reverse order, PATH is restored before the folder is removed.
    QTemporaryDir m_noPrograms;
    ScopedPath m_path{m_noPrograms.path()};

  public slots:
    void Open(const QUrl& url) { urls << url; }
};

} // namespace

class ListCommandsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<testsupport::WindowFixture> m_fixture;
    std::unique_ptr<app::MainWindow> m_window;

    QString Path(const QString& name) const { return m_fixture->Path(name); }
    QString Current() const { return QString::fromStdString(m_window->state().CurrentDir); }
    void Open(const QString& folder) {
        m_window = m_fixture->Open(folder);
        QVERIFY(testsupport::Activate(*m_window));
    }
    void Select(const QString& name) {
        // FindName gives the row holding that name; SelectOnlyItem makes it the only selected row.
        m_window->SelectOnlyItem(m_window->fileModel()->FindName(name.toStdString()));
    }
    void Press(int key) { QTest::keyClick(m_window->fileList(), Qt::Key(key)); }
    void Type(char character) { QTest::keyClick(m_window->fileList(), character); }

  private slots:
    // Fixture tree: nc holds the folders Prog and xray and the files PART.NC and x1.NC; Prog holds
    // inner and IN.NC.
    void init() {
        m_fixture = std::make_unique<testsupport::WindowFixture>();
        QDir().mkpath(Path("nc/Prog/inner"));
        QDir().mkpath(Path("nc/xray"));
        QVERIFY(m_fixture->Write("nc/PART.NC", "O1\r\n"));
        QVERIFY(m_fixture->Write("nc/x1.NC", "O2\r\n"));
        QVERIFY(m_fixture->Write("nc/Prog/IN.NC", "O3\r\n"));
    }
    void cleanup() { m_window.reset(); }

    void enterOpensFoldersAndFiles() {
        Open(Path("nc"));
        Select("Prog");
        Press(Qt::Key_Return);
        // Entering a folder updates the listed folder and the path box text, and puts the folder
        // at the top of the path box's history.
        QCOMPARE(Current(), Path("nc/Prog"));
        QCOMPARE(m_window->pathBox()->currentText(), Path("nc/Prog"));
        QCOMPARE(m_window->pathBox()->itemText(0), Path("nc/Prog"));
        // From here on, file URLs reach opened instead of a real program.
        OpenedUrls opened;
        Select("IN.NC");
        QSignalSpy listed(m_window.get(), &app::MainWindow::FileListRefreshed);
        Press(Qt::Key_Return);
        QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(Path("nc/Prog/IN.NC"))});
        // Opening a file must not relist the folder, so FileListRefreshed never fires.
        QCOMPARE(listed.count(), 0);
        QCOMPARE(Current(), Path("nc/Prog"));
        // The parent row steps up and selects the folder just left.
        Select("..");
        Press(Qt::Key_Return);
        QCOMPARE(Current(), Path("nc"));
        QCOMPARE(Selected(*m_window), QString("Prog"));
    }

    // Enter on a file that no program opens says so; the desktop's opener
    // (xdg-open) tells by its exit status, or is not there at all.
    void enterOnAFileNoProgramOpensSaysSo_data() {
        QTest::addColumn<int>("status"); // of the opener; -1: none installed
        QTest::addColumn<bool>("told");
        // Status 0 is a successful open; 3 and 4 must both make the window say that no program
        // opens the file.
        QTest::newRow("opened") << 0 << false;
        QTest::newRow("no program for the type") << 3 << true;
        QTest::newRow("failed") << 4 << true;
        QTest::newRow("no opener") << -1 << true;
    }
    void enterOnAFileNoProgramOpensSaysSo() {
        QFETCH(int, status);
        QFETCH(bool, told);
        const QString record = Path("opened");
        if (status >= 0) {
            // A shell script named xdg-open that writes its first argument to the record file
            // without a newline, then exits with the row's status.
            QVERIFY(m_fixture->Write("bin/xdg-open",
                                     QString("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n")
                                         .arg(record)
                                         .arg(status)
                                         .toUtf8()));
            // Owner read and execute only, which is enough for the shell to run it.
            QVERIFY(QFile::setPermissions(Path("bin/xdg-open"),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else {
            // The bin folder is made but left empty, so no opener is found there.
            QDir().mkpath(Path("bin"));
        }
        // The shell the opener runs in stays where it always is.
        const ScopedPath path(Path("bin") + ":/usr/bin:/bin");
        Open(Path("nc"));
        Select("PART.NC");
        BoxRecorder recorder;
        Press(Qt::Key_Return);
        if (status >= 0) {
            // The opener runs apart from the window, so the record file is waited for; its content
            // must be the file's path in local bytes.
            QTRY_VERIFY(QFile::exists(record));
            QCOMPARE(testsupport::ReadBytes(record), QFile::encodeName(Path("nc/PART.NC")));
        }
        if (told) {
            // Polled, because the box can only come after the opener has exited.
            QTRY_COMPARE(recorder.boxes.size(), 1);
            QCOMPARE(recorder.boxes[0].text,
                     "このﾌｧｲﾙを開くﾌﾟﾛｸﾞﾗﾑが見つかりません。\n" + Path("nc/PART.NC"));
            QCOMPARE(recorder.boxes[0].caption, QString("Tornwel"));
        } else {
            // Gives a box 300 ms to appear before checking that none did.
            QTest::qWait(300);
            QVERIFY(recorder.boxes.isEmpty());
        }
        // The listed folder stays the same whatever the opener does.
        QCOMPARE(Current(), Path("nc"));
    }

    void doubleClickOpensTheRow() {
        Open(Path("nc"));
        Select("Prog");
        // Emitting doubleClicked on the current index reaches the same handler a mouse
        // double-click reaches.
        emit m_window->fileList()->doubleClicked(m_window->fileList()->currentIndex());
        QCOMPARE(Current(), Path("nc/Prog"));
    }

    void parentStepSelectsTheFolderLeft_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("backspace") << int(Qt::Key_Backspace);
        QTest::newRow("left arrow") << int(Qt::Key_Left);
        // 0 stands for the toolbar button instead of a key.
        QTest::newRow("button") << 0;
    }
    void parentStepSelectsTheFolderLeft() {
        QFETCH(int, key);
        Open(Path("nc/Prog/inner"));
        if (key == 0) {
            m_window->findChild<QAction*>("tlbtnUpOneLevel")->trigger();
        } else {
            Press(key);
        }
        QCOMPARE(Current(), Path("nc/Prog"));
        QCOMPARE(Selected(*m_window), QString("inner"));
        // The current index, not only the selection, must rest on inner so that the keyboard
        // carries on from it.
        QVERIFY(m_window->fileList()->currentIndex().row() ==
                m_window->fileModel()->FindName("inner"));
    }

    void parentStepFindsAFolderTypedInAnotherCase() {
        // PROG is made, opened and then removed, so the parent nc holds only Prog; the step up
        // must still select it even though the case differs.
        QDir().mkpath(Path("nc/PROG"));
        Open(Path("nc/PROG"));
        QCOMPARE(Current(), Path("nc/PROG"));
        QDir().rmdir(Path("nc/PROG"));
        Press(Qt::Key_Backspace);
        QCOMPARE(Selected(*m_window), QString("Prog"));
    }

    void rootHasNoParentStep() {
        // At / there is no .. row, and Backspace, Left and the button all leave the window at /.
        Open("/");
        QVERIFY(!Names(*m_window).contains(".."));
        Press(Qt::Key_Backspace);
        Press(Qt::Key_Left);
        m_window->findChild<QAction*>("tlbtnUpOneLevel")->trigger();
        QCOMPARE(Current(), QString("/"));
    }

    void rightArrowEntersOnlyFolders() {
        Open(Path("nc"));
        Select("PART.NC");
        // Right on a file or on the .. row changes nothing; only a real folder is entered.
        Press(Qt::Key_Right);
        QCOMPARE(Current(), Path("nc"));
        Select("..");
        Press(Qt::Key_Right);
        QCOMPARE(Current(), Path("nc"));
        Select("Prog");
        Press(Qt::Key_Right);
        QCOMPARE(Current(), Path("nc/Prog"));
    }

    void lettersWithoutACommandChangeNothing() {
        Open(Path("nc"));
        Select("PART.NC");
        BoxRecorder recorder;
        // With in-place editing off, none of these letters has a command: the selection, the
        // folder and the message boxes all stay as they were.
        for (const char letter : {'x', 'X', 'q', 'z', '1'})
            Type(letter);
        QCOMPARE(Selected(*m_window), QString("PART.NC"));
        QCOMPARE(Current(), Path("nc"));
        QVERIFY(recorder.boxes.isEmpty());
    }

    void inPlaceEditingLetsTheListTypeAhead() {
        Open(Path("nc"));
        Select("PART.NC");
        // With in-place editing set, a letter goes to the list's type-ahead instead of a command
        // dialog. With PART.NC current, x1.NC is the next row that starts with x; the folder xray
        // lies before it.
        m_window->state().InPlaceEditing = true;
        BoxRecorder recorder;
        QVERIFY(!DriveDialog<QDialog>([&] { Type('x'); }, [](QDialog&) {}));
        QCOMPARE(Selected(*m_window), QString("x1.NC"));
        // A click on the current row ends in-place editing, after which i opens its command dialog
        // again.
        QTest::mouseClick(
            m_window->fileList()->viewport(), Qt::LeftButton, {},
            m_window->fileList()->visualRect(m_window->fileList()->currentIndex()).center());
        QVERIFY(!m_window->state().InPlaceEditing);
        QString shown;
        QVERIFY(DriveDialog<QDialog>([&] { Type('i'); },
                                     [&](QDialog& dialog) { shown = dialog.windowTitle(); }));
        QCOMPARE(shown, QString("小数点付きに変換"));
    }

    void enterEndsInPlaceEditingAndOpens() {
        Open(Path("nc"));
        Select("Prog");
        m_window->state().InPlaceEditing = true;
        // Return ends in-place editing and still opens the folder.
        Press(Qt::Key_Return);
        QVERIFY(!m_window->state().InPlaceEditing);
        QCOMPARE(Current(), Path("nc/Prog"));
    }

    void spaceRelistsKeepingTheRow() {
        Open(Path("nc"));
        Select("x1.NC");
        QVERIFY(m_fixture->Write("nc/NEW.NC", "O9\r\n"));
        // Space rereads the folder: NEW.NC, written after opening, appears, and x1.NC stays
        // selected.
        Type(' ');
        QVERIFY(Names(*m_window).contains("NEW.NC"));
        QCOMPARE(Selected(*m_window), QString("x1.NC"));
    }

    void escapeClosesTheWindow() {
        Open(Path("nc"));
        Press(Qt::Key_Escape);
        QVERIFY(!m_window->isVisible());
    }

    void sOpensTheSortDialog() {
        Open(Path("nc"));
        // The sort dialog must be shown; the callback leaves it as it is.
        QVERIFY(DriveDialog<filelist::SortDialog>([&] { Type('s'); }, [](auto&) {}));
    }

    void keyReleaseHidesTheAltOverlay() {
        Open(Path("nc"));
        m_window->state().AltPanelShown = true;
        m_window->state().InPlaceEditing = true;
        // Releasing any key hides the Alt panel, even with in-place editing on.
        QTest::keyRelease(m_window->fileList(), Qt::Key_A);
        QVERIFY(!m_window->state().AltPanelShown);
    }

    void volumeMenuListsTheChosenVolume() {
        Open(Path("nc"));
        // l opens the volume menu PopupMenu1, whose first entry is the root.
        Type('l');
        auto* menu = m_window->findChild<QMenu*>("PopupMenu1");
        QVERIFY(menu && menu->isVisible());
        const QList<QAction*> items = menu->actions();
        QVERIFY(!items.isEmpty());
        QCOMPARE(items[0]->text(), QString("&1 / (固定ﾃﾞｨｽｸ)"));
        const QRect frame = m_window->frameGeometry();
        // The menu sits 30 pixels in from the frame's left, and half the list's height above the
        // frame's bottom: with the frame bottom at 599 and a list 400 high, y is 599 + 1 - 200 =
        // 400.
        QCOMPARE(menu->pos(), QPoint(frame.left() + 30,
                                     frame.bottom() + 1 - m_window->fileList()->height() / 2));
        // Picking the entry lists / and puts it at the top of the path box's history.
        items[0]->trigger();
        QCOMPARE(Current(), QString("/"));
        QCOMPARE(m_window->pathBox()->itemText(0), QString("/"));
    }

    void watcherRelistsTheFolderShown() {
        Open(Path("nc"));
        Select("x1.NC");
        // The spy counts the relists that the folder watcher causes.
        QSignalSpy listed(m_window.get(), &app::MainWindow::FileListRefreshed);
        QVERIFY(testsupport::WriteBytes(Path("nc/BY_OTHER.NC"), "O5\r\n"));
        QVERIFY(listed.wait(3000));
        QVERIFY(Names(*m_window).contains("BY_OTHER.NC"));
        QCOMPARE(Selected(*m_window), QString("x1.NC"));
        Select("Prog");
        Press(Qt::Key_Return);
        // After Prog is entered, a write in nc must cause no relist within 1.8 s, while a write in
        // Prog must cause one within 3 s, because the watcher follows the folder shown.
        listed.clear();
        QVERIFY(testsupport::WriteBytes(Path("nc/OLD_FOLDER.NC"), "O6\r\n"));
        QVERIFY(!listed.wait(1800));
        QVERIFY(testsupport::WriteBytes(Path("nc/Prog/NEW_FOLDER.NC"), "O7\r\n"));
        QVERIFY(listed.wait(3000));
        QVERIFY(Names(*m_window).contains("NEW_FOLDER.NC"));
    }

    void viewerTakesThePlaceOfTheList() {
        QVERIFY(m_fixture->Write("nc/PART.NC", "O1\r\nX1.\r\n"));
        Open(Path("nc"));
        const QString caption = m_window->windowTitle();
        Select("PART.NC");
        Type('v');
        // The viewer is a child of the main window and takes the list's place inside it.
        auto* view = m_window->findChild<viewer::TextViewer*>("TextView");
        QVERIFY(view->isVisible());
        QVERIFY(!m_window->fileList()->isVisible());
        QCOMPARE(m_window->windowTitle(), QString("View -> PART.NC"));
        QCOMPARE(view->visibleLines().mid(0, 2), (QStringList{"O1", "X1."}));
        QStringList menus;
        // While the viewer is shown, only its two menus are visible in the menu bar.
        for (QAction* menu : m_window->menuBar()->actions()) {
            if (menu->isVisible()) menus << menu->text();
        }
        QCOMPARE(menus, (QStringList{"閉じる", "検索"}));
        // Closing the viewer gives back the list, the old title, the selection and, once events
        // have run, the focus.
        view->closeAction()->trigger();
        QVERIFY(!view->isVisible());
        QVERIFY(m_window->fileList()->isVisible());
        QCOMPARE(m_window->windowTitle(), caption);
        QCOMPARE(Selected(*m_window), QString("PART.NC"));
        QTRY_VERIFY(m_window->fileList()->hasFocus());
    }

    // The viewer from the keyboard: Ctrl+F opens the search box, F3 finds its
    // text again, and Esc gives the list back, as the legend under it says.
    void viewerSearchesAndClosesWithKeys() {
        // The content's bytes: O1 at 0-1, CR LF at 2-3, X1. at 4-6, CR LF at 7-8, X1. at 9-11. So
        // the first find selects 4 to 7 and the second 9 to 12, with each end one past the last
        // byte.
        QVERIFY(m_fixture->Write("nc/PART.NC", "O1\r\nX1.\r\nX1.\r\n"));
        Open(Path("nc"));
        Select("PART.NC");
        Type('v');
        auto* view = m_window->findChild<viewer::TextViewer*>("TextView");
        QVERIFY(view->isVisible());
        BoxRecorder recorder;
        QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
        viewer::FindDialog* search = view->findDialog();
        QVERIFY(search && search->isVisible());
        QTest::keyClicks(search->textBox(), "X1.");
        const auto findAgain = [&] {
            QTest::keyClick(view, Qt::Key_F3);
            return view->selection();
        };
        QCOMPARE(findAgain(), (std::pair<std::uint64_t, std::uint64_t>{4, 7}));
        QCOMPARE(findAgain(), (std::pair<std::uint64_t, std::uint64_t>{9, 12}));
        QVERIFY(recorder.boxes.isEmpty());
        // A third F3 finds nothing more: the selection stays at 9 to 12, and a single message box
        // says so.
        QCOMPARE(findAgain(), (std::pair<std::uint64_t, std::uint64_t>{9, 12}));
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].text, QString("検索文字列が見当たりません！"));
        // The search box is closed first, so that Escape reaches the viewer.
        search->close();
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(m_window->isVisible());
        QVERIFY(!view->isVisible());
        QVERIFY(m_window->fileList()->isVisible());
        QCOMPARE(Selected(*m_window), QString("PART.NC"));
        QTRY_VERIFY(m_window->fileList()->hasFocus());
    }

    // Tab leaves the list for the next control and Shift+Tab comes back;
    // letters are still commands or nothing.
    void tabMovesTheFocusOutOfTheListAndBack() {
        Open(Path("nc"));
        Select("PART.NC");
        QTreeView* list = m_window->fileList();
        QTRY_VERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        // Focus has moved to another control in the same window.
        QVERIFY(next && next != list);
        QVERIFY(m_window->isAncestorOf(next));
        QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(list->hasFocus());
        QCOMPARE(Selected(*m_window), QString("PART.NC"));
        // Back in the list, x still opens no dialog and leaves the selection where it was.
        QVERIFY(!DriveDialog<QDialog>([&] { Type('x'); }, [](QDialog&) {}));
        QCOMPARE(Selected(*m_window), QString("PART.NC"));
    }

    // The filter and the new folder have keys in the list and in both menus.
    void filterAndNewFolderHaveKeys_data() {
        QTest::addColumn<QString>("command");
        // One-letter rows are typed into the list; longer ones name a QAction to trigger.
        QTest::newRow("T") << "T";
        QTest::newRow("t") << "t";
        QTest::newRow("menu") << "Menu_filter";
        QTest::newRow("list menu") << "Popup_filter";
    }
    void filterAndNewFolderHaveKeys() {
        QFETCH(QString, command);
        Open(Path("nc"));
        const auto run = [&](const QString& name) {
            if (name.size() == 1) {
                Type(name[0].toLatin1());
            } else {
                m_window->findChild<QAction*>(name)->trigger();
            }
        };
        QVERIFY(DriveDialog<fileopsui::FilterDialog>([&] { run(command); },
                                                     [](fileopsui::FilterDialog&) {}));
        // The new folder's key is the letter after the filter's: O for T.
        const QString folderCommand = command.size() == 1
                                          ? QString(command[0] == 'T' ? "O" : "o")
                                          : QString(command).replace("filter", "newfolder");
        Select("PART.NC");
        run(folderCommand);
        // The new folder is made in nc under its default name, and in-place editing starts on it
        // once events have run.
        QVERIFY(QFileInfo(Path("nc/新規ﾌｫﾙﾀﾞ")).isDir());
        QTRY_VERIFY(m_window->state().InPlaceEditing);
    }

    void viewerRefusesAFolder() {
        Open(Path("nc"));
        Select("Prog");
        BoxRecorder recorder;
        // Menu_view on a folder raises one box and leaves the list shown.
        m_window->findChild<QAction*>("Menu_view")->trigger();
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].text,
                 QString("ﾌｧｲﾙを選択して下さい。\n(ﾌｫﾙﾀﾞ選択は不可です。)"));
        QVERIFY(m_window->fileList()->isVisible());
    }

    void browseListsTheChosenFolder() {
        Open(Path("nc"));
        QString title;
        // The chooser opens on the current folder; the callback moves it to nc/Prog and accepts.
        QVERIFY(DriveDialog<QFileDialog>(
            [&] { m_window->findChild<QAction*>("tlbtnBrowse")->trigger(); },
            [&](QFileDialog& dialog) {
                title = dialog.windowTitle();
                QCOMPARE(dialog.directory().absolutePath(), Path("nc"));
                dialog.setDirectory(Path("nc/Prog"));
                static_cast<QDialog&>(dialog).accept();
            }));
        // The title names the folder that was shown when the chooser opened.
        QCOMPARE(title, QString("現ﾃﾞｨﾚｸﾄﾘ %1").arg(Path("nc")));
        QCOMPARE(Current(), Path("nc/Prog"));
        QCOMPARE(m_window->pathBox()->itemText(0), Path("nc/Prog"));
    }

    void browserGivesTheStartFolderBackOnCancel() {
        QWidget owner;
        std::string result = "unset";
        // Cancel returns the start folder when it exists; when it does not, the result is an empty
        // string rather than the start path.
        DriveDialog<QFileDialog>(
            [&] { result = platform::BrowseForFolder(&owner, "t", Path("nc").toStdString()); },
            [](QFileDialog& dialog) { dialog.reject(); });
        QCOMPARE(QString::fromStdString(result), Path("nc"));
        DriveDialog<QFileDialog>(
            [&] { result = platform::BrowseForFolder(&owner, "t", Path("gone").toStdString()); },
            [](QFileDialog& dialog) { dialog.reject(); });
        QCOMPARE(result, std::string());
    }
};

QTEST_MAIN(ListCommandsTest)
#include "tst_list_commands.moc"
