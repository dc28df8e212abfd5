// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats_panel.h"

#include "preview_texts.h"

#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace toolpath {
namespace {

// This is the name of the dynamic property in which each value label keeps its caption. value()
// finds labels by it, and SetValue() builds the accessible name from it.
constexpr const char* kCaption = "caption";

} // namespace

StatsPanel::StatsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("statsPanel");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* form = new QFormLayout();
    form->setVerticalSpacing(1);
    layout->addLayout(form);
    // These rows must come after the form is added, because AddRow finds the form as item 0 of
    // this widget's layout.
    m_range = AddRow("範囲", "statRange");
    m_rapid = AddRow("早送り距離", "statRapid");
    m_feed = AddRow("切削距離", "statFeed");
    m_time = AddRow("加工時間", "statTime");
    m_tools = AddRow("工具", "statTools");
    m_holes = AddRow("穴数", "statHoles");
    m_notEvaluated = AddRow("未評価", "statNotEvaluated");
    m_skipped = new QListWidget(this);
    m_skipped->setObjectName("skippedList");
    m_skipped->setAccessibleName("未評価の行");
    m_skipped->setUniformItemSizes(true);
    // Stretch factor 1 gives the list all the spare height, while the figure rows keep their size.
    layout->addWidget(m_skipped, 1);
    // A double-click, or Enter on the current line.
    const auto activate = [this](QListWidgetItem* item) {
        // The line number was stored under Qt::UserRole by ListSkipped.
        emit LineActivated(item->data(Qt::UserRole).toULongLong());
    };
    connect(m_skipped, &QListWidget::itemDoubleClicked, this, activate);
    connect(m_skipped, &QListWidget::itemActivated, this, activate);
    // Puts the placeholder in every value before any figures arrive.
    Clear();
}

QLabel* StatsPanel::AddRow(const char* caption, const char* name) {
    // This needs the constructor's QVBoxLayout already set, with the form as its first item. The
    // casts assume exactly that shape.
    auto* form =
        static_cast<QFormLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(0)->layout());
    auto* label = new QLabel(QString::fromUtf8(caption), this);
    auto* value = new QLabel(this);
    value->setObjectName(name);
    // The caption is kept on the value label itself, so no separate map from caption to label is
    // needed.
    value->setProperty(kCaption, QString::fromUtf8(caption));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setWordWrap(true);
    label->setBuddy(value);
    form->addRow(label, value);
    return value;
}

QLabel* StatsPanel::value(const QString& caption) const {
    // Compares the caption with each of the seven labels in turn. An unknown caption gives
    // nullptr.
    for (QLabel* label : {m_range, m_rapid, m_feed, m_time, m_tools, m_holes, m_notEvaluated}) {
        if (label->property(kCaption).toString() == caption) return label;
    }
    return nullptr;
}

// A screen reader reads the caption with the figure: "範囲: X 0.000 ～ ...".
void StatsPanel::SetValue(QLabel* label, const QString& text) {
    label->setText(text);
    label->setAccessibleName(label->property(kCaption).toString() + ": " + text);
}

void StatsPanel::Clear() {
    for (QLabel* label : {m_range, m_rapid, m_feed, m_time, m_tools, m_holes, m_notEvaluated})
        SetValue(label, "…");
    m_skipped->clear();
    // Resetting the count makes the next ListSkipped start again from the store's first skipped
    // line.
    m_listed = 0;
}

void StatsPanel::ShowFigures(const ToolpathFigures& figures) {
    SetValue(m_range, ExtentsText(figures.all, figures.machine));
    SetValue(m_rapid, LengthText(figures.rapidLength));
    SetValue(m_feed, LengthText(figures.feedLength));
    SetValue(m_time, DurationText(figures.TotalSeconds()));
    SetValue(m_tools, ToolsText(figures));
    SetValue(m_holes, QString::number(figures.holes));
    SetValue(m_notEvaluated, QString::number(figures.notEvaluatedCount));
}

// Appends only the entries from index m_listed on. Repeated calls while a store grows therefore
// add each skipped line once. Call Clear() before listing a different store.
void StatsPanel::ListSkipped(const PathStore& store) {
    const auto& skipped = store.skipped();
    for (; m_listed < skipped.size(); ++m_listed) {
        auto* item = new QListWidgetItem(SkippedText(skipped[m_listed]), m_skipped);
        // The line number is stored as qulonglong, which holds any std::uint64_t that
        // LineActivated carries.
        item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(skipped[m_listed].line));
    }
}

} // namespace toolpath
