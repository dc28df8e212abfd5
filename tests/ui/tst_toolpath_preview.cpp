// SPDX-License-Identifier: GPL-3.0-or-later
// The toolpath preview driven as a user would: P in the file list, the
// refusals, the views and their keys, fit, zoom and pan, the link between
// text and drawing, cancel on close, reload and the settings.

#include "dialog_driver.h"
#include "path_view.h"
#include "preview_command.h"
#include "preview_texts.h"
#include "preview_window.h"
#include "recorded_events.h"
#include "settings_dialog.h"
#include "stats_panel.h"
#include "text_interpreter.h"
#include "text_viewer.h"
#include "ui_helpers.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitterHandle>
#include <QTreeView>
#include <QtTest>

using testsupport::BoxRecorder;
using testsupport::DriveDialog;
using toolpath::PathView;
using toolpath::PreviewWindow;
using toolpath::View;

namespace {

// A square with T1 (lines 4 to 9), a circle with T2 (line 14) and three
// holes with T3 (lines 17 to 19).
const QByteArray kPart = "%\r\n"
                         "O1000\r\n"
                         "T1 M06\r\n"
                         "G90 G00 X0 Y0 Z5.\r\n"
                         "G01 Z-1. F200\r\n"
                         "X50.\r\n"
                         "Y50.\r\n"
                         "X0\r\n"
                         "Y0\r\n"
                         "G00 Z5.\r\n"
                         "T2 M06\r\n"
                         "X100. Y25.\r\n"
                         "G01 Z-1.\r\n"
                         "G02 X100. Y25. I25. J0\r\n"
                         "G00 Z5.\r\n"
                         "T3 M06\r\n"
                         "G81 X0 Y80. Z-10. R2. F100\r\n"
                         "X25.\r\n"
                         "X50.\r\n"
                         "G80\r\n"
                         "M30\r\n"
                         "%\r\n";

const QByteArray kSkips = "O2\r\nG90 G00 X0 Y0 Z5.\r\n#1=5\r\nG01 Z-1. F100\r\nM98 P100\r\n";
// One not-evaluated line for each reason of a mill program, and the reason
// as the window says it.
const std::pair<QByteArray, QString> kReasonCases[] = {
    {"#1=5", "ﾏｸﾛ文"},
    {"G65P100", "ﾏｸﾛ呼び出し"},
    {"M98P100", "ｻﾌﾞﾌﾟﾛｸﾞﾗﾑ呼び出し"},
    {"X1.E", "読めない数値"},
    {"X2000000000.", "範囲外の数値"},
    {"X1=2", "読めない文字"},
    {"G12", "評価しない G12"},
    {"G1.5", "評価しないGｺｰﾄﾞ"},
    {"A10.", "評価しないｱﾄﾞﾚｽ A"},
    {"X", "数値のないｱﾄﾞﾚｽ X"},
    {"G02X10.", "R も中心もない円弧"},
    {"G81X1.Y1.", "Z か R のない穴あけ"},
    {"G83X1.Y1.Z-1.R1.", "Q のないﾍﾟｯｸ"},
    {"G00X0Y0Z0\r\nG02X0Y0R5.", "始点と終点が同じ R 指定の円弧"},
    {"G02X100.R1.", "弦の半分より短い円弧半径"},
};

// Joins the cases with CRLF, one line per case except the same-start-and-end arc case. That case's
// G00 line is evaluated, so only its G02 line is listed. The list therefore holds one item per
// case, in the same order.
QByteArray ReasonsProgram() {
    QByteArray program;
    for (const auto& [line, reason] : kReasonCases)
        program += line + "\r\n";
    return program;
}

// Move i goes to X = i % 1000 and Y = i / 1000, so i = 1234 gives "X234. Y1.". With 120000 moves
// the path sweeps X 0 to 999 over Y 0 to 119, and each row is joined to the next by a long move
// back to X0.
QByteArray ManyMoves(int count) {
    QByteArray text = "G90 G00 X0 Y0 Z0\n";
    for (int i = 0; i < count; ++i)
        text += QByteArray("G01 X") + QByteArray::number(i % 1000) + ". Y" +
                QByteArray::number(i / 1000) + ". F500\n";
    return text;
}

} // namespace

