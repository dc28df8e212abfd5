// SPDX-License-Identifier: GPL-3.0-or-later
// Renaming in the main window: in place in the file list, with the rename
// dialog for one row and with the group dialog for several, on real files.

#include "dialog_driver.h"
#include "file_list_model.h"
#include "group_rename_dialog.h"
#include "rename_dialog.h"
#include "system_reason.h"
#include "ui_helpers.h"
#include "window_fixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using fileops::GroupRenameKind;
using fileops::RenameMode;
using testsupport::BoxRecorder;
using testsupport::DriveDialog;
using testsupport::Names;
using testsupport::ReadBytes;

namespace {

// The first line the tests expect in the message box when the new name already belongs to another
// entry; the tests append the refused name after it.
constexpr const char* kNameTaken = "すでに同じ名前が存在します。\n";

// "プログ" in CP932: the second bytes of プ and グ are the letters v and O.
const std::string kCp932Name = "\x83\x76\x83\x8D\x83\x4F"
                               "ab.nc";
// The same first six bytes as kCp932Name with only the ASCII tail upper-cased, which is the name
// an upper-case rename must produce byte for byte.
const std::string kCp932Upper = "\x83\x76\x83\x8D\x83\x4F"
                                "AB.NC";

// Starts a command; each modal dialog shown meanwhile goes, in order, to the
// next step, and is rejected if the step leaves it open (also a dialog
// shown again). Returns how many dialogs were shown.
std::size_t DriveDialogs(const std::function<void()>& start,
                         const std::vector<std::function<void(QDialog&)>>& steps) {
    // Counts every modal dialog seen, including those past the last step, so a caller can tell
    // that an unexpected dialog appeared.
    std::size_t shown = 0;
    // Guards against re-entry: a step's QTest calls run the event loop, so the timer can fire
    // again while a step is still handling the same dialog.
    bool acting = false;
    // A 5 ms poll that runs inside the nested event loop of each modal dialog, because start()
    // does not return until the command's dialogs have closed.
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Skips ticks where nothing modal is showing or the dialog is still opening or closing, so
        // each dialog is counted once.
        if (acting || !dialog || !dialog->isVisible()) return;
        acting = true;
        // Waits for the dialog to become active before the step sends keys or clicks to it; the
        // result is ignored and the step runs either way.
        static_cast<void>(QTest::qWaitForWindowActive(dialog));
        // The n-th dialog shown goes to the n-th step; later dialogs get no step and are only
        // rejected.
        if (shown < steps.size()) steps[shown](*dialog);
        ++shown;
        // A dialog the step left open is rejected, so start() can always return and the test never
        // hangs on a modal window.
        if (dialog->isVisible()) dialog->reject();
        acting = false;
    });
    // Started before start() so the timer is already running when the first dialog's event loop
    // begins.
    watcher.start();
    start();
    return shown;
}

// Creates a file from raw bytes, so names that are not valid UTF-8 can be made; O_EXCL makes it
// fail if the name already exists.
bool MakeFile(const std::string& path, const char* text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return false;
    const auto length = static_cast<ssize_t>(std::strlen(text));
    // A short write counts as failure, and so does a failing close, which is always attempted so
    // the descriptor is never leaked.
    const bool written = ::write(fd, text, static_cast<std::size_t>(length)) == length;
    return ::close(fd) == 0 && written;
}

// lstat on the raw byte path, so names in any encoding can be checked and a dangling symlink still
// counts as existing.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Makes a folder whose entries cannot be renamed, for root too (which an
// immutable folder stops, as a read-only one stops everyone else).
bool ReadOnlyFolder(const QString& path) {
    // For a non-root user, removing write permission from the folder is enough to refuse renames
    // of its entries.
    if (::geteuid() != 0) return ::chmod(QFile::encodeName(path).constData(), 0555) == 0;
    // As root, permission bits are bypassed, so the folder's immutable attribute is set through
    // the file-system flag ioctls; the call fails on a file system without these flags.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    // The comma expression adds the immutable bit to the flags just read and writes them back; the
    // write is attempted only if the read succeeded.
    const bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                     (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    ::close(fd);
    // The descriptor is closed either way; the result tells whether the flag was set.
    return set;
}

// Undoes ReadOnlyFolder for both cases: clears the immutable bit only if it is set, then restores
// normal permissions. Failures are ignored, since it runs during clean-up.
void Writable(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
    ::chmod(QFile::encodeName(path).constData(), 0755);
}

} // namespace

// Each test gets a fresh folder "nc" holding SUB, A.NC, C.NC, PROG.NC and X.TXT, with a main
// window opened on it; tests act through keys, clicks and dialogs, then check the real folder and
// the window's list.
class RenameTest : public QObject {
    Q_OBJECT

  private:
    // Owns the temporary folder; recreated by init for every test.
    std::unique_ptr<testsupport::WindowFixture> m_fixture;
    // The window under test; reset in cleanup, and by one test on purpose to check an open edit
    // dies with it.
    std::unique_ptr<app::MainWindow> m_window;

