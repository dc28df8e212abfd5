// SPDX-License-Identifier: GPL-3.0-or-later
// RefreshFileList through the real main window on fixture folders.

#include "system_reason.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QTreeView>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::BoxRecorder;

namespace {

// Display text of one column for every row, from top to bottom.
QStringList Column(const app::MainWindow& window, int column) {
    QStringList texts;
    const auto* model = window.fileModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        texts << model->data(model->index(row, column), Qt::DisplayRole).toString();
    }
    return texts;
}

// A cell of the row named like the last part of `path`.
QString Cell(const app::MainWindow& window, const QString& path, int column) {
    const auto* model = window.fileModel();
    // FindName takes the name in local 8-bit bytes; a row of -1 gives "(none)" instead of reading
    // an invalid index.
    const int row = model->FindName(QFile::encodeName(QFileInfo(path).fileName()).toStdString());
    return row < 0 ? "(none)" : model->data(model->index(row, column), Qt::DisplayRole).toString();
}

QVariant Role(const app::MainWindow& window, const QString& path, int role) {
    const auto* model = window.fileModel();
    const int row = model->FindName(QFile::encodeName(QFileInfo(path).fileName()).toStdString());
    return model->data(model->index(row, 0), role);
}

// Row of the single selected row, or -1 when no row or several rows are selected.
int SelectedRow(const app::MainWindow& window) {
    const auto rows = window.fileList()->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows[0].row() : -1;
}

} // namespace

class ListingTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<testsupport::WindowFixture> m_fixture;
    QString Path(const QString& name) const { return m_fixture->Path(name); }
    void Write(const QString& name, const QByteArray& bytes) {
        QVERIFY(m_fixture->Write(name, bytes));
    }
    // 3 folders and 4 files of known sizes and times.
    void MakeSubfolder() {
        // Sizes are chosen around 1 KB: 1025, 1, 1024 and 0 bytes.
        for (const char* folder : {"NC/beta", "NC/Alpha", "NC/gamma"})
            QDir().mkpath(Path(folder));
        Write("NC/B.NC", QByteArray(1025, 'x'));
        Write("NC/a.nc", QByteArray(1, 'x'));
        Write("NC/C.TXT", QByteArray(1024, 'x'));
        Write("NC/EMPTY", QByteArray());
        // UTIME_OMIT leaves the access time alone, while B.NC's modification time is set to a
        // fixed second so the date column is known.
        const struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(Path("NC/B.NC")).constData(), times, 0);
    }

  private slots:
    void init() { m_fixture = std::make_unique<testsupport::WindowFixture>(); }

    void subfolderRowsTextsAndLabels() {
        MakeSubfolder();
        auto window = m_fixture->Open(Path("NC"));
        // The parent row comes first, then folders, then files, each group ordered by name
        // regardless of case.
        QCOMPARE(Column(*window, 0),
                 (QStringList{"..", "Alpha", "beta", "gamma", "a.nc", "B.NC", "C.TXT", "EMPTY"}));
        // Sizes round up to whole KB: 1 byte gives 1KB, 1024 gives 1KB, 1025 gives 2KB and 0 gives
        // 0KB; folders show no size.
        QCOMPARE(Column(*window, 1), (QStringList{"", "", "", "", "1KB", "2KB", "1KB", "0KB"}));
        QCOMPARE(Cell(*window, "NC/Alpha", 2), QString("ﾌｧｲﾙ ﾌｫﾙﾀﾞ"));
        QCOMPARE(Cell(*window, "NC/a.nc", 2), QString("NC ﾌｧｲﾙ"));
        // The type text is the upper-case extension before the same word; EMPTY has no extension,
        // so only a leading space and the word remain.
        QCOMPARE(Cell(*window, "NC/EMPTY", 2), QString(" ﾌｧｲﾙ"));
        QCOMPARE(Cell(*window, "NC/B.NC", 3),
                 QDateTime::fromSecsSinceEpoch(1700000000).toString("yyyy-MM-dd hh:mm"));
        QCOMPARE(Column(*window, 2)[0], QString());
        // FolderCount includes the .. row: 3 folders plus .. make 4, while the count label shows
        // +3.
        QCOMPARE(window->state().FolderCount, 4);
        QCOMPARE(window->state().FileCount, 4);
        QCOMPARE(window->pathLabel()->text(), Path("NC") + "/*.*");
        QVERIFY(window->countLabel()->text().startsWith("4 Files ( +3 Folder) / "));
        QVERIFY(window->countLabel()->text().endsWith(" Free"));
        QCOMPARE(window->sortLabel()->text(), QString("ソートタイプ： 名前   向き： 昇順"));
        QCOMPARE(SelectedRow(*window), 4); // the first file row
        QCOMPARE(window->state().FilterName, m_fixture->Bytes("NC") + "/*.*");
    }

    void rootHasNoParentRow() {
        auto window = m_fixture->Open("/");
        const auto& state = window->state();
        QVERIFY(window->fileModel()->rowCount() > 0);
        // At / the first row is a real entry, and the label's folder count equals FolderCount
        // because there is no .. row to leave out.
        QVERIFY(window->fileModel()->Row(0).caption != "..");
        QVERIFY(
            window->countLabel()->text().contains(QString("( +%1 Folder)").arg(state.FolderCount)));
        // The path label joins / and *.* without doubling the slash.
        QCOMPARE(window->pathLabel()->text(), QString("/*.*"));
    }

    void masks_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QStringList>("files");
        // Masks match regardless of case and can be split by commas or |; X.NC1 never matches
        // *.NC.
        QTest::newRow("single") << "*.NC" << QStringList{"x.nc", "X.NC"};
        QTest::newRow("list") << "*.NC,*.TXT|*.DAT"
                              << QStringList{"A.DAT", "B.TXT", "x.nc", "X.NC"};
        QTest::newRow("trailing comma") << "*.NC," << QStringList{"x.nc", "X.NC"};
        // A trailing comma adds nothing, while a leading comma also lets X, a name with no
        // extension, through; *.* inside a list does not widen it.
        QTest::newRow("leading comma") << ",*.NC" << QStringList{"X", "x.nc", "X.NC"};
        QTest::newRow("star dot star in a list") << "*.NC,*.*" << QStringList{"x.nc", "X.NC"};
    }

    void masks() {
        QFETCH(QString, mask);
        QFETCH(QStringList, files);
        for (const char* name : {"X.NC", "x.nc", "X.NC1", "X", "B.TXT", "A.DAT"})
            Write(QString("M/") + name, "");
        // A folder named like a .TXT file shows that masks apply to files only.
        QDir().mkpath(Path("M/FOLDER.TXT"));
        auto window = m_fixture->Open(
            Path("M"), [&](app::MainState& state) { state.FileMask = mask.toStdString(); });
        QStringList rows = Column(*window, 0);
        QCOMPARE(rows.mid(0, 2), (QStringList{"..", "FOLDER.TXT"})); // folders always listed
        QCOMPARE(rows.mid(2), files);
        QCOMPARE(window->pathLabel()->text(), Path("M") + "/" + mask);
    }

    void sizes() {
        Write("S/ZERO", QByteArray());
        Write("S/ONE", "x");
        Write("S/K", QByteArray(1024, 'x'));
        Write("S/K1", QByteArray(1025, 'x'));
        // 5 GiB made by ftruncate: 5 × 1024³ bytes / 1024 = 5242880KB, more bytes than 32 bits can
        // count.
        const int fd =
            ::open(QFile::encodeName(Path("S/HUGE")).constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::ftruncate(fd, 5LL * 1024 * 1024 * 1024), 0); // sparse: no space used
        ::close(fd);
        auto window = m_fixture->Open(Path("S"));
        QCOMPARE(Cell(*window, "S/ZERO", 1), QString("0KB"));
        QCOMPARE(Cell(*window, "S/ONE", 1), QString("1KB"));
        QCOMPARE(Cell(*window, "S/K", 1), QString("1KB"));
        QCOMPARE(Cell(*window, "S/K1", 1), QString("2KB"));
        QCOMPARE(Cell(*window, "S/HUGE", 1), QString("5242880KB"));
    }

    void keepPositionFocusesTheKeptRowOrTheFirstFile() {
        MakeSubfolder();
        auto window = m_fixture->Open(Path("NC"));
        const int cRow = window->fileModel()->FindName("C.TXT");
        window->SelectOnlyItem(cRow);
        // Refreshing with the second flag set keeps the selected row when its name is still
        // listed.
        window->RefreshFileList(false, true, false);
        QCOMPARE(SelectedRow(*window), cRow);
        QFile::remove(Path("NC/C.TXT"));
        window->RefreshFileList(false, true, false);
        QCOMPARE(window->fileModel()->FindName("C.TXT"), -1);
        // With C.TXT gone, the selection falls to the first file row. Its index is FolderCount,
        // because .. and the folders fill rows 0 to FolderCount-1; here that is row 4.
        QCOMPARE(SelectedRow(*window), window->state().FolderCount);
    }

    void foldersOnlyFocusTheParentRow() {
        QDir().mkpath(Path("F/one"));
        QDir().mkpath(Path("F/two"));
        auto window = m_fixture->Open(Path("F"));
        // With no files, the selection rests on row 0, the .. row.
        QCOMPARE(SelectedRow(*window), 0);
        QCOMPARE(window->state().FileCount, 0);
    }

    // A folder that cannot be listed is named with its reason; the list keeps
    // the folder it had, read again.
    void folderThatCannotBeListedKeepsTheListedOne_data() {
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QString>("told");
        QTest::newRow("missing") << "missing"
                                 << "ﾌｫﾙﾀﾞｰが見つかりません。\n%1";
        QTest::newRow("a file") << "NC/a.nc"
                                << "ﾌｫﾙﾀﾞｰが見つかりません。\n%1";
        QTest::newRow("a link to itself")
            << "loop"
            << "ﾌｫﾙﾀﾞｰを読み込めません。\n%1\n" +
                   QString::fromStdString(fileops::SystemReason(ELOOP));
    }
    void folderThatCannotBeListedKeepsTheListedOne() {
        QFETCH(QString, bad);
        QFETCH(QString, told);
        MakeSubfolder();
        // A relative link named loop that points to itself, so opening it fails with ELOOP.
        QVERIFY(QFile::link("loop", Path("loop")));
        auto window = m_fixture->Open(Path("NC"));
        const QStringList rows = Column(*window, 0);
        window->SelectOnlyItem(window->fileModel()->FindName("B.NC"));
        BoxRecorder boxes;
        // The bad folder is set as bytes and refreshed; afterwards CurrentDir, the path box, the
        // rows and the B.NC selection must all be those of NC.
        window->state().CurrentDir = m_fixture->Bytes(bad);
        window->RefreshFileList(false, true, false);
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].text, told.arg(Path(bad)));
        QCOMPARE(boxes.boxes[0].caption, QString("Tornwel"));
        QCOMPARE(window->state().CurrentDir, m_fixture->Bytes("NC"));
        QCOMPARE(window->pathBox()->currentText(), Path("NC"));
        QCOMPARE(Column(*window, 0), rows);
        QCOMPARE(window->fileModel()->Row(SelectedRow(*window)).name, std::string("B.NC"));
    }

    // The folder shown deleted by another program: the list moves up to the
    // nearest folder that is still there, and says so.
    void deletedFolderMovesTheListUp() {
        MakeSubfolder();
        Write("NC/beta/inner/deep/X.NC", "x");
        auto window = m_fixture->Open(Path("NC/beta/inner/deep"));
        QCOMPARE(Column(*window, 0), (QStringList{"..", "X.NC"}));
        BoxRecorder boxes;
        QSignalSpy listed(window.get(), &app::MainWindow::FileListRefreshed);
        // Removing beta takes inner and deep with it; the refresh climbs from deep through inner
        // and beta, all gone, up to NC, while the box names the folder that was shown.
        QVERIFY(QDir(Path("NC/beta")).removeRecursively());
        QVERIFY(listed.wait(5000));
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].text, "ﾌｫﾙﾀﾞｰが見つかりません。\n" + Path("NC/beta/inner/deep"));
        QCOMPARE(window->state().CurrentDir, m_fixture->Bytes("NC"));
        QCOMPARE(window->pathBox()->currentText(), Path("NC"));
        QCOMPARE(Column(*window, 0),
                 (QStringList{"..", "Alpha", "gamma", "a.nc", "B.NC", "C.TXT", "EMPTY"}));
        // The folder now shown is watched.
        Write("NC/NEW.NC", "n");
        // Polled, because the new watch only reports once the event loop runs.
        QTRY_VERIFY_WITH_TIMEOUT(Column(*window, 0).contains("NEW.NC"), 5000);
    }

    // The folder shown that cannot be read any more keeps its rows.
    void listedFolderThatTurnsUnreadableKeepsItsRows() {
        MakeSubfolder();
        auto window = m_fixture->Open(Path("NC"));
        const QStringList rows = Column(*window, 0);
        // NC is moved away and replaced by a link to itself, so the name NC still exists but
        // reading it fails with ELOOP.
        QVERIFY(QFile::rename(Path("NC"), Path("NC.old")));
        QVERIFY(QFile::link(Path("NC"), Path("NC")));
        BoxRecorder boxes;
        window->RefreshFileList(false, true, false);
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].text, "ﾌｫﾙﾀﾞｰを読み込めません。\n" + Path("NC") + "\n" +
                                          QString::fromStdString(fileops::SystemReason(ELOOP)));
        QCOMPARE(window->state().CurrentDir, m_fixture->Bytes("NC"));
        QCOMPARE(Column(*window, 0), rows);
    }

    void nameThatIsNotUtf8KeepsItsBytes() {
        QDir().mkpath(Path("U"));
        const std::string raw = m_fixture->Bytes("U") + "/PROG\xff\x81.NC";
        // Made with ::open on raw bytes, so no conversion touches the name.
        const int fd = ::open(raw.c_str(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        auto window = m_fixture->Open(Path("U"));
        const int row = window->fileModel()->FindName("PROG\xff\x81.NC");
        // Row 0 is .., so the file's row is above 0.
        QVERIFY(row > 0);
        const std::string path =
            window->state().CurrentDir + "/" + window->fileModel()->Row(row).name;
        struct stat info {};
        QCOMPARE(::stat(path.c_str(), &info), 0);
        QVERIFY(!window->fileModel()->Row(row).caption.isEmpty());
    }

    void coloursByAttribute() {
        Write("C/READONLY.NC", "x");
        ::chmod(QFile::encodeName(Path("C/READONLY.NC")).constData(), 0444);
        Write("C/.hidden.nc", "x");
        Write("C/.hiddenro", "x");
        ::chmod(QFile::encodeName(Path("C/.hiddenro")).constData(), 0444);
        Write("C/run.sh", "#!/bin/sh\n");
        ::chmod(QFile::encodeName(Path("C/run.sh")).constData(), 0755);
        ::mkfifo(QFile::encodeName(Path("C/pipe")).constData(), 0444);
        QDir().mkpath(Path("C/.hiddenfolder"));
        Write("C/PLAIN.NC", "x");
        auto window = m_fixture->Open(Path("C"));
        const auto colour = [&](const char* name) {
            return Role(*window, QString("C/") + name, Qt::ForegroundRole).value<QColor>();
        };
        // Foreground colours by attribute: read-only gives 128,0,0 with strike-out, and executable
        // gives 0,0,128 with the application type text.
        QCOMPARE(colour("READONLY.NC"), QColor(128, 0, 0));
        QVERIFY(Role(*window, "C/READONLY.NC", Qt::FontRole).value<QFont>().strikeOut());
        QCOMPARE(colour("run.sh"), QColor(0, 0, 128));
        QCOMPARE(Cell(*window, "C/run.sh", 2), QString("ｱﾌﾟﾘｹｰｼｮﾝ"));
        QCOMPARE(colour("pipe"), QColor(128, 0, 128)); // system before read-only
        // Hidden dot files use the palette's disabled text colour.
        const QColor grey = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
        QCOMPARE(colour(".hidden.nc"), grey);
        QCOMPARE(colour(".hiddenro"), grey); // hidden before read-only: no strike-out
        QVERIFY(!Role(*window, "C/.hiddenro", Qt::FontRole).isValid());
        // A hidden folder gets no colour, only H in column 4, and a plain file gets no colour at
        // all.
        QVERIFY(!Role(*window, "C/.hiddenfolder", Qt::ForegroundRole).isValid());
        QCOMPARE(Cell(*window, "C/.hiddenfolder", 4), QString("H"));
        QVERIFY(!Role(*window, "C/PLAIN.NC", Qt::ForegroundRole).isValid());
    }

    void sameExtensionSharesATypeRow() {
        Write("T/A.NC", "x");
        Write("T/sub/B.nc", "x");
        auto window = m_fixture->Open(Path("T"));
        // type is an index shared across folders: B.nc in another folder gets the same one as A.NC
        // even though the case differs.
        const int first = window->fileModel()->Row(window->fileModel()->FindName("A.NC")).type;
        window->state().CurrentDir = m_fixture->Bytes("T/sub");
        window->RefreshFileList(false, false, false);
        QCOMPARE(window->fileModel()->Row(window->fileModel()->FindName("B.nc")).type, first);
        QVERIFY(first >= 17);
    }

    void resortKeepsFoldersFirstAndDoesNotReadTheFolder() {
        MakeSubfolder();
        auto window = m_fixture->Open(Path("NC"));
        window->SelectOnlyItem(window->fileModel()->FindName("C.TXT"));
        Write("NC/NEW.NC", "late");
        // S and D sort by size, descending.
        window->state().SortKey = "S";
        window->state().SortDirection = "D";
        // The third flag resorts the rows already held without reading the folder, so NEW.NC,
        // written after opening, does not appear; folders stay first, in name order.
        window->RefreshFileList(false, true, true);
        QStringList rows = Column(*window, 0);
        QCOMPARE(rows.mid(0, 4), (QStringList{"..", "Alpha", "beta", "gamma"}));
        QCOMPARE(rows.mid(4, 1), QStringList{"B.NC"}); // 2KB first; the 1KB ones compare equal
        QCOMPARE(rows.mid(7), QStringList{"EMPTY"});
        QVERIFY(!rows.contains("NEW.NC"));
        QCOMPARE(window->state().FolderCount, 4);
        QCOMPARE(window->sortLabel()->text(), QString("ソートタイプ： サイズ   向き： 降順"));
        // The selection follows C.TXT to its new row.
        QCOMPARE(window->fileModel()->Row(SelectedRow(*window)).caption, QString("C.TXT"));
        window->state().SortKey = "N";
        window->RefreshFileList(false, true, true);
        // N with D stays descending, now by name: EMPTY, C.TXT, B.NC, a.nc.
        QCOMPARE(Column(*window, 0).mid(4), (QStringList{"EMPTY", "C.TXT", "B.NC", "a.nc"}));
        window->state().SortKey = "Q"; // not a key: the kind stays
        window->RefreshFileList(false, false, true);
        QCOMPARE(window->state().SortKind, 1);
    }

    void filterThatMatchesNothingEmptiesTheList() {
        MakeSubfolder();
        auto window = m_fixture->Open(Path("NC"));
        // With the first flag set, the refresh lists only matches of FilterName; with no .XYZ
        // file, even .. and the folders go, leaving 0 rows.
        window->state().FilterName = m_fixture->Bytes("NC") + "/*.XYZ";
        window->RefreshFileList(true, false, false);
        QCOMPARE(window->fileModel()->rowCount(), 0);
        QCOMPARE(window->state().FileCount, 0);
        QCOMPARE(window->pathLabel()->text(), Path("NC") + "/*.XYZ");
        QVERIFY(window->countLabel()->text().startsWith("0 files / "));
    }
};

QTEST_MAIN(ListingTest)
#include "tst_listing.moc"
