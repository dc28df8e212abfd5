// SPDX-License-Identifier: GPL-3.0-or-later
#include "path_mask_boxes.h"

#include "display_text.h"
#include "file_list_model.h"
#include "main_window.h"
#include "message_box.h"
#include "paths.h"
#include "shown_names.h"
#include "typed_char_filter.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>

namespace app {
namespace {

// Masks may hold "*", ".", "," and "|" (lists of patterns), never a folder.
constexpr const char* kMaskRefused = "\\:;?<>";
// The message shown by the mask box's filter when a refused character is typed; it ends with the
// same characters as kMaskRefused.
constexpr const char* kMaskMessage = "この文字はフォルダー名に使えません。\n\\:;?<>";

// The user's home folder in the file system's encoding, handed to TypedPathOnDisk in TestWorkPath
// together with CurrentDir.
std::string HomeFolder() {
    return QFile::encodeName(QDir::homePath()).toStdString();
}

} // namespace

// Both history lists live in files in the window's settings folder; the path history is built with
// HistoryMatch::Exact and the mask history with HistoryMatch::IgnoreAsciiCase.
PathMaskBoxes::PathMaskBoxes(MainWindow& window, QComboBox& pathBox, QComboBox& maskBox)
    : QObject(&window), m_window(window), m_pathBox(pathBox), m_maskBox(maskBox),
      m_pathHistory(pathBox,
                    platform::JoinPath(window.settingsFolder(), filelist::kMainPathListFile),
                    filelist::HistoryMatch::Exact),
      m_maskHistory(maskBox, platform::JoinPath(window.settingsFolder(), filelist::kMaskListFile),
                    filelist::HistoryMatch::IgnoreAsciiCase) {
    using Rule = platform::TypedCharFilter::Rule;
    // Each box gets a filter that refuses characters as they are typed: the path box uses the
    // shared folder-name set, the mask box uses its own, which lets the pattern characters
    // through.
    new platform::TypedCharFilter(&pathBox, Rule::RefuseListed, platform::kFolderNameRefused,
                                  platform::kFolderNameMessage);
    new platform::TypedCharFilter(&maskBox, Rule::RefuseListed, kMaskRefused, kMaskMessage);
    platform::KeepUpperCase(*maskBox.lineEdit());
    // Both boxes are watched so that eventFilter can tell a mouse pick from one made with the
    // keys.
    WatchKeysAndMouse(pathBox);
    WatchKeysAndMouse(maskBox);
    // Enter in a text field and activation from the list go to separate slots; activation also
    // comes from arrow-key picks, which the Click slots turn away by checking ComboMouseDown.
    connect(pathBox.lineEdit(), &QLineEdit::returnPressed, this, &PathMaskBoxes::ComboBox1Enter);
    connect(maskBox.lineEdit(), &QLineEdit::returnPressed, this, &PathMaskBoxes::ComboBox2Enter);
    connect(&pathBox, &QComboBox::activated, this, &PathMaskBoxes::ComboBox1Click);
    connect(&maskBox, &QComboBox::activated, this, &PathMaskBoxes::ComboBox2Click);
}

// A key in a box, its text field or its open list ends a mouse pick; a press
// of the mouse on the box itself (the part that opens the list) starts one.
void PathMaskBoxes::WatchKeysAndMouse(QComboBox& box) {
    // Three objects per box are watched: the box, its text field and its drop-down view, so a key
    // press in any of them clears the flag.
    box.installEventFilter(this);
    box.lineEdit()->installEventFilter(this);
    box.view()->installEventFilter(this);
}

bool PathMaskBoxes::eventFilter(QObject* watched, QEvent* event) {
    MainState& state = m_window.state();
    // Any key press clears the flag, so an activation that follows keyboard movement is not taken
    // as a mouse pick.
    if (event->type() == QEvent::KeyPress) state.ComboMouseDown = false;
    // Only a left press on a combo box itself sets the flag; presses in its text field or its list
    // do not.
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == &m_pathBox || watched == &m_maskBox) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        state.ComboMouseDown = true;
    }
    // The event always goes on to its target; the filter only watches.
    return false;
}

void PathMaskBoxes::LoadHistories() {
    // Each box's text is set after its list is loaded, so it shows the state's CurrentDir and
    // FileMask.
    m_pathHistory.Load(&m_window);
    ShowPath(m_window.state().CurrentDir);
    m_maskHistory.Load(&m_window);
    ShowMask(m_window.state().FileMask);
}

bool PathMaskBoxes::SaveHistories() {
    PushPathHistory();
    // The path list is written first; when that fails, the mask text is neither pushed nor
    // written, and false is returned.
    if (!m_pathHistory.Save(&m_window)) return false;
    PushMaskHistory();
    return m_maskHistory.Save(&m_window);
}

void PathMaskBoxes::PushPathHistory() {
    m_pathHistory.Push(m_pathHistory.Text());
}

