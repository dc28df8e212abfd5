// SPDX-License-Identifier: GPL-3.0-or-later
// The text viewer on its own: files in CP932 and UTF-8, the NUL that ends
// the text, scrolling through a file of megabytes, the search box and its
// walk through the matches, the accessible text, closing, the caption.

#include "find_dialog.h"
#include "text_viewer.h"
#include "view_mode_caption.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using testsupport::BoxRecorder;
using viewer::TextViewer;

namespace {

// Used both inside file bytes and, byte for byte, as the start of the CP932 file name in the
// caption test below.
const QByteArray kTestCp932 = "\x83\x65\x83\x58\x83\x67"; // テスト
// The exact text of the box that any failed search is expected to raise, whether typed into the
// dialog or called through FindNext.
const QString kNotFound = "検索文字列が見当たりません！";

// Numbered NC lines of 18 bytes: line k reads "N" and k in seven digits.
QByteArray NumberedProgram(int lines) {
    // Builds the file bytes for the large-file tests. For example, k = 42 gives "N0000042
    // G01X1.\r\n". Only the CRLF-free text reaches the screen, which NumberedLine reproduces.
    QByteArray bytes;
    // Reserving up front keeps the 300000-line test from regrowing the buffer on every append.
    bytes.reserve(lines * 18);
    for (int k = 0; k < lines; ++k)
        bytes += QByteArray("N") + QByteArray::number(k).rightJustified(7, '0') + " G01X1.\r\n";
    return bytes;
}

// The same line as NumberedProgram writes for k, without its CRLF. Tests compare visibleLines and
// FindNext targets against it.
QString NumberedLine(int k) {
    return "N" + QString::number(k).rightJustified(7, u'0') + " G01X1.";
}

} // namespace

class TextViewerTest : public QObject {
    Q_OBJECT

  private:
    // One temporary directory serves every test function and is removed with the test object.
    // Files of the same name are simply overwritten.
    QTemporaryDir m_dir;
    // Made fresh in init and destroyed in cleanup, so no test sees another's open file, caret or
    // dialog.
    std::unique_ptr<TextViewer> m_viewer;

    // QVERIFY returns from the function it is in, so it is wrapped in a void lambda to compile
    // inside a function returning std::string. On a failed write the test is marked failed, but
    // the path is still returned. The path is encoded with QFile::encodeName because
    // TextViewer::Open takes a narrow std::string.
    std::string Write(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        [&] { QVERIFY(testsupport::WriteBytes(path, bytes)); }();
        return QFile::encodeName(path).toStdString();
    }
    // Every test opens the same name, text.NC, so each call replaces the previous file's contents.
    void Open(const QByteArray& bytes) { QVERIFY(m_viewer->Open(Write("text.NC", bytes))); }
    using Selection = std::pair<std::uint64_t, std::uint64_t>;

