// SPDX-License-Identifier: GPL-3.0-or-later
// The conversions of one file in the main window: the selection checks, the
// file-form question, the dialogs of axis doubling and decimal points, and
// their passes, driven with keys and clicks as a user would.

#include "axis_doubling_dialog.h"
#include "decimal_dialog.h"
#include "dialog_driver.h"
#include "encoding.h"
#include "join_dialog.h"
#include "split_dialog.h"
#include "ui_helpers.h"
#include "variable_list_dialog.h"
#include "window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <cerrno>
#include <cstring>

using testsupport::BoxRecorder;
using testsupport::DriveDialog;
using testsupport::ReadBytes;

namespace {

// O1000 and G01 use letters of the default kept set. X1000, Y-250, F100, N10 and Z2 are whole
// numbers for the passes to scale, and X1.5 already has a point. The expected outputs below all
// derive from these values.
const QByteArray kPart = "O1000\r\nG01X1000Y-250F100\r\nN10X1.5Z2\r\n";

QString Text(const QWidget* dialog, const char* label) {
    return dialog->findChild<QLabel*>(label)->text();
}

} // namespace

// Each test starts from init's folder nc, with one subfolder and four NC files, and the window
// open on it. Commands are started with keys on the file list, and BoxRecorder answers and records
// the message boxes they show.
class ConversionsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<testsupport::WindowFixture> m_fixture;
    std::unique_ptr<app::MainWindow> m_window;

    QString Path(const QString& name) const { return m_fixture->Path(name); }

    // Replaces the selection with exactly the named rows, none for an empty list. A name without a
    // row fails the test step.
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
    void SelectOnly(const QString& name) {
        m_window->SelectOnlyItem(m_window->fileModel()->FindName(name.toStdString()));
    }
    // Commands are started by key clicks on the file list, the way a user would press them there.
    void Key(char key) { QTest::keyClick(m_window->fileList(), key); }
    // Lists only files, hidden ones included, sorted by name, so SUB is left out. Comparing this
    // list shows whether any output file was written.
    QStringList FolderFiles() const {
        return QDir(Path("nc")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

  private slots:
    void init() {
        m_fixture = std::make_unique<testsupport::WindowFixture>();
        QDir().mkpath(Path("nc/SUB"));
        // PART.NC converts cleanly and BAD.NC holds "X1-2", which no pass can read as a number.
        // EMPTY.NC has no bytes, and NUL.NC begins with a NUL byte.
        QVERIFY(m_fixture->Write("nc/PART.NC", kPart));
        QVERIFY(m_fixture->Write("nc/BAD.NC", "G01X1-2\r\n"));
        QVERIFY(m_fixture->Write("nc/EMPTY.NC", ""));
        // The size 10 is passed so that the byte array keeps the leading NUL instead of ending at
        // it.
        QVERIFY(m_fixture->Write("nc/NUL.NC", QByteArray("\0\r\nX1000\r\n", 10)));
        m_window = m_fixture->Open(Path("nc"));
        QVERIFY(testsupport::Activate(*m_window));
    }
    void cleanup() { m_window.reset(); }

    void singleFileCommandsRefuseOtherSelections_data() {
        QTest::addColumn<char>("key");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");
        const QString several = "ﾌｧｲﾙを選択して下さい。\n(複数のﾌｧｲﾙ選択は不可です。)";
        const QString folder = "ﾌｧｲﾙを選択して下さい。\n(ﾌｫﾙﾀﾞ選択は不可です。)";
        // Each single-file command key gets four refused selections. Two files or no file give one
        // message, and the ".." row or a folder gives the other. The row names begin with the key.
        for (const char key : {'h', 'B', 'i', 'J', 'n'}) {
            const QByteArray name(1, key);
            QTest::newRow(name + " two files")
                << key << QStringList{"PART.NC", "BAD.NC"} << several;
            QTest::newRow(name + " nothing") << key << QStringList{} << several;
            QTest::newRow(name + " parent") << key << QStringList{".."} << folder;
            QTest::newRow(name + " folder") << key << QStringList{"SUB"} << folder;
        }
    }
    void singleFileCommandsRefuseOtherSelections() {
        QFETCH(char, key);
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        Select(rows);
        BoxRecorder recorder;
        // BoxRecorder takes the refusal message, so no dialog of the command may appear. The empty
        // step is never run when shown is false.
        const bool shown = DriveDialog<QDialog>([&] { Key(key); }, [](QDialog&) {});
        QVERIFY(!shown);
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].text, message);
        QCOMPARE(recorder.boxes[0].caption, QString("確認"));
        QCOMPARE(recorder.boxes[0].icon, platform::MessageIcon::Stop);
        // The folder still holds just the four starting files.
        QCOMPARE(FolderFiles(), (QStringList{"BAD.NC", "EMPTY.NC", "NUL.NC", "PART.NC"}));
    }

    void insertionWritesTheFileBesideItsSource() {
        SelectOnly("PART.NC");
        BoxRecorder recorder;
        // The dialog opens with its defaults: the kept letters ONGMSDHTP, the unit "1 -> 0.001"
        // out of six, and the source and output names.
        const bool shown = DriveDialog<ncui::DecimalDialog>(
            [&] { Key('i'); },
            [&](auto& dialog) {
                QCOMPARE(dialog.windowTitle(), QString("小数点付きに変換"));
                QCOMPARE(Text(&dialog, "Label2"), QString("変換前:PART.NC"));
                QCOMPARE(Text(&dialog, "Label3"), QString("変換後:PART_S.NC"));
                QCOMPARE(Text(&dialog, "Label1"), QString("変換しないｱﾄﾞﾚｽ"));
                QCOMPARE(Text(&dialog, "Label4"), QString("変換タイプ"));
                QCOMPARE(dialog.letterBox()->text(), QString("ONGMSDHTP"));
                QCOMPARE(dialog.unitBox()->currentText(), QString("1 -> 0.001"));
                QCOMPARE(dialog.unitBox()->count(), 6);
                QVERIFY(dialog.okButton()->isEnabled());
                QTRY_VERIFY(dialog.letterBox()->hasFocus());
                // Return in the letter box presses OK. By the time keyClick returns, the dialog
                // has closed and the progress bar stands at its maximum, so the pass finished
                // before control came back.
                QTest::keyClick(dialog.letterBox(), Qt::Key_Return);
                QVERIFY(!dialog.isVisible());
                QCOMPARE(dialog.progressBar()->value(), dialog.progressBar()->maximum());
            });
        QVERIFY(shown);
        // With 1 -> 0.001 each whole number of a converted letter gets three places: X1000 becomes
        // X1.000, Y-250 becomes Y-0.250, F100 becomes F0.100 and Z2 becomes Z0.002. N10 is kept
        // and X1.5 already has a point.
        QCOMPARE(ReadBytes(Path("nc/PART_S.NC")),
                 QByteArray("O1000\r\nG01X1.000Y-0.250F0.100\r\nN10X1.5Z0.002\r\n"));
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].caption, QString("完了"));
        QCOMPARE(recorder.boxes[0].icon, platform::MessageIcon::Information);
        QCOMPARE(recorder.boxes[0].text,
                 QString("小数点付きに変換しました。\n変換ファイル名は PART_S.NCです。"));
        // The output is listed at once, while the selection stays on the source alone.
        QVERIFY(m_window->fileModel()->FindName("PART_S.NC") >= 0);
        const auto rows = m_window->SelectedRows();
        QCOMPARE(rows.size(), std::size_t{1});
        QCOMPARE(rows[0]->name, std::string("PART.NC"));
        QCOMPARE(FolderFiles(),
                 (QStringList{"BAD.NC", "EMPTY.NC", "NUL.NC", "PART.NC", "PART_S.NC"}));
    }

    void insertionKeepsTheTypedLettersAndUnit() {
        SelectOnly("PART.NC");
        BoxRecorder recorder;
        DriveDialog<ncui::DecimalDialog>([&] { Key('I'); },
                                         [&](auto& dialog) {
                                             // Typing "gx5" over the kept letters gives "GX":
                                             // letters are raised to upper case, and the digit is
                                             // refused with one box.
                                             dialog.letterBox()->selectAll();
                                             QTest::keyClicks(dialog.letterBox(), "gx5");
                                             QCOMPARE(dialog.letterBox()->text(), QString("GX"));
                                             QCOMPARE(recorder.boxes.size(), 1);
                                             QCOMPARE(recorder.boxes[0].text,
                                                      QString("この文字は変更できません。\n"));
                                             QCOMPARE(recorder.boxes[0].caption, QString("確認"));
                                             // Unit index 0 gives one place: Y-250 becomes Y-25.0,
                                             // F100 F10.0 and Z2 Z0.2. N10 becomes N1.0 because N
                                             // is no longer kept, while X is kept and stays X1000.
                                             dialog.unitBox()->setCurrentIndex(0);
                                             QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
                                         });
        QCOMPARE(ReadBytes(Path("nc/PART_S.NC")),
                 QByteArray("O1000\r\nG01X1000Y-25.0F10.0\r\nN1.0X1.5Z0.2\r\n"));
        // The typed letters become the state's NoChgChar and are written to the settings at close,
        // as the reload checks.
        QCOMPARE(m_window->state().NoChgChar, std::string("GX"));
        QVERIFY(m_window->close());
        app::MainState saved;
        app::LoadSettings(m_fixture->SettingsPath(), saved);
        QCOMPARE(saved.NoChgChar, std::string("GX"));
    }

    void emptyLetterBoxDisablesOk() {
        SelectOnly("PART.NC");
        BoxRecorder recorder;
        DriveDialog<ncui::DecimalDialog>([&] { Key('j'); },
                                         [&](auto& dialog) {
                                             // With the letter box empty, OK is disabled and
                                             // Return leaves the dialog open. One typed letter
                                             // enables OK again.
                                             dialog.letterBox()->selectAll();
                                             QTest::keyClick(dialog.letterBox(), Qt::Key_Backspace);
                                             QVERIFY(!dialog.okButton()->isEnabled());
                                             QTest::keyClick(dialog.letterBox(), Qt::Key_Return);
                                             QVERIFY(dialog.isVisible());
                                             QTest::keyClicks(dialog.letterBox(), "o");
                                             QVERIFY(dialog.okButton()->isEnabled());
                                         });
        // No box came up and no output was written. DriveDialog closes the dialog after the step.
        QVERIFY(recorder.boxes.isEmpty());
        QVERIFY(!QFile::exists(Path("nc/PART_N.NC")));
    }

    void invalidNumberWritesNothingAndWaitsForNewInput() {
        SelectOnly("BAD.NC");
        BoxRecorder recorder;
        DriveDialog<ncui::DecimalDialog>(
            [&] { Key('i'); },
            [&](auto& dialog) {
                QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
                QVERIFY(dialog.isVisible());
                QCOMPARE(recorder.boxes.size(), 1);
                QCOMPARE(recorder.boxes[0].text,
                         QString("'1-2' は浮動小数点数ではありません\n1: G01X1-2"));
                QCOMPARE(recorder.boxes[0].caption, QString("Tornwel"));
                QCOMPARE(recorder.boxes[0].icon, platform::MessageIcon::Stop);
                QVERIFY(!dialog.okButton()->isEnabled());
                // Return with OK disabled shows nothing new. Editing the letters enables OK for
                // another try.
                QTest::keyClick(dialog.letterBox(), Qt::Key_Return);
                QCOMPARE(recorder.boxes.size(), 1);
                QTest::keyClicks(dialog.letterBox(), "x");
                QVERIFY(dialog.okButton()->isEnabled());
            });
        QCOMPARE(FolderFiles(), (QStringList{"BAD.NC", "EMPTY.NC", "NUL.NC", "PART.NC"}));
    }

    // The box names the line of the value, as tornwel-nc does, and shows its
    // text decoded as the viewer would, cut to 80 characters.
    void invalidNumberNamesItsLine_data() {
        QTest::addColumn<QByteArray>("badLine");
        QTest::addColumn<QString>("shown");
        // The long line has 8 + 100 characters, and the shown text keeps the first 80: "G01X1-2("
        // plus 72 of the kanji.
        const QString kanji = QString(100, QChar(0x7A74)); // 穴
        QTest::newRow("UTF-8, long")
            << ("G01X1-2(" + kanji + ")").toUtf8() << "G01X1-2(" + kanji.left(72);
        // The same line encoded in CP932 must be shown decoded back to its characters. If the
        // conversion fails, the row gets empty bytes.
        const auto cp932 = platform::Utf8ToCp932("G01X1-2(穴あけ)");
        QTest::newRow("CP932") << QByteArray::fromStdString(cp932.value_or(""))
                               << QString("G01X1-2(穴あけ)");
    }
    void invalidNumberNamesItsLine() {
        QFETCH(QByteArray, badLine);
        QFETCH(QString, shown);
        // Far beyond the first block the pass reads, so that blocks are counted too.
        QByteArray text;
        // 40000 good lines put the bad line at number 40001, which the box must report.
        for (int line = 0; line < 40000; ++line)
            text += "G01X1000Y-250\r\n";
        QVERIFY(m_fixture->Write("nc/LONG.NC", text + badLine + "\r\nX1\r\n"));
        // The new file gets a row only after the list is refreshed.
        m_window->RefreshFileList(false, false, false);
        SelectOnly("LONG.NC");
        BoxRecorder recorder;
        DriveDialog<ncui::DecimalDialog>([&] { Key('i'); },
                                         [&](auto& dialog) {
                                             QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
                                             // The box is awaited inside the step, since the pass
                                             // over the long file may report after the click
                                             // returns. After the dialog closes, the test checks
                                             // for exactly one box and no LONG_S.NC.
                                             QTRY_COMPARE(recorder.boxes.size(), 1);
                                         });
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].text, "'1-2' は浮動小数点数ではありません\n40001: " + shown);
        QVERIFY(!QFile::exists(Path("nc/LONG_S.NC")));
    }

    void outputThatCannotBeWrittenIsReportedWithTheReason() {
        // A folder with content stands where the output file would go, so creating PART_S.NC fails
        // with EISDIR. The message must carry the system text for that error.
        QDir().mkpath(Path("nc/PART_S.NC/inside"));
        SelectOnly("PART.NC");
        BoxRecorder recorder;
        DriveDialog<ncui::DecimalDialog>([&] { Key('i'); },
                                         [&](auto& dialog) {
                                             QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
                                             QVERIFY(dialog.isVisible());
                                         });
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].caption, QString("Tornwel"));
        QCOMPARE(recorder.boxes[0].text, QString("ファイル %1 を作成できません\n%2")
                                             .arg(Path("nc/PART_S.NC"), std::strerror(EISDIR)));
        // The folder and its content survive, and no file is added.
        QVERIFY(QFileInfo(Path("nc/PART_S.NC/inside")).isDir());
        QCOMPARE(FolderFiles(), (QStringList{"BAD.NC", "EMPTY.NC", "NUL.NC", "PART.NC"}));
    }

    void removalUsesItsOwnUnits() {
        SelectOnly("PART.NC");
        BoxRecorder recorder;
        DriveDialog<ncui::DecimalDialog>(
            [&] { Key('J'); },
            [&](auto& dialog) {
                QCOMPARE(dialog.windowTitle(), QString("小数点無しに変換"));
                QCOMPARE(Text(&dialog, "Label4"), QString("設定単位"));
                QCOMPARE(Text(&dialog, "Label3"), QString("変換後:PART_N.NC"));
                QStringList units;
                for (int i = 0; i < dialog.unitBox()->count(); ++i)
                    units << dialog.unitBox()->itemText(i);
                QCOMPARE(units, (QStringList{"0.1      -> 1", "0.01     -> 1", "0.001    -> 1",
                                             "0.0001   -> 1", "0.00001  -> 1", "0.000001 -> 1"}));
                QCOMPARE(dialog.unitBox()->currentIndex(), 2);
                QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
            });
        // Only X1.5 has a point, so only it changes, to X1500 under 0.001 -> 1. The whole numbers
        // are left as they are.
        QCOMPARE(ReadBytes(Path("nc/PART_N.NC")),
                 QByteArray("O1000\r\nG01X1000Y-250F100\r\nN10X1500Z2\r\n"));
        QCOMPARE(recorder.boxes.last().text,
                 QString("小数点無しに変換しました。\n変換ファイル名は PART_N.NCです。"));
    }

    void axisDoublingTakesOneAxisLetter() {
        SelectOnly("PART.NC");
        BoxRecorder recorder;
        DriveDialog<ncui::AxisDoublingDialog>(
            [&] { Key('h'); },
            [&](auto& dialog) {
                QCOMPARE(dialog.windowTitle(), QString("選択軸２倍変換"));
                QCOMPARE(Text(&dialog, "Label1"), QString("２倍に変換軸"));
                QCOMPARE(Text(&dialog, "Label3"), QString("変換後:PART_2.NC"));
                // The axis dialog starts with an empty letter box and OK disabled.
                QVERIFY(dialog.letterBox()->text().isEmpty());
                QVERIFY(!dialog.okButton()->isEnabled());
                // Return on the empty box, then the refused 'a' and '1', each show one box, three
                // in all with the same text.
                QTest::keyClick(dialog.letterBox(), Qt::Key_Return);
                QTest::keyClicks(dialog.letterBox(), "a1");
                QCOMPARE(recorder.boxes.size(), 3);
                for (const auto& box : recorder.boxes)
                    QCOMPARE(box.text, QString("この文字は変更できません。\n"));
                // Only one letter fits: "xy" leaves "x", kept in lower case, and Return then runs
                // the pass.
                QTest::keyClicks(dialog.letterBox(), "xy");
                QCOMPARE(dialog.letterBox()->text(), QString("x"));
                QTest::keyClick(dialog.letterBox(), Qt::Key_Return);
                QVERIFY(!dialog.isVisible());
            });
        // Only X values double: X1000 becomes X2000 and X1.5 becomes X3.0. Y, F, N and Z keep
        // their values, and the message names the axis in upper case.
        QCOMPARE(ReadBytes(Path("nc/PART_2.NC")),
                 QByteArray("O1000\r\nG01X2000Y-250F100\r\nN10X3.0Z2\r\n"));
        QCOMPARE(recorder.boxes.last().text,
                 QString("X軸を２倍に変換しました。\n変換ファイル名は PART_2.NCです。"));
    }

    void enterPressesTheFocusedButtonAndTabFollowsTheLayout() {
        SelectOnly("PART.NC");
        BoxRecorder recorder;
        QVERIFY(DriveDialog<ncui::DecimalDialog>(
            [&] { Key('i'); },
            [&](auto& dialog) {
                // Tab follows the layout: letter box, unit box, OK, then Button2. Each focus move
                // is awaited before the next key.
                QTest::keyClick(dialog.letterBox(), Qt::Key_Tab);
                QTRY_VERIFY(dialog.unitBox()->hasFocus());
                QTest::keyClick(dialog.unitBox(), Qt::Key_Tab);
                QTRY_VERIFY(dialog.okButton()->hasFocus());
                QTest::keyClick(dialog.okButton(), Qt::Key_Tab);
                auto* cancel = dialog.template findChild<QPushButton*>("Button2");
                QTRY_VERIFY(cancel->hasFocus());
                // Return presses the focused button, here Button2, so the dialog closes with no
                // message and no output.
                QTest::keyClick(cancel, Qt::Key_Return);
                QVERIFY(!dialog.isVisible());
            }));
        QVERIFY(recorder.boxes.isEmpty());
        QVERIFY(!QFile::exists(Path("nc/PART_S.NC")));
    }

    void commentsAreLeftAlone_data() {
        QTest::addColumn<QString>("axis"); // typed in the doubling dialog; empty: insertion
        QTest::addColumn<QString>("output");
        QTest::addColumn<QByteArray>("written");
        // The shared head lines are the program number and three comments whose text holds numbers
        // after X and Z that must not change.
        const QByteArray head = "O0008\r\n(L8-Ex1 Lathe part)\r\n(1000 MAX RPM 500 SFM)\r\n"
                                "(CHECK X10 EDGE)\r\n";
        // Doubling X turns X52 into X104. Doubling Z turns Z2 into Z4 and Z-40 into Z-80, while
        // "(CLEAR Z2)" stays. Insertion gives X0.052, Z0.002, Z-0.040 and F0.250.
        QTest::newRow("double X") << "x"
                                  << "LATHE_2.NC"
                                  << head + "G00 X104 Z2 (CLEAR Z2)\r\nG01 Z-40 F250\r\n";
        QTest::newRow("double Z") << "z"
                                  << "LATHE_2.NC"
                                  << head + "G00 X52 Z4 (CLEAR Z2)\r\nG01 Z-80 F250\r\n";
        QTest::newRow("insert") << ""
                                << "LATHE_S.NC"
                                << head + "G00 X0.052 Z0.002 (CLEAR Z2)\r\nG01 Z-0.040 F0.250\r\n";
    }
    void commentsAreLeftAlone() {
        QFETCH(QString, axis);
        QFETCH(QString, output);
        QFETCH(QByteArray, written);
        QVERIFY(m_fixture->Write("nc/LATHE.NC", "O0008\r\n(L8-Ex1 Lathe part)\r\n"
                                                "(1000 MAX RPM 500 SFM)\r\n(CHECK X10 EDGE)\r\n"
                                                "G00 X52 Z2 (CLEAR Z2)\r\nG01 Z-40 F250\r\n"));
        // Refreshes the list so that LATHE.NC has a row to select.
        m_window->RefreshFileList(false, false, false);
        SelectOnly("LATHE.NC");
        BoxRecorder recorder;
        // One generic step serves both dialog types, since each has a letterBox where Return runs
        // the pass.
        const auto pressEnter = [](auto& dialog) {
            QTest::keyClick(dialog.letterBox(), Qt::Key_Return);
        };
        if (axis.isEmpty()) {
            QVERIFY(DriveDialog<ncui::DecimalDialog>([&] { Key('i'); }, pressEnter));
        } else {
            const auto typeAxis = [&](auto& dialog) {
                QTest::keyClicks(dialog.letterBox(), axis);
                pressEnter(dialog);
            };
            QVERIFY(DriveDialog<ncui::AxisDoublingDialog>([&] { Key('h'); }, typeAxis));
        }
        QCOMPARE(ReadBytes(Path("nc/" + output)), written);
        // A single box, the completion message, means the pass ran without reporting an error.
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].caption, QString("完了"));
    }

    void axisLetterIsEmptiedAtEachStart() {
        SelectOnly("PART.NC");
        BoxRecorder recorder;
        // The first run types "z" and leaves the dialog for DriveDialog to reject. The second run
        // must start with an empty box and OK disabled, so no letter is carried over.
        DriveDialog<ncui::AxisDoublingDialog>(
            [&] { Key('h'); }, [&](auto& dialog) { QTest::keyClicks(dialog.letterBox(), "z"); });
        DriveDialog<ncui::AxisDoublingDialog>([&] { Key('h'); },
                                              [&](auto& dialog) {
                                                  QVERIFY(dialog.letterBox()->text().isEmpty());
                                                  QVERIFY(!dialog.okButton()->isEnabled());
                                              });
    }

    void fileFormQuestionComesBeforeTheDialog_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("written");
        // Both the empty file and the one starting with NUL raise the file-form question. With
        // yes, the NUL file's X1000 line comes through as X1.000. The empty file, and every no,
        // give empty output content.
        QTest::newRow("empty, yes") << "EMPTY.NC" << int(platform::IDYES) << QByteArray();
        QTest::newRow("empty, no") << "EMPTY.NC" << int(platform::IDNO) << QByteArray();
        QTest::newRow("NUL first, yes")
            << "NUL.NC" << int(platform::IDYES) << QByteArray("X1.000\r\n");
        QTest::newRow("NUL first, no") << "NUL.NC" << int(platform::IDNO) << QByteArray();
    }
    void fileFormQuestionComesBeforeTheDialog() {
        QFETCH(QString, file);
        QFETCH(int, answer);
        QFETCH(QByteArray, written);
        SelectOnly(file);
        BoxRecorder recorder;
        recorder.answer = answer;
        // The number of boxes at the moment the dialog appears shows whether the question came
        // first. The value stays -1 if the dialog never opened.
        int boxesBeforeDialog = -1;
        const bool shown = DriveDialog<ncui::DecimalDialog>(
            [&] { Key('i'); },
            [&](auto& dialog) {
                boxesBeforeDialog = int(recorder.boxes.size());
                QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
            });
        // The dialog opens whatever the answer.
        QVERIFY(shown);
        QCOMPARE(boxesBeforeDialog, 1);
        const auto& question = recorder.boxes[0];
        // The question is a Yes/No box owned by the main window and placed beside it.
        QCOMPARE(question.caption, QString("警告"));
        QCOMPARE(question.buttons, platform::MessageButtons::YesNo);
        QVERIFY(question.besideOwner);
        QCOMPARE(question.owner, static_cast<QWidget*>(m_window.get()));
        QCOMPARE(question.text, QString("ファイル形式が違います。\nそのまま読み込みは可能ですが、"
                                        "データの一部読み込めない可能性が有ります。\n"
                                        "読み込み開始は「はい(Y)」"));
        // "EMPTY.NC" gives "EMPTY_S.NC" and "NUL.NC" gives "NUL_S.NC".
        const QString output = QFileInfo(file).completeBaseName() + "_S.NC";
        QCOMPARE(ReadBytes(Path("nc/" + output)), written);
    }

    void dialogIsCentredOnTheMainWindow() {
        SelectOnly("PART.NC");
        BoxRecorder recorder;
        // The window is moved first, so the check depends on where it is now and not on a default
        // place.
        m_window->move(40, 30);
        QPoint centre;
        DriveDialog<ncui::DecimalDialog>(
            [&] { Key('i'); }, [&](auto& dialog) { centre = dialog.geometry().center(); });
        // The dialog's centre must match the centre of state().WindowRect within one pixel,
        // allowing for integer halving. For example, left 40 and width 801 give 440.
        const auto& [left, top, width, height] = m_window->state().WindowRect;
        QVERIFY(width > 0);
        QVERIFY(qAbs(centre.x() - (left + width / 2)) <= 1);
        QVERIFY(qAbs(centre.y() - (top + height / 2)) <= 1);
    }

    void toolButtonAndMenuItemRunTheCommand_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        // Each toolbar button and its menu item, found by object name, must open the same
        // command's dialog, identified by its title.
        QTest::newRow("tlbtnBai") << "tlbtnBai"
                                  << "選択軸２倍変換";
        QTest::newRow("Menu_bai2") << "Menu_bai2"
                                   << "選択軸２倍変換";
        QTest::newRow("tlbtnDivides") << "tlbtnDivides"
                                      << "Ｏ番号毎分割";
        QTest::newRow("Menu_divides") << "Menu_divides"
                                      << "Ｏ番号毎分割";
        QTest::newRow("tlbtnDecimal") << "tlbtnDecimal"
                                      << "小数点付きに変換";
        QTest::newRow("Menu_decimal") << "Menu_decimal"
                                      << "小数点付きに変換";
        QTest::newRow("tlbtnDecimalC") << "tlbtnDecimalC"
                                       << "小数点無しに変換";
        QTest::newRow("Menu_decimalc") << "Menu_decimalc"
                                       << "小数点無しに変換";
        QTest::newRow("tlbtnLst") << "tlbtnLst"
                                  << "変数番号リスト";
        QTest::newRow("Menu_lst") << "Menu_lst"
                                  << "変数番号リスト";
    }
    void toolButtonAndMenuItemRunTheCommand() {
        QFETCH(QString, action);
        QFETCH(QString, caption);
        SelectOnly("PART.NC");
        BoxRecorder recorder;
        QString seen;
        // Any QDialog counts, and the title recorded in the step tells which command ran.
        QVERIFY(DriveDialog<QDialog>([&] { m_window->findChild<QAction*>(action)->trigger(); },
                                     [&](QDialog& dialog) { seen = dialog.windowTitle(); }));
        QCOMPARE(seen, caption);
    }
};

QTEST_MAIN(ConversionsTest)
#include "tst_conversions.moc"
