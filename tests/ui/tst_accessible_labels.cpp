// SPDX-License-Identifier: GPL-3.0-or-later
// Labels that show data (a name, a path, a count, a size) are read by a
// screen reader as they are shown: their accessible name is the data, never
// a description of it, and a name that looks like markup stays as it is.

#include "decimal_dialog.h"
#include "dialog_driver.h"
#include "file_info_dialog.h"
#include "rename_dialog.h"
#include "split_dialog.h"
#include "transfer_progress_dialog.h"
#include "ui_helpers.h"
#include "variable_list_dialog.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>

using testsupport::DriveDialog;

namespace {

// A name a rich-text label would show as "P.NC", and a program of 17 bytes.
const QString kName = "<i>P.NC";
const QByteArray kProgram = "%\r\nO100\r\nX1.\r\n%\r\n";

QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The label's text as a screen reader reads it, with what it must contain.
struct DataLabel {
    QString objectName;
    QString data;
};

} // namespace

class AccessibleLabelsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<testsupport::WindowFixture> m_fixture;
    std::unique_ptr<app::MainWindow> m_window;

    QString Path(const QString& name) const { return m_fixture->Path(name); }
    void Trigger(const char* action) { m_window->findChild<QAction*>(action)->trigger(); }

    // Every label reads what it shows, and what it shows holds its data.
    static void CheckLabels(QWidget& parent, const QList<DataLabel>& labels) {
        for (const DataLabel& expected : labels) {
            auto* label = parent.findChild<QLabel*>(expected.objectName);
            QVERIFY2(label, qPrintable(expected.objectName));
            const QString read = AccessibleName(label);
            QVERIFY2(read.contains(expected.data),
                     qPrintable(expected.objectName + ": " + read + " lacks " + expected.data));
            QCOMPARE(read, label->text());
            // Shown as plain text: the markup characters are on the screen too.
            QVERIFY2(label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text()),
                     qPrintable(expected.objectName));
        }
    }

    // Runs the command `start`, then checks the labels of the dialog it shows.
    template <typename Dialog>
    void CheckDialog(const std::function<void()>& start, const QList<DataLabel>& labels) {
        QVERIFY(DriveDialog<Dialog>(start, [&](Dialog& dialog) { CheckLabels(dialog, labels); }));
    }

  private slots:
    void init() {
        m_fixture = std::make_unique<testsupport::WindowFixture>();
        QVERIFY(m_fixture->Write("nc/" + kName, kProgram));
        QVERIFY(m_fixture->Write("nc/B.NC", QByteArray(1234, 'x')));
        m_window = m_fixture->Open(Path("nc"));
        QVERIFY(testsupport::Activate(*m_window));
        QVERIFY(testsupport::SelectRows(*m_window, {kName}));
    }
    void cleanup() { m_window.reset(); }

    void dataLabelsReadTheirData_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("main window") << "main";
        QTest::newRow("rename") << "rename";
        QTest::newRow("decimal insertion") << "insert";
        QTest::newRow("split") << "split";
        QTest::newRow("variable list") << "vars";
        QTest::newRow("file information") << "info";
    }
    void dataLabelsReadTheirData() {
        QFETCH(QString, window);
        const auto key = [this](char letter) {
            return [this, letter] { QTest::keyClick(m_window->fileList(), letter); };
        };
        if (window == "main") {
            CheckLabels(*m_window,
                        {{"Label1", Path("nc")}, {"Label2", "2 Files"}, {"Label3", "名前"}});
        } else if (window == "rename") {
            QString description;
            QVERIFY(DriveDialog<fileopsui::RenameDialog>(key('r'), [&](auto& dialog) {
                CheckLabels(dialog, {{"Label1", kName}});
                // What the label is stays said, as its description.
                description = QAccessible::queryAccessibleInterface(
                                  dialog.template findChild<QLabel*>("Label1"))
                                  ->text(QAccessible::Description);
            }));
            QCOMPARE(description, QString("変更前の名前"));
        } else if (window == "insert") {
            CheckDialog<ncui::DecimalDialog>(key('i'),
                                             {{"Label2", kName}, {"Label3", "<i>P_S.NC"}});
        } else if (window == "split") {
            CheckDialog<ncui::SplitDialog>(key('b'), {{"Label1", kName}});
        } else if (window == "vars") {
            CheckDialog<ncui::VariableListDialog>(key('n'), {{"Label1", kName}});
        } else if (window == "info") {
            CheckDialog<fileopsui::FileInfoDialog>(
                [this] { Trigger("Menu_fileinfo"); },
                {{"Label1", kName}, {"Label3", Path("nc")}, {"Label4", "17"}});
        }
    }

    // The progress of a copy, read while it waits on a name conflict: the
    // name in full, even where the label shortens it, and the counts.
    void transferProgressReadsTheNameAndCounts() {
        const QString longName = QString(60, 'L') + kName;
        QVERIFY(m_fixture->Write("nc/" + longName, "new"));
        QVERIFY(m_fixture->Write("dst/" + longName, "old"));
        m_window.reset();
        m_window = m_fixture->Open(Path("nc"));
        QVERIFY(testsupport::Activate(*m_window));
        QVERIFY(testsupport::SelectRows(*m_window, {longName}));
        QString nameRead;
        QString countsRead;
        QString countsShown;
        platform::SetMessageResponder([&](const platform::MessageRequest& request) {
            if (auto* progress = qobject_cast<fileopsui::TransferProgressDialog*>(request.owner)) {
                nameRead = AccessibleName(progress->nameLabel());
                countsRead = AccessibleName(progress->fileCountLabel()) + "|" +
                             AccessibleName(progress->byteCountLabel());
                countsShown =
                    progress->fileCountLabel()->text() + "|" + progress->byteCountLabel()->text();
            }
            return platform::IDNO;
        });
        DriveDialog<QDialog>([&] { QTest::keyClick(m_window->fileList(), 'c'); },
                             [&](QDialog& dialog) {
                                 auto* box = dialog.findChild<QComboBox*>("ComboBox1");
                                 testsupport::TypeInto(box, Path("dst"));
                                 QTest::keyClick(box, Qt::Key_Return);
                             });
        platform::SetMessageResponder({});
        QVERIFY(nameRead.endsWith(longName));
        QVERIFY(!countsShown.isEmpty());
        QCOMPARE(countsRead, countsShown);
    }
};

QTEST_MAIN(AccessibleLabelsTest)
#include "tst_accessible_labels.moc"
