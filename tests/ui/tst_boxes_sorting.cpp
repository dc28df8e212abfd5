// SPDX-License-Identifier: GPL-3.0-or-later
// The path and mask boxes with their history lists, header clicks and the
// sort dialog, through the real main window.

#include "dialog_driver.h"
#include "history_list.h"
#include "path_mask_boxes.h"
#include "sort_dialog.h"
#include "ui_helpers.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

using testsupport::BoxRecorder;
using testsupport::DriveDialog;
using testsupport::History;
using testsupport::Items;
using testsupport::Names;

namespace {

// Types the text with the test helper, then presses Return in the box, so that the window takes
// the text as a folder or a mask.
void TypeAndEnter(QComboBox* box, const QString& text) {
    testsupport::TypeInto(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Sets only the modification time. The first timespec is UTIME_OMIT, so the access time is left as
// it is, and the second gives whole seconds with zero nanoseconds.
void SetModified(const QString& path, time_t seconds) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

} // namespace

// Each test gets a fresh fixture folder from init and opens its own main window through Open.
// cleanup destroys the window before the next test's init replaces the fixture.
class BoxesSortingTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<testsupport::WindowFixture> m_fixture;
    std::unique_ptr<app::MainWindow> m_window;

    QString Path(const QString& name) const { return m_fixture->Path(name); }
    // The path of a named file in the fixture as a byte string, the form that SaveHistoryFile and
    // History take here.
    std::string Settings(const char* name) const { return m_fixture->Bytes(name); }
    QComboBox* PathBox() const { return m_window->pathBox(); }
    QComboBox* MaskBox() const { return m_window->maskBox(); }
    // Names lists the folder rows first (the checks of Names(...).mid(0, 3) see "..", "Alpha" and
    // "SUB" at the top), so dropping the first state().FolderCount names leaves only the file
    // rows.
    QStringList FileRows() const { return Names(*m_window).mid(m_window->state().FolderCount); }
    // Replaces any earlier window of the test, then activates the new one so that key clicks reach
    // its widgets. A failing QVERIFY here returns only from Open, but the failure is still
    // recorded for the test.
    void Open(const QString& folder) {
        m_window = m_fixture->Open(folder);
        QVERIFY(testsupport::Activate(*m_window));
    }

  private slots:
    // Builds the same tree for every test: nc with the folders SUB, SUB/deeper and Alpha, three
    // files of 3000, 10 and 5000 bytes, and home/progs for the "~" row. With these sizes, size
    // order equals name order (A.TXT, b.nc, c.NC).
    void init() {
        m_fixture = std::make_unique<testsupport::WindowFixture>();
        // HOME points into the fixture, so a typed "~/progs" resolves to the fixture's home/progs
        // and not to the real home folder.
        qputenv("HOME", Path("home").toUtf8());
        QDir().mkpath(Path("home/progs"));
        QDir().mkpath(Path("nc/SUB/deeper"));
        QDir().mkpath(Path("nc/Alpha"));
        QVERIFY(m_fixture->Write("nc/b.nc", QByteArray(3000, 'x')));
        QVERIFY(m_fixture->Write("nc/A.TXT", QByteArray(10, 'x')));
        QVERIFY(m_fixture->Write("nc/c.NC", QByteArray(5000, 'x')));
        // In increasing order of modification time the files are A.TXT, c.NC, b.nc. This differs
        // from name and size order, and the time-sorting tests rely on it.
        SetModified(Path("nc/b.nc"), 1700000000);
        SetModified(Path("nc/A.TXT"), 1600000000);
        SetModified(Path("nc/c.NC"), 1650000000);
        // Only A.TXT is made read-only, which gives the single "R" in the attributes column of
        // everyKeyOrdersTheFileRows.
        QFile::setPermissions(Path("nc/A.TXT"), QFileDevice::ReadOwner);
    }
    void cleanup() { m_window.reset(); }

    // "@" stands for the fixture's folder.
    void pathBoxListsTypedFolders_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("listed");
        // Each expected folder is in cleaned form: no trailing slash, ".." resolved, a relative
        // path taken from nc, "~" expanded through HOME, and "/" kept as it is.
        QTest::newRow("trailing slash") << "@/nc/SUB/"
                                        << "@/nc/SUB";
        QTest::newRow("relative") << "SUB/deeper"
                                  << "@/nc/SUB/deeper";
        QTest::newRow("dot dot") << "SUB/../Alpha"
                                 << "@/nc/Alpha";
        QTest::newRow("home") << "~/progs"
                              << "@/home/progs";
        QTest::newRow("root") << "/"
                              << "/";
    }
    void pathBoxListsTypedFolders() {
        QFETCH(QString, typed);
        QFETCH(QString, listed);
        // The typed text keeps the fixture path as Path(".") spells it, while the expected text
        // passes through absolutePath. The window must therefore produce the cleaned form from the
        // typed spelling.
        typed.replace("@", Path("."));
        listed.replace("@", QDir(Path(".")).absolutePath());
        Open(Path("nc"));
        BoxRecorder recorder;
        TypeAndEnter(PathBox(), typed);
        // An empty list of recorded boxes means no warning or question was shown.
        QVERIFY(recorder.boxes.isEmpty());
        QCOMPARE(QString::fromStdString(m_window->state().CurrentDir), listed);
        QCOMPARE(PathBox()->currentText(), listed);
        QCOMPARE(Items(PathBox()).first(), listed);
        // Every folder except the root gets a ".." row, so the presence of that row follows from
        // whether the listed folder is "/".
        QCOMPARE(Names(*m_window).contains(".."), listed != "/");
    }

