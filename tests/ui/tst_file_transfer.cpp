// SPDX-License-Identifier: GPL-3.0-or-later
// Delete, copy, move and new folder in the real main window, on real files
// under a temporary folder, with a temporary home for the trash.

#include "copy_move_dialog.h"
#include "dialog_driver.h"
#include "fileops_fixtures.h"
#include "history_list.h"
#include "new_folder.h"
#include "system_reason.h"
#include "transfer_progress_dialog.h"
#include "ui_helpers.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTreeView>
#include <QUrl>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using fileopsui::CopyMoveDialog;
using testsupport::DriveDialog;
using testsupport::DropOn;
using testsupport::ReadBytes;

namespace {

// Whole text of the box that a command shows when it runs with nothing selected; tests compare it
// as a one-item list, so the program's wording and this constant must match exactly.
constexpr const char* kSelectEntry = "ﾌｧｲﾙ（ﾌｫﾙﾀﾞ）を選択して下さい。";
// Appended to the refused destination's resolved path, not to the spelling typed: "nc/", a link to
// nc, "dst/../nc" and "." all produce the same Path("nc") plus this suffix.
constexpr const char* kSameFolderSuffix = "のﾌｫﾙﾀﾞｰにはｺﾋﾟｰは出来ません。";
// Question asked before a destination folder that does not exist is made; YES makes the folder
// (several levels if needed) and the transfer goes on, NO keeps the dialog open.
constexpr const char* kCreateQuestion =
    "ディレクトリが見つかりません。ディレクトリを作成しますか？";

// Records every message box and answers it from a script (OK once the
// script is used up); `onBox` may act while a box is "open".
class ScriptedBoxes final {
  public:
    // The responder is installed at construction, so every box from then until destruction is
    // recorded and answered; the script is consumed front to back, one answer per box.
    explicit ScriptedBoxes(QList<int> script = {}) : answers(std::move(script)) {
        // The lambda captures this, so the object must stay where it was made; copying is deleted
        // so that no second object shares or outlives the installed responder.
        platform::SetMessageResponder([this](const platform::MessageRequest& request) {
            boxes << request;
            // Latches: once any box arrives from a thread other than the application's, the flag
            // stays false for the rest of the test.
            onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
            // The hook runs before the answer is returned, while the code that asked is still
            // waiting for it, so a test can inspect or click the progress window at that exact
            // moment.
            if (onBox) onBox(request);
            // Example: the script {IDYES, IDNO} answers the first box YES and the second NO; a
            // third and any later box get IDOK.
            return answers.isEmpty() ? int(platform::IDOK) : answers.takeFirst();
        });
    }
    // Installs an empty responder so that no later box reaches this object's lambda after it is
    // gone.
    ~ScriptedBoxes() { platform::SetMessageResponder({}); }
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    // Only the texts, in the order the boxes came, so a whole sequence such as question then
    // completion can be compared in one QCOMPARE.
    QStringList Texts() const {
        QStringList texts;
        for (const auto& box : boxes)
            texts << box.text;
        return texts;
    }

    // Every request in arrival order; tests index it directly, so they check the size first where
    // fewer boxes are possible.
    QList<platform::MessageRequest> boxes;
    // What is left of the script; emptied from the front as boxes are answered.
    QList<int> answers;
    // Optional; left empty, boxes are only recorded and answered.
    std::function<void(const platform::MessageRequest&)> onBox;
    // Starts true and only ever turns false, see the responder.
    bool onGuiThread = true;
};

// Every path below a folder, sorted, so that a left-over temporary file shows.
QStringList Tree(const QString& folder) {
    QStringList paths;
    // Hidden and System are included so that dot-named temporary files, such as the ".tornwel-"
    // names checked for later, are listed too.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // Paths are made relative to the folder, e.g. "SUB/DEEP/D.NC", so expected lists do not depend
    // on where the fixture lives.
    while (it.hasNext())
        paths << QDir(folder).relativeFilePath(it.next());
    // Sorted because the iteration order depends on the file system.
    paths.sort();
    return paths;
}

// Looks up a label by its object name, such as "Label1", among the dialog's children and returns
// what it shows.
QString FolderText(const QWidget& dialog, const char* label) {
    return dialog.findChild<QLabel*>(label)->text();
}

} // namespace

// QtTest calls init before and cleanup after each private slot, and each data row runs as its own
// test; every test therefore starts from a fresh fixture, a fresh home and a newly opened window.
class FileTransferTest : public QObject {
    Q_OBJECT

  private:
    // Owns the temporary folder that every path below is made in.
    std::unique_ptr<testsupport::WindowFixture> m_fixture;
    // Window opened on the fixture's "nc" folder in init.
    std::unique_ptr<app::MainWindow> m_window;
    // Points HOME at the fixture's "home" folder for the duration of one test; reset in cleanup.
    std::unique_ptr<fileops_test::ScopedEnv> m_home;
    // Made with nullptr for XDG_DATA_HOME so that the trash location follows HOME, which is where
    // Trash() looks.
    std::unique_ptr<fileops_test::ScopedEnv> m_dataHome;
    // Working folder before init, restored in cleanup.
    QString m_previousFolder;

    QString Path(const QString& name) const { return m_fixture->Path(name); }
    // The trash is expected under home/.local/share/Trash, the freedesktop location when
    // XDG_DATA_HOME is unset; its "files" and "info" subfolders hold the entries and their
    // .trashinfo records.
    QString Trash(const QString& part) const { return Path("home/.local/share/Trash/" + part); }
    // The folder the window shows, as kept in its state.
    QString Current() const { return QString::fromStdString(m_window->state().CurrentDir); }
    // One level only, names sorted; unlike Tree this does not descend into subfolders.
    QStringList Files(const QString& folder) const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
    bool Listed(const QString& name) const {
        // FindName gives a negative index when the model has no row of that name.
        return m_window->fileModel()->FindName(name.toStdString()) >= 0;
    }
    // A QVERIFY failure in a void helper returns only from the helper; the failure is recorded and
    // the test fails, though the caller carries on.
    void Select(const QStringList& names) { QVERIFY(testsupport::SelectRows(*m_window, names)); }
    void Key(char key) { QTest::keyClick(m_window->fileList(), key); }
    // The action is looked up by object name, e.g. "Menu_copy", and triggered directly rather than
    // through its menu or toolbar.
    void Trigger(const char* action) { m_window->findChild<QAction*>(action)->trigger(); }
    // Runs a command by its key ("c") or its action's object name.
    void Run(const QString& command) {
        // Single-character commands are keys pressed on the file list, e.g. "d" or "c"; anything
        // longer is taken as an action's object name, e.g. "tlbtnDel".
        if (command.size() == 1) {
            Key(command.at(0).toLatin1());
        } else {
            Trigger(command.toLatin1().constData());
        }
    }
    // The history file PATH.LST inside the fixture, as a byte path.
    std::string PathList() const { return m_fixture->Bytes("PATH.LST"); }
    // Seeds the destination history before a dialog opens; the first entry is what the dialog
    // shows as its current text.
    void WriteHistory(const QStringList& entries) {
        std::vector<std::string> lines;
        for (const QString& entry : entries)
            lines.push_back(entry.toStdString());
        filelist::SaveHistoryFile(PathList(), lines);
    }

