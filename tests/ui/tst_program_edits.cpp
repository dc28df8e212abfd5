// SPDX-License-Identifier: GPL-3.0-or-later
// Renumbering and clean-up in the main window: the menu items, the selection
// checks and file-form question they share with the conversions, their
// dialogs and options kept in the settings file, and the completion box with
// the report's warnings.

#include "clean_up_dialog.h"
#include "dialog_driver.h"
#include "renumber_dialog.h"
#include "ui_helpers.h"
#include "window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>

using testsupport::BoxRecorder;
using testsupport::DriveDialog;
using testsupport::ReadBytes;

namespace {

// Program number, a comment line, block N5, an unnumbered block with a comment, and N7 whose M99
// P5 jumps back to N5, so renumbering must also rewrite the jump target.
const QByteArray kPart = "O1000\r\n(PART)\r\nN5 G01 x1\r\nG0 (A)\r\nN7 M99 P5\r\n";

// Reads the text of a dialog label found by its object name.
QString Text(const QWidget* dialog, const char* label) {
    return dialog->findChild<QLabel*>(label)->text();
}

// Builds count lines GOTO1000, GOTO1001 and so on, none of which has a matching sequence number,
// so 25 lines give 25 missing-jump warnings, more than the completion box lists.
QByteArray ManyMissingJumps(int count) {
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "GOTO" + QByteArray::number(1000 + i) + "\r\n";
    return text;
}

} // namespace