// Each test gets a fresh fixture folder and main window from init. cleanup drops the window, and
// the fixture lives on until the next init replaces it.
class TestToolpathPreview : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::WindowFixture> m_fixture;
    std::unique_ptr<app::MainWindow> m_window;

    QString Path(const QString& name) const { return m_fixture->Path(name); }
    // Selects just the entry found by name in the file model, so a following 'p' or action acts on
    // that one file.
    void SelectOnly(const QString& name) {
        m_window->SelectOnlyItem(m_window->fileModel()->FindName(name.toStdString()));
    }
    // The command is found by its object name. Preview() is null until the command has made its
    // window, which the refusal test checks.
    toolpath::PreviewCommand* Command() const {
        return m_window->findChild<toolpath::PreviewCommand*>("toolpathPreviewCommand");
    }
    PreviewWindow* Preview() const { return Command()->window(); }

    // Starts the preview with `start` and waits until the file is interpreted.
    PreviewWindow* OpenWith(const std::function<void()>& start) {
        start();
        PreviewWindow* preview = Preview();
        if (!preview) return nullptr;
        // Reading may already be over when start returns. interpreting() is checked before spying,
        // so a finish signalled earlier is not waited for.
        if (preview->interpreting()) {
            QSignalSpy finished(preview, &PreviewWindow::InterpretationFinished);
            finished.wait(10000);
        }
        return preview;
    }
    PreviewWindow* OpenByKey(const QString& name) {
        SelectOnly(name);
        // 'p' on the file list is the key that opens the preview.
        return OpenWith([this] { QTest::keyClick(m_window->fileList(), 'p'); });
    }
    // Reads the text of the value shown beside the given caption in the statistics panel.
    QString Stat(PreviewWindow* preview, const char* caption) const {
        return preview->statsPanel()->value(QString::fromUtf8(caption))->text();
    }

  private slots:
    void init() {
        m_fixture = std::make_unique<testsupport::WindowFixture>();
        // The empty SUB folder gives the folder row that the refusal test selects.
        QDir().mkpath(Path("nc/SUB"));
        QVERIFY(m_fixture->Write("nc/PART.NC", kPart));
        QVERIFY(m_fixture->Write("nc/SKIPS.NC", kSkips));
        QVERIFY(m_fixture->Write("nc/REASONS.NC", ReasonsProgram()));
        // The window opens on the nc folder, so its list shows the three programs, SUB and the
        // parent row.
        m_window = m_fixture->Open(Path("nc"));
        // Activation lets the key clicks sent to the file list reach it.
        QVERIFY(testsupport::Activate(*m_window));
    }
    void cleanup() { m_window.reset(); }

    void keyOpensThePreviewWithItsFigures() {
        PreviewWindow* preview = OpenByKey("PART.NC");
        QVERIFY(preview);
        QVERIFY(preview->isVisible());
        QVERIFY(!preview->isModal());
        QCOMPARE(preview->windowTitle(), QString("ﾂｰﾙﾊﾟｽ -> PART.NC"));
        // The circle about (125, 25) with radius 25 reaches X 150. The holes set Y 80, the drill
        // depth gives Z -10 and the clearance gives Z 5.
        QCOMPARE(Stat(preview, "範囲"),
                 QString("X 0.000 ～ 150.000  Y 0.000 ～ 80.000  Z -10.000 ～ 5.000"));
        // Each tool's figure is its feed length, with rapids not counted. T1 is 6 down plus 200
        // round the square = 206. T2 is 6 down plus 2π·25 ≈ 157.080 = 163.080. T3 is three holes
        // of 12, from R2 to Z-10, = 36.
        QCOMPARE(Stat(preview, "工具"),
                 QString("T1 (206.000 mm)  T2 (163.080 mm)  T3 (36.000 mm)"));
        QCOMPARE(Stat(preview, "穴数"), QString("3"));
        QCOMPARE(Stat(preview, "未評価"), QString("0"));
        // The machining time is checked only for its H:MM:SS form, not its value.
        QVERIFY(Stat(preview, "加工時間").contains(QRegularExpression("^\\d+:\\d\\d:\\d\\d$")));
        QVERIFY(Stat(preview, "切削距離").endsWith(" mm"));
        // An accessible name joins caption and value, and the drawing's description carries the
        // range text.
        QCOMPARE(preview->statsPanel()->value("穴数")->accessibleName(), QString("穴数: 3"));
        QCOMPARE(preview->pathView()->accessibleName(), QString("ﾂｰﾙﾊﾟｽ図"));
        QVERIFY(preview->pathView()->accessibleDescription().contains("X 0.000 ～ 150.000"));
        // The CRLF line ends show as single line breaks.
        QVERIFY(preview->textViewer()->visibleText().startsWith("%\nO1000"));
        // The splitters' handles, which a user drags, are named for screen readers.
        const auto handles = preview->findChildren<QSplitterHandle*>();
        QVERIFY(!handles.isEmpty());
        for (const QSplitterHandle* handle : handles)
            QVERIFY(!handle->accessibleName().isEmpty());
    }

    void buttonAndMenuItemOpenTheSameWindowForTheNextFile() {
        PreviewWindow* first = OpenByKey("PART.NC");
        QVERIFY(first);
        // Opening again for another file, here by the toolbar action, reuses the window already
        // open and retitles it.
        SelectOnly("SKIPS.NC");
        PreviewWindow* second =
            OpenWith([this] { m_window->findChild<QAction*>("tlbtnToolpath")->trigger(); });
        QCOMPARE(second, first);
        QCOMPARE(second->windowTitle(), QString("ﾂｰﾙﾊﾟｽ -> SKIPS.NC"));
        SelectOnly("PART.NC");
        // With one file selected the menu item is enabled, and it brings the same window back to
        // PART.NC.
        QAction* item = m_window->findChild<QAction*>("Menu_toolpath");
        QVERIFY(item->isEnabled());
        OpenWith([item] { item->trigger(); });
        QCOMPARE(first->windowTitle(), QString("ﾂｰﾙﾊﾟｽ -> PART.NC"));
    }

    // Two files or none give one message, and the parent row or a subfolder gives the other. rows
    // lists the names SelectRows selects, empty for nothing.
    void otherSelectionsAreRefused_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");
        const QString several = "ﾌｧｲﾙを選択して下さい。\n(複数のﾌｧｲﾙ選択は不可です。)";
        const QString folder = "ﾌｧｲﾙを選択して下さい。\n(ﾌｫﾙﾀﾞ選択は不可です。)";
        QTest::newRow("two files") << QStringList{"PART.NC", "SKIPS.NC"} << several;
        QTest::newRow("nothing") << QStringList{} << several;
        QTest::newRow("parent") << QStringList{".."} << folder;
        QTest::newRow("folder") << QStringList{"SUB"} << folder;
    }
    void otherSelectionsAreRefused() {
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        QVERIFY(testsupport::SelectRows(*m_window, rows));
        // The recorder catches message boxes raised while it lives. Exactly one box must appear
        // with the given caption, and no preview window may be made.
        BoxRecorder recorder;
        QTest::keyClick(m_window->fileList(), 'p');
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].text, message);
        QCOMPARE(recorder.boxes[0].caption, QString("確認"));
        QVERIFY(!Preview());
    }

    void escapeClosesAndTheListHasTheFocusAndThePlaceIsKept() {
        PreviewWindow* preview = OpenByKey("PART.NC");
        QVERIFY(QTest::qWaitForWindowActive(preview));
        // This size is what closing must write to the settings file.
        preview->resize(700, 500);
        QSignalSpy closed(preview, &PreviewWindow::Closed);
        QTest::keyClick(preview->pathView(), Qt::Key_Escape);
        QCOMPARE(closed.size(), 1);
        QVERIFY(!preview->isVisible());
        // The focus is polled, since it may move back to the list only after events run.
        QTRY_VERIFY(m_window->fileList()->hasFocus());
        // Closing writes the window's size under its own section.
        const QByteArray ini =
            testsupport::ReadBytes(QString::fromStdString(m_fixture->SettingsPath()));
        QVERIFY2(ini.contains("[ToolpathWindow]") && ini.contains("Width=700") &&
                     ini.contains("Height=500"),
                 ini.constData());
    }

    void keysChooseTheViews() {
        PathView* view = OpenByKey("PART.NC")->pathView();
        // The keys step through Front, Side and Iso and end on Plan. After each key the view still
        // follows the whole path, so a change of view keeps fitting rather than keeping a zoom.
        const std::pair<Qt::Key, View> keys[] = {{Qt::Key_2, View::Front},
                                                 {Qt::Key_3, View::Side},
                                                 {Qt::Key_4, View::Iso},
                                                 {Qt::Key_1, View::Plan}};
        for (const auto& [key, expected] : keys) {
            QTest::keyClick(view, key);
            QCOMPARE(view->view(), expected);
            QVERIFY(view->followsWholePath());
        }
    }

    void zoomPanAndFit() {
        PathView* view = OpenByKey("PART.NC")->pathView();
        // The fitted frame is kept so that Home can be checked to restore it exactly.
        const toolpath::ViewFrame fitted = view->frame();
        // The fitted square and circle span 150 mm across the drawing.
        QVERIFY(fitted.scale * 150 <= view->width());
        QVERIFY(fitted.scale * 150 > view->width() * 0.6);
        // Plus zooms by 1.25 and leaves fitting mode.
        QTest::keyClick(view, Qt::Key_Plus);
        QVERIFY(!view->followsWholePath());
        QCOMPARE(view->frame().scale, fitted.scale * 1.25);
        // The wheel zooms about the pointer: the point under it stays.
        const QPointF pointer(view->width() / 4.0, view->height() / 3.0);
        const QPointF under = view->frame().ToPlane(pointer);
        // An angle delta of 240 is two notches of 120, each another 1.25. The scale is then 1.25
        // cubed times the fitted scale.
        QWheelEvent wheel(pointer, view->mapToGlobal(pointer), QPoint(), QPoint(0, 240),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        QCOMPARE(view->frame().scale, fitted.scale * 1.25 * 1.25 * 1.25);
        // Mapping the kept plane point back must land on the pointer within 1e-6 pixels.
        const QPointF after = view->frame().ToPixel(under);
        QVERIFY(std::abs(after.x() - pointer.x()) < 1e-6 &&
                std::abs(after.y() - pointer.y()) < 1e-6);
        // Arrows and a drag move the picture with them.
        const QPointF before = view->frame().ToPixel(QPointF(0, 0));
        // Right shifts the picture 40 pixels to the left, so the origin's pixel x drops by 40.
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->frame().ToPixel(QPointF(0, 0)).x(), before.x() - 40);
        // The drag moves +30 in x and -10 in y, and the origin's pixel moves by the same amounts.
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(view, QPoint(130, 90));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(130, 90));
        const QPointF dragged = view->frame().ToPixel(QPointF(0, 0));
        QCOMPARE(dragged.x(), before.x() - 40 + 30);
        QCOMPARE(dragged.y(), before.y() - 10);
        // Home refits: it restores scale and centre and turns following back on.
        QTest::keyClick(view, Qt::Key_Home);
        QVERIFY(view->followsWholePath());
        QCOMPARE(view->frame().scale, fitted.scale);
        QCOMPARE(view->frame().centre, fitted.centre);
    }

    void caretLineHighlightsItsMovesAndShowsTheTool() {
        PreviewWindow* preview = OpenByKey("PART.NC");
        viewer::TextViewer* text = preview->textViewer();
        text->GoToRow(5); // line 6: X50.
        QCOMPARE(preview->pathView()->highlightLine(), std::optional<std::uint32_t>(6));
        QCOMPARE(preview->positionLabel()->text(),
                 QString("行 6  X 50.000  Y 0.000  Z -1.000  T1"));
        // Down walks the tool along, Up back.
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Down);
        QCOMPARE(text->caretRow(), 6u);
        QCOMPARE(preview->positionLabel()->text(),
                 QString("行 7  X 50.000  Y 50.000  Z -1.000  T1"));
        QTest::keyClick(text, Qt::Key_Up);
        QTest::keyClick(text, Qt::Key_Up);
        QCOMPARE(preview->pathView()->highlightLine(), std::optional<std::uint32_t>(5));
        // Line 14, the circle, ends where it began, with T2.
        text->GoToRow(13);
        QCOMPARE(preview->positionLabel()->text(),
                 QString("行 14  X 100.000  Y 25.000  Z -1.000  T2"));
    }

    void clickOnTheDrawingPutsTheCaretOnTheLine() {
        PreviewWindow* preview = OpenByKey("PART.NC");
        PathView* view = preview->pathView();
        // The circle's far right point, drawn by line 14 only.
        const QPoint right = view->frame().ToPixel(QPointF(150, 25)).toPoint();
        QTest::mouseClick(view, Qt::LeftButton, {}, right);
        QCOMPARE(preview->textViewer()->caretRow(), 13u);
        QCOMPARE(view->highlightLine(), std::optional<std::uint32_t>(14));
        // The square's right side, line 7.
        QTest::mouseClick(view, Qt::LeftButton, {},
                          view->frame().ToPixel(QPointF(50, 30)).toPoint());
        QCOMPARE(preview->textViewer()->caretRow(), 6u);
        // Far from every move nothing changes.
        QTest::mouseClick(view, Qt::LeftButton, {},
                          view->frame().ToPixel(QPointF(80, 60)).toPoint());
        // The click hits no move, so the caret stays on row 6 from the last hit.
        QCOMPARE(preview->textViewer()->caretRow(), 6u);
    }

    void notEvaluatedLinesAreListedAndGoToTheirLine() {
        PreviewWindow* preview = OpenByKey("SKIPS.NC");
        QCOMPARE(Stat(preview, "未評価"), QString("2"));
        QListWidget* list = preview->statsPanel()->skippedList();
        QCOMPARE(list->count(), 2);
        // Each item names the 1-based line and then its text.
        QVERIFY(list->item(0)->text().startsWith("行 3: #1=5"));
        QVERIFY(list->item(1)->text().startsWith("行 5: M98 P100"));
        const QRect second = list->visualItemRect(list->item(1));
        // A user's double-click: a click, then the second press.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(preview->textViewer()->caretRow(), 0u);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(preview->textViewer()->caretRow(), 4u);
    }

    // The list says why in the window's language, each reason the
    // interpreter gives; the statistics keep the English for scripts.
    void notEvaluatedReasonsAreSaidInJapanese() {
        QStringList expected;
        for (const auto& [line, reason] : kReasonCases)
            expected << reason;
        PreviewWindow* preview = OpenByKey("REASONS.NC");
        QListWidget* list = preview->statsPanel()->skippedList();
        // The list must hold one item per case, in the cases' order.
        QCOMPARE(list->count(), expected.size());
        for (int row = 0; row < list->count(); ++row)
            QVERIFY2(list->item(row)->text().endsWith("(" + expected[row] + ")"),
                     qPrintable(list->item(row)->text()));
        // ReasonText turns a known English reason into the window's text and returns an unknown
        // reason unchanged.
        QCOMPARE(toolpath::ReasonText("turning cycle"), QString("旋削ｻｲｸﾙ"));
        QCOMPARE(toolpath::ReasonText("a reason not known"), QString("a reason not known"));
    }

    // A large path is drawn in slices between events: each change of the
    // frame ends in a complete picture without anything but the event loop.
    void largeProgramIsDrawnBetweenEvents() {
        QVERIFY(m_fixture->Write("nc/MANY.NC", ManyMoves(120000)));
        // The refresh puts the new file into the list so that it can be selected by name.
        m_window->RefreshFileList(false, false, false);
        PathView* view = OpenByKey("MANY.NC")->pathView();
        // The picture may take many event-loop turns, so its completeness is polled for up to 20
        // s.
        QTRY_VERIFY_WITH_TIMEOUT(view->pictureComplete(), 20000);
        const auto inkAtCentre = [view] {
            const QImage shown = view->grab().toImage();
            const QRgb centre = shown.pixel(shown.width() / 2, shown.height() / 2);
            // A pixel counts as ink when any of its channels is below 200.
            return qRed(centre) < 200 || qGreen(centre) < 200 || qBlue(centre) < 200;
        };
        QVERIFY(inkAtCentre());
        // Zoom, two pans, the Iso view and Home each change the frame, and each must again end in
        // a complete picture.
        for (const int key : {int(Qt::Key_Plus), int(Qt::Key_Left), int(Qt::Key_Down),
                              int(Qt::Key_4), int(Qt::Key_Home)}) {
            QTest::keyClick(view, Qt::Key(key));
            QTRY_VERIFY_WITH_TIMEOUT(view->pictureComplete(), 20000);
        }
        QVERIFY(inkAtCentre());
    }

    // The events recorded on the reading thread, taken in batches and replayed,
    // give the store that the interpreter's events give directly.
    void recordedEventsReplayAsTheyCame() {
        // The program holds two XY arcs, a G19 arc, tool changes with and without a number, a
        // drilling cycle and an E word. Moves, arcs, tools, holes and the skipped count can
        // therefore all be compared.
        const std::string program = "G90 G17 G21\nT2\nG00 X0 Y0 Z5.\nG01 Z-1. F200\n"
                                    "G02 X20. Y0 I10. J0\nG03 X0 Y0 R10.\nM06\nT3 M06\n"
                                    "G81 X10. Y10. Z-5. R2. F100\nX20.\nG80\nE5\n"
                                    "G01 X30. Y5. Z-2.\nG19 G02 Y15. Z-2. J5. K0\nM30\n";
        toolpath::PathStore direct;
        // The store filled directly by the interpreter is the reference.
        toolpath::InterpretText(program, {}, direct);
        toolpath::EventRecorder recorder;
        std::vector<toolpath::RecordedEvents> batches;
        toolpath::TextInterpreter interpreter({}, recorder);
        // find returns the first "M06\n", the bare tool change after the G03 arc. The first batch
        // thus ends on a whole line, and the second begins at "T3 M06".
        const std::size_t half = program.find("M06\n") + 4;
        interpreter.Feed(std::string_view(program).substr(0, half));
        batches.push_back(recorder.Take());
        interpreter.Feed(std::string_view(program).substr(half));
        // Finish runs before the last Take, so anything it emits lands in the second batch.
        interpreter.Finish();
        batches.push_back(recorder.Take());
        toolpath::PathStore replayed;
        for (const toolpath::RecordedEvents& batch : batches)
            batch.ReplayInto(replayed);

        // The three arcs must exist, so the arc comparison below has something to compare.
        QVERIFY(direct.arcs().size() >= 3);
        QCOMPARE(replayed.moves().size(), direct.moves().size());
        for (std::size_t index = 0; index < direct.moves().size(); ++index) {
            const toolpath::StoredMove& a = direct.moves()[index];
            const toolpath::StoredMove& b = replayed.moves()[index];
            // Moves must match field by field and index by index, so replay must keep both order
            // and content.
            QVERIFY(a.start == b.start && a.end == b.end && a.line == b.line && a.arc == b.arc &&
                    a.tool == b.tool && a.flags == b.flags);
        }
        QCOMPARE(replayed.arcs().size(), direct.arcs().size());
        for (std::size_t index = 0; index < direct.arcs().size(); ++index) {
            const toolpath::StoredArc& a = direct.arcs()[index];
            const toolpath::StoredArc& b = replayed.arcs()[index];
            QVERIFY(a.centre == b.centre && a.radius == b.radius && a.startAngle == b.startAngle &&
                    a.sweep == b.sweep && a.rise == b.rise && a.plane == b.plane &&
                    a.clockwise == b.clockwise);
        }
        QCOMPARE(replayed.tools(), direct.tools());
        QCOMPARE(replayed.holes().size(), direct.holes().size());
        QCOMPARE(replayed.skippedCount(), direct.skippedCount());
    }

    void closingCancelsTheInterpretation() {
        // Nothing waits after the key below, so reading is still under way when close runs.
        QVERIFY(m_fixture->Write("nc/MANY.NC", ManyMoves(400000)));
        m_window->RefreshFileList(false, false, false);
        SelectOnly("MANY.NC");
        QTest::keyClick(m_window->fileList(), 'p');
        PreviewWindow* preview = Preview();
        QVERIFY(preview->interpreting());
        QSignalSpy finished(preview, &PreviewWindow::InterpretationFinished);
        // Closing stops reading at once: interpreting() is false right after it.
        preview->close();
        QVERIFY(!preview->interpreting());
        // The 100 ms wait lets any queued finish signal arrive. None may come, and the store must
        // hold only part of the moves.
        QTest::qWait(100);
        QCOMPARE(finished.size(), 0);
        QVERIFY(preview->store().moves().size() < 400000u);
    }

    void reloadReadsTheFileAgain() {
        PreviewWindow* preview = OpenByKey("SKIPS.NC");
        const std::size_t moves = preview->store().moves().size();
        // The two added lines, X10. and Y10., add two feed moves.
        QVERIFY(m_fixture->Write("nc/SKIPS.NC", kSkips + "X10.\r\nY10.\r\n"));
        QSignalSpy finished(preview, &PreviewWindow::InterpretationFinished);
        // F5 on the drawing rereads the file in the same window and keeps its title.
        QTest::keyClick(preview->pathView(), Qt::Key_F5);
        QVERIFY(finished.wait(10000));
        QCOMPARE(preview->store().moves().size(), moves + 2);
        QCOMPARE(preview->windowTitle(), QString("ﾂｰﾙﾊﾟｽ -> SKIPS.NC"));
    }

    // A file changed to the same extents and number of moves is drawn anew.
    void reloadDrawsTheChangedFile() {
        // The program runs from (0,0) to (100,0) to (100,100), then to the given end. "X0" ends at
        // (0,100) and "X0 Y0" ends at (0,0) along the diagonal, with the same extents and four
        // moves either way.
        const auto program = [](const char* last) {
            return QByteArray("G90 G00 X0 Y0 Z0\r\nG01 X100. F100\r\nY100.\r\n") + last;
        };
        QVERIFY(m_fixture->Write("nc/EDGE.NC", program("X0\r\n")));
        m_window->RefreshFileList(false, false, false);
        PreviewWindow* preview = OpenByKey("EDGE.NC");
        PathView* view = preview->pathView();
        // Ink about the middle of the diagonal from (100, 100) back to the origin.
        const auto inkOnDiagonal = [view] {
            const QImage shown = view->grab().toImage();
            // The 3 by 3 pixels about the diagonal's midpoint (50, 50) are checked, so a slight
            // rounding of the line still finds ink.
            const QPoint middle = view->frame().ToPixel(QPointF(50, 50)).toPoint();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QRgb pixel = shown.pixel(middle + QPoint(dx, dy));
                    if (qRed(pixel) < 200 || qGreen(pixel) < 200 || qBlue(pixel) < 200) return true;
                }
            return false;
        };
        QTRY_VERIFY(view->pictureComplete());
        // Before the change, no move passes through (50, 50).
        QVERIFY(!inkOnDiagonal());
        QVERIFY(m_fixture->Write("nc/EDGE.NC", program("X0 Y0\r\n")));
        QSignalSpy finished(preview, &PreviewWindow::InterpretationFinished);
        QTest::keyClick(view, Qt::Key_F5);
        // The reread must finish and the picture be redrawn before ink can show on the diagonal.
        QVERIFY(finished.wait(10000));
        QTRY_VERIFY(view->pictureComplete());
        QVERIFY(inkOnDiagonal());
    }

    void settingsAreWrittenAndRedraw() {
        PreviewWindow* preview = OpenByKey("PART.NC");
        QSignalSpy finished(preview, &PreviewWindow::InterpretationFinished);
        // The picture is kept to compare with the one drawn after the machine changes.
        const QImage before = preview->pathView()->grab().toImage();
        const bool shown = DriveDialog<toolpath::SettingsDialog>(
            [preview] { preview->findChild<QPushButton*>("settingsButton")->click(); },
            [](toolpath::SettingsDialog& dialog) {
                // Index 1 of the machine box is the lathe, as the check after the dialog shows.
                dialog.findChild<QComboBox*>("machineBox")->setCurrentIndex(1);
                auto* rapid = dialog.findChild<QLineEdit*>("rapidBox");
                // A negative rapid rate is refused: accept shows one message box and leaves the
                // dialog open.
                rapid->setText("-3");
                BoxRecorder recorder;
                dialog.accept();
                QCOMPARE(recorder.boxes.size(), 1);
                QVERIFY(dialog.isVisible());
                // 5000 is then accepted, which closes the dialog.
                rapid->setText("5000");
                dialog.accept();
            });
        // DriveDialog returns whether the dialog was shown at all.
        QVERIFY(shown);
        // New settings reinterpret the program, so the finish signal is awaited.
        QVERIFY(finished.wait(10000));
        QCOMPARE(preview->settings().machine, toolpath::Machine::Lathe);
        QCOMPARE(preview->settings().rapidRate, 5000.0);
        // The settings are written under the [Toolpath] section, with the machine name in lower
        // case.
        const QByteArray ini =
            testsupport::ReadBytes(QString::fromStdString(m_fixture->SettingsPath()));
        QVERIFY2(ini.contains("[Toolpath]") && ini.contains("Machine=lathe") &&
                     ini.contains("RapidRate=5000"),
                 ini.constData());
        // On a lathe Y is not an axis: the program now draws differently.
        QVERIFY(preview->pathView()->grab().toImage() != before);
    }
};

// QTEST_MAIN makes the application and runs each private slot between init and cleanup. For a slot
// with a data function, each data row gets its own run.
QTEST_MAIN(TestToolpathPreview)
#include "tst_toolpath_preview.moc"
