// SPDX-License-Identifier: GPL-3.0-or-later
// The file search, the filter dialog and the file information dialog in the
// main window, on real files.

#include "dialog_driver.h"
#include "file_info_dialog.h"
#include "file_list_model.h"
#include "filter_dialog.h"
#include "ui_helpers.h"
#include "window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

using fileops::TimeField;
using testsupport::BoxRecorder;
using testsupport::DriveDialog;
using testsupport::History;
using testsupport::Items;
using testsupport::Names;

namespace {

constexpr const char* kFilterDone = "ファイル検索・絞り込みを完了しました。";

// Text of the information box that every accepted filter shows; several tests compare each
// recorded box against it.
std::time_t Local(int year, int month, int day, int hour, int minute, int second) {
    // mktime reads a zero-initialised tm, so every field it uses is set here and the rest stay
    // zero.
    std::tm local{};
    // tm counts years from 1900 and months from 0, so Local(2023, 5, 6, ...) sets tm_year 123 and
    // tm_mon 4.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime work out whether daylight saving applies on that date. Expected times then
    // follow the machine's local zone, as the times read back from files do.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

bool SetModified(const QString& path, std::time_t seconds) {
    // The first timespec is the access time; UTIME_OMIT leaves it untouched. The second sets the
    // modification time to whole seconds with zero nanoseconds, so the later second-level
    // comparisons are exact.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
    // AT_FDCWD with a flag of 0 resolves the path as stat would and follows a final symlink.
    // Returns true only when the call reports success.
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

struct stat StatOf(const QString& path) {
    // Zero-initialised, so every field reads as zero when stat does not fill it.
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

// Replaces a line edit's text through real key events, so input checks and change handlers run as
// they do for a user. Select-all plus Backspace empties the box first. An empty text leaves the
// box empty.
void Retype(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// Collects the six time boxes in kTimeFieldOrder. The tests compare the result with year, month,
// day, hour, minute, second lists, e.g. {"2023", "05", "06", "13", "04", "06"}.
QStringList Texts(const fileopsui::FileInfoDialog& dialog) {
    QStringList texts;
    for (const TimeField field : fileops::kTimeFieldOrder)
        texts << dialog.timeBox(field)->text();
    return texts;
}

} // namespace

// Each test runs on a fresh tree built by init. It opens its own window with Open and drives
// dialogs through DriveDialog, which returns whether the dialog appeared.
class FindInfoTest : public QObject {
    Q_OBJECT

  private:
    // Owns the temporary folder tree and resolves names inside it. It is replaced in every init.
    std::unique_ptr<testsupport::WindowFixture> m_fixture;
    // Set by Open and released in cleanup, so each window is gone before the next init swaps the
    // fixture.
    std::unique_ptr<app::MainWindow> m_window;

    QString Path(const QString& name) const { return m_fixture->Path(name); }
    QTreeView* List() const { return m_window->fileList(); }
    void SelectOnly(const QString& name) {
        // FindName returns a negative row when the name is not listed. QVERIFY2 then logs the name
        // and leaves this helper without selecting anything.
        const int row = m_window->fileModel()->FindName(name.toStdString());
        QVERIFY2(row >= 0, qPrintable(name));
        m_window->SelectOnlyItem(row);
    }
    QString Selected() const {
        const auto rows = m_window->SelectedRows();
        // With anything but exactly one selected row this gives "(n rows)", so a failed comparison
        // shows how many rows were selected.
        return rows.size() == 1 ? rows[0]->caption : QString("(%1 rows)").arg(rows.size());
    }
    void Open(const std::function<void(app::MainState&)>& configure = {}) {
        // configure can change MainState before the folder is listed, e.g. a FileMask. The window
        // must be activated so that key clicks reach the list.
        m_window = m_fixture->Open(Path("nc"), configure);
        QVERIFY(testsupport::Activate(*m_window));
    }
    // Actions are looked up by object name, which is how tool buttons and menu entries are reached
    // here.
    void Trigger(const char* action) { m_window->findChild<QAction*>(action)->trigger(); }

    // Searches for `text` with the input box; an empty text cancels it.
    bool Search(const QString& text) {
        // Lower-case 'f' on the list opens the input box; searchOpensFromItsKeyButtonAndMenus
        // covers upper-case 'F'. The returned bool is whether the box was shown at all.
        return DriveDialog<QInputDialog>([&] { QTest::keyClick(List(), 'f'); },
                                         [&](QInputDialog& box) {
                                             // No text is set and nothing is accepted; the tests
                                             // then expect no message box and an unchanged
                                             // selection.
                                             if (text.isEmpty()) return;
                                             box.setTextValue(text);
                                             box.accept();
                                         });
    }
    // Filters with a pattern typed into the filter dialog and OK.
    void Filter(const QString& pattern) {
        // The filter dialog opens from the tlbtnFind action. The pattern goes in through key
        // events so the dialog's character checks apply.
        const bool shown = DriveDialog<fileopsui::FilterDialog>(
            [&] { Trigger("tlbtnFind"); },
            [&](auto& dialog) {
                testsupport::TypeInto(dialog.nameBox(), pattern);
                QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
            });
        // Fails the calling test when the filter dialog never appears.
        QVERIFY(shown);
    }
    // Runs `act` on the file information of the selected row.
    bool ShowInfo(const std::function<void(fileopsui::FileInfoDialog&)>& act) {
        // The menu action works on the current selection. A false result means no dialog appeared;
        // the tests rely on this to check refusals of several rows, no row, the parent row and a
        // vanished file.
        return DriveDialog<fileopsui::FileInfoDialog>([&] { Trigger("Menu_fileinfo"); }, act);
    }

  private slots:
    void init() {
        // Three folders plus five files give nine rows together with "..". The tests use that
        // count to check that a listing is complete again.
        m_fixture = std::make_unique<testsupport::WindowFixture>();
        for (const char* folder : {"nc/O1OLD", "nc/SUB", "nc/SYNC"})
            QDir().mkpath(Path(folder));
        // The sizes 1024 and 1536 make infoShowsTheFile exercise both forms of the size text.
        QVERIFY(m_fixture->Write("nc/O1000.NC", QByteArray(1024, 'x')));
        QVERIFY(m_fixture->Write("nc/O2000.NC", QByteArray(1536, 'x')));
        QVERIFY(m_fixture->Write("nc/PART.NC", "O1\r\n"));
        QVERIFY(m_fixture->Write("nc/PROG.NC", "O2\r\n"));
        QVERIFY(m_fixture->Write("nc/NOTE.TXT", "note"));
        // The odd second (7) lets infoShowsTheTimeInTwoSecondSteps see rounding to an even second.
        QVERIFY(SetModified(Path("nc/O2000.NC"), Local(2023, 5, 6, 13, 4, 7)));
        QVERIFY(SetModified(Path("nc/SUB"), Local(2021, 1, 2, 3, 4, 5)));
        QVERIFY(SetModified(Path("nc/PROG.NC"), Local(2022, 3, 4, 5, 6, 8)));
    }
    // Closing the window here keeps one test's window from outliving its fixture.
    void cleanup() { m_window.reset(); }

    // Search matches part of a name, ignores case and scans from the top row, not from the
    // selection. "nc" hits the folder SYNC before any .NC file, and "." hits ".." even though
    // PROG.NC is selected.
    void searchSelectsTheFirstRowContainingTheText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::newRow("folders first") << "nc"
                                       << "SYNC";
        QTest::newRow("a file") << "art"
                                << "PART.NC";
        QTest::newRow("case ignored") << "o2"
                                      << "O2000.NC";
        QTest::newRow("the parent row") << "."
                                        << "..";
    }
    void searchSelectsTheFirstRowContainingTheText() {
        QFETCH(QString, text);
        QFETCH(QString, selected);
        Open();
        SelectOnly("PROG.NC");
        BoxRecorder recorder;
        QVERIFY(Search(text));
        QCOMPARE(Selected(), selected);
        // The current index must move along with the selection, so that keyboard actions start
        // from the found row.
        QCOMPARE(List()->currentIndex().row(),
                 m_window->fileModel()->FindName(selected.toStdString()));
        // A successful search shows no message box.
        QVERIFY(recorder.boxes.isEmpty());
    }

    void searchWithoutAMatchTellsSo() {
        Open();
        SelectOnly("PROG.NC");
        // A miss shows one warning box and keeps the earlier selection.
        BoxRecorder recorder;
        QVERIFY(Search("ZZZ"));
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].text, QString("ﾌｧｲﾙ（ﾌｫﾙﾀﾞ）が見つかりませんでした。"));
        QCOMPARE(recorder.boxes[0].caption, QString("確認"));
        QCOMPARE(recorder.boxes[0].icon, platform::MessageIcon::Warning);
        QCOMPARE(Selected(), QString("PROG.NC"));
        recorder.boxes.clear();
        // An empty entry counts as a cancel: no box, selection unchanged.
        QVERIFY(Search(""));
        QVERIFY(recorder.boxes.isEmpty());
        QCOMPARE(Selected(), QString("PROG.NC"));
    }

    void searchOpensFromItsKeyButtonAndMenus_data() {
        QTest::addColumn<QString>("action");
        // An empty action means the F key; the other rows trigger the named action.
        QTest::newRow("F key") << "";
        QTest::newRow("tool button") << "tlbtnFindFile";
        QTest::newRow("menu") << "Menu_findfile";
        QTest::newRow("list menu") << "Popup_find";
    }
    void searchOpensFromItsKeyButtonAndMenus() {
        QFETCH(QString, action);
        Open();
        QString caption;
        QString prompt;
        // Starts as "(none)" so the comparison below proves the box really ran and opened empty.
        QString preset = "(none)";
        const bool shown = DriveDialog<QInputDialog>(
            [&] {
                if (action.isEmpty()) {
                    QTest::keyClick(List(), 'F');
                } else {
                    Trigger(qPrintable(action));
                }
            },
            [&](QInputDialog& box) {
                caption = box.windowTitle();
                prompt = box.labelText();
                preset = box.textValue();
            });
        QVERIFY(shown);
        QCOMPARE(caption, QString("ﾌｧｲﾙ検索"));
        QCOMPARE(prompt, QString("ﾌｧｲﾙ名を入力"));
        QCOMPARE(preset, QString());
    }

    void filterListsMatchingFoldersAndFilesUntilTheNextListing() {
        Open();
        BoxRecorder recorder;
        // Starts true so the later check proves the dialog itself disabled OK while the name was
        // empty.
        bool okAtFirst = true;
        DriveDialog<fileopsui::FilterDialog>([&] { Trigger("tlbtnFind"); },
                                             [&](auto& dialog) {
                                                 QCOMPARE(dialog.windowTitle(),
                                                          QString("絞り込み・検索"));
                                                 QTRY_VERIFY(dialog.nameBox()->hasFocus());
                                                 okAtFirst = dialog.okButton()->isEnabled();
                                                 // "o1*" matches without regard to case, picking the
                                                 // folder O1OLD and the file O1000.NC.
                                                 testsupport::TypeInto(dialog.nameBox(), "o1*");
                                                 QVERIFY(dialog.okButton()->isEnabled());
                                                 // Return accepts like OK and must hide the dialog at
                                                 // once.
                                                 QTest::keyClick(dialog.nameBox(), Qt::Key_Return);
                                                 QVERIFY(!dialog.isVisible());
                                             });
        QVERIFY(!okAtFirst);
        QCOMPARE(Names(*m_window), (QStringList{"..", "O1OLD", "O1000.NC"}));
        // The filter is kept as the bytes of the listed folder's path joined with the pattern.
        QCOMPARE(m_window->state().FilterName, m_fixture->Bytes("nc/o1*"));
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].text, QString(kFilterDone));
        QCOMPARE(recorder.boxes[0].caption, QString("完了"));
        QCOMPARE(recorder.boxes[0].icon, platform::MessageIcon::Information);
        // Each accepted pattern is stored in FIND.LST.
        QCOMPARE(History(m_fixture->Bytes("FIND.LST")), QStringList{"o1*"});
        // A new sort keeps the filtered rows; Space reads the whole folder again.
        m_window->RefreshFileList(false, true, true);
        QCOMPARE(Names(*m_window), (QStringList{"..", "O1OLD", "O1000.NC"}));
        QTest::keyClick(List(), ' ');
        // Nine rows again: the Space key drops the filter and relists the whole folder.
        QCOMPARE(Names(*m_window).size(), 9);
    }

    // Patterns must match a whole name, without regard to case. "PROG" without a wildcard matches
    // nothing, and brackets are taken literally. When nothing matches, even ".." is missing from
    // the list.
    void filterPatternsMatchWholeNames_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("extension")
            << "*.nc" << QStringList{"..", "O1000.NC", "O2000.NC", "PART.NC", "PROG.NC"};
        QTest::newRow("whole name") << "PROG.NC" << QStringList{"..", "PROG.NC"};
        QTest::newRow("no wildcard, part of a name") << "PROG" << QStringList{};
        QTest::newRow("inside") << "*00*" << QStringList{"..", "O1000.NC", "O2000.NC"};
        // Only folders start with S here, so folders are filtered like files.
        QTest::newRow("folders") << "s*" << QStringList{"..", "SUB", "SYNC"};
        QTest::newRow("brackets are plain") << "[PS]*" << QStringList{};
    }
    void filterPatternsMatchWholeNames() {
        QFETCH(QString, pattern);
        QFETCH(QStringList, names);
        Open();
        BoxRecorder recorder;
        Filter(pattern);
        QCOMPARE(Names(*m_window), names);
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].text, QString(kFilterDone));
        // On an empty result the count label starts with "0 files " and the path label shows the
        // folder joined with the pattern.
        if (names.isEmpty()) {
            QVERIFY(m_window->countLabel()->text().startsWith("0 files "));
            QCOMPARE(m_window->pathLabel()->text(), Path("nc/" + pattern));
        }
    }

    void theMaskStillAppliesToFiles() {
        // With a file mask, the filter applies on top of it. Folders are not subject to the mask.
        Open([](app::MainState& state) { state.FileMask = "*.TXT"; });
        QVERIFY(Names(*m_window).contains("NOTE.TXT"));
        BoxRecorder recorder;
        Filter("PROG.NC");
        // PROG.NC matches the pattern but not the mask, so only ".." stays and FileCount drops to
        // 0.
        QCOMPARE(Names(*m_window), QStringList{".."});
        QCOMPARE(m_window->state().FileCount, 0);
        Filter("*o*");
        // "*o*" keeps the folder O1OLD and the masked-in NOTE.TXT. The .NC files containing O stay
        // out because of the mask.
        QCOMPARE(Names(*m_window), (QStringList{"..", "O1OLD", "NOTE.TXT"}));
    }

    void refusedCharactersAreExplained() {
        Open();
        BoxRecorder recorder;
        DriveDialog<fileopsui::FilterDialog>([&] { Trigger("tlbtnFind"); },
                                             [&](auto& dialog) {
                                                 // '?' and '/' are dropped as they are typed, while
                                                 // '*' and '.' are kept, which leaves "ab*.nc".
                                                 QTest::keyClicks(dialog.nameBox(), "a?b/*.nc");
                                                 QCOMPARE(dialog.nameBox()->currentText(),
                                                          QString("ab*.nc"));
                                             });
        // One Stop box for each refused character, so two.
        QCOMPARE(recorder.boxes.size(), 2);
        for (const auto& box : recorder.boxes) {
            QCOMPARE(box.text, QString("この文字はファイル名に使えません。\n/\\:,;*?<>|."));
            QCOMPARE(box.caption, QString("確認"));
            QCOMPARE(box.icon, platform::MessageIcon::Stop);
        }
        // The dialog is left without being accepted, so the listing keeps all nine rows.
        QCOMPARE(Names(*m_window).size(), 9);
    }

    void historyKeepsPatternsByteForByte() {
        Open();
        BoxRecorder recorder;
        // "abc" and "ABC" are separate entries because history compares bytes. The repeated "abc"
        // neither adds a line nor moves the existing one.
        Filter("abc");
        Filter("ABC");
        Filter("abc");
        QCOMPARE(History(m_fixture->Bytes("FIND.LST")), (QStringList{"abc", "ABC"}));
        QStringList items;
        QString text = "(none)";
        bool okEnabled = true;
        // Reopening shows the history as drop-down items, an empty edit text and a disabled OK.
        DriveDialog<fileopsui::FilterDialog>([&] { Trigger("tlbtnFind"); },
                                             [&](auto& dialog) {
                                                 items = Items(dialog.nameBox());
                                                 text = dialog.nameBox()->currentText();
                                                 okEnabled = dialog.okButton()->isEnabled();
                                             });
        QCOMPARE(items, (QStringList{"abc", "ABC"}));
        QCOMPARE(text, QString());
        QVERIFY(!okEnabled);
    }

    void cancelListsNothing() {
        Open();
        // Counts refreshes, to prove that Escape after typing lists nothing.
        QSignalSpy listed(m_window.get(), &app::MainWindow::FileListRefreshed);
        DriveDialog<fileopsui::FilterDialog>([&] { Trigger("tlbtnFind"); },
                                             [&](auto& dialog) {
                                                 testsupport::TypeInto(dialog.nameBox(), "O1*");
                                                 QTest::keyClick(&dialog, Qt::Key_Escape);
                                             });
        QCOMPARE(listed.count(), 0);
        // All nine rows remain, so no filter was applied.
        QCOMPARE(Names(*m_window).size(), 9);
    }

    void infoShowsTheFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("size");
        // 1024 bytes is still shown as plain bytes. 1536 is shown as 1536 / 1024 = 1.500 KB, with
        // the byte count grouped in thousands.
        QTest::newRow("1024 bytes") << "O1000.NC"
                                    << "サイズ :　　1024ﾊﾞｲﾄ";
        QTest::newRow("1536 bytes") << "O2000.NC"
                                    << "サイズ :　　1.500KB (1,536ﾊﾞｲﾄ)";
    }
    void infoShowsTheFile() {
        QFETCH(QString, name);
        QFETCH(QString, size);
        Open();
        SelectOnly(name);
        const bool shown = ShowInfo([&](fileopsui::FileInfoDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QString("ﾌｧｲﾙ情報"));
            QCOMPARE(dialog.nameLabel()->text(), name);
            QCOMPARE(dialog.typeLabel()->text(), QString("種類 :　　　NC ﾌｧｲﾙ"));
            QCOMPARE(dialog.placeLabel()->text(), "場所 :　　　" + Path("nc"));
            QCOMPARE(dialog.sizeLabel()->text(), size);
            QVERIFY(!dialog.imageLabel()->pixmap().isNull());
            // Read-only is the only attribute that can be changed; hidden, system and archive are
            // shown but disabled.
            QVERIFY(dialog.attributeBox(fileops::kReadOnly)->isEnabled());
            QVERIFY(!dialog.attributeBox(fileops::kReadOnly)->isChecked());
            for (const auto bit : {fileops::kHidden, fileops::kSystem, fileops::kArchive})
                QVERIFY(!dialog.attributeBox(bit)->isEnabled());
            // Update stays disabled until something in the dialog changes. Close gets the focus.
            QVERIFY(!dialog.updateButton()->isEnabled());
            QTRY_VERIFY(dialog.closeButton()->hasFocus());
        });
        QVERIFY(shown);
    }

    // A file changed at 13:04:07 shows the even second below it.
    void infoShowsTheTimeInTwoSecondSteps() {
        // Modified at 13:04:07, so the second box shows 06: an odd second is rounded down to the
        // even one.
        Open();
        SelectOnly("O2000.NC");
        QStringList texts;
        ShowInfo([&](auto& dialog) { texts = Texts(dialog); });
        QCOMPARE(texts, (QStringList{"2023", "05", "06", "13", "04", "06"}));
    }

    void infoOpensFromTheListMenuAndRefusesOtherSelections() {
        Open();
        SelectOnly("PART.NC");
        // The list's context menu entry opens the same dialog.
        QVERIFY(DriveDialog<fileopsui::FileInfoDialog>([&] { Trigger("Popup_fileinfo"); },
                                                       [](auto&) {}));
        BoxRecorder recorder;
        QVERIFY(testsupport::SelectRows(*m_window, {"PART.NC", "PROG.NC"}));
        // Two selected rows and no selected row each give the same Stop box instead of the dialog.
        QVERIFY(!ShowInfo([](auto&) {}));
        List()->clearSelection();
        QVERIFY(!ShowInfo([](auto&) {}));
        QCOMPARE(recorder.boxes.size(), 2);
        for (const auto& box : recorder.boxes) {
            QCOMPARE(box.text, QString("複数のﾌｧｲﾙ選択は不可です。"));
            QCOMPARE(box.caption, QString("確認"));
            QCOMPARE(box.icon, platform::MessageIcon::Stop);
        }
        SelectOnly("..");
        // Selecting ".." opens no dialog and adds no box, so the count stays at 2.
        QVERIFY(!ShowInfo([](auto&) {}));
        QCOMPARE(recorder.boxes.size(), 2);
    }

    void anEntryGoneSinceTheListingIsTold() {
        Open();
        SelectOnly("PROG.NC");
        // The file is deleted after it was listed, so the dialog's own read of the entry fails.
        QVERIFY(QFile::remove(Path("nc/PROG.NC")));
        BoxRecorder recorder;
        QVERIFY(!ShowInfo([](auto&) {}));
        QCOMPARE(recorder.boxes.size(), 1);
        // The box text begins with the full path and a line break. More text may follow, so only
        // the start is compared.
        QVERIFY(recorder.boxes[0].text.startsWith("ファイル " + Path("nc/PROG.NC") +
                                                  " は開けません。\n"));
        QCOMPARE(recorder.boxes[0].icon, platform::MessageIcon::Stop);
    }

    // The time is left exactly as it was when only the attribute changes.
    void readOnlyIsTheOwnersWriteBit() {
        Open();
        SelectOnly("PROG.NC");
        // Kept to check that the permission change does not touch the modification time.
        const struct stat before = StatOf(Path("nc/PROG.NC"));
        ShowInfo([](auto& dialog) {
            QTest::mouseClick(dialog.attributeBox(fileops::kReadOnly), Qt::LeftButton);
            QVERIFY(dialog.updateButton()->isEnabled());
            QTest::mouseClick(dialog.updateButton(), Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        });
        const struct stat after = StatOf(Path("nc/PROG.NC"));
        // Setting read-only clears every write bit and keeps the rest, e.g. a mode of 0644 becomes
        // 0444.
        QCOMPARE(after.st_mode & 0777, before.st_mode & 0555);
        QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        // The same row stays selected after the update relists the folder.
        QCOMPARE(Selected(), QString("PROG.NC"));
        const auto& row = *m_window->SelectedRows().front();
        // The attributes column now shows R for the read-only file.
        QCOMPARE(m_window->fileModel()->Text(row, filelist::AttributesColumn), QString("R"));
        bool checked = false;
        ShowInfo([&](auto& dialog) {
            // Reopened, the box reflects the stored state. Clicking it again and updating restores
            // the earlier mode exactly.
            checked = dialog.attributeBox(fileops::kReadOnly)->isChecked();
            QTest::mouseClick(dialog.attributeBox(fileops::kReadOnly), Qt::LeftButton);
            QTest::mouseClick(dialog.updateButton(), Qt::LeftButton);
        });
        QVERIFY(checked);
        QCOMPARE(StatOf(Path("nc/PROG.NC")).st_mode & 0777, before.st_mode & 0777);
    }

    void fiftyNineSecondsAreStoredAsFiftyEight() {
        Open();
        SelectOnly("O2000.NC");
        ShowInfo([](auto& dialog) {
            // Times are stored in two-second steps, so 59 is written as 58, and reopening shows
            // 58.
            Retype(dialog.timeBox(TimeField::Second), "59");
            QVERIFY(dialog.updateButton()->isEnabled());
            QTest::mouseClick(dialog.updateButton(), Qt::LeftButton);
        });
        QCOMPARE(StatOf(Path("nc/O2000.NC")).st_mtim.tv_sec, Local(2023, 5, 6, 13, 4, 58));
        QStringList texts;
        ShowInfo([&](auto& dialog) { texts = Texts(dialog); });
        QCOMPARE(texts, (QStringList{"2023", "05", "06", "13", "04", "58"}));
    }

    void boxesOutOfRangeAreRefused_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Each message belongs to one field's range: year from 1970, month 1 to 12, day 1 to 31,
        // hour 0 to 23, minute and second 0 to 59. An empty second gets the same message as 60.
        const QString twelve = "１から１２までしか入力出来ません";
        const QString fiftyNine = "０から５９までしか入力出来ません";
        QTest::newRow("year 1969") << int(TimeField::Year) << "1969"
                                   << "年数は1970以降でお願いします。";
        QTest::newRow("month 0") << int(TimeField::Month) << "0" << twelve;
        QTest::newRow("month 13") << int(TimeField::Month) << "13" << twelve;
        QTest::newRow("day 32") << int(TimeField::Day) << "32"
                                << "１から３１までしか入力出来ません";
        QTest::newRow("hour 24") << int(TimeField::Hour) << "24"
                                 << "０から２３までしか入力出来ません";
        QTest::newRow("minute 60") << int(TimeField::Minute) << "60" << fiftyNine;
        QTest::newRow("second 60") << int(TimeField::Second) << "60" << fiftyNine;
        QTest::newRow("second empty") << int(TimeField::Second) << "" << fiftyNine;
    }
    void boxesOutOfRangeAreRefused() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Open();
        SelectOnly("O2000.NC");
        BoxRecorder recorder;
        bool stayed = false;
        bool focused = false;
        ShowInfo([&](auto& dialog) {
            QLineEdit* box = dialog.timeBox(TimeField(field));
            Retype(box, text);
            // Focus is moved off the box first, so the check on Update has to put it back on the
            // rejected box.
            dialog.closeButton()->setFocus();
            QTest::mouseClick(dialog.updateButton(), Qt::LeftButton);
            stayed = dialog.isVisible();
            focused = dialog.focusWidget() == box;
            // An empty box is checked only on Update, because Return in an empty box is ignored.
            // That is why one box is expected for empty text and two otherwise.
            if (text.isEmpty()) return;
            dialog.closeButton()->setFocus();
            box->setFocus();
            // Return in a box with a bad value gives the same message and keeps the focus there
            // instead of moving on.
            QTest::keyClick(box, Qt::Key_Return);
            QVERIFY(dialog.focusWidget() == box);
        });
        QVERIFY(stayed);
        QVERIFY(focused);
        QCOMPARE(recorder.boxes.size(), text.isEmpty() ? 1 : 2);
        for (const auto& box : recorder.boxes) {
            QCOMPARE(box.text, message);
            QCOMPARE(box.caption, QString("確認"));
            QCOMPARE(box.icon, platform::MessageIcon::Stop);
        }
        // The stored time is still the one set in init, so nothing was written.
        QCOMPARE(StatOf(Path("nc/O2000.NC")).st_mtim.tv_sec, Local(2023, 5, 6, 13, 4, 7));
    }

    // Dates the boxes accept but no clock shows are told, and nothing is written.
    void timesThatCannotBeStoredAreTold_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("focused");
        QTest::addColumn<QString>("message");
        QTest::newRow("30 February") << QStringList{"2023", "02", "30", "10", "00", "00"}
                                     << int(TimeField::Day) << "存在しない日付です。";
        QTest::newRow("before 1980")
            << QStringList{"1975", "06", "01", "10", "00", "00"} << int(TimeField::Year)
            << "日時は1980年から2107年までしか設定出来ません。";
    }
    // All six boxes are filled and read-only is toggled too, so the unchanged st_mode proves that
    // neither the time nor the attribute is written when the date fails. The focus lands on the
    // field named in the row: the day for 30 February, the year for 1975.
    void timesThatCannotBeStoredAreTold() {
        QFETCH(QStringList, texts);
        QFETCH(int, focused);
        QFETCH(QString, message);
        Open();
        SelectOnly("PROG.NC");
        const struct stat before = StatOf(Path("nc/PROG.NC"));
        BoxRecorder recorder;
        ShowInfo([&](auto& dialog) {
            for (std::size_t i = 0; i < fileops::kTimeFieldOrder.size(); ++i)
                Retype(dialog.timeBox(fileops::kTimeFieldOrder[i]), texts[int(i)]);
            QTest::mouseClick(dialog.attributeBox(fileops::kReadOnly), Qt::LeftButton);
            QTest::mouseClick(dialog.updateButton(), Qt::LeftButton);
            QVERIFY(dialog.isVisible());
            QVERIFY(dialog.focusWidget() == dialog.timeBox(TimeField(focused)));
        });
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].text, message);
        QCOMPARE(recorder.boxes[0].icon, platform::MessageIcon::Stop);
        const struct stat after = StatOf(Path("nc/PROG.NC"));
        QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        QCOMPARE(after.st_mode, before.st_mode);
    }

    void aTimeTheSystemRefusesIsTold() {
        Open();
        SelectOnly("PROG.NC");
        BoxRecorder recorder;
        ShowInfo([&](auto& dialog) {
            // Removing the file while the dialog is open makes the system call fail after every
            // box check has passed.
            QVERIFY(QFile::remove(Path("nc/PROG.NC")));
            Retype(dialog.timeBox(TimeField::Minute), "30");
            QTest::mouseClick(dialog.updateButton(), Qt::LeftButton);
            QVERIFY(dialog.isVisible());
        });
        QCOMPARE(recorder.boxes.size(), 1);
        // The message is followed by more text after the line break, hence the length check. The
        // dialog stays open.
        QVERIFY(recorder.boxes[0].text.startsWith("更新日時を変更出来ませんでした。\n"));
        QVERIFY(recorder.boxes[0].text.size() >
                QString("更新日時を変更出来ませんでした。\n").size());
    }

    void timeBoxesTakeDigitsAndEnterMovesOn() {
        Open();
        SelectOnly("O2000.NC");
        ShowInfo([](auto& dialog) {
            QLineEdit* minute = dialog.timeBox(TimeField::Minute);
            minute->selectAll();
            // Only digits are kept, so "a1-;2" becomes "12".
            QTest::keyClicks(minute, "a1-;2");
            QCOMPARE(minute->text(), QString("12"));
            QLineEdit* year = dialog.timeBox(TimeField::Year);
            year->setFocus();
            // Return moves the focus from each time box to the next in kTimeFieldOrder, from year
            // to second.
            for (std::size_t i = 1; i < fileops::kTimeFieldOrder.size(); ++i) {
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
                QVERIFY(dialog.focusWidget() == dialog.timeBox(fileops::kTimeFieldOrder[i]));
            }
            QTest::keyClick(dialog.timeBox(TimeField::Second), Qt::Key_Return);
            // With the minute changed, Return in the second box moves to Update.
            QVERIFY(dialog.focusWidget() == dialog.updateButton());
            // Enter in an empty box is dropped.
            QLineEdit* second = dialog.timeBox(TimeField::Second);
            second->setFocus();
            second->clear();
            QTest::keyClick(second, Qt::Key_Return);
            QVERIFY(dialog.focusWidget() == second);
            QCOMPARE(second->text(), QString());
        });
        bool toClose = false;
        // In a fresh dialog with nothing changed, Return in the second box moves to Close instead.
        ShowInfo([&](auto& dialog) {
            dialog.timeBox(TimeField::Second)->setFocus();
            QTest::keyClick(dialog.timeBox(TimeField::Second), Qt::Key_Return);
            toClose = dialog.focusWidget() == dialog.closeButton();
        });
        QVERIFY(toClose);
    }

    void folderInformationAndItsTime() {
        Open();
        SelectOnly("SUB");
        ShowInfo([](auto& dialog) {
            QCOMPARE(dialog.typeLabel()->text(), QString("種類 :　　　ﾌｧｲﾙ ﾌｫﾙﾀﾞ"));
            // A folder shows size 0 and its own type text. The time comes from init: 2021-01-02
            // 03:04:05.
            QCOMPARE(dialog.sizeLabel()->text(), QString("サイズ :　　0"));
            QCOMPARE(Texts(dialog), (QStringList{"2021", "01", "02", "03", "04", "05"}));
            QVERIFY(!dialog.imageLabel()->pixmap().isNull());
            Retype(dialog.timeBox(TimeField::Year), "2020");
            QTest::mouseClick(dialog.updateButton(), Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        });
        // Only the year was retyped, yet the odd second 05 is stored as 04 because of the
        // two-second steps. The entry stays a folder.
        QCOMPARE(StatOf(Path("nc/SUB")).st_mtim.tv_sec, Local(2020, 1, 2, 3, 4, 4));
        QVERIFY(QFileInfo(Path("nc/SUB")).isDir());
    }

    void hiddenFilesShowTheirFlag() {
        // A name starting with a dot is shown as hidden. The box is checked but cannot be changed.
        QVERIFY(m_fixture->Write("nc/.keep", "k"));
        Open();
        SelectOnly(".keep");
        bool hidden = false;
        ShowInfo([&](auto& dialog) {
            hidden = dialog.attributeBox(fileops::kHidden)->isChecked();
            QVERIFY(!dialog.attributeBox(fileops::kHidden)->isEnabled());
        });
        QVERIFY(hidden);
    }
};

// QTEST_MAIN supplies main. The moc include is needed because a Q_OBJECT class is declared in this
// .cpp file.
QTEST_MAIN(FindInfoTest)
#include "tst_find_info.moc"
