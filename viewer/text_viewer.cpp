// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_viewer.h"

#include "byte_search.h"
#include "encoding.h"
#include "find_dialog.h"
#include "fixed_pitch_font.h"
#include "message_box.h"
#include "text_viewer_accessible.h"

#include <QAccessible>
#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <system_error>

namespace viewer {
namespace {

// The first megabytes decide the encoding: enough to meet the first
// non-ASCII comment of a program, quick to read at opening.
constexpr std::size_t kDetectionBytes = 4 * 1024 * 1024;
// This is the blank pixel gap left of the text. It is counted on both sides when the horizontal
// scroll range and the visible width are worked out.
constexpr int kMargin = 2;
// Tab stops are counted in QChar units of the expanded line, so a character stored as a surrogate
// pair takes two columns.
constexpr int kTabColumns = 8;
// A scroll bar range is an int, so the vertical bar moves in steps of several rows once the rows
// exceed this count. For example, a last top row of 2,500,000,000 gives 3 rows per step and a
// range of 833,333,333.
constexpr std::uint64_t kMaxScrollSteps = 1'000'000'000;

// Appends `part` to `line` with each tab widened to the next tab stop.
void AppendExpanded(QString& line, const QString& part) {
    for (const QChar character : part) {
        if (character == u'\t') {
            // If the line already holds 13 characters, 8 − 13 % 8 = 3 spaces are added, which
            // brings it to column 16.
            line.append(QString(kTabColumns - line.size() % kTabColumns, u' '));
        } else {
            line.append(character);
        }
    }
}

// Shows the wait cursor while a long search runs on the GUI thread.
class WaitCursor final {
  public:
    // The override cursor is pushed here and popped by the destructor, so every way out of the
    // search's scope restores the previous cursor.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

TextViewer::TextViewer(QWidget* parent)
    : QAbstractScrollArea(parent), m_closeAction(new QAction("閉じる", this)),
      m_findAction(new QAction("検索", this)) {
    InstallTextViewerAccessibility();
    setObjectName("TextView");
    setAccessibleName("ﾌｧｲﾙﾋﾞｭｰ");
    setFont(platform::FixedPitchFontOfPixels(13));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setAccessibleName("縦スクロール");
    horizontalScrollBar()->setAccessibleName("横スクロール");
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setCursor(Qt::IBeamCursor);
    m_closeAction->setObjectName("ViewClose");
    m_findAction->setObjectName("Find_m2");
    connect(m_closeAction, &QAction::triggered, this, &TextViewer::Close);
    connect(m_findAction, &QAction::triggered, this, &TextViewer::ShowFindDialog);
}

TextViewer::~TextViewer() {
    // The index thread reads the file: it stops before the file closes.
    Release();
}

bool TextViewer::Open(const std::string& path) {
    // The old file is dropped first, so a failed open leaves the viewer empty rather than still
    // showing the previous file.
    Release();
    try {
        m_file = std::make_unique<FileSource>(path);
    } catch (const std::system_error& failure) {
        // The view and scroll bars are reset to the empty state before the message box appears, so
        // the box does not sit over the old text.
        Invalidate();
        UpdateScrollBars();
        platform::ShowFileFailure(this, platform::kCannotReadFormat, path, failure);
        return false;
    }
    // ReadAt may return fewer bytes than asked, so head is trimmed to what was read. headIsWhole
    // is true only if that covers the whole file, and then a cut character at the end counts
    // against UTF-8.
    std::string head(std::min<std::uint64_t>(m_file->size(), kDetectionBytes), '\0');
    head.resize(m_file->ReadAt(0, head));
    const TextForm form = DetectTextForm(head, head.size() == m_file->size());
    // The decoder, the index and later searches all use the one encoding found here. form.begin
    // skips a UTF-8 byte order mark.
    m_decoder = std::make_unique<RowDecoder>(form.encoding);
    // Progress comes from the index thread; it is handled on the GUI thread
    // (and dropped with the viewer).
    m_index = std::make_unique<LineIndex>(*m_file, form, [this] {
        QMetaObject::invokeMethod(this, &TextViewer::IndexGrew, Qt::QueuedConnection);
    });
    // The caret starts at the first text byte, after any byte order mark, so the first search
    // starts there.
    m_selStart = m_selEnd = form.begin;
    m_topRow = 0;
    m_widest = 0;
    horizontalScrollBar()->setValue(0);
    Invalidate();
    UpdateScrollBars();
    return true;
}

void TextViewer::Close() {
    Release();
    Invalidate();
    UpdateScrollBars();
    emit Closed();
}

void TextViewer::Release() {
    // The index is reset before the file, because it was built on a reference to *m_file.
    m_index.reset();
    m_decoder.reset();
    m_file.reset();
    m_topRow = 0;
    m_selStart = m_selEnd = 0;
    m_widest = 0;
}

std::uint64_t TextViewer::knownRows() const {
    return m_index ? m_index->knownRows() : 0;
}

bool TextViewer::indexComplete() const {
    // With no index there is nothing left to index, so this counts as complete.
    return !m_index || m_index->complete();
}

void TextViewer::IndexGrew() {
    if (!m_index) return;
    // More known rows change ScrollableRows and LastTopRow, so the bars are set again before the
    // shown rows are checked.
    UpdateScrollBars();
    // Rows missing at the end of the screen may be known now.
    if (ShownRows().size() < static_cast<std::size_t>(PageRows()) + 1) Invalidate();
}

void TextViewer::ShowFindDialog() {
    // The dialog is made once and then kept. Its FindRequested connection is therefore made only
    // once too.
    if (!m_findDialog) {
        m_findDialog = new FindDialog(this);
        connect(m_findDialog, &FindDialog::FindRequested, this,
                [this](const QString& text, bool matchCase) { FindNext(text, matchCase); });
    }
    // raise and activateWindow bring a dialog that is already open to the front and give it the
    // keyboard.
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
}

bool TextViewer::FindNext() {
    // F3 with no dialog yet, or with an empty search text, opens the dialog instead of searching.
    if (!m_findDialog || m_findDialog->text().isEmpty()) {
        ShowFindDialog();
        return false;
    }
    return FindNext(m_findDialog->text(), m_findDialog->matchCase());
}

bool TextViewer::FindNext(const QString& text, bool matchCase) {
    if (text.isEmpty()) return false;
    std::optional<std::uint64_t> found;
    // m_index exists whenever m_file does, since Open makes both and Release clears both. needle
    // is also empty when CP932 cannot hold the text, and that case ends in the not-found box.
    const std::optional<std::string> needle = m_file ? Encoded(text) : std::nullopt;
    if (needle) {
        const WaitCursor wait;
        // The search starts at the end of the selection. A hit at 100 of 5 bytes selects 100..105,
        // so the next search starts at 105 and cannot find an overlapping match.
        found = FindForward(*m_file, {*needle, m_selEnd, matchCase, m_index->encoding()});
    }
    if (!found) {
        platform::ShowInformation(BoxOwner(), "編集", "検索文字列が見当たりません！");
        return false;
    }
    m_selStart = *found;
    // The selection is measured in encoded bytes of the needle, not in characters.
    m_selEnd = *found + needle->size();
    setFocus();
    // The found row is put on top; SetTopRow moves it lower only near the end of the text.
    SetTopRow(m_index->RowOf(*found));
    // SetTopRow has just marked the rows stale, so ShownRows here rebuilds them with the new
    // selection in them.
    ScrollToSelectionColumn();
    emit CaretMoved();
    return true;
}

std::optional<std::string> TextViewer::Encoded(const QString& text) const {
    const std::string utf8 = text.toStdString();
    if (m_index->encoding() == TextEncoding::Utf8) return utf8;
    // A text CP932 cannot hold cannot occur in the file.
    return platform::Utf8ToCp932(utf8);
}

QWidget* TextViewer::BoxOwner() {
    if (m_findDialog && m_findDialog->isVisible()) return m_findDialog;
    return this;
}

int TextViewer::PageRows() const {
    // Only whole rows are counted, and at least one, so page moves always advance and a tiny
    // viewport still shows a row.
    return std::max(1, viewport()->height() / fontMetrics().lineSpacing());
}

std::uint64_t TextViewer::ScrollableRows() const {
    if (!m_index) return 0;
    const std::uint64_t known = m_index->knownRows();
    if (m_index->complete()) return known;
    // While indexing runs, a row found beyond the known ones may be on top.
    return std::max(known, m_topRow + static_cast<std::uint64_t>(PageRows()));
}

std::uint64_t TextViewer::LastTopRow() const {
    const std::uint64_t rows = ScrollableRows();
    const auto page = static_cast<std::uint64_t>(PageRows());
    // 100 rows with a page of 30 give 70. A text shorter than a page gives 0.
    return rows > page ? rows - page : 0;
}

void TextViewer::SetTopRow(std::uint64_t row) {
    // While indexing runs, the last top row depends on the row asked for.
    m_topRow = row;
    // For example, with 50 known rows, a page of 30, indexing still running and row 100 asked for:
    // m_topRow = 100 makes ScrollableRows 130, so LastTopRow is 100 and row 100 stays.
    m_topRow = std::min(row, LastTopRow());
    Invalidate();
    UpdateScrollBars();
}

void TextViewer::UpdateScrollBars() {
    const bool wasSetting = m_settingScrollBars;
    // While this is set, scrollContentsBy ignores the value changes made here. The old value is
    // restored, not cleared, so a nested call does not end the guard early.
    m_settingScrollBars = true;
    const std::uint64_t lastTop = LastTopRow();
    m_rowsPerStep = lastTop / kMaxScrollSteps + 1;
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, static_cast<int>(lastTop / m_rowsPerStep));
    vertical->setPageStep(std::max(1, PageRows() / static_cast<int>(m_rowsPerStep)));
    vertical->setSingleStep(1);
    vertical->setValue(static_cast<int>(m_topRow / m_rowsPerStep));
    QScrollBar* horizontal = horizontalScrollBar();
    // The range is zero while the widest row and both margins fit in the viewport.
    horizontal->setRange(0, std::max(0, m_widest + 2 * kMargin - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(fontMetrics().averageCharWidth());
    m_settingScrollBars = wasSetting;
}

void TextViewer::scrollContentsBy(int, int dy) {
    if (dy != 0 && !m_settingScrollBars) {
        const QScrollBar* vertical = verticalScrollBar();
        const auto step = static_cast<std::uint64_t>(vertical->value());
        // At the maximum, step × rows per step can fall short of the last top row. For example,
        // 833,333,333 × 3 = 2,499,999,999 against 2,500,000,000, so the maximum maps to LastTopRow
        // exactly.
        m_topRow = vertical->value() == vertical->maximum() ? LastTopRow() : step * m_rowsPerStep;
        Invalidate();
    }
    // Horizontal moves only repaint, since TextLeft reads the bar's value at paint time.
    viewport()->update();
}

void TextViewer::Invalidate() {
    m_shownValid = false;
    viewport()->update();
    // With accessibility active, this reads visibleText and so rebuilds the shown rows at once.
    NotifyAccessibility();
}

const std::vector<TextViewer::ShownRow>& TextViewer::ShownRows() const {
    // The cache is filled lazily inside a const method, so the rows and m_widest are members that
    // can change here.
    if (m_shownValid) return m_shownRows;
    m_shownRows.clear();
    m_shownValid = true;
    if (!m_index) return m_shownRows;
    // One row more than a page covers a partly visible row at the bottom. Fewer come back at the
    // text end or while those rows are not yet indexed.
    for (const Row& row : m_index->Rows(m_topRow, static_cast<std::size_t>(PageRows()) + 1)) {
        m_shownRows.push_back(Shown(row));
        // m_widest only grows until Open or Release resets it, so the horizontal range never
        // shrinks while scrolling.
        m_widest = std::max(m_widest, fontMetrics().horizontalAdvance(m_shownRows.back().text));
    }
    return m_shownRows;
}

TextViewer::ShownRow TextViewer::Shown(const Row& row) const {
    // A short read moves the row's end back to the bytes actually read.
    std::string bytes(row.end - row.start, '\0');
    bytes.resize(m_file->ReadAt(row.start, bytes));
    const std::uint64_t end = row.start + bytes.size();
    // The part before, in and after the selection, each decoded on its own:
    // a selection starts and ends at characters.
    const std::uint64_t from = std::clamp(m_selStart, row.start, end);
    // A selection of 90..105 in a row of 100..120 gives 100..105. A selection wholly before the
    // row gives from = to = row.start, an empty selected part.
    const std::uint64_t to = std::clamp(m_selEnd, from, end);
    const auto part = [&](std::uint64_t first, std::uint64_t last) {
        return QString::fromStdString(
            m_decoder->ToUtf8(std::string_view(bytes).substr(first - row.start, last - first)));
    };
    ShownRow shown{row, {}, -1, -1};
    // All three parts expand into the same line, so tab stops count from the row start across the
    // selection's edges.
    AppendExpanded(shown.text, part(row.start, from));
    const auto selectedFrom = static_cast<int>(shown.text.size());
    AppendExpanded(shown.text, part(from, to));
    // An empty selection, which is just the caret, marks nothing and leaves both fields at −1.
    if (to > from) {
        shown.selectedFrom = selectedFrom;
        shown.selectedTo = static_cast<int>(shown.text.size());
    }
    AppendExpanded(shown.text, part(to, end));
    return shown;
}

int TextViewer::TextLeft() const {
    return kMargin - horizontalScrollBar()->value();
}

void TextViewer::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = metrics.lineSpacing();
    const int left = TextLeft();
    int top = 0;
    for (const ShownRow& row : ShownRows()) {
        const int baseline = top + metrics.ascent();
        // The whole row is drawn in the text colour first; the selected part is then drawn again
        // over its highlight rectangle.
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(left, baseline, row.text);
        if (row.selectedFrom >= 0) {
            const QString selected =
                row.text.mid(row.selectedFrom, row.selectedTo - row.selectedFrom);
            // The highlight starts at the width of the expanded text before the selection.
            const int x = left + metrics.horizontalAdvance(row.text.left(row.selectedFrom));
            painter.fillRect(QRect(x, top, metrics.horizontalAdvance(selected), lineHeight),
                             palette().color(QPalette::Highlight));
            painter.setPen(palette().color(QPalette::HighlightedText));
            painter.drawText(x, baseline, selected);
        }
        top += lineHeight;
    }
    // A wider row than before widens the scroll range, once painting is over.
    if (m_widest + 2 * kMargin - viewport()->width() > horizontalScrollBar()->maximum())
        QMetaObject::invokeMethod(this, &TextViewer::UpdateScrollBars, Qt::QueuedConnection);
}

void TextViewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new height changes the page size, so the top row is clamped again; this also updates the
    // bars.
    SetTopRow(m_topRow);
}

// Esc closes the view, as the key legend under it says; Ctrl+F opens the
// search box and F3 searches again for its text.
bool TextViewer::CommandKey(const QKeyEvent& event) {
    // The keypad flag is dropped so that these keys match the same way whether or not Qt marks
    // them as coming from the keypad.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        Close();
    } else if (event.key() == Qt::Key_F && modifiers == Qt::ControlModifier) {
        ShowFindDialog();
    } else if (event.key() == Qt::Key_F3 && modifiers == Qt::NoModifier) {
        FindNext();
    } else {
        return false;
    }
    return true;
}

void TextViewer::keyPressEvent(QKeyEvent* event) {
    if (CommandKey(*event)) {
        event->accept();
        return;
    }
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    const auto page = static_cast<std::uint64_t>(PageRows());
    QScrollBar* horizontal = horizontalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up:
        // The check stops the unsigned row number from wrapping below zero.
        SetTopRow(m_topRow > 0 ? m_topRow - 1 : 0);
        break;
    case Qt::Key_Down:
        // SetTopRow clamps the row, so Down at the end of the text does nothing.
        SetTopRow(m_topRow + 1);
        break;
    case Qt::Key_PageUp:
        SetTopRow(m_topRow > page ? m_topRow - page : 0);
        break;
    case Qt::Key_PageDown:
        SetTopRow(m_topRow + page);
        break;
    case Qt::Key_Left:
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_Home:
        if (control) {
            SetTopRow(0);
            // Ctrl+Home puts the caret at the first text byte, after any byte order mark.
            MoveCaret(m_index ? m_index->textBegin() : 0);
        }
        horizontal->setValue(0);
        break;
    case Qt::Key_End:
        if (control) {
            SetTopRow(LastTopRow());
            const auto& rows = ShownRows();
            // While indexing runs, the end of the text is not known, so the caret goes to the end
            // of the last row on screen. With no rows it stays where it is.
            MoveCaret(m_index && m_index->complete() ? m_index->textEnd()
                      : rows.empty()                 ? m_selEnd
                                                     : rows.back().row.end);
        } else {
            horizontal->setValue(horizontal->maximum());
        }
        break;
    default:
        // Other keys go to the base class and are not accepted here.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TextViewer::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    // The rows are painted from y = 0 one line spacing apart, so the division gives the row under
    // the click. The caret goes to that row's start, whatever the column.
    const int index = event->position().toPoint().y() / fontMetrics().lineSpacing();
    const auto& rows = ShownRows();
    // A click below the last row leaves the caret where it is.
    if (index >= 0 && index < static_cast<int>(rows.size())) MoveCaret(rows[index].row.start);
}

void TextViewer::MoveCaret(std::uint64_t offset) {
    m_selStart = m_selEnd = offset;
    Invalidate();
    emit CaretMoved();
}

std::uint64_t TextViewer::caretRow() const {
    return m_index ? m_index->RowOf(m_selStart) : 0;
}

void TextViewer::GoToRow(std::uint64_t row) {
    if (!m_index) return;
    // A row past the known ones falls back to the last known row.
    auto rows = m_index->Rows(row, 1);
    if (rows.empty()) {
        const std::uint64_t known = m_index->knownRows();
        if (known == 0) return;
        row = known - 1;
        rows = m_index->Rows(row, 1);
        if (rows.empty()) return;
    }
    const auto page = static_cast<std::uint64_t>(std::max(1, PageRows()));
    // The view moves only if the row is off screen, and then the row is centred. With a page of
    // 30, row 500 gives top row 485.
    if (row < m_topRow || row >= m_topRow + page) SetTopRow(row > page / 2 ? row - page / 2 : 0);
    MoveCaret(rows.front().start);
}

void TextViewer::ScrollToSelectionColumn() {
    for (const ShownRow& row : ShownRows()) {
        if (row.selectedFrom < 0) continue;
        // The bars are updated first so that the horizontal maximum includes the rows just built;
        // otherwise setValue would be clamped to the old range.
        UpdateScrollBars();
        const QFontMetrics metrics = fontMetrics();
        const int from = metrics.horizontalAdvance(row.text.left(row.selectedFrom));
        const int to = metrics.horizontalAdvance(row.text.left(row.selectedTo));
        QScrollBar* horizontal = horizontalScrollBar();
        const int width = viewport()->width() - 2 * kMargin;
        if (from < horizontal->value() || to > horizontal->value() + width) {
            // With a width of 400 and a selection at 500..560, the value becomes 160. A selection
            // wider than the view is then aligned on its start instead.
            horizontal->setValue(std::max(0, to - width));
            if (from < horizontal->value()) horizontal->setValue(from);
        }
        return;
    }
}

QStringList TextViewer::visibleLines() const {
    QStringList lines;
    for (const ShownRow& row : ShownRows())
        lines << row.text;
    return lines;
}

QString TextViewer::visibleText() const {
    // Offsets into this text count each row plus one for its line feed. visibleSelection,
    // characterRect and offsetAt all count the same way.
    return visibleLines().join(u'\n');
}

std::optional<std::pair<int, int>> TextViewer::visibleSelection() const {
    std::optional<std::pair<int, int>> selection;
    int start = 0;
    for (const ShownRow& row : ShownRows()) {
        // A selection cut into several rows runs on through the line feeds.
        if (row.selectedFrom >= 0) {
            // If row 0 holds 10 characters and row 1 selects 2..5, row 1 starts at 11, so the
            // selection is (13, 16).
            if (!selection) selection.emplace(start + row.selectedFrom, 0);
            selection->second = start + row.selectedTo;
        }
        start += static_cast<int>(row.text.size()) + 1;
    }
    return selection;
}

QRect TextViewer::characterRect(int offset) const {
    const QFontMetrics metrics = fontMetrics();
    int start = 0;
    int top = 0;
    for (const ShownRow& row : ShownRows()) {
        const int column = offset - start;
        // A column equal to the row's length is the line feed's position and gets an average
        // character width.
        if (column >= 0 && column <= row.text.size()) {
            const int x = TextLeft() + metrics.horizontalAdvance(row.text.left(column));
            const int width = column < row.text.size() ? metrics.horizontalAdvance(row.text[column])
                                                       : metrics.averageCharWidth();
            return QRect(viewport()->mapToGlobal(QPoint(x, top)),
                         QSize(width, metrics.lineSpacing()));
        }
        start += static_cast<int>(row.text.size()) + 1;
        top += metrics.lineSpacing();
    }
    return {};
}

int TextViewer::offsetAt(const QPoint& globalPoint) const {
    const QPoint point = viewport()->mapFromGlobal(globalPoint);
    const QFontMetrics metrics = fontMetrics();
    const int index = point.y() / metrics.lineSpacing();
    const auto& rows = ShownRows();
    // A point above the viewport or below the last row hits nothing.
    if (point.y() < 0 || index >= static_cast<int>(rows.size())) return -1;
    int start = 0;
    for (int i = 0; i < index; ++i)
        start += static_cast<int>(rows[i].text.size()) + 1;
    // The first column whose right edge lies right of the point.
    const QString& text = rows[index].text;
    const int x = point.x() - TextLeft();
    qsizetype low = 0;
    qsizetype high = text.size();
    // This is a binary search for the lowest column whose text up to and including it is wider
    // than x.
    while (low < high) {
        const qsizetype middle = (low + high) / 2;
        if (metrics.horizontalAdvance(text.left(middle + 1)) > x) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    // A point left of the text, or right of the row's end, hits nothing.
    return x < 0 || low == text.size() ? -1 : start + static_cast<int>(low);
}

void TextViewer::NotifyAccessibility() {
    if (!QAccessible::isActive()) return;
    const QString text = visibleText();
    // An event is sent only when the visible text has really changed, and it carries both the old
    // and the new text.
    if (text == m_accessibleText) return;
    QAccessibleTextUpdateEvent event(this, 0, m_accessibleText, text);
    m_accessibleText = text;
    QAccessible::updateAccessibility(&event);
}

} // namespace viewer
