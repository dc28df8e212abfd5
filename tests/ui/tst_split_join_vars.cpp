// SPDX-License-Identifier: GPL-3.0-or-later
// The split, the join and the variable list in the main window, with their
// option file and history lists, driven with keys and clicks as a user would.

#include "dialog_driver.h"
#include "encoding.h"
#include "history_list.h"
#include "join_dialog.h"
#include "split_dialog.h"
#include "split_options_file.h"
#include "ui_helpers.h"
#include "variable_list_dialog.h"
#include "window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>

using testsupport::BoxRecorder;
using testsupport::DriveDialog;
using testsupport::History;
using testsupport::Items;
using testsupport::ReadBytes;
using testsupport::TypeInto;

namespace {

// Two programs, the first preceded by a header line and holding a blank line, the second opened
// with a colon instead of an O; percent lines wrap the data, and the split tests trace how each of
// these lines lands in the output files.
const QByteArray kPrograms =
    "%\r\n(HEADER)\r\nO100(PART A)\r\nG01X1.\r\n\r\n%\r\n:200\r\nX2.\r\n%\r\n";

} // namespace

// Each private slot is one test against a main window opened on the fixture's nc folder; init and
// cleanup bracket every slot, so no test sees files, settings or window state left by another.
class SplitJoinVarsTest : public QObject {
    Q_OBJECT

  private:
    // Owns the temporary folder tree and the settings files; it is replaced in each init, after
    // cleanup has already destroyed the window.
    std::unique_ptr<testsupport::WindowFixture> m_fixture;
    std::unique_ptr<app::MainWindow> m_window;

    // Resolves a name relative to the fixture's root, so "nc/A.NC" becomes the full path the
    // window and the dialogs report in their messages.
    QString Path(const QString& name) const { return m_fixture->Path(name); }
    // Gives the string that the option and history helpers take for a settings file of that name,
    // such as PATH.LST for destinations or NAME.LST for join names.
    std::string Settings(const char* name) const { return m_fixture->Bytes(name); }

