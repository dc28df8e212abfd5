// SPDX-License-Identifier: GPL-3.0-or-later
// Every box with a history list hands back an entry's own bytes when it is
// chosen: a name in CP932 (not UTF-8) reaches the command and the list
// unchanged.

#include "copy_move_dialog.h"
#include "dialog_driver.h"
#include "filter_dialog.h"
#include "history_list.h"
#include "join_dialog.h"
#include "split_dialog.h"
#include "ui_helpers.h"
#include "window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::BoxRecorder;
using testsupport::DriveDialog;

namespace {

const std::string kCp932 = "\x83\x65\x83\x58\x83\x67"; // テスト

bool Exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// A pick from the box's list, as the mouse makes it.
void Choose(QComboBox* box, int row) {
    // setCurrentIndex alone does not emit activated, because Qt sends that signal only for user
    // picks; raising it by hand reaches the same handlers a mouse pick reaches.
    box->setCurrentIndex(row);
    emit box->activated(row);
}

// A pick in a dialog's box, then Enter.
void ChooseAndEnter(QComboBox* box, int row) {
    Choose(box, row);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

class HistoryBytesTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<testsupport::WindowFixture> m_fixture;
    std::unique_ptr<app::MainWindow> m_window;

    std::string Bytes(const QString& name) const { return m_fixture->Bytes(name); }
    // Builds a raw path under the fixture's nc folder: the fixture's bytes for nc, a slash, then
    // name unchanged, so a name that is not UTF-8 is never converted.
    std::string NcBytes(const std::string& name) const { return Bytes("nc") + "/" + name; }
    void Key(char key) { QTest::keyClick(m_window->fileList(), key); }
    // A press on the box's arrow: the list opens, and its pick then acts.
    void PressArrow(QComboBox* box) {
        // The press lands 5 pixels in from the right edge and 5 down, over the drop-down arrow;
        // hidePopup then closes the opened list so that the Choose that follows is not covered by
        // it.
        QTest::mousePress(box, Qt::LeftButton, {}, QPoint(box->width() - 5, 5));
        box->hidePopup();
    }

  private slots:
    void init() {
        m_fixture = std::make_unique<testsupport::WindowFixture>();
        QVERIFY(m_fixture->Write("nc/A.NC", "O1\r\nX1.\r\n"));
        QVERIFY(m_fixture->Write("nc/B.NC", "O2\r\nX2.\r\n"));
        QVERIFY(m_fixture->Write("nc/PROGS.NC", "%\r\nO100\r\nX1.\r\n%\r\n"));
        QVERIFY(m_fixture->Write("nc/other/.keep", ""));
        // mkdir on the raw bytes makes a folder named by exactly those bytes; it must return 0, so
        // a folder of that name left from an earlier run fails the test here.
        QCOMPARE(::mkdir(NcBytes(kCp932).c_str(), 0755), 0);
    }
    // The temporary folder's own removal reads names as UTF-8 and cannot
    // remove these.
    void cleanup() {
        m_window.reset();
        // remove_all on std::string paths hands the bytes to the system as they are; the second
        // call removes the file that the join row writes.
        std::filesystem::remove_all(NcBytes(kCp932));
        std::filesystem::remove_all(NcBytes(kCp932 + ".NC"));
    }

    void chosenEntryKeepsItsBytes_data() {
        // box selects the branch of the test; listFile is the history file that box reads and
        // writes, and copy, move and split share PATH.LST.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("listFile");
        QTest::newRow("path box") << "path"
                                  << "MainPath.LST";
        QTest::newRow("mask box") << "mask"
                                  << "Mask.LST";
        QTest::newRow("copy destination") << "copy"
                                          << "PATH.LST";
        QTest::newRow("move destination") << "move"
                                          << "PATH.LST";
        QTest::newRow("find name") << "find"
                                   << "FIND.LST";
        QTest::newRow("join name") << "join"
                                   << "NAME.LST";
        QTest::newRow("split destination") << "split"
                                           << "PATH.LST";
    }
    void chosenEntryKeepsItsBytes() {
        QFETCH(QString, box);
        QFETCH(QString, listFile);
        // The name each box keeps in its list.
        std::string entry = NcBytes(kCp932);
        // The entry matches what each box holds: path, copy and move hold a full folder path, mask
        // a pattern, find a name pattern, join a file name, and split a folder name relative to
        // nc.
        if (box == "mask") entry = "*" + kCp932 + "*";
        if (box == "find") entry = kCp932 + "*";
        if (box == "join") entry = kCp932 + ".NC";
        if (box == "split") entry = kCp932;
        // Another folder is saved first and the entry second, so row 1 is the entry; the final
        // check that it comes back first shows that the pick moved it to the top.
        filelist::SaveHistoryFile(Bytes(listFile), {Bytes("nc/other"), entry});
        m_window = m_fixture->Open(m_fixture->Path("nc"));
        QVERIFY(testsupport::Activate(*m_window));
        BoxRecorder recorder;
        // IDNO is set as the recorder's answer for message boxes the commands may raise.
        recorder.answer = platform::IDNO;

        if (box == "path") {
            PressArrow(m_window->pathBox());
            Choose(m_window->pathBox(), 1);
            // Compared as std::string, so a single changed byte fails.
            QCOMPARE(m_window->state().CurrentDir, entry);
        } else if (box == "mask") {
            PressArrow(m_window->maskBox());
            Choose(m_window->maskBox(), 1);
            QCOMPARE(m_window->state().FileMask, entry);
        } else if (box == "copy" || box == "move") {
            QVERIFY(testsupport::SelectRows(*m_window, {"A.NC"}));
            QVERIFY(DriveDialog<fileopsui::CopyMoveDialog>([&] { Key(box == "copy" ? 'c' : 'm'); },
                                                           [](fileopsui::CopyMoveDialog& dialog) {
                                                               ChooseAndEnter(
                                                                   dialog.destinationBox(), 1);
                                                           }));
            // Both copy and move put A.NC in the chosen folder; only copy leaves the source behind
            // in nc.
            QVERIFY(Exists(entry + "/A.NC"));
            QCOMPARE(Exists(NcBytes("A.NC")), box == "copy");
        } else if (box == "find") {
            QVERIFY(DriveDialog<fileopsui::FilterDialog>(
                [&] { m_window->findChild<QAction*>("tlbtnFind")->trigger(); },
                [](fileopsui::FilterDialog& dialog) { ChooseAndEnter(dialog.nameBox(), 1); }));
            // The filter is stored as folder plus pattern: the nc bytes, a slash, then the chosen
            // pattern.
            QCOMPARE(m_window->state().FilterName, NcBytes(entry));
        } else if (box == "join") {
            QVERIFY(testsupport::SelectRows(*m_window, {"A.NC", "B.NC"}));
            QVERIFY(DriveDialog<ncui::JoinDialog>(
                [&] { Key('k'); },
                [](ncui::JoinDialog& dialog) { ChooseAndEnter(dialog.nameBox(), 1); }));
            // The joined file is written in nc under the chosen name; cleanup removes it.
            QVERIFY(Exists(NcBytes(entry)));
        } else if (box == "split") {
            QVERIFY(testsupport::SelectRows(*m_window, {"PROGS.NC"}));
            QVERIFY(DriveDialog<ncui::SplitDialog>(
                [&] { Key('b'); },
                [](ncui::SplitDialog& dialog) { ChooseAndEnter(dialog.destinationBox(), 1); }));
            // PROGS.NC holds one program, O100, so the split writes O100.NC into the chosen
            // folder, which init created.
            QVERIFY(Exists(NcBytes(entry) + "/O100.NC"));
        }
        // The list is written when the window (or the dialog) closes.
        QVERIFY(m_window->close());
        const auto entries = filelist::LoadHistoryFile(Bytes(listFile));
        QVERIFY(entries && !entries->empty());
        // front() must be the chosen entry, moved up from row 1 where it was saved.
        QCOMPARE(entries->front(), entry);
    }
};

QTEST_MAIN(HistoryBytesTest)
#include "tst_history_bytes.moc"
