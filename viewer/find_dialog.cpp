// SPDX-License-Identifier: GPL-3.0-or-later
#include "find_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace viewer {
namespace {

// The direction is shown but fixed: the search always goes down.
QGroupBox* FixedDirection(QWidget* parent) {
    auto* group = new QGroupBox("方向", parent);
    auto* up = new QRadioButton("上へ", group);
    auto* down = new QRadioButton("下へ", group);
    // With "下へ" checked, the locked group shows the one direction the search takes.
    down->setChecked(true);
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(up);
    layout->addWidget(down);
    // Disabling the group box also disables the two radio buttons inside it, so neither can be
    // clicked.
    group->setEnabled(false);
    return group;
}

} // namespace

FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent), m_textBox(new QLineEdit(this)),
      m_matchCaseBox(new QCheckBox("大文字と小文字を区別する", this)),
      m_findNextButton(new QPushButton("次を検索", this)) {
    // These fixed object names let the dialog and its parts be found by name, for example with
    // findChild.
    setObjectName("FindDialog1");
    setWindowTitle("検索");
    setModal(false);
    m_textBox->setObjectName("FindText");
    m_matchCaseBox->setObjectName("MatchCase");
    m_findNextButton->setObjectName("FindNext");
    // As the default button, Enter in the text box presses "次を検索". It starts disabled because the
    // text box starts empty, and the textChanged connection below then keeps it enabled only while
    // there is text.
    m_findNextButton->setDefault(true);
    m_findNextButton->setEnabled(false);
    auto* label = new QLabel("検索する文字列:", this);
    label->setBuddy(m_textBox);
    auto* cancel = new QPushButton("キャンセル", this);
    cancel->setObjectName("Cancel");

    auto* textRow = new QHBoxLayout;
    textRow->addWidget(label);
    // Stretch factor 1 gives the text box all the spare width of its row.
    textRow->addWidget(m_textBox, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(m_matchCaseBox);
    options->addWidget(FixedDirection(this));
    auto* fields = new QVBoxLayout;
    fields->addLayout(textRow);
    fields->addLayout(options);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_findNextButton);
    buttons->addWidget(cancel);
    // The stretch keeps both buttons at the top of their column, however tall the dialog grows.
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    // The fields column takes the spare width; the buttons column keeps its natural size.
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    connect(m_textBox, &QLineEdit::textChanged, this,
            [this](const QString& typed) { m_findNextButton->setEnabled(!typed.isEmpty()); });
    // The dialog does no searching: it only passes on the text and the case flag as they are at
    // the click.
    connect(m_findNextButton, &QPushButton::clicked, this,
            [this] { emit FindRequested(text(), matchCase()); });
    // Here close() only hides the dialog, so the typed text and the check box keep their state for
    // the next show.
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

QString FindDialog::text() const {
    return m_textBox->text();
}

bool FindDialog::matchCase() const {
    return m_matchCaseBox->isChecked();
}

} // namespace viewer
