// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window.h"

#include "command_binding.h"
#include "conversion_commands.h"
#include "copy_engine.h"
#include "failure_list.h"
#include "folder_watcher.h"
#include "list_keys.h"
#include "message_box.h"
#include "navigation.h"
#include "path_mask_boxes.h"
#include "paths.h"
#include "program_edit_commands.h"
#include "settings_file.h"
#include "sort_commands.h"
#include "tool_images.h"
#include "transfer_progress_dialog.h"
#include "transfer_texts.h"
#include "viewer_mode.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QMimeData>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <system_error>

namespace app {
namespace {

// Smallest size the window allows.
constexpr int kMinimumWidth = 560;
constexpr int kMinimumHeight = 400;
constexpr const char* kVersionText = "2.25";

} // namespace

// The tool bars, menus and central area are built first. PathMaskBoxes needs the two boxes, and
// the commands find their actions by object name. FormCreate comes last so the loaded column
// widths land on a list that exists.
MainWindow::MainWindow(ProgramFiles files, QWidget* parent)
    : QMainWindow(parent), m_files(std::move(files)) {
    setObjectName("Form1");
    setWindowTitle("Tornwel");
    resize(572, 405);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    for (int image = 0; image < kToolImageCount; ++image)
        m_images.Append(ToolImage(image));
    BuildToolBars();
    BuildMenus();
    BuildListMenu();
    BuildCentralArea();
    m_boxes = new PathMaskBoxes(*this, *m_pathBox, *m_maskBox);
    m_sortCommands = new SortCommands(*this);
    ConnectListCommands();
    // Files made, removed or renamed in the listed folder by any program.
    m_watcher = new filelist::FolderWatcher(this);
    // A change on disk re-reads the folder, keeps the filter off and refocuses the selected row.
    connect(m_watcher, &filelist::FolderWatcher::FolderChanged, this,
            [this] { RefreshFileList(false, true, false); });
    FormCreate();
}

// The commands of the list's keys, tool buttons and menu items.
void MainWindow::ConnectListCommands() {
    // Owned by the list, which it filters.
    auto* keys = new ListKeys(m_fileList, m_state);
    ConnectConversionCommands(*keys);
    ConnectNamingCommands(*keys);
    ConnectExternalAppCommands(*keys);
    ConnectTransferCommands(*keys);
    ConnectToolpathCommand(*keys);
    (new Navigation(*this))->BindKeys(*keys);
    keys->Bind('S', [this] { OpenSortDialog(); });
    auto* viewing = new ViewerMode(*this, *m_textViewer);
    keys->Bind('V', [viewing] { viewing->OpenViewer(); });
    // Each key release in the list clears AltPanelShown and hides the direct child "GroupBox1",
    // when there is one.
    keys->OnEveryRelease([this] {
        m_state.AltPanelShown = false;
        if (auto* overlay = findChild<QWidget*>("GroupBox1", Qt::FindDirectChildrenOnly))
            overlay->hide();
    });
}

void MainWindow::OpenSortDialog() {
    m_sortCommands->OpenSortDialog();
}

// The NC commands on their tool buttons, menu items and list keys.
void MainWindow::ConnectConversionCommands(ListKeys& keys) {
    using Commands = ncui::ConversionCommands;
    // One row per NC command: the button and menu item names, the list key, and the member
    // function they all run.
    struct Binding {
        const char* button;
        const char* menuItem;
        char key;
        void (Commands::*handler)();
    };
    static constexpr Binding kBindings[] = {
        {"tlbtnBai", "Menu_bai2", 'H', &Commands::tlbtnBaiClick},
        {"tlbtnPlus", "Menu_plus", 'K', &Commands::tlbtnPlusClick},
        {"tlbtnDivides", "Menu_divides", 'B', &Commands::tlbtnDividesClick},
        {"tlbtnDecimal", "Menu_decimal", 'I', &Commands::tlbtnDecimalClick},
        {"tlbtnDecimalC", "Menu_decimalc", 'J', &Commands::tlbtnDecimalCClick},
        {"tlbtnLst", "Menu_lst", 'N', &Commands::tlbtnLstClick},
    };
    // One command object is shared by all six bindings and owned by the window.
    auto* commands = new Commands(*this, this);
    for (const Binding& binding : kBindings) {
        // The member pointer is captured by value, so each lambda calls its own handler. For
        // example, 'H', tlbtnBai and Menu_bai2 all run tlbtnBaiClick.
        BindCommand(*this, keys, {binding.button, binding.menuItem}, binding.key,
                    [commands, handler = binding.handler] { (commands->*handler)(); });
    }
    // The program edits sit in the menu only.
    auto* edits = new ncui::ProgramEditCommands(*this, this);
    // Key 0: these two have no list key.
    BindCommand(*this, keys, {"Menu_renumber"}, 0, [edits] { edits->Menu_renumberClick(); });
    BindCommand(*this, keys, {"Menu_cleanup"}, 0, [edits] { edits->Menu_cleanupClick(); });
}

std::vector<const filelist::FileRow*> MainWindow::SelectedRows() const {
    // selectedRows lists rows in the order they were selected. Sorting by row number gives
    // top-to-bottom order whatever the order of clicks.
    auto selected = m_fileList->selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<const filelist::FileRow*> rows;
    for (const QModelIndex& index : selected)
        rows.push_back(&m_model->Row(index.row()));
    return rows;
}

// For example, Caption("2.25") gives "Tornwel Ver2.25 (Win98/Me/2000/Xp)".
QString MainWindow::Caption(const std::string& versionText) {
    return QString("Tornwel Ver%1 (Win98/Me/2000/Xp)").arg(QString::fromStdString(versionText));
}

void MainWindow::FormCreate() {
    // The loaded bounds replace the 572×405 set in the constructor. With no file, the defaults of
    // 560×380 are raised by Qt to the 560×400 minimum.
    LoadSettings(m_files.settingsPath, m_state);
    const WindowBounds& bounds = m_state.Bounds;
    move(bounds.Left, bounds.Top);
    resize(bounds.Width, bounds.Height);
    for (int column = 0; column < kColumnCount; ++column) {
        m_fileList->setColumnWidth(column, m_state.ColumnWidths[column]);
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // showEvent also comes after a hide and show again. FormShow runs only on the first one.
    if (m_shown) return;
    m_shown = true;
    FormShow();
}

void MainWindow::FormShow() {
    setAcceptDrops(true);
    m_boxes->LoadHistories();
    m_state.WorkPath = m_state.CurrentDir;
    // A root path is never checked. Any other missing folder asks whether to create it.
    if (!platform::IsRootPath(m_state.WorkPath) && !platform::FolderExists(m_state.WorkPath)) {
        m_state.MsgAnswer = platform::AskWarningYesNo(
            this, "ディレクトリが見つかりません。ディレクトリを作成しますか？");
        if (m_state.MsgAnswer == platform::IDYES) {
            platform::ForceFolderPath(m_state.CurrentDir);
        } else {
            // The home folder replaces it, is shown in the path box and is pushed to the path
            // history.
            m_state.CurrentDir = DefaultStartFolder();
            m_boxes->ShowPath(m_state.CurrentDir);
            m_boxes->PushPathHistory();
        }
    }
    m_state.FolderImage = filelist::kFolderImage;
    m_state.TypeTableLast = m_types.TypeTableLast();
    m_state.FileImage = filelist::kFileImage;
    // The first listing runs once the window is on the screen.
    QTimer::singleShot(0, this, [this] { RefreshFileList(false, false, false); });
    m_state.InPlaceEditing = false;
    m_state.ComboMouseDown = true;
    m_state.VersionText = kVersionText;
    setWindowTitle(Caption(m_state.VersionText));
    m_state.AltPanelShown = false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The close is refused when the settings or histories cannot be saved, so the window stays
    // open.
    if (FormCloseQuery()) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool MainWindow::FormCloseQuery() {
    for (int column = 0; column < kColumnCount; ++column) {
        // Widths and geometry are taken from the widgets at close time. x() and y() include the
        // frame, as move() in FormCreate expects, so the window reopens where it was.
        m_state.ColumnWidths[column] = m_fileList->columnWidth(column);
    }
    m_state.Bounds = {x(), y(), width(), height()};
    try {
        SaveSettings(m_files.settingsPath, m_state);
    } catch (const std::system_error& failure) {
        // The failed write is reported and the close is refused, so the histories are not saved
        // either.
        platform::ShowFileFailure(this, platform::kCannotWriteFormat, m_files.settingsPath,
                                  failure);
        return false;
    }
    // The histories are saved only after the settings succeed, and their result decides the close.
    return m_boxes->SaveHistories();
}

void MainWindow::SelectOnlyItem(int index) {
    const QModelIndex target = m_model->index(index, 0);
    m_fileList->setFocus();
    // ClearAndSelect with Rows leaves only the row at `index` selected and current.
    m_fileList->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
    m_fileList->scrollTo(target, QAbstractItemView::EnsureVisible);
}

// The first time whatever window is active: dialogs centre on the
// rectangle, and a window never activated (a desktop without a window
// manager) would otherwise send them off the screen.
void MainWindow::RememberWindowRect() {
    // After the first call, the rectangle is updated only while this window is active.
    if (m_rectRemembered && QApplication::activeWindow() != this) return;
    m_rectRemembered = true;
    const QRect frame = frameGeometry();
    // frameGeometry includes the window frame.
    m_state.WindowRect = {frame.x(), frame.y(), frame.width(), frame.height()};
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags carrying URLs are accepted. dropEvent then keeps only the local files among them.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) paths << url.toLocalFile();
    }
    // Non-local URLs are dropped without a word. An empty list still reaches CopyDroppedFiles.
    event->acceptProposedAction();
    CopyDroppedFiles(paths);
}

// Each dropped path is copied into the listed folder by the copy engine, with
// its progress window and questions; the paths copied whole are counted.
void MainWindow::CopyDroppedFiles(const QStringList& paths) {
    m_state.OpCount = 0;
    std::vector<std::string> sources;
    for (const QString& path : paths) {
        // encodeName gives the file system's byte form of the path. SelectedName ends up holding
        // the last dropped path.
        m_state.SelectedName = QFile::encodeName(path).toStdString();
        sources.push_back(m_state.SelectedName);
    }
    fileops::Transfer transfer(fileops::TransferKind::Copy, sources, m_state.CurrentDir);
    const auto report =
        fileopsui::TransferProgressDialog(this, fileopsui::kCopyCaption).Run(transfer);
    // Only paths copied whole count. For example, three paths with one skipped give 2.
    m_state.OpCount = static_cast<int>(
        std::count(report.outcomes.begin(), report.outcomes.end(), fileops::TransferOutcome::Done));
    // A cancel ends the drop without a word, as it ends a copy.
    if (report.status == fileops::TransferStatus::Cancelled) return;
    // All failures are gathered and shown in one window after the transfer.
    fileopsui::FailureList failures;
    for (const auto& failure : report.failures)
        failures.Add(failure.path, failure.reason);
    if (!failures.empty()) failures.Show(this, fileopsui::kNotCopiedHeading);
    // When nothing was copied, there is no refresh and no message.
    if (m_state.OpCount == 0) return;
    // The list is re-read without refocusing, so the copied files appear.
    RefreshFileList(false, false, false);
    m_state.MsgAnswer = platform::ShowInformation(
        this, "確認", QString("%1個のﾌｧｲﾙをｺﾋﾟｰしました。").arg(m_state.OpCount));
}

} // namespace app