    // Opens the copy or move dialog for the rows and runs `act` on it.
    bool InDialog(const QStringList& rows, const QString& command,
                  const std::function<void(CopyMoveDialog&)>& act) {
        // Unlike Select, the selection result is not checked here; a wrong selection shows up in
        // what the dialog lists.
        testsupport::SelectRows(*m_window, rows);
        // Gives back what DriveDialog returns; tests expect false from it when the command opens
        // no dialog.
        return DriveDialog<CopyMoveDialog>([&] { Run(command); }, act);
    }
    // Types a destination and presses Enter in the dialog.
    static void Send(CopyMoveDialog& dialog, const QString& destination) {
        // Typing goes to whichever widget has focus, so the test waits until the destination box
        // has it.
        QTRY_VERIFY(dialog.destinationBox()->hasFocus());
        testsupport::TypeInto(dialog.destinationBox(), destination);
        QTest::keyClick(dialog.destinationBox(), Qt::Key_Return);
    }

  private slots:
    void init() {
        // Made first because every other path, the home and the working folder, lies inside it.
        m_fixture = std::make_unique<testsupport::WindowFixture>();
        // A fresh home without ~/.local/share, and a working folder of its
        // own: nothing may land there when the trash is made.
        QVERIFY(m_fixture->Write("home/.profile", ""));
        QDir().mkpath(Path("work"));
        m_home =
            std::make_unique<fileops_test::ScopedEnv>("HOME", m_fixture->Bytes("home").c_str());
        // Together with HOME this must be set before the window opens, so that the trash is looked
        // for in the fixture's home.
        m_dataHome = std::make_unique<fileops_test::ScopedEnv>("XDG_DATA_HOME", nullptr);
        m_previousFolder = QDir::currentPath();
        // A process working folder of its own: the "." destination below must still resolve to the
        // window's folder, and nothing may be written here.
        QVERIFY(QDir::setCurrent(Path("work")));
        // Source tree used throughout: A.NC, B.NC and SUB with C.NC and DEEP/D.NC; the contents
        // "new x" tell a copied source apart from a pre-existing "old x" at the destination.
        QVERIFY(m_fixture->Write("nc/A.NC", "new a"));
        QVERIFY(m_fixture->Write("nc/B.NC", "new b"));
        QVERIFY(m_fixture->Write("nc/SUB/C.NC", "new c"));
        QVERIFY(m_fixture->Write("nc/SUB/DEEP/D.NC", "new d"));
        // Empty destination used by the copy and move tests.
        QDir().mkpath(Path("dst"));
        m_window = m_fixture->Open(Path("nc"));
        // The window must be active for the key clicks sent to its file list.
        QVERIFY(testsupport::Activate(*m_window));
    }
    void cleanup() {
        // The window goes first so it is closed before its folder, the environment and the
        // fixture's files are taken away; the fixture is released last since the others live
        // inside it.
        m_window.reset();
        QDir::setCurrent(m_previousFolder);
        m_dataHome.reset();
        m_home.reset();
        m_fixture.reset();
    }

    // --- Selection ---------------------------------------------------------

    void commandsRefuseAnEmptySelection_data() {
        // Keys and action names of both commands, so every way of starting a transfer is tried.
        QTest::addColumn<QString>("command");
        for (const char* command : {"d", "c", "m", "tlbtnDel", "Menu_copy", "Popup_move"})
            QTest::newRow(command) << QString(command);
    }
    void commandsRefuseAnEmptySelection() {
        QFETCH(QString, command);
        // With no selected row at all the command must refuse with a box.
        m_window->fileList()->clearSelection();
        ScriptedBoxes boxes;
        // No dialog opens; the only reaction is the refusal box checked next.
        QVERIFY(!DriveDialog<QDialog>([&] { Run(command); }, [](QDialog&) {}));
        QCOMPARE(boxes.Texts(), QStringList{kSelectEntry});
        QCOMPARE(boxes.boxes[0].caption, QString("確認"));
        QCOMPARE(boxes.boxes[0].icon, platform::MessageIcon::Stop);
    }

    // Same rows as the empty-selection test.
    void onlyTheParentRowSelectedDoesNothing_data() { commandsRefuseAnEmptySelection_data(); }
    void onlyTheParentRowSelectedDoesNothing() {
        QFETCH(QString, command);
        // Only the parent row selected: unlike an empty selection, this gives no box at all.
        Select({".."});
        ScriptedBoxes boxes;
        // Counts refreshes of the file list; none may happen here.
        QSignalSpy listed(m_window.get(), &app::MainWindow::FileListRefreshed);
        QVERIFY(!DriveDialog<QDialog>([&] { Run(command); }, [](QDialog&) {}));
        QVERIFY(boxes.boxes.isEmpty());
        QCOMPARE(listed.count(), 0);
        QCOMPARE(Files(Path("nc")), (QStringList{"A.NC", "B.NC", "SUB"}));
    }

    // --- Delete ------------------------------------------------------------

    void deleteSendsToTheTrashAfterConfirmation_data() {
        QTest::addColumn<QString>("command");
        // The key, the toolbar button and both menus must all lead to the same confirmation and
        // trash move.
        for (const char* command : {"d", "tlbtnDel", "Menu_delete", "Popup_delete"})
            QTest::newRow(command) << QString(command);
    }
    void deleteSendsToTheTrashAfterConfirmation() {
        QFETCH(QString, command);
        Select({"A.NC"});
        // YES answers the one confirmation.
        ScriptedBoxes boxes({platform::IDYES});
        QSignalSpy listed(m_window.get(), &app::MainWindow::FileListRefreshed);
        Run(command);
        // With one item the question names it; with two or more it gives the count instead, see
        // the next tests.
        QCOMPARE(boxes.Texts(), QStringList{"A.NC をごみ箱に移動しますか？"});
        QCOMPARE(boxes.boxes[0].caption, QString("確認"));
        QCOMPARE(boxes.boxes[0].buttons, platform::MessageButtons::YesNo);
        QCOMPARE(Files(Path("nc")), (QStringList{"B.NC", "SUB"}));
        QCOMPARE(Files(Trash("files")), QStringList{"A.NC"});
        QCOMPARE(ReadBytes(Trash("files/A.NC")), QByteArray("new a"));
        // Exactly one refresh after a delete, which removes the row.
        QCOMPARE(listed.count(), 1);
        QVERIFY(!Listed("A.NC"));
        // The fresh home got its trash; the working folder stayed empty.
        QCOMPARE(Files(Path("work")), QStringList{});
    }

    void deleteAnsweredNoChangesNothing() {
        Select({"A.NC", "SUB"});
        // NO answers the confirmation, so nothing must move.
        ScriptedBoxes boxes({platform::IDNO});
        QSignalSpy listed(m_window.get(), &app::MainWindow::FileListRefreshed);
        Key('d');
        QCOMPARE(boxes.Texts(), QStringList{"これらの 2 個の項目をごみ箱に移動しますか？"});
        QCOMPARE(Files(Path("nc")), (QStringList{"A.NC", "B.NC", "SUB"}));
        // The trash folder may never have been made, since nothing was sent to it.
        QVERIFY(!QFileInfo::exists(Trash("files")) || Files(Trash("files")).isEmpty());
        QCOMPARE(listed.count(), 0);
    }

