// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_setting_dialog.h"

#include "command_frame.h"
#include "edit_bytes.h"
#include "program_picker.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace extapps {
namespace {

// The dialog has a fixed size; the editor field's width and the square browse button's side are
// fixed too.
constexpr int kWidth = 442;
constexpr int kHeight = 138;
constexpr int kEditorWidth = 350;
constexpr int kBrowseSide = 25;

// No button is auto-default and none is set as default, so Enter in the field neither saves nor
// cancels.
QPushButton* Button(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The editor field is made without a parent; the page's grid layout takes it in when it is added.
EditorSettingDialog::EditorSettingDialog(app::MainState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_state(state), m_editorEdit(new QLineEdit), m_browseButton(Button("...", "Button1", this)),
      m_saveButton(Button("保存", "Button5", this)),
      m_cancelButton(Button("ｷｬﾝｾﾙ", "Button6", this)) {
    setObjectName("SettingForm");
    setWindowTitle("設定画面");
    m_editorEdit->setObjectName("LabeledEdit1");
    m_editorEdit->setFixedWidth(kEditorWidth);
    m_browseButton->setFixedSize(kBrowseSide, kBrowseSide);
    m_browseButton->setAccessibleName("参照");
    m_browseButton->setToolTip("参照");

    auto* page = new QWidget;
    page->setObjectName("TabSheet1");
    auto* editorLabel = new QLabel("ｴﾃﾞｨﾀｿﾌﾄ", page);
    editorLabel->setBuddy(m_editorEdit);
    auto* pageLayout = new QGridLayout(page);
    pageLayout->addWidget(editorLabel, 0, 0);
    pageLayout->addWidget(m_editorEdit, 1, 0);
    pageLayout->addWidget(m_browseButton, 1, 1);
    // The spare column and row absorb extra space, keeping the label, field and button in the
    // top-left corner.
    pageLayout->setColumnStretch(2, 1);
    pageLayout->setRowStretch(2, 1);
    auto* pages = new QTabWidget(this);
    pages->setObjectName("PageControl1");
    pages->addTab(page, "編集ｱﾌﾟﾘｹｰｼｮﾝ");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);
    setFixedSize(kWidth, kHeight);

    connect(m_browseButton, &QPushButton::clicked, this, &EditorSettingDialog::Button1Click);
    connect(m_saveButton, &QPushButton::clicked, this, &EditorSettingDialog::Button5Click);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The field is reloaded from EditApp on each Open, so edits left by a cancelled visit are dropped.
void EditorSettingDialog::Open() {
    SetEditBytes(*m_editorEdit, m_state.EditApp);
    ncui::PlaceOnMainWindow(*this, m_state);
    m_editorEdit->setFocus();
    exec();
}

// The picker starts from the field's current bytes; the choice only fills the field, and EditApp
// changes only on 保存.
void EditorSettingDialog::Button1Click() {
    if (const auto chosen = PickProgram(this, "ｱﾌﾟﾘｹｰｼｮﾝ設定", EditBytes(*m_editorEdit)))
        SetEditBytes(*m_editorEdit, *chosen);
}

void EditorSettingDialog::Button5Click() {
    // The field's bytes are stored as they stand, with no check that they name a program; an empty
    // field stores empty.
    m_state.EditApp = EditBytes(*m_editorEdit);
    accept();
}

} // namespace extapps