  private slots:
    // Runs before each test function. The viewer must be shown and exposed at 640x400 so that key
    // clicks reach it and visibleLines reflects a real layout.
    void init() {
        m_viewer = std::make_unique<TextViewer>();
        m_viewer->resize(640, 400);
        m_viewer->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_viewer.get()));
    }
    void cleanup() {
        // The search box is its own window and survives closing the file, as the closing test
        // checks. It is closed here before the viewer is destroyed.
        if (m_viewer->findDialog()) m_viewer->findDialog()->close();
        m_viewer.reset();
    }

    // Each row pairs raw file bytes with the lines expected on screen. The same count is later
    // expected from the finished index.
    void showsTheTextInItsEncoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CP932") << "O1000(" + kTestCp932 + ")\r\nG01X1.\r\n"
                               << QStringList{"O1000(テスト)", "G01X1."};
        QTest::newRow("UTF-8") << QString("O1000(テスト)\nG01X1.").toUtf8()
                               << QStringList{"O1000(テスト)", "G01X1."};
        // A lone CR also ends a line here, and the BOM bytes do not appear in the first line.
        QTest::newRow("BOM") << QByteArray("\xEF\xBB\xBFG01\rX1") << QStringList{"G01", "X1"};
        QTest::newRow("half-width kana")
            << QByteArray("(\xC3\xBD\xC4)\r\n") << QStringList{"(ﾃｽﾄ)"};
        // Tabs advance to the next multiple of 8 columns. After "a" at column 1, the tab fills 7
        // spaces to column 8. After "12345678", already at column 8, it fills 8 spaces to column
        // 16.
        QTest::newRow("tabs") << QByteArray("a\tb\r\n12345678\tc")
                              << QStringList{"a       b", "12345678        c"};
        // The explicit length 14 keeps the bytes past the NUL, which the const char* constructor
        // would drop. The viewer must still stop at the NUL, so "Y2" and "Z3" never appear.
        QTest::newRow("NUL") << QByteArray("G01\r\nX1\0Y2\r\nZ3", 14) << QStringList{"G01", "X1"};
        // An empty file gives no lines and, once indexed, zero rows.
        QTest::newRow("empty") << QByteArray() << QStringList{};
    }
    void showsTheTextInItsEncoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        Open(bytes);
        QCOMPARE(m_viewer->visibleLines(), lines);
        // The row index is built on its own thread, so its completion is polled. The lines above
        // are already compared before the index finishes.
        QTRY_VERIFY(m_viewer->indexComplete());
        QCOMPARE(m_viewer->knownRows(), std::uint64_t(lines.size()));
    }

    void unreadableFileIsReportedAndLeavesTheViewEmpty() {
        // A good file is opened first, so the failed Open must also clear what was showing.
        Open("G01\r\n");
        BoxRecorder recorder;
        // The path treats the regular file folder.NC as a directory, so opening it must fail.
        // BoxRecorder captures the error box instead of letting it block.
        QVERIFY(!m_viewer->Open(Write("folder.NC", "x") + "/missing"));
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].caption, QString("Tornwel"));
        QVERIFY2(recorder.boxes[0].text.contains("missing"), qPrintable(recorder.boxes[0].text));
        QVERIFY(!m_viewer->isOpen());
        QCOMPARE(m_viewer->visibleLines(), QStringList{});
    }

    void firstPageShowsAtOnceAndTheEndIsReachable() {
        constexpr int kLines = 300000; // 5.4 MB
        Open(NumberedProgram(kLines));
        // Before the index thread has got far: the first rows are read directly.
        QCOMPARE(m_viewer->visibleLines().first(), NumberedLine(0));
        // Allows up to 20 s for the index of the whole file.
        QTRY_VERIFY_WITH_TIMEOUT(m_viewer->indexComplete(), 20000);
        QCOMPARE(m_viewer->knownRows(), std::uint64_t{kLines});

        const auto page =
            static_cast<int>(m_viewer->visibleLines().size()) - 1; // the last one shows in part
        // PageDown moves down by the fully shown rows. With page such rows, the new top line is
        // NumberedLine(page).
        QTest::keyClick(m_viewer.get(), Qt::Key_PageDown);
        QCOMPARE(m_viewer->visibleLines().first(), NumberedLine(page));
        QTest::keyClick(m_viewer.get(), Qt::Key_Down);
        QCOMPARE(m_viewer->visibleLines().first(), NumberedLine(page + 1));
        // Ctrl+End must bring the very last line into view at the bottom and the scroll bar to its
        // maximum.
        QTest::keyClick(m_viewer.get(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(m_viewer->visibleLines().last(), NumberedLine(kLines - 1));
        QCOMPARE(m_viewer->verticalScrollBar()->value(), m_viewer->verticalScrollBar()->maximum());
        QTest::keyClick(m_viewer.get(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(m_viewer->visibleLines().first(), NumberedLine(0));

        // Dragging the scroll bar directly must behave like the keys.
        m_viewer->verticalScrollBar()->setValue(m_viewer->verticalScrollBar()->maximum());
        QCOMPARE(m_viewer->visibleLines().last(), NumberedLine(kLines - 1));
        m_viewer->verticalScrollBar()->setValue(123456);
        QCOMPARE(m_viewer->visibleLines().first(), NumberedLine(123456));
    }

    void longLinesScrollSideways() {
        // 300 X's make the first line far wider than 640 pixels, which gives the horizontal bar a
        // range.
        Open(QByteArray(300, 'X') + "Y\r\nG01");
        QScrollBar* horizontal = m_viewer->horizontalScrollBar();
        // Polled, because the sideways range may be set only after the line widths are known.
        QTRY_VERIFY(horizontal->maximum() > 0);
        // Without Control, End and Home scroll sideways to the line's end and start rather than
        // moving between rows.
        QTest::keyClick(m_viewer.get(), Qt::Key_End);
        QCOMPARE(horizontal->value(), horizontal->maximum());
        QTest::keyClick(m_viewer.get(), Qt::Key_Home);
        QCOMPARE(horizontal->value(), 0);
    }

    void repeatedFindsWalkThroughTheMatchesAndStop() {
        // Byte offsets of the four lines are 0, 7, 14 and 21. The only lower-case "g01" sits at
        // 14.
        Open("G01X1\r\nG01Y2\r\ng01Z3\r\nG01");
        BoxRecorder recorder;
        m_viewer->ShowFindDialog();
        viewer::FindDialog* dialog = m_viewer->findDialog();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->windowTitle(), QString("検索"));
        QCOMPARE(dialog->matchCaseBox()->text(), QString("大文字と小文字を区別する"));
        QCOMPARE(dialog->findNextButton()->text(), QString("次を検索"));
        // Find Next stays disabled until the text box holds something to search for.
        QVERIFY(!dialog->findNextButton()->isEnabled());
        QTest::keyClicks(dialog->textBox(), "g01");
        dialog->matchCaseBox()->setChecked(true);

        const auto findNext = [&] {
            QTest::mouseClick(dialog->findNextButton(), Qt::LeftButton);
            // selection() is a pair of byte offsets in the file, end exclusive.
            return m_viewer->selection();
        };
        QCOMPARE(findNext(), Selection(14, 17));
        // visibleSelection counts characters in the shown lines joined by "\n". "G01X1\nG01Y2\n"
        // is 12 characters, so the match on the third line spans 12 to 15.
        QCOMPARE(m_viewer->visibleSelection(), (std::pair{12, 15}));
        QVERIFY(recorder.boxes.isEmpty());
        // Match case: no further g01.
        QCOMPARE(findNext(), Selection(14, 17));
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].text, kNotFound);
        QCOMPARE(recorder.boxes[0].caption, QString("編集"));
        QCOMPARE(recorder.boxes[0].icon, platform::MessageIcon::Information);

        dialog->matchCaseBox()->setChecked(false);
        // Ctrl+Home puts the caret back at offset 0, so case-blind searching starts over from the
        // first line.
        QTest::keyClick(m_viewer.get(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(findNext(), Selection(0, 3));
        QCOMPARE(findNext(), Selection(7, 10));
        QCOMPARE(findNext(), Selection(14, 17));
        QCOMPARE(findNext(), Selection(21, 24));
        // No wrap to the start.
        QCOMPARE(findNext(), Selection(21, 24));
        QCOMPARE(recorder.boxes.size(), 2);
        QCOMPARE(recorder.boxes[1].text, kNotFound);
        // Either test accepts the viewer as the focus holder once the box is gone.
        QVERIFY(m_viewer->hasFocus() || m_viewer->window()->focusWidget() == m_viewer.get());
    }

    void searchStartsAtTheCaret() {
        Open("(" + kTestCp932 + ")\r\nG01\r\n");
        BoxRecorder recorder;
        // The match is found in the file's CP932 bytes. Three characters take six bytes, so the
        // selection spans 1 to 7 while the shown columns span 1 to 4.
        QVERIFY(m_viewer->FindNext("テスト", true));
        QCOMPARE(m_viewer->selection(), Selection(1, 7));
        QCOMPARE(m_viewer->visibleSelection(), (std::pair{1, 4}));
        // Only before the caret.
        QVERIFY(!m_viewer->FindNext("(", true));
        QTest::keyClick(m_viewer.get(), Qt::Key_Home, Qt::ControlModifier);
        QVERIFY(m_viewer->FindNext("(", true));
        QCOMPARE(m_viewer->selection(), Selection(0, 1));
        // CP932 cannot hold it.
        QVERIFY(!m_viewer->FindNext("😀", false));
        // One box each for the two failed searches.
        QCOMPARE(recorder.boxes.size(), 2);
    }

    void foundRowBecomesTheFirstShown() {
        constexpr int kLines = 200000;
        Open(NumberedProgram(kLines));
        BoxRecorder recorder;
        // Found before or after the index reaches it: the same row on top.
        QVERIFY(m_viewer->FindNext(NumberedLine(kLines - 1000), true));
        QCOMPARE(m_viewer->visibleLines().first(), NumberedLine(kLines - 1000));
        // The found row, 199000, becomes the first row shown.
        QCOMPARE(m_viewer->firstVisibleRow(), std::uint64_t{kLines - 1000});
        // The whole 15-character line is selected, at column 0 of the top row.
        QCOMPARE(m_viewer->visibleSelection(), (std::pair{0, 15}));
        QTRY_VERIFY_WITH_TIMEOUT(m_viewer->indexComplete(), 20000);
        // The view is not scrolled past the file's end. A match on the second-to-last row
        // therefore leaves the last row at the bottom, with the match somewhere above it.
        QVERIFY(m_viewer->FindNext(NumberedLine(kLines - 2), true));
        QCOMPARE(m_viewer->visibleLines().last(), NumberedLine(kLines - 1));
        QVERIFY(m_viewer->visibleLines().contains(NumberedLine(kLines - 2)));
        QVERIFY(recorder.boxes.isEmpty());
    }

    void accessibleTextIsTheVisibleRows() {
        constexpr int kLines = 1000;
        Open(NumberedProgram(kLines));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(m_viewer.get());
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QVERIFY(accessible->state().readOnly);
        QCOMPARE(m_viewer->verticalScrollBar()->accessibleName(), QString("縦スクロール"));
        QCOMPARE(m_viewer->horizontalScrollBar()->accessibleName(), QString("横スクロール"));
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text);
        // The accessible text is expected to be exactly these shown rows joined by "\n", not the
        // whole file.
        const QString shown = m_viewer->visibleLines().join('\n');
        QVERIFY(shown.startsWith(NumberedLine(0) + "\n" + NumberedLine(1) + "\n"));
        QCOMPARE(text->text(0, text->characterCount()), shown);
        QCOMPARE(accessible->text(QAccessible::Value), shown);
        QCOMPARE(text->selectionCount(), 0);

        // Scrolled, it reads the rows now shown.
        QTest::keyClick(m_viewer.get(), Qt::Key_PageDown);
        const QString scrolled = text->text(0, text->characterCount());
        // The same page arithmetic as the scrolling test: after PageDown, the top row is one less
        // than the number of rows shown.
        QVERIFY(scrolled.startsWith(
            NumberedLine(static_cast<int>(m_viewer->visibleLines().size()) - 1) + "\n"));
        QCOMPARE(scrolled, m_viewer->visibleLines().join('\n'));

        BoxRecorder recorder;
        // This search starts at the caret in the scrolled view. The selection it makes must appear
        // through the accessible interface in visible-text offsets.
        QVERIFY(m_viewer->FindNext("G01", true));
        int start = -1;
        int end = -1;
        QCOMPARE(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        QCOMPARE(text->text(start, end), QString("G01"));
        const QRect first = text->characterRect(start);
        QVERIFY(first.isValid());
        // A character's rectangle and the point lookup must agree, so the centre of the match's
        // first character maps back to start.
        QCOMPARE(text->offsetAtPoint(first.center()), start);
    }

    void closingEmptiesTheViewAndKeepsTheSearchBox() {
        Open("G01\r\n");
        // The find action opens the same dialog as ShowFindDialog.
        m_viewer->findAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(m_viewer->findDialog()));
        QSignalSpy closed(m_viewer.get(), &TextViewer::Closed);
        QCOMPARE(m_viewer->closeAction()->text(), QString("閉じる"));
        QCOMPARE(m_viewer->findAction()->text(), QString("検索"));
        m_viewer->closeAction()->trigger();
        // Closed is emitted exactly once per close.
        QCOMPARE(closed.size(), 1);
        QVERIFY(!m_viewer->isOpen());
        QCOMPARE(m_viewer->visibleLines(), QStringList{});
        QVERIFY(m_viewer->findDialog()->isVisible());
        BoxRecorder recorder;
        // With nothing open, a search reports "not found" rather than failing silently.
        QVERIFY(!m_viewer->FindNext("G01", true));
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].text, kNotFound);
    }

    void captionNamesTheFileAndComesBack() {
        // ViewModeCaption only works on the window it is given, so a bare QWidget stands in for
        // the main window here.
        QWidget window;
        const QString listCaption = "Tornwel Ver2.25 (Win98/Me/2000/Xp)";
        window.setWindowTitle(listCaption);
        viewer::ViewModeCaption caption(window);
        caption.Enter("A.NC");
        QCOMPARE(window.windowTitle(), QString("View -> A.NC"));
        // The name is passed as CP932 bytes, the same as kTestCp932, and must show decoded in the
        // title. The second Enter must not make the file caption the one to return to.
        caption.Enter("\x83\x65\x83\x58\x83\x67.NC");
        QCOMPARE(window.windowTitle(), QString("View -> テスト.NC"));
        caption.Leave();
        QCOMPARE(window.windowTitle(), listCaption);
        // A second Leave with nothing entered leaves the list caption as it is.
        caption.Leave();
        QCOMPARE(window.windowTitle(), listCaption);
    }
};

QTEST_MAIN(TextViewerTest)
#include "tst_text_viewer.moc"