// In init each test gets a new fixture holding the nc folder and a window opened on it and made
// active; cleanup destroys the window before the next init runs.
class ProgramEditsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<testsupport::WindowFixture> m_fixture;
    std::unique_ptr<app::MainWindow> m_window;

    QString Path(const QString& name) const { return m_fixture->Path(name); }
    // Selects only the row whose name matches, through the same SelectOnlyItem call the
    // main-window tests check.
    void SelectOnly(const QString& name) {
        m_window->SelectOnlyItem(m_window->fileModel()->FindName(name.toStdString()));
    }
    void Trigger(const char* item) {
        QAction* action = m_window->findChild<QAction*>(item);
        // QVERIFY returns from this helper only; the test is still marked failed, but the caller
        // goes on.
        QVERIFY(action);
        action->trigger();
    }

  private slots:
    void init() {
        m_fixture = std::make_unique<testsupport::WindowFixture>();
        QDir().mkpath(Path("nc/SUB"));
        QVERIFY(m_fixture->Write("nc/PART.NC", kPart));
        QVERIFY(m_fixture->Write("nc/EMPTY.NC", ""));
        // EMPTY.NC drives the file-form question, and MANY.NC drives the cap on listed warnings.
        QVERIFY(m_fixture->Write("nc/MANY.NC", ManyMissingJumps(25)));
        m_window = m_fixture->Open(Path("nc"));
        QVERIFY(testsupport::Activate(*m_window));
    }
    void cleanup() { m_window.reset(); }

    // The two edits follow the six conversions, before the preview's group.
    void itemsFollowTheConversions() {
        auto* menu = m_window->findChild<QMenu*>("Menu_convert");
        QVERIFY(menu);
        QStringList names;
        QStringList captions;
        for (QAction* action : menu->actions()) {
            names << action->objectName();
            captions << action->text();
        }
        // The renumber item sits at index 6, right after the variable-list item, with clean-up
        // right after it; mid(first - 1, 3) checks all three neighbours at once.
        const qsizetype first = names.indexOf("Menu_renumber");
        QCOMPARE(first, qsizetype{6});
        QCOMPARE(names.mid(first - 1, 3),
                 (QStringList{"Menu_lst", "Menu_renumber", "Menu_cleanup"}));
        QCOMPARE(captions.mid(first, 2), (QStringList{"ｼｰｹﾝｽ番号振り直し", "ﾌﾟﾛｸﾞﾗﾑ整理"}));
    }

    // Gives each of the two edits two rows, one with two files and one with the folder selected,
    // each expecting its own message: four rows in all.
    void selectionChecks_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");
        const QString several = "ﾌｧｲﾙを選択して下さい。\n(複数のﾌｧｲﾙ選択は不可です。)";
        const QString folder = "ﾌｧｲﾙを選択して下さい。\n(ﾌｫﾙﾀﾞ選択は不可です。)";
        for (const char* item : {"Menu_renumber", "Menu_cleanup"}) {
            const QByteArray name(item);
            QTest::newRow(name + " two files")
                << QString(item) << QStringList{"PART.NC", "MANY.NC"} << several;
            QTest::newRow(name + " folder") << QString(item) << QStringList{"SUB"} << folder;
        }
    }
    void selectionChecks() {
        QFETCH(QString, item);
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        auto* list = m_window->fileList();
        // Clears first and then adds each named row, so the selection is exactly the listed rows.
        list->clearSelection();
        for (const QString& name : rows) {
            list->selectionModel()->select(
                m_window->fileModel()->index(m_window->fileModel()->FindName(name.toStdString()),
                                             0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        BoxRecorder recorder;
        const QByteArray name = item.toLatin1();
        // DriveDialog returns whether a dialog of the type appeared; false together with a single
        // box means the check stopped the edit before any dialog, and no output file is written.
        QVERIFY(!DriveDialog<QDialog>([&] { Trigger(name.constData()); }, [](QDialog&) {}));
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].text, message);
        QCOMPARE(recorder.boxes[0].caption, QString("確認"));
        QVERIFY(!QFile::exists(Path("nc/PART_R.NC")));
        QVERIFY(!QFile::exists(Path("nc/PART_C.NC")));
    }

    // Checks the dialog's defaults, sets start 100, step 5 and width 4, and confirms the copy, the
    // completion box and that the options persist.
    void renumberWritesTheCopyAndKeepsItsOptions() {
        SelectOnly("PART.NC");
        BoxRecorder recorder;
        const bool shown = DriveDialog<ncui::RenumberDialog>(
            [&] { Trigger("Menu_renumber"); },
            [&](ncui::RenumberDialog& dialog) {
                QCOMPARE(dialog.windowTitle(), QString("ｼｰｹﾝｽ番号振り直し"));
                QCOMPARE(Text(&dialog, "Label2"), QString("変換前:PART.NC"));
                QCOMPARE(Text(&dialog, "Label3"), QString("変換後:PART_R.NC"));
                QCOMPARE(testsupport::Items(dialog.modeBox()),
                         (QStringList{"全ﾌﾞﾛｯｸに付ける", "番号付きﾌﾞﾛｯｸのみ", "番号を削除"}));
                QCOMPARE(dialog.modeBox()->currentIndex(), 0);
                QCOMPARE(dialog.startBox()->value(), 10);
                QCOMPARE(dialog.stepBox()->value(), 10);
                QCOMPARE(dialog.widthBox()->text(), QString("自動"));
                QVERIFY(dialog.restartBox()->isChecked());
                dialog.startBox()->setValue(100);
                dialog.stepBox()->setValue(5);
                dialog.widthBox()->setValue(4);
                QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
                QVERIFY(!dialog.isVisible());
                // After OK the dialog is hidden and its progress bar has reached its maximum.
                QCOMPARE(dialog.progressBar()->value(), dialog.progressBar()->maximum());
            });
        QVERIFY(shown);
        // Worked trace of mode 0 with start 100, step 5 and width 4: N5 becomes N0100, the
        // unnumbered G0 block gets N0105, N7 becomes N0110, and P5 follows its target to P0100;
        // the O line and the comment line stay unnumbered.
        QCOMPARE(ReadBytes(Path("nc/PART_R.NC")),
                 QByteArray("O1000\r\n(PART)\r\nN0100 G01 x1\r\nN0105 G0 (A)\r\n"
                            "N0110 M99 P0100\r\n"));
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].caption, QString("完了"));
        QCOMPARE(recorder.boxes[0].icon, platform::MessageIcon::Information);
        QCOMPARE(recorder.boxes[0].text,
                 QString("ｼｰｹﾝｽ番号を振り直しました。\n変換ファイル名は PART_R.NCです。"));
        QVERIFY(m_window->fileModel()->FindName("PART_R.NC") >= 0);

        // The options are shown again next time and kept in the settings file.
        DriveDialog<ncui::RenumberDialog>([&] { Trigger("Menu_renumber"); },
                                          [&](ncui::RenumberDialog& dialog) {
                                              QCOMPARE(dialog.startBox()->value(), 100);
                                              QCOMPARE(dialog.widthBox()->value(), 4);
                                              dialog.modeBox()->setCurrentIndex(2);
                                              QVERIFY(!dialog.startBox()->isEnabled());
                                              dialog.reject();
                                          });
        QCOMPARE(m_window->state().Renumber.Mode, 0);
        QVERIFY(m_window->close());
        app::MainState saved;
        // LoadSettings reads the file written by close into a fresh state, so the values checked
        // come from disk.
        app::LoadSettings(m_fixture->SettingsPath(), saved);
        QCOMPARE(saved.Renumber.Start, 100);
        QCOMPARE(saved.Renumber.Step, 5);
        QCOMPARE(saved.Renumber.Width, 4);
        QVERIFY(saved.Renumber.Restart);
    }

    // In mode 2 numbers are removed, but N5 stays because M99 P5 jumps to it, and the box appends
    // one warning naming the third line of the file and N5.
    void removeModeReportsTheKeptTarget() {
        SelectOnly("PART.NC");
        m_window->state().Renumber.Mode = 2;
        BoxRecorder recorder;
        DriveDialog<ncui::RenumberDialog>(
            [&] { Trigger("Menu_renumber"); },
            [&](ncui::RenumberDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); });
        QCOMPARE(ReadBytes(Path("nc/PART_R.NC")),
                 QByteArray("O1000\r\n(PART)\r\nN5 G01 x1\r\nG0 (A)\r\nM99 P5\r\n"));
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].text,
                 QString("ｼｰｹﾝｽ番号を振り直しました。\n変換ファイル名は PART_R.NCです。\n\n"
                         "注意 1件:\n3行目: 飛び先のｼｰｹﾝｽ番号を残しました: N5"));
    }

    void completionListsTheFirstTwentyWarnings() {
        SelectOnly("MANY.NC");
        BoxRecorder recorder;
        DriveDialog<ncui::RenumberDialog>(
            [&] { Trigger("Menu_renumber"); },
            [&](ncui::RenumberDialog& dialog) { dialog.okButton()->click(); });
        QCOMPARE(recorder.boxes.size(), 1);
        const QStringList lines = recorder.boxes[0].text.split('\n');
        // The text has the message, the file name, a blank line and the count line, then only 20
        // of the 25 warnings, so 24 lines in all, with the count line at index 3.
        QCOMPARE(lines.size(), 4 + 20);
        QCOMPARE(lines[3], QString("注意 25件（最初の20件）:"));
        QCOMPARE(lines[4], QString("1行目: 飛び先のｼｰｹﾝｽ番号がありません: GOTO1000"));
        QCOMPARE(lines.last(), QString("20行目: 飛び先のｼｰｹﾝｽ番号がありません: GOTO1019"));
    }

    void cleanUpWritesTheCopyAndKeepsItsOptions() {
        SelectOnly("PART.NC");
        BoxRecorder recorder;
        const bool shown = DriveDialog<ncui::CleanUpDialog>(
            [&] { Trigger("Menu_cleanup"); },
            [&](ncui::CleanUpDialog& dialog) {
                QCOMPARE(dialog.windowTitle(), QString("ﾌﾟﾛｸﾞﾗﾑ整理"));
                QCOMPARE(Text(&dialog, "Label3"), QString("変換後:PART_C.NC"));
                QCOMPARE(dialog.controlBox()->text(), QString("制御ｺｰﾄﾞ削除"));
                QVERIFY(dialog.controlBox()->isChecked());
                QVERIFY(!dialog.commentsBox()->isChecked());
                QCOMPARE(testsupport::Items(dialog.blanksBox()),
                         (QStringList{"そのまま", "削除", "ﾜｰﾄﾞ間に１つ"}));
                QCOMPARE(testsupport::Items(dialog.lineEndsBox()),
                         (QStringList{"そのまま", "CR+LF", "LF"}));
                // Space toggles the check boxes as a key press would, turning comment removal and
                // upper case on.
                QTest::keyClick(dialog.commentsBox(), Qt::Key_Space);
                QTest::keyClick(dialog.upperBox(), Qt::Key_Space);
                dialog.blanksBox()->setCurrentIndex(1);
                dialog.lineEndsBox()->setCurrentIndex(2);
                QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
            });
        QVERIFY(shown);
        // Trace: the comment-only line disappears, the G0 block loses "(A)", blanks go, x becomes
        // X, and each line ends with LF only.
        QCOMPARE(ReadBytes(Path("nc/PART_C.NC")), QByteArray("O1000\nN5G01X1\nG0\nN7M99P5\n"));
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].text,
                 QString("ﾌﾟﾛｸﾞﾗﾑを整理しました。\n変換ファイル名は PART_C.NCです。"));
        const app::CleanSettings& kept = m_window->state().Clean;
        // The dialog leaves control-code removal on and number handling off, and the state keeps
        // the choices made.
        QVERIFY(kept.Comments && kept.UpperCase && kept.ControlBytes && !kept.Numbers);
        QCOMPARE(kept.Blanks, 1);
        QCOMPARE(kept.LineEnds, 2);
        QVERIFY(m_window->close());
        app::MainState saved;
        app::LoadSettings(m_fixture->SettingsPath(), saved);
        QVERIFY(saved.Clean.Comments && saved.Clean.UpperCase);
        QCOMPARE(saved.Clean.LineEnds, 2);
    }

    void emptyFileAsksItsFormFirst() {
        SelectOnly("EMPTY.NC");
        BoxRecorder recorder;
        // The file-form question is answered yes, so the dialog still opens; that warning plus the
        // completion box make two boxes, and the output of an empty file stays empty.
        recorder.answer = platform::IDYES;
        const bool shown = DriveDialog<ncui::CleanUpDialog>(
            [&] { Trigger("Menu_cleanup"); },
            [&](ncui::CleanUpDialog& dialog) { dialog.okButton()->click(); });
        QVERIFY(shown);
        QCOMPARE(recorder.boxes.size(), 2);
        QCOMPARE(recorder.boxes[0].caption, QString("警告"));
        QVERIFY(QFile::exists(Path("nc/EMPTY_C.NC")));
        QCOMPARE(ReadBytes(Path("nc/EMPTY_C.NC")), QByteArray());
    }
};

// QTEST_MAIN supplies main with a QApplication, and the moc include follows from declaring the
// Q_OBJECT class here.
QTEST_MAIN(ProgramEditsTest)
#include "tst_program_edits.moc"