    void deleteLeavesTheParentRowOut() {
        // The parent row is selected too; the question counts 2, so ".." is not among the entries.
        Select({"..", "A.NC", "SUB"});
        ScriptedBoxes boxes({platform::IDYES});
        Key('d');
        QCOMPARE(boxes.Texts(), QStringList{"これらの 2 個の項目をごみ箱に移動しますか？"});
        QCOMPARE(Files(Trash("files")), (QStringList{"A.NC", "SUB"}));
        // Each trashed entry gets its .trashinfo record under info.
        QCOMPARE(Files(Trash("info")), (QStringList{"A.NC.trashinfo", "SUB.trashinfo"}));
        QCOMPARE(Files(Path("nc")), QStringList{"B.NC"});
        // nc itself is still in place, so the parent row was not trashed along with the others.
        QVERIFY(QFileInfo(Path("nc")).isDir());
        // The list is read again and keeps its parent row first.
        QCOMPARE(testsupport::Names(*m_window), (QStringList{"..", "B.NC"}));
    }

    // A folder that cannot leave its place: the trash refuses it, the others
    // still go, and the second question decides.
    void refusedEntriesAreNamedAndDeletedForGoodOnlyWhenAgreed_data() {
        // Answer to the second question, after YES to the first.
        QTest::addColumn<int>("answer");
        QTest::newRow("kept") << int(platform::IDNO);
        QTest::newRow("delete for good") << int(platform::IDYES);
    }
    void refusedEntriesAreNamedAndDeletedForGoodOnlyWhenAgreed() {
        QFETCH(int, answer);
        QVERIFY(m_fixture->Write("nc/LOCKED/E.NC", "e"));
        // Reads the list again so the new LOCKED folder has a row to select.
        m_window->RefreshFileList(false, false, false);
        // Made unwritable after it is filled; some environments cannot do this, and then the test
        // is skipped.
        fileops_test::UnwritableFolder locked(m_fixture->Bytes("nc/LOCKED"));
        if (!locked.ok()) QSKIP("cannot lock a folder here");
        Select({"A.NC", "LOCKED", "B.NC"});
        // The first YES confirms the delete; `answer` decides whether the refused entry is deleted
        // for good.
        ScriptedBoxes boxes({platform::IDYES, answer});
        Key('d');
        // The expected reason depends on whether the test runs as root: EPERM then, EACCES
        // otherwise.
        const int error = ::geteuid() == 0 ? EPERM : EACCES;
        const QString reason = QString::fromStdString(fileops::SystemReason(error));
        // Checked before boxes[1] is read, so a missing box fails instead of indexing past the
        // end.
        QVERIFY(boxes.boxes.size() >= 2);
        QCOMPARE(boxes.boxes[1].text,
                 "LOCKED: " + reason + "\n\nごみ箱に移動出来ませんでした。\n完全に削除しますか？");
        QCOMPARE(boxes.boxes[1].caption, QString("警告"));
        QCOMPARE(boxes.boxes[1].buttons, platform::MessageButtons::YesNo);
        // A.NC and B.NC reached the trash although LOCKED sat between them in the selection.
        QCOMPARE(Files(Trash("files")), (QStringList{"A.NC", "B.NC"}));
        // With either answer the locked folder's content stays.
        QCOMPARE(Files(Path("nc/LOCKED")), QStringList{"E.NC"});
        QVERIFY(!Listed("A.NC"));
        QVERIFY(Listed("LOCKED"));
        // Deleting for good is refused as well, and said so.
        if (answer == platform::IDYES) {
            // YES brings a third box, the Stop report of what could not be deleted.
            QCOMPARE(boxes.boxes.size(), 3);
            QCOMPARE(boxes.boxes[2].icon, platform::MessageIcon::Stop);
            QVERIFY(boxes.boxes[2].text.startsWith("削除出来なかったﾌｧｲﾙがあります。\n" +
                                                   Path("nc/LOCKED")));
        } else {
            // NO ends after the question.
            QCOMPARE(boxes.boxes.size(), 2);
        }
    }

    // A file system without a trash the user may make: the entries are
    // deleted for good after the second question.
    void withoutATrashEntriesAreDeletedForGoodOnlyWhenAgreed_data() {
        // Same two answers as the test above.
        refusedEntriesAreNamedAndDeletedForGoodOnlyWhenAgreed_data();
    }
    void withoutATrashEntriesAreDeletedForGoodOnlyWhenAgreed() {
        QFETCH(int, answer);
        // A 1 MiB tmpfs of its own; where mounting is not possible the test is skipped.
        fileops_test::ScratchTmpfs volume(m_fixture->Bytes("volume"), "size=1m");
        if (!volume.mounted()) QSKIP("cannot mount a tmpfs here");
        QVERIFY(m_fixture->Write("volume/work/X.NC", "x"));
        QVERIFY(m_fixture->Write("volume/work/TREE/Y.NC", "y"));
        // The volume's top folder is made unwritable after its content is written, so no trash can
        // be made on it.
        fileops_test::UnwritableFolder top(m_fixture->Bytes("volume"));
        if (!top.ok()) QSKIP("cannot lock a folder here");
        // The window is pointed at the volume directly in its state, then the list is read again.
        m_window->state().CurrentDir = m_fixture->Bytes("volume/work");
        m_window->RefreshFileList(false, false, false);
        Select({"X.NC", "TREE"});
        ScriptedBoxes boxes({platform::IDYES, answer});
        Key('d');
        // Only the confirmation and the second question; no third box in either case.
        QCOMPARE(boxes.boxes.size(), 2);
        const QString reason =
            QString::fromStdString(fileops::SystemReason(::geteuid() == 0 ? EPERM : EACCES));
        // TREE is named before X.NC although X.NC was selected first; each refused entry gets its
        // own line with the reason.
        QCOMPARE(boxes.boxes[1].text,
                 "TREE: " + reason + "\nX.NC: " + reason +
                     "\n\nごみ箱に移動出来ませんでした。\n完全に削除しますか？");
        const QStringList left = Files(Path("volume/work"));
        // YES empties the folder; NO leaves both entries.
        QCOMPARE(left, (answer == platform::IDYES ? QStringList{} : QStringList{"TREE", "X.NC"}));
        // The window's list follows the disk, plus one for the parent row.
        QCOMPARE(testsupport::Names(*m_window).size(), left.size() + 1);
    }

    // --- The copy and move dialog ------------------------------------------

