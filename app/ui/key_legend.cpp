// SPDX-License-Identifier: GPL-3.0-or-later
#include "key_legend.h"

#include <QStandardItemModel>
#include <QStringList>

namespace app {
namespace {

// Height of the legend bar in pixels.
constexpr int kLegendHeight = 17;

} // namespace

KeyLegend::KeyLegend(const std::vector<Section>& sections, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent) {
    // A model with no rows and one column per section. It exists only to carry the header texts,
    // and it is owned by the legend.
    auto* model = new QStandardItemModel(0, static_cast<int>(sections.size()), this);
    for (int i = 0; i < static_cast<int>(sections.size()); ++i) {
        model->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(sections[i].first));
        model->setHeaderData(i, Qt::Horizontal, int(Qt::AlignLeft | Qt::AlignVCenter),
                             Qt::TextAlignmentRole);
    }
    setModel(model);
    setSectionsMovable(false);
    setSectionsClickable(false);
    setHighlightSections(false);
    setStretchLastSection(false);
    // Fixed sizing with no stretched last section keeps each section at exactly the width given,
    // whatever the bar's width.
    setSectionResizeMode(QHeaderView::Fixed);
    // A minimum of 1 stops Qt from raising small section widths to its default minimum.
    setMinimumSectionSize(1);
    for (int i = 0; i < static_cast<int>(sections.size()); ++i)
        resizeSection(i, sections[i].second);
    setFixedHeight(kLegendHeight);
    setFocusPolicy(Qt::NoFocus);
    // Painted sections say nothing to a screen reader: the legend names its keys.
    QStringList texts;
    for (const auto& section : sections)
        texts << QString::fromUtf8(section.first);
    // The section texts are joined with two spaces into one accessible name.
    setAccessibleName(texts.join("  "));
}

} // namespace app
