// SPDX-License-Identifier: GPL-3.0-or-later
#include "pass_dialog.h"

#include "command_frame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ncui {

// The dialog has only a title bar and a close box, with the fixed-size hint. The host is kept by
// reference, so it must outlive the dialog.
PassDialog::PassDialog(app::CommandHost& host, const QString& caption, const char* objectName)
    : QDialog(host.hostWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                     Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_host(host) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);
}

// m_closeAsked is reset on each showing, so a close asked for during an earlier showing cannot
// close this one. exec blocks until done.
int PassDialog::ShowCentred() {
    m_closeAsked = false;
    PlaceOnMainWindow(*this, state());
    return exec();
}

void PassDialog::reject() {
    // While a pass runs, Cancel, Esc and the close box only record the request; CloseIfAsked acts
    // on it afterwards.
    if (m_pass.running()) {
        m_closeAsked = true;
        return;
    }
    QDialog::reject();
}

std::optional<PassFailure> PassDialog::RunPass(QProgressBar* bar, const ConvertingPass::Work& work,
                                               const std::function<void()>& tick) {
    return m_pass.Run(bar, work, tick);
}

void PassDialog::CloseIfAsked() {
    // m_closeAsked stays set until the next ShowCentred.
    if (m_closeAsked) QDialog::reject();
}

QPushButton* PassDialog::AddButton(const QString& text, const char* objectName) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    // With autoDefault and default both off, Enter typed in a box does not press a button. The
    // filter installed next makes Enter press only the focused button.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->installEventFilter(this);
    return button;
}

// Enter presses the button that has the focus, as Space does.
bool PassDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (button->isEnabled()) button->click();
            // Enter is consumed even on a disabled button, so it never reaches the button or the
            // dialog's default-button handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QHBoxLayout* PassDialog::ButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    // The stretch comes first and pushes the buttons to the right.
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    return row;
}

QVBoxLayout* PassDialog::FixedLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return layout;
}

QProgressBar* PassDialog::AddProgressBar() {
    auto* bar = new QProgressBar(this);
    bar->setObjectName("ProgressBar1");
    bar->setTextVisible(false);
    bar->setAccessibleName("進行状況");
    return bar;
}

void PassDialog::TieOkToBox(QComboBox& box, QPushButton& ok, const std::function<void()>& click) {
    // box and ok are captured by reference, so both must live as long as these connections.
    connect(&box, &QComboBox::editTextChanged, &ok,
            [&ok](const QString& text) { ok.setEnabled(!text.isEmpty()); });
    connect(box.lineEdit(), &QLineEdit::returnPressed, this, [&box, &ok, click] {
        // Enter does nothing in an empty box or while OK is disabled, for example during a pass or
        // after a refused name.
        if (!box.currentText().isEmpty() && ok.isEnabled()) click();
    });
    connect(&ok, &QPushButton::clicked, this, click);
}

} // namespace ncui
