// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven as a user would, on the offscreen platform.

#include "ui_helpers.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <memory>

using app::MainWindow;

namespace {

using testsupport::BoxRecorder;
using testsupport::DropOn;
using testsupport::ReadBytes;

// Flattens a menu's actions into their texts and puts "-" for each separator, so one comparison
// checks both the items and where the dividers fall.
QStringList ItemTexts(const QList<QAction*>& actions) {
    QStringList texts;
    for (QAction* action : actions)
        texts << (action->isSeparator() ? "-" : action->text());
    return texts;
}

} // namespace

// Each private slot other than init runs as a test, and Qt Test calls init before each one, so
// every test gets its own fixture and a new folder tree.
class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    // Owns the folders and settings file used by one test; init replaces it, so each test starts
    // from a new fixture.
    std::unique_ptr<testsupport::WindowFixture> m_fixture;
    // Builds a path under the fixture's folder; tests use it both for the files they create and
    // for the paths they expect the window to show.
    QString Path(const QString& name) const { return m_fixture->Path(name); }
    std::unique_ptr<MainWindow> Open(const QString& folder) { return m_fixture->Open(folder); }
    std::unique_ptr<MainWindow> OpenWithSettings() { return m_fixture->OpenWithSettings(); }

  private slots:
    // Gives the start folder one subfolder and two files, so the list holds four rows later: "..",
    // then "SUB", then the two files.
    void init() {
        m_fixture = std::make_unique<testsupport::WindowFixture>();
        QDir().mkpath(Path("start/SUB"));
        // The CR LF bytes are compared exactly in the drop test, which shows that dropping a file
        // onto its own folder leaves it untouched.
        QVERIFY(m_fixture->Write("start/B.NC", "O1\r\n"));
        QVERIFY(m_fixture->Write("start/a.txt", "x"));
    }

    // Checks the visible menu titles in order, then every item of each menu with its separators,
    // the hidden external-app slots, and the file list's popup menu.
    void frameHasTheMenusOfTheTable() {
        auto window = Open(Path("start"));
        QStringList titles;
        for (QAction* menu : window->menuBar()->actions()) {
            // Only visible menu-bar actions count, so a hidden top-level menu is left out of the
            // comparison.
            if (menu->isVisible()) titles << menu->text();
        }
        QCOMPARE(titles, (QStringList{"ﾌｧｲﾙ", "編集", "変換機能", "外部ｱﾌﾟﾘ起動", "編集ｱﾌﾟﾘ",
                                      "その他", "ﾍﾙﾌﾟ"}));
        const auto items = [&](const char* name) {
            return ItemTexts(window->findChild<QMenu*>(name)->actions());
        };
        QCOMPARE(items("Menu_file"), (QStringList{"ｴｸｽﾌﾟﾛｰﾗ", "ｺﾝﾄﾛｰﾙﾊﾟﾈﾙ", "-", "閉じる"}));
        QCOMPARE(items("Menu_edit"), (QStringList{"削除", "ｺﾋﾟｰ", "移動", "検索", "(&T)絞り込み",
                                                  "ﾌｧｲﾙﾋﾞｭｰ", "-", "(&O)ﾌｫﾙﾀﾞｰの新規作成",
                                                  "名前変更", "ﾌｧｲﾙ情報変更", "-", "全て選択"}));
        QCOMPARE(items("Menu_convert"),
                 (QStringList{"指定軸２倍", "ﾃﾞｰﾀ結合", "Ｏ番号毎分割", "小数点付き", "小数点無し",
                              "変数リスト", "ｼｰｹﾝｽ番号振り直し", "ﾌﾟﾛｸﾞﾗﾑ整理", "-", "ﾂｰﾙﾊﾟｽ表示"}));
        QCOMPARE(items("Menu_editapp"), (QStringList{"ｴﾃﾞｨﾀ", "-", "設定"}));
        QCOMPARE(items("Menu_other"), QStringList{"ﾃﾞｨｽｸﾄｯﾌﾟにｼｮｰﾄｶｯﾄ作成"});
        QCOMPARE(items("Menu_help"), (QStringList{"ﾎｰﾑﾍﾟｰｼﾞ", "ﾒｰﾙ", "-", "ﾊﾞｰｼﾞｮﾝ情報"}));
        // The external-app menu holds a settings item followed by 26 slots, one for each letter
        // from A to Z.
        const QList<QAction*> outApps = window->findChild<QMenu*>("Menu_outapp")->actions();
        QCOMPARE(outApps.size(), 27);
        QCOMPARE(outApps[0]->text(), QString("設定"));
        // Slot k is offset by one past the settings item and uses letter 'A'+k, shortcut Alt plus
        // that letter, and data k+2; slot 0 is A with Alt+A and data 2, slot 25 is Z with Alt+Z
        // and data 27, and all of them start hidden.
        for (int slot = 0; slot < 26; ++slot) {
            QAction* item = outApps[slot + 1];
            QCOMPARE(item->text(), QString("外部ｱﾌﾟﾘ%1").arg(QChar('A' + slot)));
            QCOMPARE(item->shortcut(), QKeySequence(Qt::ALT | Qt::Key(Qt::Key_A + slot)));
            QCOMPARE(item->data().toInt(), slot + 2);
            QVERIFY(!item->isVisible());
        }
        // The popup repeats the edit items with accelerator prefixes and ends with a sort item
        // where the edit menu has select-all.
        QCOMPARE(ItemTexts(window->listMenu()->actions()),
                 (QStringList{"(&D)削除", "(&C)ｺﾋﾟｰ", "(&M)移動", "(&F)検索", "(&T)絞り込み",
                              "(&V)ﾌｧｲﾙﾋﾞｭｰ", "-", "(&O)ﾌｫﾙﾀﾞｰの新規作成", "名前変更",
                              "ﾌｧｲﾙ情報変更", "-", "(&S)ｿｰﾄ"}));
    }

    // Checks the toolbar tooltips with separator positions, then that each button is visible, has
    // an icon, exposes its tooltip as its accessible name, and is enabled exactly when its object
    // name is in the working list.
    void toolBarHasItsButtonsAndHints() {
        auto window = Open(Path("start"));
        auto* bar = window->findChild<QToolBar*>("tlbrMyButtons");
        QStringList hints;
        for (QAction* action : bar->actions())
            hints << (action->isSeparator() ? "-" : action->toolTip());
        QCOMPARE(hints,
                 (QStringList{"フォルダー参照", "１つ上のﾌｫﾙﾀﾞｰへ", "ﾌｫﾙﾀﾞｰの新規作成", "-", "削除",
                              "コピー", "移動", "ﾌｧｲﾙ検索", "-", "検索・絞り込み",
                              "選択軸を２倍に変換", "ﾌｧｲﾙ結合", "ﾌｧｲﾙ分割", "小数点付きに変更",
                              "小数点無しに変換", "変数リストを作成します。", "ﾂｰﾙﾊﾟｽ表示", "-",
                              "計算機"}));
        // Names of the buttons expected to be enabled at start; every other non-separator action
        // on the bar must be disabled.
        const QStringList working = {
            "tlbtnBrowse",  "tlbtnUpOneLevel", "tlbtnBai",      "tlbtnPlus",  "tlbtnDivides",
            "tlbtnDecimal", "tlbtnDecimalC",   "tlbtnLst",      "tlbtnNewFd", "tlbtnDel",
            "tlbtnCopy",    "tlbtnMove",       "tlbtnFindFile", "tlbtnFind",  "tlbcalculat",
            "tlbtnToolpath"};
        for (QAction* action : bar->actions()) {
            if (action->isSeparator()) continue;
            QVERIFY(action->isVisible());
            // On failure the message prints the object name of the action that broke the rule.
            QVERIFY2(action->isEnabled() == working.contains(action->objectName()),
                     qPrintable(action->objectName()));
            QVERIFY(!action->icon().isNull());
            QCOMPARE(bar->widgetForAction(action)->accessibleName(), action->toolTip());
        }
        QVERIFY(window->findChild<QAction*>("tlbtnBai"));
        // The close item stays enabled at start, unlike the disabled toolbar buttons.
        QVERIFY(window->findChild<QAction*>("Menu_close")->isEnabled());
    }

    void legendsAndColumnsHaveTheirTextsAndWidths() {
        auto window = Open(Path("start"));
        // Pairs each header section's text with its pixel width, so one comparison checks both;
        // the first section of HeaderControl1 must read "L:ﾄﾞﾗｲﾌﾞ 53".
        const auto sections = [&](const char* name) {
            auto* header = window->findChild<QHeaderView*>(name);
            QStringList texts;
            for (int i = 0; i < header->count(); ++i) {
                texts << QString("%1 %2")
                             .arg(header->model()->headerData(i, Qt::Horizontal).toString())
                             .arg(header->sectionSize(i));
            }
            return texts;
        };
        QCOMPARE(sections("HeaderControl1"),
                 (QStringList{"L:ﾄﾞﾗｲﾌﾞ 53", "←(BS)/→:ﾌｫﾙﾀﾞ入れ替え 145", "S:ｿｰﾄ 43", "M:移動 47",
                              "F:検索 47", "D:削除 47", "C:ｺﾋﾟｰ 47", "V:ﾋﾞｭｰ 47", "E:編集 50"}));
        // The second legend's whole text, with its double-space separators, is also exposed as the
        // header's accessible name.
        QCOMPARE(window->findChild<QHeaderView*>("HeaderControl2")->accessibleName(),
                 QString("H:２倍  K:結合  B:分割  I:小数点付  J:小数点無  N:変数確認  SP:ﾘｽﾄ更新  "
                         "ESC :終了"));
        QCOMPARE(sections("HeaderControl2"),
                 (QStringList{"H:２倍 47", "K:結合 47", "B:分割 47", "I:小数点付 70",
                              "J:小数点無 75", "N:変数確認 75", "SP:ﾘｽﾄ更新 100", "ESC :終了 65"}));
        QTreeView* list = window->fileList();
        QStringList columns;
        // Only the first five columns of the file list are checked, each as "header width".
        for (int i = 0; i < 5; ++i) {
            columns << QString("%1 %2")
                           .arg(list->model()->headerData(i, Qt::Horizontal).toString())
                           .arg(list->columnWidth(i));
        }
        QCOMPARE(columns,
                 (QStringList{"名前 180", "ｻｲｽﾞ 60", "種類 140", "更新日時 120", "属性 40"}));
        QCOMPARE(window->maskBox()->width(), 135);
    }

    // Checks the title, the path and mask boxes, the size limit, drop support and the state values
    // set when the window is shown.
    void showSetsCaptionBoxesAndListsAtFirstIdle() {
        auto window = Open(Path("start"));
        QCOMPARE(window->windowTitle(), QString("Tornwel Ver2.25 (Win98/Me/2000/Xp)"));
        QCOMPARE(window->pathBox()->currentText(), Path("start"));
        QCOMPARE(window->maskBox()->currentText(), QString("*.*"));
        QCOMPARE(window->minimumSize(), QSize(560, 400));
        QVERIFY(window->acceptDrops());
        // The list is filled after the window shows, so QTRY_COMPARE polls until the four rows
        // appear rather than reading the model at once.
        QTRY_COMPARE(window->fileModel()->rowCount(), 4);
        // The parent entry comes first and the subfolder follows, ahead of the files.
        QCOMPARE(window->fileModel()->Row(0).caption, QString(".."));
        QCOMPARE(window->fileModel()->Row(1).caption, QString("SUB"));
        QCOMPARE(window->state().VersionText, std::string("2.25"));
        QCOMPARE(window->state().FolderImage, 16);
        QCOMPARE(window->state().FileImage, 15);
        QVERIFY(window->state().ComboMouseDown);
    }

    // With no saved position the window lands at 10,10, and column 3 gets its default width of
    // 120.
    void firstStartUsesTheDefaultBounds() {
        auto window = OpenWithSettings();
        QCOMPARE(window->pos(), QPoint(10, 10));
        QCOMPARE(window->width(), 560);
        QCOMPARE(window->height(), 400); // 380 stored, raised to the minimum
        QCOMPARE(window->fileList()->columnWidth(3), 120);
    }

    // Changes column 0's width, the sort key and the size, closes, then reads the settings file
    // back into a fresh state, showing that close writes all of these plus the current folder.
    void closeSavesTheSettings() {
        auto window = Open(Path("start"));
        window->fileList()->setColumnWidth(0, 222);
        window->state().SortKey = "D";
        window->resize(700, 500);
        // close returns true here; the next test shows it returning false when saving fails.
        QVERIFY(window->close());
        app::MainState loaded;
        app::LoadSettings(Path("tornwel.INI").toStdString(), loaded);
        QCOMPARE(loaded.ColumnWidths[0], 222);
        QCOMPARE(loaded.SortKey, std::string("D"));
        QCOMPARE(loaded.Bounds.Width, 700);
        QCOMPARE(loaded.Bounds.Height, 500);
        QCOMPARE(loaded.CurrentDir, Path("start").toStdString());
    }

    // Putting a folder where the settings file goes makes writing fail, so close is refused, the
    // window stays visible and one stop box names the path.
    void unwritableSettingsAreReportedAndTheWindowStays() {
        auto window = Open(Path("start"));
        BoxRecorder recorder;
        // The file is removed first, because mkdir fails when a file already has that name.
        QFile::remove(Path("tornwel.INI"));
        QDir().mkdir(Path("tornwel.INI"));
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].icon, platform::MessageIcon::Stop);
        QVERIFY(recorder.boxes[0].text.contains(Path("tornwel.INI")));
    }

    void missingStartFolderAnsweredNoGoesHome() {
        // The recorder is made before Open because the question appears while the window is
        // opening.
        BoxRecorder recorder;
        recorder.answer = platform::IDNO;
        auto window = Open(Path("gone/deeper"));
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].text,
                 QString("ディレクトリが見つかりません。ディレクトリを作成しますか？"));
        QCOMPARE(recorder.boxes[0].caption, QString("警告"));
        QCOMPARE(recorder.boxes[0].buttons, platform::MessageButtons::YesNo);
        QVERIFY(recorder.boxes[0].besideOwner);
        // Answering no falls back to the default start folder and creates nothing, not even the
        // parent "gone".
        QCOMPARE(window->state().CurrentDir, app::DefaultStartFolder());
        QCOMPARE(window->pathBox()->currentText(),
                 QString::fromStdString(app::DefaultStartFolder()));
        QVERIFY(!QDir(Path("gone")).exists());
    }

    // Answering yes creates both levels of the missing path, and the window starts in the deepest
    // one.
    void missingStartFolderAnsweredYesIsCreated() {
        BoxRecorder recorder;
        recorder.answer = platform::IDYES;
        auto window = Open(Path("gone/deeper"));
        QCOMPARE(recorder.boxes.size(), 1);
        QVERIFY(QDir(Path("gone/deeper")).exists());
        QCOMPARE(window->state().CurrentDir, Path("gone/deeper").toStdString());
    }

    void droppedFilesAreCopiedIntoTheFolder() {
        auto window = Open(Path("start"));
        // The recorder starts after Open, so only boxes raised by the drop are counted.
        BoxRecorder recorder;
        QVERIFY(m_fixture->Write("elsewhere/ONE.NC", "1"));
        QVERIFY(m_fixture->Write("elsewhere/TREE/TWO.NC", "2"));
        // One file and one folder are dropped; the folder is copied with its contents, and the
        // count of 2 is reported in a single confirmation box.
        DropOn(window.get(), {QUrl::fromLocalFile(Path("elsewhere/ONE.NC")),
                              QUrl::fromLocalFile(Path("elsewhere/TREE"))});
        QVERIFY(QFile::exists(Path("start/ONE.NC")));
        QVERIFY(QFile::exists(Path("start/TREE/TWO.NC")));
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].text, QString("2個のﾌｧｲﾙをｺﾋﾟｰしました。"));
        QCOMPARE(recorder.boxes[0].caption, QString("確認"));
        QCOMPARE(window->state().OpCount, 2);
        // The list is refreshed after the copy, so the new file has a row in the model.
        QVERIFY(window->fileModel()->FindName("ONE.NC") >= 0);
    }

    void dropOfNothingCopiedShowsNothing() {
        auto window = Open(Path("start"));
        BoxRecorder recorder;
        // A file dropped into its own folder copies nothing: OpCount stays 0, only the stop box
        // with the reason shows, and the bytes stay as written in init.
        DropOn(window.get(), {QUrl::fromLocalFile(Path("start/B.NC"))}); // onto itself
        QCOMPARE(window->state().OpCount, 0);
        QCOMPARE(recorder.boxes.size(), 1); // the reason, and no count
        QCOMPARE(recorder.boxes[0].icon, platform::MessageIcon::Stop);
        QCOMPARE(ReadBytes(Path("start/B.NC")), QByteArray("O1\r\n"));
    }

    void selectOnlyItemLeavesOneRowSelected() {
        auto window = Open(Path("start"));
        // Waits for the rows, so row 2 exists before the selection is changed.
        QTRY_COMPARE(window->fileModel()->rowCount(), 4);
        window->fileList()->selectAll();
        // Replaces the select-all with row 2 alone and makes it the current index.
        window->SelectOnlyItem(2);
        const auto rows = window->fileList()->selectionModel()->selectedRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].row(), 2);
        QCOMPARE(window->fileList()->currentIndex().row(), 2);
    }

    // The first rectangle is taken whatever window is active (dialogs centre on
    // it); later ones only while the window is the active one.
    void rememberWindowRectOnlyWhenActive() {
        auto window = Open(Path("start"));
        QWidget other;
        other.show();
        // Making another shown widget active means the main window is inactive for the first two
        // calls.
        QApplication::setActiveWindow(&other);
        const auto rect = [&] {
            const QRect frame = window->frameGeometry();
            // The rectangle stored in the state holds the frame's x, y, width and height, in that
            // order.
            return std::array<int, 4>{frame.x(), frame.y(), frame.width(), frame.height()};
        };
        const auto first = rect();
        window->RememberWindowRect();
        QCOMPARE(window->state().WindowRect, first);
        window->move(window->pos() + QPoint(40, 30));
        // Moving changes the frame, so an unchanged stored rectangle afterwards proves the second
        // call was ignored.
        QVERIFY(rect() != first);
        window->RememberWindowRect();
        QCOMPARE(window->state().WindowRect, first);
        QApplication::setActiveWindow(window.get());
        window->RememberWindowRect();
        // Once the main window is active, the stored rectangle follows the moved frame.
        QCOMPARE(window->state().WindowRect, rect());
    }

    void closeMenuItemClosesTheWindow() {
        auto window = Open(Path("start"));
        // Triggering the close item hides the window and writes the settings file as close does.
        window->findChild<QAction*>("Menu_close")->trigger();
        QVERIFY(!window->isVisible());
        QVERIFY(QFile::exists(Path("tornwel.INI")));
    }
};

// QTEST_MAIN supplies main with a QApplication, and the moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