    QString Path(const QString& name) const { return m_fixture->Path(name); }
    std::string Bytes(const QString& name) const { return m_fixture->Bytes(name); }
    filelist::FileListModel& Model() const { return *m_window->fileModel(); }
    QTreeView* List() const { return m_window->fileList(); }
    // Looks rows up by the raw byte name the model stores, not by the caption shown.
    int RowOf(const QString& name) const { return Model().FindName(name.toStdString()); }
    QString Caption(int row) const { return Model().Row(row).caption; }
    QString Column(int row, int column) const { return Model().Text(Model().Row(row), column); }
    // Equal cache keys mean the two rows hold the same icon data, so comparing keys checks that a
    // renamed row shows the icon of its new type.
    qint64 IconKey(int row) const {
        return Model()
            .data(Model().index(row, filelist::NameColumn), Qt::DecorationRole)
            .value<QIcon>()
            .cacheKey();
    }
    void SelectOnly(const QString& name) { m_window->SelectOnlyItem(RowOf(name)); }
    // The folder's entries in code point order.
    QStringList FolderEntries() const {
        // Excludes "." and "..", so the list holds only the folder's real entries and can be
        // compared before and after an operation.
        QStringList entries = QDir(Path("nc")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        entries.sort();
        return entries;
    }

    // The list's name editor while an edit is open.
    QLineEdit* Editor() const {
        // Only a visible editor counts: an edit that has ended may leave its line edit behind
        // hidden, and nullptr then means no edit is open.
        for (auto* editor : List()->findChildren<QLineEdit*>("NameEditor")) {
            if (editor->isVisible()) return editor;
        }
        return nullptr;
    }
    // F2 on the list opens the in-place edit of the single selected row; returns nullptr if no
    // edit opened.
    QLineEdit* StartEditing(const QString& name) {
        SelectOnly(name);
        QTest::keyClick(List(), Qt::Key_F2);
        return Editor();
    }
    // Replaces the editor's text by typing and ends the edit with `key`.
    void EndEditing(QLineEdit* editor, const QString& text, Qt::Key key = Qt::Key_Return) {
        // Select all and Backspace clear the old text, so the typed text replaces it rather than
        // being inserted.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, key);
        // Waits until the editor has gone, so a refused name, which keeps the edit open, fails
        // here.
        QTRY_VERIFY(!Editor());
    }
    // Renames one row through the whole in-place path: the edit must open holding the current
    // name, and the window's editing state must clear once the edit ends.
    void RenameInPlace(const QString& name, const QString& text) {
        QLineEdit* editor = StartEditing(name);
        QVERIFY(editor);
        QVERIFY(m_window->state().InPlaceEditing);
        QCOMPARE(editor->text(), name);
        EndEditing(editor, text);
        QTRY_VERIFY(!m_window->state().InPlaceEditing);
    }

  private slots:
    // Each file holds one distinct byte, so after a rename its content shows which original file
    // now has which name.
    void init() {
        m_fixture = std::make_unique<testsupport::WindowFixture>();
        QDir().mkpath(Path("nc/SUB"));
        QVERIFY(m_fixture->Write("nc/A.NC", "a"));
        QVERIFY(m_fixture->Write("nc/C.NC", "c"));
        QVERIFY(m_fixture->Write("nc/PROG.NC", "p"));
        QVERIFY(m_fixture->Write("nc/X.TXT", "x"));
        // Opened only after the files exist, so the first listing shows them all.
        m_window = m_fixture->Open(Path("nc"));
        QVERIFY(testsupport::Activate(*m_window));
    }
    void cleanup() {
        // The window goes first, so nothing it holds can still act on the folder while its
        // permissions and flags are restored.
        m_window.reset();
        // The folder may have been made read-only or immutable by a test; it must be writable
        // again before its entries can be removed.
        Writable(Path("nc"));
        // Names that are not UTF-8 are beyond the temporary folder's own clean-up.
        for (const std::string& name : {kCp932Name, kCp932Upper})
            ::unlink((Bytes("nc") + "/" + name).c_str());
    }

    void inPlaceRenameShowsTheNewNameWithItsType() {
        const int row = RowOf("A.NC");
        const QString size = Column(row, filelist::SizeColumn);
        const QString time = Column(row, filelist::ModifiedColumn);
        // Collects the message boxes shown while it lives; this rename must show none.
        BoxRecorder recorder;
        RenameInPlace("A.NC", "Z.NC");
        QCOMPARE(ReadBytes(Path("nc/Z.NC")), QByteArray("a"));
        QVERIFY(!QFile::exists(Path("nc/A.NC")));
        // The row stays where it was, with its other columns, until the next listing.
        QCOMPARE(Caption(row), QString("Z.NC"));
        QCOMPARE(Model().Row(row).name, std::string("Z.NC"));
        // The type text the tests expect for a name ending in .NC.
        QCOMPARE(Column(row, filelist::TypeColumn), QString("NC ﾌｧｲﾙ"));
        // The renamed row shows the same icon as another .NC row.
        QCOMPARE(IconKey(row), IconKey(RowOf("C.NC")));
        QCOMPARE(Column(row, filelist::SizeColumn), size);
        QCOMPARE(Column(row, filelist::ModifiedColumn), time);
        // The next row still follows it, so the renamed row has not been re-sorted to the end of
        // the list.
        QCOMPARE(Caption(row + 1), QString("C.NC"));
        // Lets any box queued by the rename appear before checking that none did.
        QCoreApplication::processEvents();
        QVERIFY(recorder.boxes.isEmpty());
    }

    // The row shows the type a new listing gives the new name: a program is a
    // file its owner may run, whatever its name.
    void inPlaceRenameTakesTheTypeOfTheNewName_data() {
        // Whether the old file gets its owner-execute bit before the rename.
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<bool>("program");
        QTest::addColumn<QString>("newName");
        QTest::newRow("text to NC") << "X.TXT" << false << "B.NC";
        QTest::newRow("NC to TXT") << "A.NC" << false << "B.TXT";
        QTest::newRow("NC to EXE") << "A.NC" << false << "B.EXE";
        QTest::newRow("program to EXE") << "A.NC" << true << "B.EXE";
    }
    void inPlaceRenameTakesTheTypeOfTheNewName() {
        QFETCH(QString, oldName);
        QFETCH(bool, program);
        QFETCH(QString, newName);
        if (program) {
            // Adds owner execute to the existing permissions, then relists, so the row starts out
            // known as a program.
            QVERIFY(QFile::setPermissions(Path("nc/" + oldName),
                                          QFile::permissions(Path("nc/" + oldName)) |
                                              QFileDevice::ExeOwner));
            m_window->RefreshFileList(false, false, false);
        }
        const int row = RowOf(oldName);
        RenameInPlace(oldName, newName);
        // Taken right after the rename, before any new listing, to be compared with what a fresh
        // listing gives the same file.
        const QString type = Column(row, filelist::TypeColumn);
        const qint64 icon = IconKey(row);
        // The type text the tests expect for a program, whatever its extension.
        if (program) QCOMPARE(type, QString("ｱﾌﾟﾘｹｰｼｮﾝ"));
        m_window->RefreshFileList(false, false, false);
        // A fresh listing must agree with the row updated in place, in both type and icon.
        QCOMPARE(Column(RowOf(newName), filelist::TypeColumn), type);
        QCOMPARE(IconKey(RowOf(newName)), icon);
    }

    // A name that cannot be given is explained, and stays in the edit for
    // correcting; the entry keeps its name.
    void inPlaceRefusalsSayWhyAndKeepEditing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // The whole expected box text: for most rows the reason line followed by the refused name
        // as typed.
        QTest::addColumn<QString>("told");
        // 256 one-byte characters, one more than the 255-byte name limit of common Linux file
        // systems.
        const QString tooLong(256, 'L');
        QTest::newRow("file to a folder's name") << "A.NC"
                                                 << "SUB" << QString(kNameTaken) + "SUB";
        QTest::newRow("another file's name") << "A.NC"
                                             << "C.NC" << QString(kNameTaken) + "C.NC";
        QTest::newRow("empty name") << "A.NC"
                                    << ""
                                    << "名前を入力して下さい。";
        QTest::newRow("a name with a slash") << "A.NC"
                                             << "SUB/A.NC"
                                             << "名前に / は使えません。\nSUB/A.NC";
        QTest::newRow("dot dot") << "A.NC"
                                 << ".."
                                 << "\".\" と \"..\" は名前に使えません。\n..";
        QTest::newRow("too long") << "A.NC" << tooLong
                                  << "名前が長すぎます。(255ﾊﾞｲﾄまで)\n" + tooLong;
    }
    void inPlaceRefusalsSayWhyAndKeepEditing() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, told);
        // Snapshot of the folder, to prove that nothing on disk changed after the refusal.
        const QStringList entries = FolderEntries();
        const int row = RowOf(name);
        BoxRecorder recorder;
        QLineEdit* editor = StartEditing(name);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Exactly one box, with a stop icon and its own caption.
        QTRY_COMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].text, told);
        QCOMPARE(recorder.boxes[0].caption, QString("確認"));
        QCOMPARE(recorder.boxes[0].icon, platform::MessageIcon::Stop);
        // After the box the edit is open again, still holding the refused text, so the user can
        // correct it in place.
        QTRY_VERIFY(Editor());
        QCOMPARE(Editor()->text(), text);
        QVERIFY(m_window->state().InPlaceEditing);
        QCOMPARE(Caption(row), name);
        QCOMPARE(FolderEntries(), entries);
        QCOMPARE(ReadBytes(Path("nc/A.NC")), QByteArray("a"));
        QCOMPARE(ReadBytes(Path("nc/C.NC")), QByteArray("c"));
        // Corrected, the same edit renames.
        EndEditing(Editor(), "FIXED.NC");
        QCOMPARE(ReadBytes(Path("nc/FIXED.NC")), QByteArray("a"));
        QCOMPARE(Caption(row), QString("FIXED.NC"));
        QCOMPARE(recorder.boxes.size(), 1);
    }

    // Nothing to do: the edit ends without a word.
    void inPlaceUnchangedNamesEndQuietly_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("folder") << "SUB";
        QTest::newRow("file") << "A.NC";
        QTest::newRow("the parent row") << "..";
    }
    void inPlaceUnchangedNamesEndQuietly() {
        QFETCH(QString, name);
        const QStringList entries = FolderEntries();
        BoxRecorder recorder;
        // The parent row is given a different text yet still ends quietly with no rename, since
        // that row is never renamed; the others get their own name back.
        RenameInPlace(name, name == ".." ? "UP" : name);
        QCoreApplication::processEvents();
        QVERIFY(recorder.boxes.isEmpty());
        QVERIFY(!Editor());
        QCOMPARE(Caption(RowOf(name)), name);
        QCOMPARE(FolderEntries(), entries);
    }

    // A folder whose entries cannot be renamed: the box gives the system's reason.
    void renameInAReadOnlyFolderSaysWhy() {
        // Fails the test outright if the folder cannot be made read-only, rather than passing for
        // the wrong reason.
        QVERIFY(ReadOnlyFolder(Path("nc")));
        BoxRecorder recorder;
        QLineEdit* editor = StartEditing("A.NC");
        QVERIFY(editor);
        editor->setText("Z.NC");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(recorder.boxes.size(), 1);
        // Root meets the immutable flag, which refuses with EPERM; others meet the permission
        // bits, which refuse with EACCES. The box must end with the system's text for that error.
        const int error = ::geteuid() == 0 ? EPERM : EACCES;
        QCOMPARE(recorder.boxes[0].text, "このﾌｫﾙﾀﾞｰでは名前を変更出来ません。\nZ.NC\n" +
                                             QString::fromStdString(fileops::SystemReason(error)));
        QTRY_VERIFY(Editor());
        QCOMPARE(Editor()->text(), QString("Z.NC"));
        QVERIFY(QFile::exists(Path("nc/A.NC")));
        // Escape ends the edit that is still open after the refusal.
        QTest::keyClick(Editor(), Qt::Key_Escape);
    }

    void escapeCancelsWithoutRenaming() {
        QLineEdit* editor = StartEditing("A.NC");
        QVERIFY(editor);
        // Escape ends the edit without a rename even though the text was changed.
        EndEditing(editor, "Z.NC", Qt::Key_Escape);
        // The Escape went to the editor only and did not close the window.
        QVERIFY(m_window->isVisible());
        QVERIFY(QFile::exists(Path("nc/A.NC")));
        QVERIFY(!QFile::exists(Path("nc/Z.NC")));
        QCOMPARE(Caption(RowOf("A.NC")), QString("A.NC"));
        // Until a click or Enter, keys reach the list's own search, not the commands.
        QVERIFY(m_window->state().InPlaceEditing);
        // With the editing state still set, an R key press reaches the list's type-ahead search
        // instead of the rename command, so no dialog opens.
        QVERIFY(!DriveDialog<QDialog>([&] { QTest::keyClick(List(), 'r'); }, [](QDialog&) {}));
    }

    // The window going away ends an open edit without a rename.
    void closingTheWindowCancelsAnOpenEdit_data() {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("closed") << false;
        QTest::newRow("destroyed") << true;
    }
    void closingTheWindowCancelsAnOpenEdit() {
        QFETCH(bool, destroyed);
        QLineEdit* editor = StartEditing("A.NC");
        QVERIFY(editor);
        // Waits until the editor has focus, so the edit is fully open before the window goes.
        QTRY_VERIFY(editor->hasFocus());
        editor->setText("Z.NC");
        if (destroyed) {
            m_window.reset();
        } else {
            QVERIFY(m_window->close());
        }
        // Lets any deferred handling of the lost edit run before the folder is checked for a
        // rename.
        QCoreApplication::processEvents();
        QVERIFY(QFile::exists(Path("nc/A.NC")));
        QVERIFY(!QFile::exists(Path("nc/Z.NC")));
    }

    // Enter ends the edit only: the folder renamed is not entered.
    void clickOnTheSelectedNameEditsIt() {
        SelectOnly("SUB");
        const QRect name = List()->visualRect(Model().index(RowOf("SUB"), filelist::NameColumn));
        // A single click on the name of a row that is already selected opens the edit, as F2 does.
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, name.center());
        QTRY_VERIFY(Editor());
        QVERIFY(m_window->state().InPlaceEditing);
        EndEditing(Editor(), "PARTS");
        QVERIFY(QFileInfo(Path("nc/PARTS")).isDir());
        QCOMPARE(Caption(RowOf("PARTS")), QString("PARTS"));
        // Enter committed the name and did not open the renamed folder: the current folder is
        // still nc.
        QCOMPARE(QString::fromStdString(m_window->state().CurrentDir), Path("nc"));
        QVERIFY(!m_window->state().InPlaceEditing);
    }

    void doubleClickOpensInsteadOfEditing() {
        SelectOnly("SUB");
        const QRect name = List()->visualRect(Model().index(RowOf("SUB"), filelist::NameColumn));
        QWidget* viewport = List()->viewport();
        // The first click selects, and would start an edit on a selected row; the double click
        // that follows must open the folder instead.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, name.center());
        // A double-click event built by hand and sent straight to the viewport, delivered as the
        // second click of the pair.
        QMouseEvent second(QEvent::MouseButtonDblClick, name.center(),
                           viewport->mapToGlobal(name.center()), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
        QApplication::sendEvent(viewport, &second);
        // Checked without waiting: the folder is entered while the event is handled.
        QCOMPARE(QString::fromStdString(m_window->state().CurrentDir), Path("nc/SUB"));
        QVERIFY(!Editor());
        QVERIFY(!m_window->state().InPlaceEditing);
    }

    // A row appended for a folder just made, and edited at once, is named by the edit.
    void anAppendedFolderRowIsNamedByItsEdit() {
        // The folder is made on disk first; the row is then appended by hand, as for a folder just
        // created, without relisting.
        const QString made = "新規ﾌｫﾙﾀﾞ";
        QVERIFY(QDir().mkpath(Path("nc/" + made)));
        filelist::FileRow row;
        row.kind = filelist::FileRow::Kind::Folder;
        row.name = made.toStdString();
        row.caption = made;
        Model().AppendRow(row);
        const int last = Model().rowCount() - 1;
        m_window->SelectOnlyItem(last);
        // Opens the editor on the new row directly, without the usual F2 path.
        List()->edit(Model().index(last, filelist::NameColumn));
        QVERIFY(Editor());
        QVERIFY(m_window->state().InPlaceEditing);
        EndEditing(Editor(), "O1000");
        QTRY_VERIFY(!m_window->state().InPlaceEditing);
        QVERIFY(QFileInfo(Path("nc/O1000")).isDir());
        // The rename moved the real folder; the old name is gone from disk.
        QVERIFY(!QFileInfo::exists(Path("nc/" + made)));
        QCOMPARE(Caption(last), QString("O1000"));
        // The type text the tests expect for a folder.
        QCOMPARE(Column(last, filelist::TypeColumn), QString("ﾌｧｲﾙ ﾌｫﾙﾀﾞ"));
    }

    void rKeyMenuAndPopupOpenTheRenameDialog_data() {
        QTest::addColumn<QString>("action");
        // An empty action means pressing R on the list; otherwise it is the object name of the
        // QAction to trigger.
        QTest::newRow("R key") << "";
        QTest::newRow("menu") << "Menu_rename";
        QTest::newRow("list menu") << "Popup_rename";
    }
    void rKeyMenuAndPopupOpenTheRenameDialog() {
        QFETCH(QString, action);
        SelectOnly("PROG.NC");
        QString oldName;
        const bool shown = DriveDialog<fileopsui::RenameDialog>(
            [&] {
                if (action.isEmpty()) {
                    QTest::keyClick(List(), 'R');
                } else {
                    m_window->findChild<QAction*>(action)->trigger();
                }
            },
            [&](auto& dialog) {
                QCOMPARE(dialog.windowTitle(), QString("名前変更"));
                // The dialog shows the old name in this label, kept for comparing after the dialog
                // has closed.
                oldName = dialog.template findChild<QLabel*>("Label1")->text();
                QCOMPARE(dialog.nameEdit()->text(), QString("PROG.NC"));
                // The dialog opens in plain rename mode, holding the current name.
                QVERIFY(dialog.modeButton(RenameMode::Rename)->isChecked());
                QTRY_VERIFY(dialog.nameEdit()->hasFocus());
                // The dialog is centred over the window's stored rectangle using integer halves:
                // with left 100, width 800 and a dialog 300 wide, x is 100 + 400 - 150 = 350.
                const auto& [left, top, width, height] = m_window->state().WindowRect;
                QCOMPARE(dialog.pos(), QPoint(left + width / 2 - dialog.width() / 2,
                                              top + height / 2 - dialog.height() / 2));
            });
        QVERIFY(shown);
        QCOMPARE(oldName, QString("PROG.NC"));
        // The step never confirms, so the file keeps its name.
        QVERIFY(QFile::exists(Path("nc/PROG.NC")));
    }

    void capitaliseModeKeepsTheTextCapitalisedWhileTyping() {
        SelectOnly("PROG.NC");
        QStringList typed;
        DriveDialog<fileopsui::RenameDialog>(
            [&] { QTest::keyClick(List(), 'r'); },
            [&](auto& dialog) {
                QLineEdit* edit = dialog.nameEdit();
                // Choosing the mode recases the existing text at once and returns focus to the
                // name edit.
                QTest::mouseClick(dialog.modeButton(RenameMode::Capitalize), Qt::LeftButton);
                QCOMPARE(edit->text(), QString("Prog.nc"));
                QVERIFY(dialog.focusWidget() == edit);
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Backspace);
                // Types one character at a time after clearing, recording the text after each key,
                // to check that every intermediate text is recased as it is typed.
                for (const QChar key : QString("PROG.NC")) {
                    QTest::keyClicks(edit, key);
                    typed << edit->text();
                }
                QTest::keyClick(edit, Qt::Key_Return);
            });
        QCOMPARE(typed, (QStringList{"P", "Pr", "Pro", "Prog", "Prog.", "Prog.n", "Prog.nc"}));
        QCOMPARE(ReadBytes(Path("nc/Prog.nc")), QByteArray("p"));
        QVERIFY(!QFile::exists(Path("nc/PROG.NC")));
        const int row = RowOf("Prog.nc");
        QVERIFY(row >= 0);
        QCOMPARE(Caption(row), QString("Prog.nc"));
    }

    void upperCaseModeTurnsTheNameAtOnceAndWhatIsTyped() {
        // The file is renamed to lower case beforehand so that the Upper mode has something to
        // change.
        QVERIFY(QFile::rename(Path("nc/PROG.NC"), Path("nc/prog.nc")));
        m_window->RefreshFileList(false, false, false);
        SelectOnly("prog.nc");
        DriveDialog<fileopsui::RenameDialog>(
            [&] { QTest::keyClick(List(), 'R'); },
            [&](auto& dialog) {
                QLineEdit* edit = dialog.nameEdit();
                QTest::mouseClick(dialog.modeButton(RenameMode::Upper), Qt::LeftButton);
                QCOMPARE(edit->text(), QString("PROG.NC"));
                // Home puts the cursor at the start; the lower-case text typed there comes out
                // upper-case.
                QTest::keyClick(edit, Qt::Key_Home);
                QTest::keyClicks(edit, "x_");
                QCOMPARE(edit->text(), QString("X_PROG.NC"));
                // Recasing keeps the cursor just after the typed text rather than moving it to the
                // end.
                QCOMPARE(edit->cursorPosition(), 2);
                QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
            });
        QVERIFY(QFile::exists(Path("nc/X_PROG.NC")));
        QVERIFY(!QFile::exists(Path("nc/prog.nc")));
        QVERIFY(RowOf("X_PROG.NC") >= 0);
    }

    // Tab leads from the name to the modes; the arrows choose one and stay there.
    void modesAreChosenWithTheKeyboard() {
        SelectOnly("PROG.NC");
        DriveDialog<fileopsui::RenameDialog>(
            [&] { QTest::keyClick(List(), 'r'); },
            [&](auto& dialog) {
                QTRY_VERIFY(dialog.nameEdit()->hasFocus());
                // Tab leaves the name edit for the mode buttons, landing on the checked Rename
                // button.
                QTest::keyClick(dialog.nameEdit(), Qt::Key_Tab);
                QVERIFY(dialog.focusWidget() == dialog.modeButton(RenameMode::Rename));
                // Three Down presses move from Rename to Capitalize, and each arrow checks the
                // button it reaches, so the mode and text change with it.
                for (int step = 0; step < 3; ++step)
                    QTest::keyClick(dialog.focusWidget(), Qt::Key_Down);
                QVERIFY(dialog.focusWidget() == dialog.modeButton(RenameMode::Capitalize));
                QCOMPARE(dialog.mode(), RenameMode::Capitalize);
                QCOMPARE(dialog.nameEdit()->text(), QString("Prog.nc"));
                // One more Tab leads from the modes to OK, and Return on it confirms.
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
                QVERIFY(dialog.focusWidget() == dialog.okButton());
                QTest::keyClick(dialog.okButton(), Qt::Key_Return);
            });
        QVERIFY(QFile::exists(Path("nc/Prog.nc")));
    }

    // The case change of a CP932 name keeps its encoding and its double-byte
    // characters, whose second bytes may look like letters.
    void caseChangeOfACp932NameKeepsItsBytes() {
        // Made with raw bytes, since the name is not UTF-8 and cannot pass through a QString path.
        QVERIFY(MakeFile(Bytes("nc") + "/" + kCp932Name, "j"));
        m_window->RefreshFileList(false, false, false);
        const int row = Model().FindName(kCp932Name);
        QVERIFY(row >= 0);
        m_window->SelectOnlyItem(row);
        DriveDialog<fileopsui::RenameDialog>(
            [&] { QTest::keyClick(List(), 'r'); },
            [&](auto& dialog) {
                // The dialog shows the name decoded from CP932.
                QCOMPARE(dialog.nameEdit()->text(), QString("プログab.nc"));
                QTest::mouseClick(dialog.modeButton(RenameMode::Upper), Qt::LeftButton);
                QCOMPARE(dialog.nameEdit()->text(), QString("プログAB.NC"));
                // Only the ASCII letters change case; the double-byte characters are written back
                // with their original bytes.
                QTest::keyClick(dialog.nameEdit(), Qt::Key_Return);
            });
        const std::string& upper = kCp932Upper;
        // Checked by raw bytes: both the renamed file and the absence of the old one.
        QVERIFY(Exists(Bytes("nc") + "/" + upper));
        QVERIFY(!Exists(Bytes("nc") + "/" + kCp932Name));
        // The model row is updated in place with the new raw bytes.
        QCOMPARE(Model().Row(row).name, upper);
        // Confirming the name unchanged in place renames nothing.
        m_window->SelectOnlyItem(row);
        QTest::keyClick(List(), Qt::Key_F2);
        QVERIFY(Editor());
        QCOMPARE(Editor()->text(), QString("プログAB.NC"));
        // Return on the unchanged text must not rename: the edit compares the names as they are,
        // not a re-encoded form.
        QTest::keyClick(Editor(), Qt::Key_Return);
        QTRY_VERIFY(!m_window->state().InPlaceEditing);
        QCOMPARE(Model().Row(row).name, upper);
    }

    // The dialog never replaces a file: it says why and stays open with the name.
    void theDialogSaysWhyAndStaysOpen() {
        SelectOnly("PROG.NC");
        BoxRecorder recorder;
        DriveDialog<fileopsui::RenameDialog>(
            [&] { QTest::keyClick(List(), 'r'); },
            [&](auto& dialog) {
                // C.NC already exists; the dialog refuses to replace it.
                dialog.nameEdit()->setText("C.NC");
                QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
                // The box has been shown and closed while the dialog stays open with the refused
                // name.
                QVERIFY(dialog.isVisible());
                QCOMPARE(dialog.nameEdit()->text(), QString("C.NC"));
                QCOMPARE(recorder.boxes.size(), 1);
                QCOMPARE(recorder.boxes[0].text, QString(kNameTaken) + "C.NC");
                // Appending "2" gives C.NC2, which is free, and Return now renames and closes the
                // dialog.
                QTest::keyClicks(dialog.nameEdit(), "2");
                QTest::keyClick(dialog.nameEdit(), Qt::Key_Return);
                QVERIFY(!dialog.isVisible());
            });
        QCOMPARE(ReadBytes(Path("nc/C.NC2")), QByteArray("p"));
        // The existing C.NC is untouched, and still holds its own content.
        QCOMPARE(ReadBytes(Path("nc/C.NC")), QByteArray("c"));
        QVERIFY(!QFile::exists(Path("nc/PROG.NC")));
        QCOMPARE(Caption(RowOf("C.NC2")), QString("C.NC2"));
        QCOMPARE(recorder.boxes.size(), 1);
    }

    void cancelEmptyNameAndTheParentRowRenameNothing() {
        const QStringList entries = FolderEntries();
        SelectOnly("PROG.NC");
        DriveDialog<fileopsui::RenameDialog>([&] { QTest::keyClick(List(), 'r'); },
                                             [&](auto& dialog) {
                                                 dialog.nameEdit()->setText("NEW.NC");
                                                 // Escape closes the dialog and discards the typed
                                                 // name.
                                                 QTest::keyClick(&dialog, Qt::Key_Escape);
                                             });
        BoxRecorder empty;
        DriveDialog<fileopsui::RenameDialog>([&] { QTest::keyClick(List(), 'r'); },
                                             [&](auto& dialog) {
                                                 dialog.nameEdit()->clear();
                                                 // With an empty name, Return neither closes the
                                                 // dialog nor shows a box.
                                                 QTest::keyClick(dialog.nameEdit(), Qt::Key_Return);
                                                 QVERIFY(dialog.isVisible());
                                                 QVERIFY(empty.boxes.isEmpty());
                                                 // Clicking OK with an empty name shows the box and
                                                 // the dialog stays open.
                                                 QTest::mouseClick(dialog.okButton(),
                                                                   Qt::LeftButton);
                                                 QVERIFY(dialog.isVisible());
                                             });
        QCOMPARE(empty.boxes.size(), 1);
        QCOMPARE(empty.boxes[0].text, QString("名前を入力して下さい。"));
        BoxRecorder recorder;
        // With the parent row selected, R opens no dialog and shows no box.
        SelectOnly("..");
        QVERIFY(!DriveDialog<QDialog>([&] { QTest::keyClick(List(), 'r'); }, [](QDialog&) {}));
        QVERIFY(recorder.boxes.isEmpty());
        // None of the three attempts changed the folder.
        QCOMPARE(FolderEntries(), entries);
    }

    void noSelectionIsRefused() {
        // With nothing selected, R shows a stop box instead of the rename dialog.
        List()->clearSelection();
        BoxRecorder recorder;
        QVERIFY(!DriveDialog<QDialog>([&] { QTest::keyClick(List(), 'r'); }, [](QDialog&) {}));
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].text, QString("ﾌｧｲﾙ（ﾌｫﾙﾀﾞ）を選択して下さい。"));
        QCOMPARE(recorder.boxes[0].caption, QString("確認"));
        QCOMPARE(recorder.boxes[0].icon, platform::MessageIcon::Stop);
    }

    void groupCaseChangesRenameEveryRowAndList_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("lower") << int(GroupRenameKind::Lower)
                               << QStringList{"SUB", "a.nc", "c.nc", "x.txt"};
        QTest::newRow("capitalise")
            << int(GroupRenameKind::Capitalize) << QStringList{"A.nc", "C.nc", "SUB", "X.txt"};
        QTest::newRow("rename: nothing")
            << int(GroupRenameKind::Rename) << QStringList{"A.NC", "C.NC", "SUB", "X.TXT"};
    }
    void groupCaseChangesRenameEveryRowAndList() {
        QFETCH(int, kind);
        QFETCH(QStringList, entries);
        // PROG.NC is removed so the three selected files are every file in the folder.
        QVERIFY(QFile::remove(Path("nc/PROG.NC")));
        m_window->RefreshFileList(false, false, false);
        QVERIFY(testsupport::SelectRows(*m_window, {"A.NC", "C.NC", "X.TXT"}));
        // Counts list refreshes, to prove the window relisted after the group rename.
        QSignalSpy listed(m_window.get(), &app::MainWindow::FileListRefreshed);
        const bool shown = DriveDialog<fileopsui::GroupRenameDialog>(
            [&] { QTest::keyClick(List(), 'R'); },
            [&](auto& dialog) {
                QCOMPARE(dialog.windowTitle(), QString("名前変更"));
                QVERIFY(dialog.kindButton(GroupRenameKind::Rename)->isChecked());
                // The dialog opens on Rename; the row's kind is chosen by clicking before OK.
                QTest::mouseClick(dialog.kindButton(GroupRenameKind(kind)), Qt::LeftButton);
                QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
            });
        QVERIFY(shown);
        QCOMPARE(FolderEntries(), entries);
        QVERIFY(listed.count() >= 1);
        // The listed names, without the parent row, must match the folder exactly.
        QStringList listedNames = Names(*m_window);
        listedNames.removeOne("..");
        listedNames.sort();
        QCOMPARE(listedNames, entries);
    }

    // A case change that would take another entry's name is passed over and named.
    void groupCaseChangeNamesWhatItCouldNotRename() {
        // a.nc and A.NC then both exist, so lower-casing A.NC would take a.nc's name.
        QVERIFY(m_fixture->Write("nc/a.nc", "lower"));
        m_window->RefreshFileList(false, false, false);
        QVERIFY(testsupport::SelectRows(*m_window, {"A.NC", "C.NC"}));
        BoxRecorder recorder;
        DriveDialog<fileopsui::GroupRenameDialog>(
            [&] { QTest::keyClick(List(), 'R'); },
            [&](auto& dialog) {
                QTest::mouseClick(dialog.kindButton(GroupRenameKind::Lower), Qt::LeftButton);
                QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
            });
        // a.nc keeps its content and A.NC its name, while C.NC is still lower-cased.
        QCOMPARE(ReadBytes(Path("nc/a.nc")), QByteArray("lower"));
        QCOMPARE(ReadBytes(Path("nc/A.NC")), QByteArray("a"));
        QCOMPARE(ReadBytes(Path("nc/c.nc")), QByteArray("c"));
        QCOMPARE(recorder.boxes.size(), 1);
        // One box lists each entry passed over, by full path, with the reason.
        QCOMPARE(recorder.boxes[0].text, "名前を変更出来なかったﾌｧｲﾙがあります。\n" +
                                             Path("nc/A.NC") + ": すでに同じ名前が存在します。");
    }

    void groupOneByOneAsksForEachNameButTheParentRow() {
        // The parent row is selected too, but must get no dialog of its own.
        QVERIFY(testsupport::SelectRows(*m_window, {"..", "A.NC", "C.NC"}));
        QStringList asked;
        const std::size_t shown = DriveDialogs(
            [&] { QTest::keyClick(List(), 'r'); },
            {[&](QDialog& dialog) {
                 // The first dialog is the group dialog: choosing the each-in-turn kind and
                 // pressing Return on it leads to one rename dialog per file.
                 auto& group = static_cast<fileopsui::GroupRenameDialog&>(dialog);
                 QTest::mouseClick(group.kindButton(GroupRenameKind::EachInTurn), Qt::LeftButton);
                 QTest::keyClick(group.kindButton(GroupRenameKind::EachInTurn), Qt::Key_Return);
             },
             [&](QDialog& dialog) {
                 // The dialog for A.NC: the typed name is discarded by rejecting.
                 auto& single = static_cast<fileopsui::RenameDialog&>(dialog);
                 asked << single.nameEdit()->text();
                 single.nameEdit()->setText("KEPT.NC");
                 single.reject();
             },
             [&](QDialog& dialog) {
                 // The dialog for C.NC: confirmed with OK, so C.NC becomes D.NC.
                 auto& single = static_cast<fileopsui::RenameDialog&>(dialog);
                 asked << single.nameEdit()->text();
                 single.nameEdit()->setText("D.NC");
                 QTest::mouseClick(single.okButton(), Qt::LeftButton);
             }});
        // Exactly three dialogs: the group dialog and one per file, none for the parent row.
        QCOMPARE(shown, std::size_t{3});
        QCOMPARE(asked, (QStringList{"A.NC", "C.NC"}));
        QCOMPARE(FolderEntries(), (QStringList{"A.NC", "D.NC", "PROG.NC", "SUB", "X.TXT"}));
        QVERIFY(RowOf("D.NC") >= 0);
    }

    void groupCancelRenamesNothing() {
        QVERIFY(testsupport::SelectRows(*m_window, {"A.NC", "C.NC"}));
        QSignalSpy listed(m_window.get(), &app::MainWindow::FileListRefreshed);
        DriveDialog<fileopsui::GroupRenameDialog>(
            [&] { QTest::keyClick(List(), 'r'); },
            [&](auto& dialog) {
                // The kind is checked directly, then the dialog is rejected, so the choice must
                // have no effect.
                dialog.kindButton(GroupRenameKind::Upper)->setChecked(true);
                dialog.reject();
            });
        QCOMPARE(FolderEntries(), (QStringList{"A.NC", "C.NC", "PROG.NC", "SUB", "X.TXT"}));
        // A cancelled group rename does not relist the folder.
        QCOMPARE(listed.count(), 0);
    }
};

// The full application main, since these tests show real windows and dialogs.
QTEST_MAIN(RenameTest)
#include "tst_rename.moc"