    // Clears the list first, so rows left selected by an earlier step never join the selection; a
    // name the model cannot find fails the test with that name as its message.
    void Select(const QStringList& names) {
        auto* list = m_window->fileList();
        list->clearSelection();
        for (const QString& name : names) {
            const int row = m_window->fileModel()->FindName(name.toStdString());
            QVERIFY2(row >= 0, qPrintable(name));
            list->selectionModel()->select(m_window->fileModel()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Keys go to the file list as a user would press them; both cases of a letter open the same
    // command, as the b/B, k/K and n/N pairs below show.
    void Key(char key) { QTest::keyClick(m_window->fileList(), key); }

  private slots:
    // Six files end up in nc: PROGS holds two programs, NONE has no O number, A lacks a final line
    // break so a join runs its last line into the next file, C's content "old" marks whether a
    // join replaced it, and VARS holds variable references.
    void init() {
        m_fixture = std::make_unique<testsupport::WindowFixture>();
        QDir().mkpath(Path("nc/SUB"));
        QDir().mkpath(Path("nc/SUB2"));
        QVERIFY(m_fixture->Write("nc/PROGS.NC", kPrograms));
        QVERIFY(m_fixture->Write("nc/NONE.NC", "G01X1.\r\n"));
        QVERIFY(m_fixture->Write("nc/A.NC", "O1\r\nX1."));
        QVERIFY(m_fixture->Write("nc/B.NC", "O2\r\nX2.\r\n"));
        QVERIFY(m_fixture->Write("nc/C.NC", "old"));
        QVERIFY(m_fixture->Write("nc/VARS.NC",
                                 "O9010(#100)\r\n#101=#102+1\r\n#1=#[#2+1]\r\n(#500)#10000#0\r\n"
                                 "#101=#1\r\n"));
        // The window must be active before any test, or the key clicks sent to the file list would
        // not reach its shortcuts.
        m_window = m_fixture->Open(Path("nc"));
        QVERIFY(testsupport::Activate(*m_window));
    }
    void cleanup() { m_window.reset(); }

    // With every box answered yes, the split creates the missing nested folder, writes one file
    // per program and shows exactly two boxes: the folder question and the completion message.
    void splitWritesOneFilePerProgram() {
        Select({"PROGS.NC"});
        BoxRecorder recorder;
        recorder.answer = platform::IDYES;
        QVERIFY(DriveDialog<ncui::SplitDialog>(
            [&] { Key('b'); },
            [&](auto& dialog) {
                QCOMPARE(dialog.windowTitle(), QString("Ｏ番号毎分割"));
                QCOMPARE(dialog.template findChild<QLabel*>("Label1")->text(), QString("PROGS.NC"));
                QCOMPARE(dialog.template findChild<QLabel*>("Label2")->text(), QString("保存先"));
                QCOMPARE(dialog.destinationBox()->currentText(), Path("nc"));
                QVERIFY(dialog.okButton()->isEnabled());
                QVERIFY(dialog.programList()->count() == 0);
                // A relative destination is taken against the folder the window shows, so
                // "out/deep/" means nc/out/deep, and Enter acts like the OK button.
                TypeInto(dialog.destinationBox(), "out/deep/");
                QTest::keyClick(dialog.destinationBox(), Qt::Key_Return);
                QVERIFY(!dialog.isVisible());
                // After the split the list shows each program's first line in file order, and the
                // progress bar is left full.
                QCOMPARE(Items(dialog.programList()), (QStringList{"O100(PART A)", ":200"}));
                QCOMPARE(dialog.progressBar()->value(), dialog.progressBar()->maximum());
            }));
        QCOMPARE(recorder.boxes.size(), 2);
        QCOMPARE(recorder.boxes[0].text,
                 QString("ディレクトリが見つかりません。ディレクトリを作成しますか？"));
        QVERIFY(recorder.boxes[0].besideOwner);
        QCOMPARE(recorder.boxes[1].text, QString("Ｏ番号毎に分割完了しました。"));
        QCOMPARE(recorder.boxes[1].caption, QString("完了"));
        // The header line before the first O goes into the first program's file, the percent lines
        // are dropped and the blank line inside the program is kept.
        QCOMPARE(ReadBytes(Path("nc/out/deep/O100.NC")),
                 QByteArray("(HEADER)\r\nO100(PART A)\r\nG01X1.\r\n\r\n"));
        // A program opened with ":200" is saved under the name O200.NC, just as an O line would
        // be.
        QCOMPARE(ReadBytes(Path("nc/out/deep/O200.NC")), QByteArray(":200\r\nX2.\r\n"));
        // A split clears both names in the window state, whereas a join, below, sets them.
        QCOMPARE(m_window->state().SelectedName, std::string());
        QCOMPARE(m_window->state().OutputName, std::string());
        // The destination is stored exactly as typed, trailing slash included, and the new folder
        // appears in the file list once the split is done.
        QCOMPARE(History(Settings("PATH.LST")), (QStringList{"out/deep/"}));
        QVERIFY(m_window->fileModel()->FindName("out") >= 0);
    }

    void splitOptionsComeFromTheirFileAndAreSavedAtClose() {
        // The fields are in the order percentFirst, percentLast, numbered, skipEmpty, as the menu
        // check states and the field checks at the end of this test show.
        ncui::SaveSplitOptions(Settings("Div_Sub.ini"), {true, false, true, false});
        Select({"PROGS.NC"});
        BoxRecorder recorder;
        QVERIFY(DriveDialog<ncui::SplitDialog>(
            [&] { Key('B'); },
            [&](auto& dialog) {
                const auto item = [&](const char* name) {
                    return dialog.template findChild<QAction*>(name);
                };
                QStringList texts;
                for (QAction* action : dialog.template findChild<QMenu*>("Menu_options")->actions())
                    texts << (action->isSeparator() ? "-" : action->text());
                QCOMPARE(texts, (QStringList{"先頭に％付加", "末尾に％付加", "分割ﾌｧｲﾙ名に連番付加",
                                             "-", "ﾃﾞｰﾀ無し行は無効"}));
                QVERIFY(item("op_f")->isChecked());
                QVERIFY(!item("op_b")->isChecked());
                QVERIFY(item("op_n")->isChecked());
                // Triggering op_b turns it on, while triggering op_sp twice leaves it off; the
                // saved file must reflect these final states, not the loaded ones.
                item("op_b")->trigger();
                item("op_sp")->trigger();
                item("op_sp")->trigger();
                QVERIFY(item("op_b")->isChecked());
                QVERIFY(!item("op_sp")->isChecked());
                // The destination defaults to the existing nc folder, so OK writes at once without
                // a folder question.
                QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
            }));
        // The added percent goes just before the program line, after the header, and the counter
        // suffix _001, _002 follows program order.
        QCOMPARE(ReadBytes(Path("nc/O100_001.NC")),
                 QByteArray("(HEADER)\r\n%\r\nO100(PART A)\r\nG01X1.\r\n\r\n%\r\n"));
        QCOMPARE(ReadBytes(Path("nc/O200_002.NC")), QByteArray("%\r\n:200\r\nX2.\r\n%\r\n"));
        const nc::SplitOptions saved = ncui::LoadSplitOptions(Settings("Div_Sub.ini"));
        QVERIFY(saved.percentFirst && saved.percentLast && saved.numbered && !saved.skipEmpty);
    }

    // Changing an option and then pressing Button2 still writes the options file, while no program
    // file is produced.
    void optionChangeIsSavedAlsoOnCancel() {
        Select({"PROGS.NC"});
        BoxRecorder recorder;
        DriveDialog<ncui::SplitDialog>(
            [&] { Key('b'); },
            [&](auto& dialog) {
                dialog.template findChild<QAction*>("op_sp")->trigger();
                dialog.template findChild<QPushButton*>("Button2")->click();
            });
        QVERIFY(ncui::LoadSplitOptions(Settings("Div_Sub.ini")).skipEmpty);
        // Six is the number of files init wrote into nc, so nothing was added by the cancelled
        // split.
        QCOMPARE(QDir(Path("nc")).entryList(QDir::Files).size(), 6);
    }

    // SUB holds hand-edited O100.NC and O200.NC; the source has O100 twice.
    // Each is replaced only after the copy's question, one per file.
    void splitAsksBeforeReplacingAFileThatWasThere_data() {
        // Columns: the box answer, the number of replace questions expected, whether both
        // hand-edited files end up replaced, and whether the completion message still appears.
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("done");
        QTest::newRow("yes") << int(platform::IDYES) << 2 << true << true;
        QTest::newRow("no") << int(platform::IDNO) << 2 << false << true;
        QTest::newRow("yes to all") << int(platform::IDYESTOALL) << 1 << true << true;
        QTest::newRow("cancel") << int(platform::IDCANCEL) << 1 << false << false;
    }
    // The destination SUB already exists, so the only boxes are replace questions plus, unless
    // cancelled, the completion message.
    void splitAsksBeforeReplacingAFileThatWasThere() {
        QFETCH(int, answer);
        QFETCH(int, questions);
        QFETCH(bool, replaced);
        QFETCH(bool, done);
        QVERIFY(m_fixture->Write("nc/TWICE.NC", "O100\r\nX1\r\nO200\r\nX2\r\nO100\r\nX3\r\n"));
        QVERIFY(m_fixture->Write("nc/SUB/O100.NC", "hand 100"));
        QVERIFY(m_fixture->Write("nc/SUB/O200.NC", "hand 200"));
        // TWICE.NC is written after the window opened, so the list must be refreshed before Select
        // can find its row.
        m_window->RefreshFileList(false, false, false);
        Select({"TWICE.NC"});
        BoxRecorder recorder;
        recorder.answer = answer;
        QVERIFY(DriveDialog<ncui::SplitDialog>([&] { Key('b'); },
                                               [&](auto& dialog) {
                                                   TypeInto(dialog.destinationBox(), "SUB");
                                                   QTest::keyClick(dialog.destinationBox(),
                                                                   Qt::Key_Return);
                                                   // The dialog closes in every row, the cancel row
                                                   // included.
                                                   QVERIFY(!dialog.isVisible());
                                               }));
        // For example "yes to all" expects one question plus the completion message, two boxes,
        // while "cancel" expects one box only.
        QCOMPARE(recorder.boxes.size(), questions + (done ? 1 : 0));
        for (int i = 0; i < questions; ++i) {
            // Questions come in the order programs first appear, O100 before O200; the second O100
            // block never asks again.
            const QString target = Path(i == 0 ? "nc/SUB/O100.NC" : "nc/SUB/O200.NC");
            QVERIFY2(recorder.boxes[i].text.startsWith("すでに" + target +
                                                       "が有ります。\n上書きしますか？"),
                     qPrintable(recorder.boxes[i].text));
            QCOMPARE(recorder.boxes[i].caption, QString("警告"));
            QCOMPARE(recorder.boxes[i].buttons, platform::MessageButtons::YesNoAllCancel);
        }
        if (done) QCOMPARE(recorder.boxes.last().text, QString("Ｏ番号毎に分割完了しました。"));
        // Both O100 blocks land in one file, in source order, so a replaced O100.NC holds X1 and
        // then X3.
        QCOMPARE(ReadBytes(Path("nc/SUB/O100.NC")),
                 replaced ? QByteArray("O100\r\nX1\r\nO100\r\nX3\r\n") : QByteArray("hand 100"));
        QCOMPARE(ReadBytes(Path("nc/SUB/O200.NC")),
                 replaced ? QByteArray("O200\r\nX2\r\n") : QByteArray("hand 200"));
        // SUB holds only the two program files afterwards, hidden files included.
        QCOMPARE(QDir(Path("nc/SUB")).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"O100.NC", "O200.NC"}));
    }

    // Answering No to the folder question keeps the dialog open with the typed destination and an
    // enabled OK button, so the user can change it and try again.
    void splitAnsweredNoWritesNothing() {
        Select({"PROGS.NC"});
        BoxRecorder recorder;
        recorder.answer = platform::IDNO;
        DriveDialog<ncui::SplitDialog>([&] { Key('b'); },
                                       [&](auto& dialog) {
                                           TypeInto(dialog.destinationBox(), "missing");
                                           QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
                                           QVERIFY(dialog.isVisible());
                                           QVERIFY(dialog.okButton()->isEnabled());
                                           QCOMPARE(dialog.destinationBox()->currentText(),
                                                    QString("missing"));
                                       });
        QCOMPARE(recorder.boxes.size(), 1);
        QVERIFY(!QFileInfo::exists(Path("nc/missing")));
    }

    // NONE.NC has no O number, so after the folder question is answered yes a second box reports
    // that none was found, the dialog stays open and the folder "made" is not left behind.
    void splitWithoutProgramsLeavesNoFolder() {
        Select({"NONE.NC"});
        BoxRecorder recorder;
        recorder.answer = platform::IDYES;
        DriveDialog<ncui::SplitDialog>([&] { Key('b'); },
                                       [&](auto& dialog) {
                                           TypeInto(dialog.destinationBox(), "made");
                                           QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
                                           QVERIFY(dialog.isVisible());
                                       });
        QCOMPARE(recorder.boxes.size(), 2);
        QCOMPARE(recorder.boxes[1].text, QString("Ｏ番号が見つかりません。"));
        QCOMPARE(recorder.boxes[1].caption, QString("Tornwel"));
        QVERIFY(!QFileInfo::exists(Path("nc/made")));
    }

    void destinationHistoryKeepsCaseAndRefusesCharacters() {
        // The history holds an empty entry and two entries differing only in case.
        filelist::SaveHistoryFile(Settings("PATH.LST"), {"OUT", "", "keep", "out"});
        Select({"PROGS.NC"});
        BoxRecorder recorder;
        DriveDialog<ncui::SplitDialog>(
            [&] { Key('b'); },
            [&](auto& dialog) {
                QCOMPARE(dialog.destinationBox()->currentText(), QString("OUT"));
                // The box lists every stored entry as saved, the empty one and both case variants
                // included, and starts on the first.
                QCOMPARE(Items(dialog.destinationBox()), (QStringList{"OUT", "", "keep", "out"}));
                // The asterisk and the backslash are each refused with their own box and dropped,
                // so two boxes appear and the text that remains is "out".
                TypeInto(dialog.destinationBox(), "o*u\\t");
                QCOMPARE(dialog.destinationBox()->currentText(), QString("out"));
                QCOMPARE(recorder.boxes.size(), 2);
                QCOMPARE(recorder.boxes[0].text,
                         QString("この文字はフォルダー名に使えません。\n\\:,;*?<>|."));
                QCOMPARE(recorder.boxes[0].caption, QString("確認"));
                recorder.answer = platform::IDYES;
                QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
            });
        // The used entry moves to the front, an entry with the same case is dropped as a
        // duplicate, "OUT" is kept because its case differs, and the empty entry is not saved.
        QCOMPARE(History(Settings("PATH.LST")), (QStringList{"out", "OUT", "keep"}));
        QVERIFY(QFile::exists(Path("nc/out/O100.NC")));
    }

    void joinRefusesTooFewFilesAndFolders_data() {
        // One row selects a single file; the other mixes the parent entry and two folders with a
        // file, which is refused for the folders before the count is checked.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");
        QTest::newRow("one file")
            << QStringList{"A.NC"}
            << "ﾌｧｲﾙ（ﾌｫﾙﾀﾞ）を選択して下さい。\nﾌｧｲﾙを２つ以上選択してください。";
        QTest::newRow("folders") << QStringList{"..", "SUB", "SUB2", "A.NC"}
                                 << "ﾌｫﾙﾀﾞが選択されています。\nﾌｫﾙﾀﾞは不可ですので中止します。";
    }
    void joinRefusesTooFewFilesAndFolders() {
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        Select(rows);
        BoxRecorder recorder;
        // The join command shows only a box here; no dialog opens.
        QVERIFY(!DriveDialog<QDialog>([&] { Key('k'); }, [](QDialog&) {}));
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].text, message);
        QCOMPARE(recorder.boxes[0].caption, QString("確認"));
    }

    void joinWritesTheFilesInListOrder() {
        // Selected as B then A, the files are listed and joined as A then B, in the order of the
        // file list, not the order they were selected.
        Select({"B.NC", "A.NC"});
        BoxRecorder recorder;
        QVERIFY(DriveDialog<ncui::JoinDialog>(
            [&] { Key('K'); },
            [&](auto& dialog) {
                QCOMPARE(dialog.windowTitle(), QString("ﾌｧｲﾙ結合"));
                QCOMPARE(Items(dialog.fileList()), (QStringList{"A.NC", "B.NC"}));
                QCOMPARE(dialog.fileList()->focusPolicy(), Qt::ClickFocus);
                // OK stays disabled while the name is empty.
                QVERIFY(!dialog.okButton()->isEnabled());
                // Only the asterisk is refused, with one box; the slash is kept, as the remaining
                // text shows.
                QTest::keyClicks(dialog.nameBox(), "sub/ALL*.NC");
                QCOMPARE(recorder.boxes.size(), 1);
                QCOMPARE(recorder.boxes[0].text,
                         QString("この文字はファイル名に使えません。\n\\:,;*?<>|."));
                QCOMPARE(dialog.nameBox()->currentText(), QString("sub/ALL.NC"));
                TypeInto(dialog.nameBox(), "ALL.NC");
                QTest::keyClick(dialog.nameBox(), Qt::Key_Return);
                QVERIFY(!dialog.isVisible());
            }));
        // Files are joined byte for byte with nothing added between them, so A's last line "X1."
        // without a line break runs straight into "O2".
        QCOMPARE(ReadBytes(Path("nc/ALL.NC")), QByteArray("O1\r\nX1.O2\r\nX2.\r\n"));
        QCOMPARE(recorder.boxes.last().text, QString("ファイル結合完了しました。"));
        // After a join the window selects the new file by its full path and records the last
        // joined file, B.NC, as the output name.
        QCOMPARE(m_window->state().SelectedName, Path("nc/ALL.NC").toStdString());
        QCOMPARE(m_window->state().OutputName, std::string("B.NC"));
        QCOMPARE(History(Settings("NAME.LST")), (QStringList{"ALL.NC"}));
        QVERIFY(m_window->fileModel()->FindName("ALL.NC") >= 0);
    }

    // "ALL.NC.OLD" in the history and "ALL.NC" typed: the entry is offered,
    // and Enter joins into the name as typed.
    void joinNameIsTakenAsTyped() {
        // The stored name is longer than the one typed below, so the completer offers it while the
        // user types.
        filelist::SaveHistoryFile(Settings("NAME.LST"), {"ALL.NC.OLD"});
        Select({"A.NC", "B.NC"});
        BoxRecorder recorder;
        QVERIFY(DriveDialog<ncui::JoinDialog>([&] { Key('k'); },
                                              [&](auto& dialog) {
                                                  QComboBox* box = dialog.nameBox();
                                                  // Typing goes through the real keyboard into the
                                                  // focused box, so the name box must hold focus
                                                  // first.
                                                  QTRY_VERIFY(box->hasFocus());
                                                  box->lineEdit()->clear();
                                                  testsupport::TypeAtKeyboard("ALL.NC");
                                                  QTRY_COMPARE(testsupport::Offered(box),
                                                               QStringList{"ALL.NC.OLD"});
                                                  // Enter joins into the typed name rather than the
                                                  // offered entry; the new name then goes to the front
                                                  // of the history, ahead of the old one.
                                                  testsupport::PressAtKeyboard(Qt::Key_Return);
                                                  QVERIFY(!dialog.isVisible());
                                              }));
        QCOMPARE(ReadBytes(Path("nc/ALL.NC")), QByteArray("O1\r\nX1.O2\r\nX2.\r\n"));
        QVERIFY(!QFileInfo::exists(Path("nc/ALL.NC.OLD")));
        QCOMPARE(History(Settings("NAME.LST")), (QStringList{"ALL.NC", "ALL.NC.OLD"}));
    }

    void joinAsksBeforeReplacing_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("yes") << int(platform::IDYES) << QByteArray("O1\r\nX1.O2\r\nX2.\r\n");
        QTest::newRow("no") << int(platform::IDNO) << QByteArray("old");
    }
    void joinAsksBeforeReplacing() {
        QFETCH(int, answer);
        QFETCH(QByteArray, content);
        // The name box starts on the first history entry, C.NC, which already exists with content
        // "old".
        filelist::SaveHistoryFile(Settings("NAME.LST"), {"C.NC", "X.NC"});
        Select({"A.NC", "B.NC"});
        BoxRecorder recorder;
        recorder.answer = answer;
        DriveDialog<ncui::JoinDialog>([&] { Key('k'); },
                                      [&](auto& dialog) {
                                          QCOMPARE(dialog.nameBox()->currentText(),
                                                   QString("C.NC"));
                                          QVERIFY(dialog.okButton()->isEnabled());
                                          QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
                                          // Yes replaces the file and closes the dialog; No keeps
                                          // the dialog open, and in both rows OK ends up disabled.
                                          QCOMPARE(dialog.isVisible(), answer == platform::IDNO);
                                          QVERIFY(!dialog.okButton()->isEnabled());
                                      });
        // The replace question names the target by its full path.
        QCOMPARE(recorder.boxes[0].text,
                 QString("すでに%1が有ります。\n上書きしますか？").arg(Path("nc/C.NC")));
        QCOMPARE(ReadBytes(Path("nc/C.NC")), content);
    }

    void joinIntoOneOfItsFilesIsRefused() {
        Select({"A.NC", "B.NC"});
        BoxRecorder recorder;
        recorder.answer = platform::IDYES;
        DriveDialog<ncui::JoinDialog>([&] { Key('k'); },
                                      [&](auto& dialog) {
                                          // "./B.NC" names the same file as the selected B.NC, so
                                          // the join is refused even though a first box was
                                          // answered yes.
                                          TypeInto(dialog.nameBox(), "./B.NC");
                                          QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
                                          QVERIFY(dialog.isVisible());
                                      });
        QCOMPARE(recorder.boxes.size(), 2);
        QCOMPARE(recorder.boxes[1].text, QString("この結合ﾌｧｲﾙ名は選択したﾌｧｲﾙに存在します。"));
        QCOMPARE(recorder.boxes[1].caption, QString("確認"));
        // B.NC keeps its original bytes, so nothing was written before the refusal.
        QCOMPARE(ReadBytes(Path("nc/B.NC")), QByteArray("O2\r\nX2.\r\n"));
    }

    // From VARS.NC the lists are de-duplicated and sorted: #0, #1 and #2 are local, #101, #102 and
    // #500 common, #10000 other, and #[#2+1] yields the "#[数式]" entry plus #2; #100 on the O line
    // does not appear, while #500 in the later parentheses does.
    void variableListShowsFourKindsAndSavesThem() {
        Select({"VARS.NC"});
        BoxRecorder recorder;
        QVERIFY(DriveDialog<ncui::VariableListDialog>(
            [&] { Key('n'); },
            [&](auto& dialog) {
                QCOMPARE(dialog.windowTitle(), QString("変数番号リスト"));
                QStringList tabs;
                for (int i = 0; i < dialog.tabs()->count(); ++i)
                    tabs << dialog.tabs()->tabText(i);
                QCOMPARE(tabs, (QStringList{"ﾛｰｶﾙ変数", "ｺﾓﾝ変数", "ｼｽﾃﾑ変数", "その他"}));
                // Before Make is pressed every count reads zero and Save is disabled; Make has
                // focus and is disabled once it has run.
                QCOMPARE(dialog.countLabel(0)->text(), QString("ローカル変数= 0"));
                QVERIFY(!dialog.saveButton()->isEnabled());
                QTRY_VERIFY(dialog.makeButton()->hasFocus());
                QTest::mouseClick(dialog.makeButton(), Qt::LeftButton);
                QVERIFY(!dialog.makeButton()->isEnabled());
                QCOMPARE(Items(dialog.list(0)), (QStringList{"#0", "#1", "#2"}));
                QCOMPARE(Items(dialog.list(1)), (QStringList{"#101", "#102", "#500"}));
                QCOMPARE(Items(dialog.list(2)), QStringList{});
                QCOMPARE(Items(dialog.list(3)), (QStringList{"#10000", "#[数式]"}));
                QCOMPARE(dialog.countLabel(1)->text(), QString("コモン変数= 3"));
                QCOMPARE(dialog.countLabel(3)->text(), QString("その他変数= 2"));
                QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
                QVERIFY(!dialog.isVisible());
            }));
        // The saved file is named with a prefix before the source name, sits beside the source and
        // is written in the settings encoding, hence the conversion before comparing.
        const std::string saved =
            platform::FromSettingsEncoding(ReadBytes(Path("nc/変数VARS.NC")).toStdString());
        // Each group starts with its count line and is followed by its entries, so the empty
        // system group still writes its header with zero.
        QCOMPARE(saved, std::string("ローカル変数= 3\r\n#0\r\n#1\r\n#2\r\nコモン変数= 3\r\n#101\r\n"
                                    "#102\r\n#500\r\nシステム変数= 0\r\nその他変数= 2\r\n#10000\r\n"
                                    "#[数式]\r\n"));
        // The completion box gives the full path of the new file, which the file list then shows.
        QCOMPARE(recorder.boxes.last().text,
                 QString("変数リストを作成しました。\nファイル名は %1です。")
                     .arg(Path("nc/変数VARS.NC")));
        QVERIFY(m_window->fileModel()->FindName("変数VARS.NC") >= 0);
    }

    // Running the command a second time starts with emptied lists, zero counts and Make enabled
    // again, not with the results of the first run.
    void variableListsAreEmptiedWhenTheCommandStartsAgain() {
        Select({"VARS.NC"});
        BoxRecorder recorder;
        DriveDialog<ncui::VariableListDialog>(
            [&] { Key('n'); },
            [&](auto& dialog) { QTest::mouseClick(dialog.makeButton(), Qt::LeftButton); });
        DriveDialog<ncui::VariableListDialog>([&] { Key('N'); },
                                              [&](auto& dialog) {
                                                  QVERIFY(dialog.makeButton()->isEnabled());
                                                  QCOMPARE(dialog.list(1)->count(), 0);
                                                  QCOMPARE(dialog.countLabel(1)->text(),
                                                           QString("コモン変数= 0"));
                                              });
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this source file.
QTEST_MAIN(SplitJoinVarsTest)
#include "tst_split_join_vars.moc"