    // An entry of the history that starts with the typed text is offered in
    // a list, never written into the box: Enter takes the typed text.
    void typedTextIsTakenAsTyped_data() {
        QTest::addColumn<bool>("pathBox");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("typed");
        // Each entry extends the typed text by a few characters. It is a prefix match that the box
        // should offer but not fill in.
        QTest::newRow("path") << true << "@/nc/SUB/deeper"
                              << "@/nc/SUB";
        QTest::newRow("mask") << false << "*.NC1"
                              << "*.NC";
    }
    void typedTextIsTakenAsTyped() {
        QFETCH(bool, pathBox);
        QFETCH(QString, entry);
        QFETCH(QString, typed);
        entry.replace("@", Path("."));
        typed.replace("@", Path("."));
        // The list file is written before Open so that the window starts with this single entry in
        // the box being tested.
        filelist::SaveHistoryFile(Settings(pathBox ? "MainPath.LST" : "Mask.LST"),
                                  {entry.toStdString()});
        Open(Path("nc"));
        QComboBox* box = pathBox ? PathBox() : MaskBox();
        // The box is focused and cleared first, so the keyboard text becomes the whole content and
        // is not added to the folder or mask already shown.
        box->setFocus();
        box->lineEdit()->clear();
        BoxRecorder recorder;
        testsupport::TypeAtKeyboard(typed);
        // The offered list may appear only after the keys are processed, so it is polled until it
        // holds exactly the one entry. Meanwhile the box text must still equal what was typed.
        QTRY_COMPARE(testsupport::Offered(box), QStringList{entry});
        QCOMPARE(box->currentText(), typed);
        testsupport::PressAtKeyboard(Qt::Key_Return);
        QVERIFY(recorder.boxes.isEmpty());
        const auto& state = m_window->state();
        // The state keeps the path in absolute form, so the typed path is compared through
        // absolutePath. The typed mask "*.NC" is already in complete upper-case form and is
        // compared as typed.
        QCOMPARE(QString::fromStdString(pathBox ? state.CurrentDir : state.FileMask),
                 pathBox ? QDir(typed).absolutePath() : typed);
        // Enter must also close the offered list.
        QVERIFY(!box->completer()->popup()->isVisible());
    }