void PathMaskBoxes::PushMaskHistory() {
    m_maskHistory.Push(m_maskHistory.Text());
}

void PathMaskBoxes::ShowPath(const std::string& path) {
    m_pathHistory.SetText(path);
}

void PathMaskBoxes::ShowMask(const std::string& mask) {
    m_maskHistory.SetText(mask);
}

void PathMaskBoxes::ComboBox1Enter() {
    const std::string typed = m_pathHistory.Text();
    // An empty path box does nothing: no push and no listing.
    if (typed.empty()) return;
    // With showWorkPath true the box is rewritten to the resolved WorkPath when it is a folder.
    const std::string fileName = TestWorkPath(typed, true);
    // The push comes after TestWorkPath, so what is pushed is what TestWorkPath left in the box:
    // the resolved folder, a file's folder, or CurrentDir after a declined creation.
    PushPathHistory();
    ListSelecting(fileName);
}

void PathMaskBoxes::ListSelecting(const std::string& fileName) {
    m_window.RefreshFileList(false, false, false);
    // An empty name skips the search; a name with no row (a negative result) leaves the selection
    // as the listing left it.
    const int row = fileName.empty() ? -1 : m_window.fileModel()->FindName(fileName);
    if (row >= 0) m_window.SelectOnlyItem(row);
}

void PathMaskBoxes::ComboBox1Click() {
    MainState& state = m_window.state();
    // An activation not begun by a left press on the box, such as an arrow-key pick, is ignored:
    // the new text waits for Enter.
    if (!state.ComboMouseDown) return;
    // Cleared at once so that one press counts for one pick.
    state.ComboMouseDown = false;
    const std::string fileName = TestWorkPath(m_pathHistory.Text(), false);
    // The list entry for the folder now listed is moved to the top; nothing new is pushed.
    m_pathHistory.MoveToTop(state.CurrentDir);
    ListSelecting(fileName);
}

// A missing folder may be created; declined, the box shows the listed folder
// again. A file's path lists its folder, as a start with that path does.
std::string PathMaskBoxes::TestWorkPath(const std::string& typed, bool showWorkPath) {
    MainState& state = m_window.state();
    state.WorkPath = platform::TypedPathOnDisk(typed, state.CurrentDir, HomeFolder());
    // A path that is not a folder is split: for example, "/data/part.nc" lists "/data" and returns
    // "part.nc" to be selected.
    if (!platform::IsFolder(state.WorkPath)) {
        auto [folder, fileName] = platform::SplitPath(state.WorkPath);
        state.WorkPath = folder;
        state.CurrentDir = folder;
        ShowPath(folder);
        return fileName;
    }
    // Only the Enter path rewrites the box here.
    if (showWorkPath) ShowPath(state.WorkPath);
    // A root or an existing folder becomes CurrentDir at once; the empty return means no row is to
    // be selected.
    if (platform::IsRootPath(state.WorkPath) || platform::FolderExists(state.WorkPath)) {
        state.CurrentDir = state.WorkPath;
        return {};
    }
    state.MsgAnswer = platform::AskWarningYesNo(
        &m_window, "ディレクトリが有りません。\n" + platform::DisplayText(state.WorkPath) +
                       "を作成しますか？");
    if (state.MsgAnswer == platform::IDYES) {
        platform::ForceFolderPath(state.WorkPath);
        state.CurrentDir = state.WorkPath;
    } else {
        // Declined: CurrentDir is kept and the box shows it again, so the listing that follows
        // shows the old folder.
        ShowPath(state.CurrentDir);
    }
    return {};
}

// "NC" and ".NC" mean "*.NC".
std::string PathMaskBoxes::CompletedMask() const {
    const std::string text = m_maskHistory.Text();
    // A text that begins with "*" is used as typed, for example "*.NC" or "*".
    if (text.starts_with('*')) return text;
    // Otherwise a prefix is added: "NC" becomes "*.NC", ".NC" becomes "*.NC", and "A*" becomes
    // "*.A*".
    return (text.starts_with('.') ? "*" : "*.") + text;
}

void PathMaskBoxes::ComboBox2Enter() {
    // An empty mask box ignores Enter.
    if (m_maskHistory.Text().empty()) return;
    MainState& state = m_window.state();
    // The completed mask replaces the typed text before the push, so the history holds "*.NC"
    // rather than "NC".
    state.FileMask = CompletedMask();
    ShowMask(state.FileMask);
    PushMaskHistory();
    m_window.RefreshFileList(false, false, false);
}

void PathMaskBoxes::ComboBox2Click() {
    MainState& state = m_window.state();
    if (!state.ComboMouseDown) return;
    state.ComboMouseDown = false;
    state.FileMask = CompletedMask();
    ShowMask(state.FileMask);
    // A mouse pick moves the completed mask to the top of the list instead of pushing it.
    m_maskHistory.MoveToTop(state.FileMask);
    m_window.RefreshFileList(false, false, false);
}

} // namespace app