    void dialogShowsTheNamesAndTheLastDestination_data() {
        // Four ways each to open copy and move; the caption and the destination label tell the two
        // modes apart.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        for (const char* command : {"c", "tlbtnCopy", "Menu_copy", "Popup_copy"})
            QTest::newRow(command) << QString(command) << "ﾌｧｲﾙｺﾋﾟｰ"
                                   << "ｺﾋﾟｰ先";
        for (const char* command : {"m", "tlbtnMove", "Menu_move", "Popup_move"})
            QTest::newRow(command) << QString(command) << "ﾌｧｲﾙ移動"
                                   << "移動先";
    }
    void dialogShowsTheNamesAndTheLastDestination() {
        QFETCH(QString, command);
        QFETCH(QString, caption);
        QFETCH(QString, label);
        // Two history entries: the dialog lists both and shows the first.
        WriteHistory({Path("dst"), Path("other")});
        QVERIFY(InDialog({"..", "A.NC", "SUB"}, command, [&](CopyMoveDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), caption);
            QCOMPARE(FolderText(dialog, "Label1"),
                     QString("選択ファイル一覧 (同一ﾌｫﾙﾀﾞｰには不可!!)"));
            QCOMPARE(FolderText(dialog, "Label2"), label);
            // The parent row is left out, and the folder SUB comes before the file A.NC although
            // A.NC was selected first.
            QCOMPARE(testsupport::Items(dialog.nameList()), (QStringList{"SUB", "A.NC"}));
            QCOMPARE(testsupport::Items(dialog.destinationBox()),
                     (QStringList{Path("dst"), Path("other")}));
            // The box starts with the most recent history entry, so OK is enabled at once.
            QCOMPARE(dialog.destinationBox()->currentText(), Path("dst"));
            QVERIFY(dialog.okButton()->isEnabled());
            QTRY_VERIFY(dialog.destinationBox()->hasFocus());
        }));
        // The command also sets MoveMode in the window state: true only for the move rows.
        QCOMPARE(m_window->state().MoveMode, caption == "ﾌｧｲﾙ移動");
    }

    void okFollowsTheBoxText() {
        QVERIFY(InDialog({"A.NC"}, "c", [&](CopyMoveDialog& dialog) {
            // No history file, so the box starts empty and OK is disabled.
            QCOMPARE(dialog.destinationBox()->currentText(), QString());
            QVERIFY(!dialog.okButton()->isEnabled());
            QTRY_VERIFY(dialog.destinationBox()->hasFocus());
            // OK follows the text: one character enables it, removing it disables it again.
            QTest::keyClicks(dialog.destinationBox(), "x");
            QVERIFY(dialog.okButton()->isEnabled());
            QTest::keyClick(dialog.destinationBox(), Qt::Key_Backspace);
            QVERIFY(!dialog.okButton()->isEnabled());
            // Enter in the empty box does nothing; the dialog stays.
            QTest::keyClick(dialog.destinationBox(), Qt::Key_Return);
            QVERIFY(dialog.isVisible());
        }));
        // Nothing was accepted, so nothing was written to the history.
        QCOMPARE(testsupport::History(PathList()), QStringList{});
    }

    void refusedCharactersAreExplained() {
        ScriptedBoxes boxes;
        QVERIFY(InDialog({"A.NC"}, "c", [&](CopyMoveDialog& dialog) {
            QTRY_VERIFY(dialog.destinationBox()->hasFocus());
            // Of the typed characters only '*' and '\\' are dropped, leaving "abc.d:e/f"; each
            // dropped character raises one box, two in all.
            QTest::keyClicks(dialog.destinationBox(), "a*b\\c.d:e/f");
            QCOMPARE(dialog.destinationBox()->currentText(), QString("abc.d:e/f"));
        }));
        QCOMPARE(boxes.boxes.size(), 2);
        QCOMPARE(boxes.boxes[0].text, QString("この文字はフォルダー名に使えません。\n\\:,;*?<>|."));
        QCOMPARE(boxes.boxes[0].caption, QString("確認"));
        QCOMPARE(boxes.boxes[0].icon, platform::MessageIcon::Stop);
    }

    void browseButtonFillsTheBox() {
        QVERIFY(InDialog({"A.NC"}, "c", [&](CopyMoveDialog& dialog) {
            QString title;
            // The browse button opens a folder chooser; its choice becomes the box text.
            QVERIFY(DriveDialog<QFileDialog>([&] { dialog.browseButton()->click(); },
                                             [&](QFileDialog& chooser) {
                                                 title = chooser.windowTitle();
                                                 chooser.setDirectory(Path("dst"));
                                                 static_cast<QDialog&>(chooser).accept();
                                             }));
            // The chooser's title names the window's current folder.
            QCOMPARE(title, "現ﾃﾞｨﾚｸﾄﾘ " + Path("nc"));
            QCOMPARE(dialog.destinationBox()->currentText(), Path("dst"));
            QVERIFY(dialog.okButton()->isEnabled());
            // A cancelled chooser gives the current folder.
            QVERIFY(DriveDialog<QFileDialog>([&] { dialog.browseButton()->click(); },
                                             [](QFileDialog& chooser) { chooser.reject(); }));
            // Cancelling the chooser puts the current folder in the box rather than leaving the
            // previous text.
            QCOMPARE(dialog.destinationBox()->currentText(), Path("nc"));
            // Offscreen, no window is active again after the chooser.
            QCOMPARE(dialog.focusWidget(), dialog.destinationBox());
        }));
    }

    void sameFolderIsRefusedHoweverItIsSpelt_data() {
        // Different spellings of the source folder nc; all of them must be refused.
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("command");
        QTest::newRow("itself") << "nc"
                                << "c";
        QTest::newRow("trailing slash") << "nc/"
                                        << "c";
        QTest::newRow("through a link") << "link-to-nc"
                                        << "c";
        QTest::newRow("dot dot") << "dst/../nc"
                                 << "m";
        QTest::newRow("relative") << "."
                                  << "m";
    }
    void sameFolderIsRefusedHoweverItIsSpelt() {
        QFETCH(QString, destination);
        QFETCH(QString, command);
        // The link is made for every row, though only one row types it.
        QVERIFY(QFile::link(Path("nc"), Path("link-to-nc")));
        // "." stays relative; the other rows are made absolute inside the fixture.
        const QString typed = destination == "." ? destination : Path(destination);
        ScriptedBoxes boxes;
        QVERIFY(InDialog({"A.NC", "SUB"}, command, [&](CopyMoveDialog& dialog) {
            // Enter is pressed with a destination that resolves to the source folder.
            Send(dialog, typed);
            QVERIFY(dialog.isVisible());
            // After the refusal the dialog stays open with OK disabled and focus back in the box.
            QVERIFY(!dialog.okButton()->isEnabled());
            QTRY_VERIFY(dialog.destinationBox()->hasFocus());
        }));
        // The refusal names the resolved folder, whatever spelling was typed.
        QCOMPARE(boxes.Texts(), QStringList{Path("nc") + kSameFolderSuffix});
        QCOMPARE(boxes.boxes[0].caption, QString("警告"));
        // A single Yes button, shown beside the dialog.
        QCOMPARE(boxes.boxes[0].buttons, platform::MessageButtons::Yes);
        QVERIFY(boxes.boxes[0].besideOwner);
        // Not one entry was copied or moved.
        QCOMPARE(Tree(Path("nc")),
                 (QStringList{"A.NC", "B.NC", "SUB", "SUB/C.NC", "SUB/DEEP", "SUB/DEEP/D.NC"}));
        // Refused, yet kept in the history as typed.
        QCOMPARE(testsupport::History(PathList()), QStringList{typed});
    }

    void missingDestinationIsCreatedOnYes() {
        ScriptedBoxes boxes({platform::IDYES});
        // Two missing levels typed with a trailing slash; both are made.
        const QString typed = Path("new/deeper") + "/";
        QVERIFY(
            InDialog({"A.NC", "SUB"}, "c", [&](CopyMoveDialog& dialog) { Send(dialog, typed); }));
        // The creation question, then the completion box once the copy is done.
        QCOMPARE(boxes.Texts(), (QStringList{kCreateQuestion, "ファイルをコピーしました。"}));
        QCOMPARE(boxes.boxes[0].caption, QString("警告"));
        QVERIFY(boxes.boxes[0].besideOwner);
        QCOMPARE(boxes.boxes[1].caption, QString("完了"));
        QCOMPARE(Tree(Path("new/deeper")),
                 (QStringList{"A.NC", "SUB", "SUB/C.NC", "SUB/DEEP", "SUB/DEEP/D.NC"}));
        // The history keeps the text as typed, slash included.
        QCOMPARE(testsupport::History(PathList()), QStringList{typed});
        // WorkPath holds the folder without the trailing slash.
        QCOMPARE(QString::fromStdString(m_window->state().WorkPath), Path("new/deeper"));
    }

    void missingDestinationRefusedPutsTheCurrentFolderBack() {
        // NO declines making the missing folder.
        ScriptedBoxes boxes({platform::IDNO});
        QVERIFY(InDialog({"A.NC"}, "m", [&](CopyMoveDialog& dialog) {
            Send(dialog, Path("new"));
            QVERIFY(dialog.isVisible());
            // The box text is replaced by the current folder, so OK stays enabled and the dialog
            // stays open.
            QCOMPARE(dialog.destinationBox()->currentText(), Path("nc"));
            QVERIFY(dialog.okButton()->isEnabled());
            QTRY_VERIFY(dialog.destinationBox()->hasFocus());
        }));
        QCOMPARE(boxes.Texts(), QStringList{kCreateQuestion});
        QVERIFY(!QFileInfo::exists(Path("new")));
        QCOMPARE(ReadBytes(Path("nc/A.NC")), QByteArray("new a"));
        // WorkPath stays on the current folder.
        QCOMPARE(QString::fromStdString(m_window->state().WorkPath), Path("nc"));
    }

    void aDestinationThatCannotBeMadeIsReported() {
        // "plain" is a file, so a folder under it cannot be made even after YES.
        QVERIFY(m_fixture->Write("plain", "a file"));
        ScriptedBoxes boxes({platform::IDYES});
        QVERIFY(InDialog({"A.NC"}, "c", [&](CopyMoveDialog& dialog) {
            Send(dialog, Path("plain/sub"));
            QVERIFY(dialog.isVisible());
        }));
        QCOMPARE(boxes.boxes.size(), 2);
        // The second box is the Stop report naming the folder it could not make.
        QCOMPARE(boxes.boxes[1].icon, platform::MessageIcon::Stop);
        QVERIFY(
            boxes.boxes[1].text.startsWith("ﾌｫﾙﾀﾞｰを作成出来ませんでした。\n" + Path("plain/sub")));
    }

    void historyPushIsByteExactAndComesFirst() {
        // The history holds "DST" in capitals and "x"; "dst" typed below differs only in case.
        WriteHistory({Path("DST"), Path("x")});
        // The only box is the completion, which takes the NO; no creation question comes, since
        // dst exists.
        ScriptedBoxes boxes({platform::IDNO});
        QVERIFY(InDialog({"A.NC"}, "c", [&](CopyMoveDialog& dialog) {
            Send(dialog, Path("dst"));
            // The existing folder of the other case is a different folder.
            QCOMPARE(testsupport::Items(dialog.destinationBox()),
                     (QStringList{Path("dst"), Path("DST"), Path("x")}));
        }));
        QCOMPARE(boxes.Texts(), QStringList{"ファイルをコピーしました。"});
        QCOMPARE(testsupport::History(PathList()),
                 (QStringList{Path("dst"), Path("DST"), Path("x")}));
        // The same text again moves to the top without a copy of it.
        QVERIFY(InDialog({"B.NC"}, "c", [&](CopyMoveDialog& dialog) {
            // With history {dst, DST, x}, index 2 picks "x"; sent again it moves to the top and
            // its old place is dropped, giving {x, dst, DST}.
            dialog.destinationBox()->setCurrentIndex(2);
            QTest::keyClick(dialog.destinationBox(), Qt::Key_Return);
        }));
        QCOMPARE(testsupport::History(PathList()),
                 (QStringList{Path("x"), Path("dst"), Path("DST")}));
    }

    // "out/old_jobs" in the history and "out" typed: the longer path is only
    // offered in a list; Enter takes the text as typed, Down and Enter the entry.
    void typedDestinationIsTheDestination_data() {
        // Whether the offered completion is taken with the Down key before Enter.
        QTest::addColumn<bool>("pick");
        QTest::newRow("typed") << false;
        QTest::newRow("picked with the arrow key") << true;
    }
    void typedDestinationIsTheDestination() {
        QFETCH(bool, pick);
        // A folder already holding an A.NC with other content, listed in the history.
        QVERIFY(m_fixture->Write("out/old_jobs/A.NC", "older a"));
        WriteHistory({Path("out/old_jobs")});
        // NO answers the overwrite question in the picked case; otherwise the one box is the
        // completion.
        ScriptedBoxes boxes({platform::IDNO});
        QVERIFY(InDialog({"A.NC"}, "m", [&](CopyMoveDialog& dialog) {
            QComboBox* box = dialog.destinationBox();
            QTRY_VERIFY(box->hasFocus());
            // The box is cleared first so the typed text is the whole destination.
            box->lineEdit()->clear();
            testsupport::TypeAtKeyboard(Path("out"));
            QCOMPARE(box->currentText(), Path("out"));
            // Typing "out" offers the longer history entry in a completion list without changing
            // the text.
            QTRY_COMPARE(testsupport::Offered(box), QStringList{Path("out/old_jobs")});
            if (pick) {
                testsupport::PressAtKeyboard(Qt::Key_Down);
                QCOMPARE(box->currentText(), Path("out/old_jobs"));
            }
            testsupport::PressAtKeyboard(Qt::Key_Return);
        }));
        // In both cases the existing file under old_jobs keeps its content.
        QCOMPARE(ReadBytes(Path("out/old_jobs/A.NC")), QByteArray("older a"));
        if (pick) {
            // Picked: the overwrite question, answered NO, then the completion box; the source
            // stays in nc.
            QCOMPARE(boxes.boxes.size(), 2);
            QVERIFY(boxes.boxes[0].text.startsWith("すでに" + Path("out/old_jobs/A.NC")));
            QCOMPARE(ReadBytes(Path("nc/A.NC")), QByteArray("new a"));
        } else {
            QCOMPARE(boxes.Texts(), QStringList{"ファイルを移動しました。"});
            // Typed: "out" is the destination and A.NC lands next to old_jobs.
            QCOMPARE(Files(Path("out")), (QStringList{"A.NC", "old_jobs"}));
            QCOMPARE(ReadBytes(Path("out/A.NC")), QByteArray("new a"));
        }
        // The history's first entry is the destination that was used.
        QCOMPARE(testsupport::History(PathList()).first(),
                 pick ? Path("out/old_jobs") : Path("out"));
    }

    // A folder named in CP932 bytes (機械A用) typed as the characters it shows:
    // the copy goes into it, without a question and without a UTF-8 twin.
    void aCp932FolderIsTheDestinationItShows() {
        // The folder name is built as raw bytes in a std::string, so it reaches mkdir without Qt
        // converting it.
        const std::string folder = m_fixture->Bytes("dst") + "/\x8B\x40\x8A\x42\x41\x97\x70";
        QCOMPARE(::mkdir(folder.c_str(), 0755), 0);
        ScriptedBoxes boxes;
        // The destination is typed as Unicode characters, not as the bytes the folder name is made
        // of.
        QVERIFY(InDialog({"A.NC"}, "c",
                         [&](CopyMoveDialog& dialog) { Send(dialog, Path("dst/機械A用")); }));
        QCOMPARE(boxes.Texts(), QStringList{"ファイルをコピーしました。"});
        std::ifstream copied(folder + "/A.NC", std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(copied)),
                                  std::istreambuf_iterator<char>());
        QCOMPARE(content, std::string("new a"));
        // Only the one byte-named folder exists in dst, so no second folder was made.
        const auto entries = std::filesystem::directory_iterator(m_fixture->Bytes("dst"));
        QCOMPARE(std::distance(begin(entries), end(entries)), 1);
        // No folder with the Unicode spelling was created beside it.
        QVERIFY(!QFileInfo::exists(Path("dst/機械A用")));
    }

    // --- Copy and move -------------------------------------------------------

    void copyCopiesFilesAndTreesAndLeavesTheList() {
        ScriptedBoxes boxes;
        QSignalSpy listed(m_window.get(), &app::MainWindow::FileListRefreshed);
        QVERIFY(InDialog({"A.NC", "SUB"}, "c", [&](CopyMoveDialog& dialog) {
            Send(dialog, Path("dst"));
            // The dialog closes once the copy starts.
            QVERIFY(!dialog.isVisible());
        }));
        QCOMPARE(boxes.Texts(), QStringList{"ファイルをコピーしました。"});
        // The completion box has the caption and Information icon checked next.
        QCOMPARE(boxes.boxes[0].caption, QString("完了"));
        QCOMPARE(boxes.boxes[0].icon, platform::MessageIcon::Information);
        QCOMPARE(Tree(Path("dst")),
                 (QStringList{"A.NC", "SUB", "SUB/C.NC", "SUB/DEEP", "SUB/DEEP/D.NC"}));
        QCOMPARE(ReadBytes(Path("dst/SUB/DEEP/D.NC")), QByteArray("new d"));
        // A copy leaves the source tree as it was.
        QCOMPARE(Tree(Path("nc")),
                 (QStringList{"A.NC", "B.NC", "SUB", "SUB/C.NC", "SUB/DEEP", "SUB/DEEP/D.NC"}));
        // A copy does not read the list again.
        QCOMPARE(listed.count(), 0);
    }

    void moveMovesAndReadsTheListAgain() {
        ScriptedBoxes boxes;
        QSignalSpy listed(m_window.get(), &app::MainWindow::FileListRefreshed);
        QVERIFY(InDialog({"A.NC", "SUB"}, "m",
                         [&](CopyMoveDialog& dialog) { Send(dialog, Path("dst")); }));
        QCOMPARE(boxes.Texts(), QStringList{"ファイルを移動しました。"});
        QCOMPARE(Tree(Path("dst")),
                 (QStringList{"A.NC", "SUB", "SUB/C.NC", "SUB/DEEP", "SUB/DEEP/D.NC"}));
        // Only what was not selected is left in nc.
        QCOMPARE(Tree(Path("nc")), QStringList{"B.NC"});
        // A move reads the list once, after which only the parent row and B.NC remain.
        QCOMPARE(listed.count(), 1);
        QCOMPARE(testsupport::Names(*m_window), (QStringList{"..", "B.NC"}));
    }

    // SUB/C.NC and A.NC are at the destination already (asked in that order,
    // folders being listed first): one question each, asked on the GUI thread
    // over the shown progress window.
    void conflictsFollowTheAnswers_data() {
        QTest::addColumn<QString>("command");
        // Script for the overwrite questions, in order.
        QTest::addColumn<QList<int>>("answers");
        // How many questions are expected: two when both are answered one by one, one after
        // yes-to-all or cancel.
        QTest::addColumn<int>("questions");
        // Expected contents of dst/A.NC and dst/SUB/C.NC; "old" means that one was kept.
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("c");
        // Whether the completion box comes; cancel gives none.
        QTest::addColumn<bool>("finished");
        for (const char* command : {"c", "m"}) {
            const QByteArray kind = command;
            QTest::newRow(kind + " yes, yes")
                << command << QList<int>{platform::IDYES, platform::IDYES} << 2
                << QByteArray("new a") << QByteArray("new c") << true;
            QTest::newRow(kind + " no, yes")
                << command << QList<int>{platform::IDNO, platform::IDYES} << 2
                << QByteArray("new a") << QByteArray("old c") << true;
            QTest::newRow(kind + " yes to all")
                << command << QList<int>{platform::IDYESTOALL} << 1 << QByteArray("new a")
                << QByteArray("new c") << true;
            // Cancel answers the first question, about SUB/C.NC, so A.NC is never asked about and
            // both destination files stay old.
            QTest::newRow(kind + " cancel") << command << QList<int>{platform::IDCANCEL} << 1
                                            << QByteArray("old a") << QByteArray("old c") << false;
        }
    }
    void conflictsFollowTheAnswers() {
        QFETCH(QString, command);
        QFETCH(QList<int>, answers);
        QFETCH(int, questions);
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, c);
        QFETCH(bool, finished);
        // Conflicting files written before the dialog opens, with content distinct from the
        // sources.
        QVERIFY(m_fixture->Write("dst/A.NC", "old a"));
        QVERIFY(m_fixture->Write("dst/SUB/C.NC", "old c"));
        const bool move = command == "m";
        ScriptedBoxes boxes(answers);
        bool progressShown = true;
        // Each overwrite question must come while a visible progress window owns it; one miss
        // turns progressShown false.
        boxes.onBox = [&](const platform::MessageRequest& request) {
            if (request.buttons == platform::MessageButtons::YesNoAllCancel) {
                auto* progress = qobject_cast<fileopsui::TransferProgressDialog*>(request.owner);
                progressShown = progressShown && progress && progress->isVisible();
            }
        };
        QSignalSpy listed(m_window.get(), &app::MainWindow::FileListRefreshed);
        QVERIFY(InDialog({"A.NC", "B.NC", "SUB"}, command,
                         [&](CopyMoveDialog& dialog) { Send(dialog, Path("dst")); }));
        QStringList expected;
        // mid(0, questions) keeps the first one or two targets in the order asked: SUB/C.NC first,
        // then A.NC.
        for (const QString& target :
             QStringList{Path("dst/SUB/C.NC"), Path("dst/A.NC")}.mid(0, questions))
            expected << "すでに" + target + "が有ります。\n上書きしますか？";
        if (finished)
            expected << (move ? "ファイルを移動しました。" : "ファイルをコピーしました。");
        QStringList texts = boxes.Texts();
        // Only the part before the first blank line of each question is compared; anything after
        // it is ignored.
        for (int i = 0; i < questions && i < texts.size(); ++i)
            texts[i] = texts[i].section("\n\n", 0, 0);
        QCOMPARE(texts, expected);
        QCOMPARE(boxes.boxes[0].caption, QString("警告"));
        QCOMPARE(boxes.boxes[0].buttons, platform::MessageButtons::YesNoAllCancel);
        QVERIFY(boxes.boxes[0].besideOwner);
        // Every box, the questions included, was asked on the GUI thread.
        QVERIFY(boxes.onGuiThread);
        QVERIFY(progressShown);
        QCOMPARE(ReadBytes(Path("dst/A.NC")), a);
        QCOMPARE(ReadBytes(Path("dst/SUB/C.NC")), c);
        // Whatever was not moved is still at its place; nothing half made anywhere.
        if (move && a == "old a") QCOMPARE(ReadBytes(Path("nc/A.NC")), QByteArray("new a"));
        if (move && c == "old c") QCOMPARE(ReadBytes(Path("nc/SUB/C.NC")), QByteArray("new c"));
        // No leftover entry with the ".tornwel-" marker on either side.
        for (const QString& path : Tree(Path("dst")) + Tree(Path("nc")))
            QVERIFY2(!path.contains(".tornwel-"), qPrintable(path));
        // A move reads the list again unless it was cancelled.
        QCOMPARE(listed.count(), move && finished ? 1 : 0);
        // B.NC has no conflict, so it arrives whenever the transfer finished.
        if (finished) QCOMPARE(ReadBytes(Path("dst/B.NC")), QByteArray("new b"));
    }

    // The cancel button of the progress window, pressed while the worker
    // waits for an answer: the transfer ends as aborted.
    void cancelButtonAbortsTheTransfer_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("copy") << "c";
        QTest::newRow("move") << "m";
    }
    void cancelButtonAbortsTheTransfer() {
        QFETCH(QString, command);
        // 3 MiB of 'b', copied before the conflicting X.NC so the progress has measurable amounts.
        const QByteArray big(3 * 1024 * 1024, 'b');
        QVERIFY(m_fixture->Write("nc/BIG.NC", big));
        QVERIFY(m_fixture->Write("dst/X.NC", "old x"));
        QVERIFY(m_fixture->Write("nc/X.NC", "new x"));
        // The list is read again so the new files have rows to select.
        m_window->RefreshFileList(false, false, false);
        ScriptedBoxes boxes({platform::IDYES});
        QString shownName;
        QString shownFiles;
        int shownBar = -1;
        // Runs while the overwrite question about X.NC is open and the worker waits for its
        // answer.
        boxes.onBox = [&](const platform::MessageRequest& request) {
            auto* progress = qobject_cast<fileopsui::TransferProgressDialog*>(request.owner);
            if (!progress) return;
            // The window keeps being painted and updated meanwhile.
            QTest::qWait(50);
            shownName = progress->nameLabel()->toolTip();
            shownFiles = progress->fileCountLabel()->text();
            shownBar = progress->progressBar()->value();
            // Pressing cancel disables the button at once.
            QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
            QVERIFY(!progress->cancelButton()->isEnabled());
        };
        QSignalSpy listed(m_window.get(), &app::MainWindow::FileListRefreshed);
        QVERIFY(InDialog({"BIG.NC", "X.NC"}, command, [&](CopyMoveDialog& dialog) {
            Send(dialog, Path("dst"));
            QVERIFY(!dialog.isVisible());
        }));
        // Cancelling overrides the scripted YES to overwriting, and no completion box follows.
        QCOMPARE(boxes.boxes.size(), 1); // the question, and no completion
        QCOMPARE(shownName, Path("nc/X.NC"));
        QCOMPARE(shownFiles, QString("ﾌｧｲﾙ 1 / 2"));
        // The bar runs from 0 to 1000 over the total bytes: 1000 × 3145728 / (3145728 + 5) = 999
        // after integer division, with BIG.NC done and X.NC's 5 bytes not yet.
        QCOMPARE(shownBar, int(1000 * big.size() / (big.size() + 5)));
        QCOMPARE(ReadBytes(Path("dst/X.NC")), QByteArray("old x"));
        QCOMPARE(ReadBytes(Path("nc/X.NC")), QByteArray("new x"));
        // BIG.NC, done before the question, stays at the destination; X.NC is left as it was on
        // both sides.
        QCOMPARE(ReadBytes(Path("dst/BIG.NC")), big);
        QCOMPARE(Files(Path("dst")), (QStringList{"BIG.NC", "X.NC"}));
        // Aborted, so even a move does not read the list again.
        QCOMPARE(listed.count(), 0);
    }

    // A full disk stops the copy at A_BIG.NC: the report names it with the
    // system's reason and each entry after it as not done.
    void aStoppedTransferNamesWhatItDidNotDo_data() { cancelButtonAbortsTheTransfer_data(); }
    void aStoppedTransferNamesWhatItDidNotDo() {
        QFETCH(QString, command);
        fileops_test::ScratchTmpfs volume(m_fixture->Bytes("volume"), "size=1m");
        if (!volume.mounted()) QSKIP("cannot mount a tmpfs here");
        // 2 << 20 is 2 MiB, more than the 1 MiB tmpfs holds, so writing A_BIG.NC runs out of
        // space.
        QVERIFY(m_fixture->Write("nc/A_BIG.NC", QByteArray(2 << 20, 'a')));
        // Small files after the big one, each holding its own name.
        for (const char* name : {"B1.NC", "B2.NC", "B3.NC"})
            QVERIFY(m_fixture->Write(QString("nc/") + name, name));
        m_window->RefreshFileList(false, false, false);
        ScriptedBoxes boxes;
        QVERIFY(InDialog({"A_BIG.NC", "B1.NC", "B2.NC", "B3.NC"}, command,
                         [&](CopyMoveDialog& dialog) { Send(dialog, Path("volume")); }));
        const QString notDone = "処理が途中で止まったため、実行されていません。";
        // The entry that failed is named by its destination path with the ENOSPC reason; each one
        // not reached is named by its source path.
        QCOMPARE(boxes.Texts(),
                 QStringList{QString(command == "c" ? "ｺﾋﾟｰ出来なかったﾌｧｲﾙがあります。"
                                                    : "移動出来なかったﾌｧｲﾙがあります。") +
                             "\n" + Path("volume/A_BIG.NC") + ": " +
                             QString::fromStdString(fileops::SystemReason(ENOSPC)) + "\n" +
                             Path("nc/B1.NC") + ": " + notDone + "\n" + Path("nc/B2.NC") + ": " +
                             notDone + "\n" + Path("nc/B3.NC") + ": " + notDone});
        QCOMPARE(boxes.boxes[0].icon, platform::MessageIcon::Stop);
        // The partial A_BIG.NC is gone from the volume.
        QCOMPARE(Files(Path("volume")), QStringList{});
        // All sources are still in nc, for the move too.
        QCOMPARE(Files(Path("nc")),
                 (QStringList{"A.NC", "A_BIG.NC", "B.NC", "B1.NC", "B2.NC", "B3.NC", "SUB"}));
    }

    // --- Files dropped on the window -----------------------------------------

    void droppedFilesAskAboutConflictsAndCountWhatArrived() {
        QVERIFY(m_fixture->Write("elsewhere/A.NC", "dropped a"));
        QVERIFY(m_fixture->Write("elsewhere/E.NC", "dropped e"));
        QVERIFY(m_fixture->Write("elsewhere/TREE/T.NC", "t"));
        // NO answers the one conflict, about A.NC.
        ScriptedBoxes boxes({platform::IDNO});
        bool askedOverProgress = false;
        boxes.onBox = [&](const platform::MessageRequest& request) {
            if (request.buttons == platform::MessageButtons::YesNoAllCancel) {
                askedOverProgress =
                    qobject_cast<fileopsui::TransferProgressDialog*>(request.owner) != nullptr;
            }
        };
        // The drop lands on the window showing nc, so nc is the destination.
        DropOn(m_window.get(), {QUrl::fromLocalFile(Path("elsewhere/A.NC")),
                                QUrl::fromLocalFile(Path("elsewhere/E.NC")),
                                QUrl::fromLocalFile(Path("elsewhere/TREE"))});
        QCOMPARE(boxes.boxes.size(), 2);
        QVERIFY(boxes.boxes[0].text.startsWith("すでに" + Path("nc/A.NC") + "が有ります。"));
        QVERIFY(askedOverProgress);
        // The count 2 is E.NC and the folder TREE, the top-level entries that arrived; the refused
        // A.NC is not counted.
        QCOMPARE(boxes.boxes[1].text, QString("2個のﾌｧｲﾙをｺﾋﾟｰしました。"));
        // OpCount in the window state holds the same count.
        QCOMPARE(m_window->state().OpCount, 2);
        QCOMPARE(ReadBytes(Path("nc/A.NC")), QByteArray("new a"));
        QCOMPARE(ReadBytes(Path("nc/TREE/T.NC")), QByteArray("t"));
        QVERIFY(Listed("E.NC"));
    }

    void aCancelledDropSaysNothing() {
        QVERIFY(m_fixture->Write("elsewhere/A.NC", "dropped a"));
        QVERIFY(m_fixture->Write("elsewhere/E.NC", "dropped e"));
        // Cancel at the first question ends the whole drop.
        ScriptedBoxes boxes({platform::IDCANCEL});
        QSignalSpy listed(m_window.get(), &app::MainWindow::FileListRefreshed);
        DropOn(m_window.get(), {QUrl::fromLocalFile(Path("elsewhere/A.NC")),
                                QUrl::fromLocalFile(Path("elsewhere/E.NC"))});
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(listed.count(), 0);
        QCOMPARE(ReadBytes(Path("nc/A.NC")), QByteArray("new a"));
        // E.NC, after A.NC in the drop, was never copied.
        QVERIFY(!QFileInfo::exists(Path("nc/E.NC")));
    }

    // --- New folder ------------------------------------------------------------

    void newFolderTakesTheFirstFreeNameAndIsEditedInPlace_data() {
        // Folders present before the new one is made.
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("made");
        QTest::newRow("first") << QStringList{} << "新規ﾌｫﾙﾀﾞ";
        QTest::newRow("third") << QStringList{"新規ﾌｫﾙﾀﾞ", "新規ﾌｫﾙﾀﾞ(2)"} << "新規ﾌｫﾙﾀﾞ(3)";
        // A gap is filled: with (3) taken but (2) free, (2) is made.
        QTest::newRow("gap") << QStringList{"新規ﾌｫﾙﾀﾞ", "新規ﾌｫﾙﾀﾞ(3)"} << "新規ﾌｫﾙﾀﾞ(2)";
    }
    void newFolderTakesTheFirstFreeNameAndIsEditedInPlace() {
        QFETCH(QStringList, existing);
        QFETCH(QString, made);
        for (const QString& name : existing)
            QVERIFY(QDir().mkpath(Path("nc/" + name)));
        // Read again so the existing folders are rows before the count is taken.
        m_window->RefreshFileList(false, false, false);
        const int rowsBefore = m_window->fileModel()->rowCount();
        auto* model = m_window->fileModel();
        ScriptedBoxes boxes;
        Trigger("tlbtnNewFd");
        QVERIFY(boxes.boxes.isEmpty());
        QVERIFY(QFileInfo(Path("nc/" + made)).isDir());
        // The new row is appended at index rowsBefore, at the end rather than in sorted place.
        QCOMPARE(model->rowCount(), rowsBefore + 1);
        const int last = rowsBefore;
        QCOMPARE(testsupport::Names(*m_window).last(), made);
        QCOMPARE(model->Text(model->Row(last), filelist::TypeColumn), QString("ﾌｧｲﾙ ﾌｫﾙﾀﾞ"));
        const QDateTime shown = QDateTime::fromString(
            model->Text(model->Row(last), filelist::ModifiedColumn), "yyyy-MM-dd hh:mm");
        // The time column shows minutes only, so a two-minute margin is allowed.
        QVERIFY(qAbs(shown.secsTo(QDateTime::currentDateTime())) < 120);
        // A folder row shows no size.
        QCOMPARE(model->Text(model->Row(last), filelist::SizeColumn), QString());
        const auto selected = m_window->SelectedRows();
        QCOMPARE(selected.size(), std::size_t{1});
        // The one selected row is the new row itself, by address.
        QCOMPARE(selected[0], &model->Row(last));
        QCOMPARE(m_window->fileList()->currentIndex().row(), last);
        // OutputName holds the full path of the made folder.
        QCOMPARE(QString::fromStdString(m_window->state().OutputName), Path("nc/" + made));
        // The name is open for editing; Esc keeps the name just made.
        const QModelIndex nameCell = model->index(last, filelist::NameColumn);
        QCOMPARE(m_window->fileList()->currentIndex(), nameCell);
        auto* editor = qobject_cast<QLineEdit*>(m_window->fileList()->indexWidget(nameCell));
        QVERIFY(editor);
        QCOMPARE(editor->text(), made);
        QTRY_VERIFY(editor->hasFocus());
        // Esc closes the editor without renaming.
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(!m_window->fileList()->indexWidget(nameCell));
        QCOMPARE(testsupport::Names(*m_window).last(), made);
        QVERIFY(QFileInfo(Path("nc/" + made)).isDir());
        QVERIFY(boxes.boxes.isEmpty());
    }

    // The edit ends with the typed name: the folder is renamed to it.
    void newFolderTakesTheTypedName() {
        Trigger("tlbtnNewFd");
        // The new row is the last one; column 0 is its name cell.
        const int last = m_window->fileModel()->rowCount() - 1;
        auto* editor = qobject_cast<QLineEdit*>(
            m_window->fileList()->indexWidget(m_window->fileModel()->index(last, 0)));
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        QTest::keyClicks(editor, "PARTS");
        QTest::keyClick(editor, Qt::Key_Return);
        // QTRY because the rename happens after the edit ends, not during the key click.
        QTRY_VERIFY(QFileInfo(Path("nc/PARTS")).isDir());
        // Renamed, not copied: the default name no longer exists.
        QVERIFY(!QFileInfo::exists(Path("nc/新規ﾌｫﾙﾀﾞ")));
        QCOMPARE(testsupport::Names(*m_window).last(), QString("PARTS"));
    }

    void newFolderWhenEveryNameIsTakenSaysSoAndAddsNoRow() {
        // Every numbered name from 1 to kLastNewFolderNumber is made, so no free name remains.
        for (int number = 1; number <= fileops::kLastNewFolderNumber; ++number) {
            QVERIFY(QDir().mkpath(
                Path("nc/" + QString::fromStdString(fileops::NewFolderName(number)))));
        }
        m_window->RefreshFileList(false, false, false);
        const int rowsBefore = m_window->fileModel()->rowCount();
        ScriptedBoxes boxes;
        Trigger("tlbtnNewFd");
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].icon, platform::MessageIcon::Stop);
        // The failure is reported with the EEXIST reason text.
        QCOMPARE(boxes.boxes[0].text, "ﾌｫﾙﾀﾞｰを作成出来ませんでした。\n" +
                                          QString::fromStdString(fileops::SystemReason(EEXIST)));
        // The model has no extra row after the failure.
        QCOMPARE(m_window->fileModel()->rowCount(), rowsBefore);
    }
};

// The tmpfs of a test lives in a mount namespace of this process alone,
// which can only be entered while the process has a single thread.
int main(int argc, char** argv) {
    {
        // Done before QApplication is made, while the process still has one thread; mounting once
        // here enters the namespace that later test mounts rely on.
        QTemporaryDir probe;
        fileops_test::ScratchTmpfs enter(QFile::encodeName(probe.filePath("m")).toStdString(),
                                         "size=64k");
    }
    QApplication app(argc, argv);
    // Fixed 96 DPI keeps widget sizes the same wherever the test runs.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    FileTransferTest test;
    // Sets the source path that QFINDTESTDATA looks in.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_file_transfer.moc"