    // A folder named in CP932 bytes (機械A用), entered from the list: the path
    // box shows its characters, and Enter there, or the shown path typed,
    // lists that folder; nothing asks to create it.
    void aCp932FolderIsFoundByWhatItShows_data() {
        QTest::addColumn<bool>("typed");
        QTest::newRow("Enter on the shown path") << false;
        QTest::newRow("shown path typed") << true;
    }
    // The folder is created with a name of raw bytes, so the window has to map between those bytes
    // and the characters it shows in the path box.
    void aCp932FolderIsFoundByWhatItShows() {
        QFETCH(bool, typed);
        // The name is appended to the byte path of nc and created with ::mkdir, so the bytes reach
        // the disk unchanged. A result of 0 means the folder was created.
        const std::string folder = m_fixture->Bytes("nc") + "/\x8B\x40\x8A\x42\x41\x97\x70";
        QCOMPARE(::mkdir(folder.c_str(), 0755), 0);
        Open(Path("nc"));
        // FindName takes the name as stored on disk, the bytes after the last '/'. Return on the
        // selected row then enters the folder.
        m_window->SelectOnlyItem(
            m_window->fileModel()->FindName(folder.substr(folder.rfind('/') + 1)));
        QTest::keyClick(m_window->fileList(), Qt::Key_Return);
        // CurrentDir holds the byte path as created, while the box shows the characters checked
        // next.
        QCOMPARE(m_window->state().CurrentDir, folder);
        const QString shown = Path("nc/機械A用");
        QCOMPARE(PathBox()->currentText(), shown);
        BoxRecorder recorder;
        if (typed) {
            TypeAndEnter(PathBox(), shown);
        } else {
            QTest::keyClick(PathBox(), Qt::Key_Return);
        }
        QVERIFY(recorder.boxes.isEmpty());
        QCOMPARE(m_window->state().CurrentDir, folder);
        // nc must still hold exactly six entries: SUB, Alpha, the new folder and the three files.
        // No folder spelled as shown may exist, so Enter neither created a folder nor asked to.
        const auto entries = std::filesystem::directory_iterator(m_fixture->Bytes("nc"));
        QCOMPARE(std::distance(begin(entries), end(entries)), 6); // 3 folders, 3 files
        QVERIFY(!QFileInfo::exists(shown));
    }

    // A file's path lists its folder with the file selected, as a start with
    // that path does; nothing asks to create a folder.
    void pathBoxListsTheFolderOfATypedFile_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("absolute") << "@/nc/SUB/../c.NC";
        QTest::newRow("relative") << "c.NC";
    }
    // The window starts in nc/SUB/deeper, which holds its own d.nc, so listing nc must come from
    // the typed path. For the relative row the box first moves to nc, and "c.NC" is resolved
    // against it.
    void pathBoxListsTheFolderOfATypedFile() {
        QFETCH(QString, typed);
        typed.replace("@", Path("."));
        QVERIFY(m_fixture->Write("nc/SUB/deeper/d.nc", "O1"));
        Open(Path("nc/SUB/deeper"));
        if (!typed.startsWith('/')) TypeAndEnter(PathBox(), Path("nc"));
        BoxRecorder recorder;
        TypeAndEnter(PathBox(), typed);
        QVERIFY(recorder.boxes.isEmpty());
        // Both rows end in nc with only c.NC selected, and c.NC is still a plain file, so the
        // typed file path was not turned into a folder.
        const QString folder = QDir(Path("nc")).absolutePath();
        QCOMPARE(QString::fromStdString(m_window->state().CurrentDir), folder);
        QCOMPARE(PathBox()->currentText(), folder);
        QCOMPARE(Items(PathBox()).first(), folder);
        const auto selected = m_window->SelectedRows();
        QCOMPARE(selected.size(), std::size_t{1});
        QCOMPARE(selected[0]->name, std::string("c.NC"));
        QVERIFY(QFileInfo(Path("nc/c.NC")).isFile());
    }

    void missingFolderIsCreatedOnlyWhenAsked_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(platform::IDYES);
        QTest::newRow("no") << int(platform::IDNO);
    }
    // recorder.answer is the button the recorded box returns. This one question decides whether
    // nc/NEW/ONE, two levels that do not exist yet, is created.
    void missingFolderIsCreatedOnlyWhenAsked() {
        QFETCH(int, answer);
        Open(Path("nc"));
        BoxRecorder recorder;
        recorder.answer = answer;
        TypeAndEnter(PathBox(), Path("nc/NEW/ONE"));
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].text,
                 QString("ディレクトリが有りません。\n%1を作成しますか？").arg(Path("nc/NEW/ONE")));
        QCOMPARE(recorder.boxes[0].caption, QString("警告"));
        QVERIFY(recorder.boxes[0].besideOwner);
        const bool yes = answer == platform::IDYES;
        QCOMPARE(QFileInfo(Path("nc/NEW/ONE")).isDir(), yes);
        // On yes the new folder is listed. On no the window stays in nc, and both the path box and
        // the head of its list show nc again.
        const QString listed = yes ? Path("nc/NEW/ONE") : Path("nc");
        QCOMPARE(QString::fromStdString(m_window->state().CurrentDir), listed);
        QCOMPARE(PathBox()->currentText(), listed);
        QCOMPARE(Items(PathBox()).first(), listed);
    }

    void refusedCharactersAreExplained() {
        Open(Path("nc"));
        BoxRecorder recorder;
        PathBox()->lineEdit()->clear();
        // The C++ literal is the eight characters a?b:c\.d. The '?' and the backslash are refused
        // and dropped, while ':' and '.' stay, giving "ab:c.d".
        QTest::keyClicks(PathBox(), "a?b:c\\.d");
        QCOMPARE(PathBox()->currentText(), QString("ab:c.d"));
        // One box is shown per refused character, so two here. Both boxes come into the same
        // recorder, which is why the count reaches 4 after the mask box.
        QCOMPARE(recorder.boxes.size(), 2);
        QCOMPARE(recorder.boxes[0].text,
                 QString("この文字はフォルダー名に使えません。\n\\:,;*?<>|."));
        QCOMPARE(recorder.boxes[0].caption, QString("確認"));
        MaskBox()->lineEdit()->clear();
        // In the mask box letters are raised to upper case, ',' and '|' are kept, and '?' and ':'
        // are refused, adding two boxes. The last box shows the mask box's own list of characters.
        QTest::keyClicks(MaskBox(), "*.n?c,|:");
        QCOMPARE(MaskBox()->currentText(), QString("*.NC,|"));
        QCOMPARE(recorder.boxes.size(), 4);
        QCOMPARE(recorder.boxes[3].text, QString("この文字はフォルダー名に使えません。\n\\:;?<>"));
    }

    void maskIsCompleted_data() {
        // A bare extension, one with its dot, or a full mask all end as "*." followed by the
        // upper-case extension.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("mask");
        QTest::newRow("bare") << "nc"
                              << "*.NC";
        QTest::newRow("dot") << ".nc"
                             << "*.NC";
        QTest::newRow("star") << "*.txt"
                              << "*.TXT";
    }
    void maskIsCompleted() {
        QFETCH(QString, typed);
        QFETCH(QString, mask);
        Open(Path("nc"));
        TypeAndEnter(MaskBox(), typed);
        QCOMPARE(MaskBox()->currentText(), mask);
        QCOMPARE(QString::fromStdString(m_window->state().FileMask), mask);
        QCOMPARE(Items(MaskBox()).first(), mask);
        // The list must not be empty, and every file name must end with the mask's text after the
        // star, such as ".NC", ignoring case.
        QVERIFY(!FileRows().isEmpty());
        for (const QString& name : FileRows())
            QVERIFY2(name.endsWith(mask.mid(1), Qt::CaseInsensitive), qPrintable(name));
    }

    void listPickActsOnlyWithTheMouse() {
        // The history holds an empty entry at index 2, which the box shows as it is until a pick
        // rewrites the list.
        filelist::SaveHistoryFile(Settings("MainPath.LST"),
                                  {Path("nc").toStdString(), Path("nc/SUB").toStdString(), "",
                                   Path("nc/Alpha").toStdString()});
        Open(Path("nc"));
        QCOMPARE(Items(PathBox()), (QStringList{Path("nc"), Path("nc/SUB"), "", Path("nc/Alpha")}));
        // Moving through the list with the keyboard changes only the box text. The listed folder
        // stays nc.
        QTest::keyClick(PathBox(), Qt::Key_Down);
        QCOMPARE(PathBox()->currentText(), Path("nc/SUB"));
        QCOMPARE(QString::fromStdString(m_window->state().CurrentDir), Path("nc"));

        // A press near the right edge, on the drop-down part, sets ComboMouseDown. The pick that
        // follows is simulated by setting the index and emitting activated, the signal a choice in
        // the popup sends.
        QTest::mousePress(PathBox(), Qt::LeftButton, {}, QPoint(PathBox()->width() - 5, 5));
        QVERIFY(m_window->state().ComboMouseDown);
        PathBox()->hidePopup();
        PathBox()->setCurrentIndex(3);
        emit PathBox()->activated(3);
        // The picked folder is listed and moved to the top of the list. The empty entry is gone,
        // ComboMouseDown is cleared, and the new listing starts with "..".
        QCOMPARE(QString::fromStdString(m_window->state().CurrentDir), Path("nc/Alpha"));
        QCOMPARE(Items(PathBox()), (QStringList{Path("nc/Alpha"), Path("nc"), Path("nc/SUB")}));
        QCOMPARE(Names(*m_window).mid(0, 1), QStringList{".."});
        QVERIFY(!m_window->state().ComboMouseDown);
    }

    void maskPickCompletesAndMovesToTop() {
        // "TXT" at index 1 is a bare extension, so picking it lists "*.TXT". The completed mask
        // goes to the top while the picked "TXT" entry remains, four entries in all.
        filelist::SaveHistoryFile(Settings("Mask.LST"), {"*.*", "TXT", "*.NC"});
        Open(Path("nc"));
        QTest::mousePress(MaskBox(), Qt::LeftButton, {}, QPoint(MaskBox()->width() - 5, 5));
        MaskBox()->hidePopup();
        MaskBox()->setCurrentIndex(1);
        emit MaskBox()->activated(1);
        QCOMPARE(QString::fromStdString(m_window->state().FileMask), QString("*.TXT"));
        QCOMPARE(Items(MaskBox()), (QStringList{"*.TXT", "*.*", "TXT", "*.NC"}));
        QCOMPARE(FileRows(), QStringList{"A.TXT"});
    }

    void listsAreWrittenAtClose() {
        // The saved path list starts with an empty entry and nc/SUB, which the typed "SUB"
        // repeats. After close the written list holds that folder once and no empty entry.
        filelist::SaveHistoryFile(Settings("MainPath.LST"), {"", Path("nc/SUB").toStdString()});
        Open(Path("nc"));
        TypeAndEnter(PathBox(), "SUB");
        TypeAndEnter(MaskBox(), "nc");
        // close returns true only if the window really closed. The lists and settings are then
        // checked in the files it wrote.
        QVERIFY(m_window->close());
        QCOMPARE(History(Settings("MainPath.LST")), (QStringList{Path("nc/SUB")}));
        QCOMPARE(History(Settings("Mask.LST")), (QStringList{"*.NC"}));
        // The settings file is read back into a fresh MainState to check that the current folder
        // was saved as nc/SUB.
        app::MainState saved;
        app::LoadSettings(m_fixture->SettingsPath(), saved);
        QCOMPARE(saved.CurrentDir, Path("nc/SUB").toStdString());
    }

    void unwritableListKeepsTheWindowOpen() {
        Open(Path("nc"));
        // A folder takes the mask list's name at the fixture root, so writing that list at close
        // fails.
        QDir().mkdir(Path("Mask.LST"));
        BoxRecorder recorder;
        // The failed write cancels the close: close returns false, the window stays visible, and
        // one box names the path. The path list is still written with nc.
        QVERIFY(!m_window->close());
        QVERIFY(m_window->isVisible());
        QCOMPARE(recorder.boxes.size(), 1);
        QVERIFY(recorder.boxes[0].text.contains(Path("Mask.LST")));
        QCOMPARE(History(Settings("MainPath.LST")), QStringList{Path("nc")});
    }

    void headerClickFlipsOnlyTheSameColumn() {
        Open(Path("nc"));
        auto* header = m_window->fileList()->header();
        // Emits the header signal directly, as a click on the section would. Returns the resulting
        // key letter and direction letter, e.g. "N" and "D" give "ND".
        const auto click = [&](int column) {
            emit header->sectionClicked(column);
            return QString::fromStdString(m_window->state().SortKey +
                                          m_window->state().SortDirection);
        };
        // The first click on the name column gives descending, and the next click flips it back to
        // ascending.
        QCOMPARE(click(0), QString("ND"));
        QCOMPARE(FileRows(), (QStringList{"c.NC", "b.nc", "A.TXT"}));
        QCOMPARE(m_window->sortLabel()->text(), QString("ソートタイプ： 名前   向き： 降順"));
        QCOMPARE(click(0), QString("NU"));
        // A click on another column picks that key with its own starting direction: ascending for
        // size, but descending for the time in column 3. A second click on the same column flips
        // it.
        QCOMPARE(click(1), QString("SU"));
        QCOMPARE(click(1), QString("SD"));
        QCOMPARE(click(3), QString("DD"));
        // Whatever the key and direction, the folders stay above the files, with ".." first.
        QCOMPARE(Names(*m_window).mid(0, 3), (QStringList{"..", "Alpha", "SUB"}));
    }

    // The texts of the sorted column, top to bottom, in ascending order.
    void everyKeyOrdersTheFileRows_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("ascending");
        QTest::newRow("name") << "N" << 0 << QStringList{"A.TXT", "b.nc", "c.NC"};
        QTest::newRow("size") << "S" << 1 << QStringList{"1KB", "3KB", "5KB"};
        QTest::newRow("attributes") << "A" << 4 << QStringList{"", "", "R"};
    }
    void everyKeyOrdersTheFileRows() {
        QFETCH(QString, key);
        QFETCH(int, column);
        QFETCH(QStringList, ascending);
        Open(Path("nc"));
        m_window->SelectOnlyItem(m_window->fileModel()->FindName("b.nc"));
        // Each direction is set straight into the state and applied with RefreshFileList, without
        // the header or the dialog, so only the ordering itself is tested.
        for (const QString direction : {"U", "D"}) {
            m_window->state().SortKey = key.toStdString();
            m_window->state().SortDirection = direction.toStdString();
            m_window->RefreshFileList(false, true, true);
            // Descending is the ascending list reversed. For attributes the two empty cells are
            // equal, so only the "R" has to move from last to first.
            QStringList expected = ascending;
            if (direction == "D") std::reverse(expected.begin(), expected.end());
            const auto* model = m_window->fileModel();
            QStringList texts;
            // Only the file rows, from FolderCount on, are read, using the displayed text of the
            // sorted column. Sizes of 10, 3000 and 5000 bytes show as 1KB, 3KB and 5KB.
            for (int row = m_window->state().FolderCount; row < model->rowCount(); ++row)
                texts << model->data(model->index(row, column), Qt::DisplayRole).toString();
            QCOMPARE(texts, expected);
            // The folder rows keep their order, and the selection on b.nc survives each refresh.
            QCOMPARE(Names(*m_window).mid(0, 3), (QStringList{"..", "Alpha", "SUB"}));
            const auto rows = m_window->SelectedRows();
            QCOMPARE(rows.size(), std::size_t{1});
            QCOMPARE(rows[0]->name, std::string("b.nc"));
        }
    }

    void timeOrdersNewestFirstWhenDescending() {
        Open(Path("nc"));
        m_window->state().SortKey = "D";
        m_window->state().SortDirection = "D";
        m_window->RefreshFileList(false, true, true);
        // b.nc has the largest modification time, c.NC the middle one and A.TXT the smallest.
        QCOMPARE(FileRows(), (QStringList{"b.nc", "c.NC", "A.TXT"}));
    }

    void sortDialogTakesKindAndDirection() {
        Open(Path("nc"));
        m_window->state().SortKey = "S";
        m_window->state().SortDirection = "D";
        // The dialog opens with the state's key and direction checked, and focus lands on the
        // checked kind.
        QVERIFY(DriveDialog<filelist::SortDialog>(
            [&] { m_window->OpenSortDialog(); },
            [&](filelist::SortDialog& dialog) {
                QCOMPARE(dialog.windowTitle(), QString("ソートタイプ"));
                QCOMPARE(dialog.kinds()->checkedButton()->text(), QString("ｻｲｽﾞ"));
                QCOMPARE(dialog.directions()->checkedButton()->text(), QString("降順"));
                QTRY_VERIFY(dialog.kinds()->checkedButton()->hasFocus());
                const auto focused = [] {
                    return qobject_cast<QAbstractButton*>(QApplication::focusWidget());
                };
                // Down moves the kind to the next button and sends focus on to the direction
                // group. A click on kind button 3 does the same. Right in the directions then
                // picks ascending and moves focus to OK.
                QTest::keyClick(focused(), Qt::Key_Down);
                QCOMPARE(dialog.kinds()->checkedButton()->text(), QString("種類"));
                QTRY_VERIFY(dialog.directions()->buttons().contains(focused()));
                dialog.kinds()->button(3)->click();
                QTRY_VERIFY(dialog.directions()->buttons().contains(focused()));
                QTest::keyClick(focused(), Qt::Key_Right);
                QCOMPARE(dialog.directions()->checkedButton()->text(), QString("昇順"));
                QTRY_VERIFY(dialog.okButton()->hasFocus());
                QTest::keyClick(dialog.okButton(), Qt::Key_Return);
            }));
        // Kind button 3 gives key "D" and Right gave "U", so the files are in ascending time order
        // and the label names the new type and direction.
        QCOMPARE(m_window->state().SortKey, std::string("D"));
        QCOMPARE(m_window->state().SortDirection, std::string("U"));
        QCOMPARE(FileRows(), (QStringList{"A.TXT", "c.NC", "b.nc"}));
        QCOMPARE(m_window->sortLabel()->text(), QString("ソートタイプ： 更新日時   向き： 昇順"));
    }

    // Each group moves with every arrow key, whichever way it is laid out;
    // the first and the last button stay where they are.
    void sortDialogArrowsMoveThroughEachGroup_data() {
        // direction chooses the direction group (kind fixed at "N") or the kind group (direction
        // fixed at "U"). from is the starting letter. The "at first" and "at last" rows press past
        // an end of the group.
        QTest::addColumn<bool>("direction");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("direction down") << true << "D" << int(Qt::Key_Down) << "昇順";
        QTest::newRow("direction up") << true << "U" << int(Qt::Key_Up) << "降順";
        QTest::newRow("direction right") << true << "D" << int(Qt::Key_Right) << "昇順";
        QTest::newRow("direction left") << true << "U" << int(Qt::Key_Left) << "降順";
        QTest::newRow("direction up at first") << true << "D" << int(Qt::Key_Up) << "降順";
        QTest::newRow("direction down at last") << true << "U" << int(Qt::Key_Down) << "昇順";
        QTest::newRow("kind down") << false << "S" << int(Qt::Key_Down) << "種類";
        QTest::newRow("kind up") << false << "S" << int(Qt::Key_Up) << "名前";
        QTest::newRow("kind right") << false << "T" << int(Qt::Key_Right) << "日付";
        QTest::newRow("kind left") << false << "T" << int(Qt::Key_Left) << "ｻｲｽﾞ";
        QTest::newRow("kind down at last") << false << "A" << int(Qt::Key_Down) << "属性";
    }
    void sortDialogArrowsMoveThroughEachGroup() {
        QFETCH(bool, direction);
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, chosen);
        Open(Path("nc"));
        // The group not under test gets a fixed value, so only the tested group starts from
        // `from`.
        m_window->state().SortKey = direction ? "N" : from.toStdString();
        m_window->state().SortDirection = direction ? from.toStdString() : "U";
        QVERIFY(DriveDialog<filelist::SortDialog>(
            [&] { m_window->OpenSortDialog(); },
            [&](filelist::SortDialog& dialog) {
                QButtonGroup* group = direction ? dialog.directions() : dialog.kinds();
                QAbstractButton* start = group->checkedButton();
                // The checked button is given focus and the wait confirms it before the key, since
                // the key goes to the focused button.
                start->setFocus();
                QTRY_VERIFY(start->hasFocus());
                QTest::keyClick(start, Qt::Key(key));
                QCOMPARE(group->checkedButton()->text(), chosen);
            }));
    }

    void sortDialogCancelChangesNothing() {
        Open(Path("nc"));
        // LATE is created after the folder was listed, so it appears only if the list is read
        // again.
        QDir().mkpath(Path("nc/LATE"));
        DriveDialog<filelist::SortDialog>([&] { m_window->OpenSortDialog(); },
                                          [&](filelist::SortDialog& dialog) {
                                              // Kind button 1 is clicked and then Button2 closes
                                              // the dialog. The key must stay "N" and the folder
                                              // must not be read again.
                                              dialog.kinds()->button(1)->click();
                                              dialog.findChild<QPushButton*>("Button2")->click();
                                          });
        QCOMPARE(m_window->state().SortKey, std::string("N"));
        QVERIFY(!Names(*m_window).contains("LATE"));
    }
};

QTEST_MAIN(BoxesSortingTest)
#include "tst_boxes_sorting.moc"
