// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_box.h"

#include "display_text.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {

MessageResponder& Responder() {
    // Empty until SetMessageResponder sets it, so boxes are shown by default.
    static MessageResponder responder;
    return responder;
}

// None and Application get no standard icon; ShowMessage sets the application's own picture for
// Application afterwards.
QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
    case MessageIcon::Application:
        break;
    }
    return QMessageBox::NoIcon;
}

// Adds the buttons with the program's own texts; returns the default one.
void AddButtons(QMessageBox& box, MessageButtons buttons) {
    // In each case the first button added becomes the default, so Enter picks OK or Yes.
    switch (buttons) {
    case MessageButtons::Ok:
        box.setDefaultButton(box.addButton("OK", QMessageBox::AcceptRole));
        break;
    case MessageButtons::OkCancel:
        box.setDefaultButton(box.addButton("OK", QMessageBox::AcceptRole));
        box.addButton("キャンセル", QMessageBox::RejectRole);
        break;
    case MessageButtons::YesNo:
        box.setDefaultButton(box.addButton("はい(&Y)", QMessageBox::YesRole));
        box.addButton("いいえ(&N)", QMessageBox::NoRole);
        break;
    case MessageButtons::Yes:
        box.setDefaultButton(box.addButton("はい(&Y)", QMessageBox::YesRole));
        break;
    case MessageButtons::YesNoAllCancel:
        box.setDefaultButton(box.addButton("はい(&Y)", QMessageBox::YesRole));
        box.addButton("いいえ(&N)", QMessageBox::NoRole);
        // The overwrite-all button takes AcceptRole, so AnswerOf can tell it apart from Yes
        // (YesRole), No (NoRole) and Cancel (RejectRole).
        box.addButton("すべて上書き(&A)", QMessageBox::AcceptRole);
        box.addButton("キャンセル", QMessageBox::RejectRole);
        break;
    }
}

int AnswerOf(const QMessageBox& box, MessageButtons buttons) {
    const auto role =
        box.clickedButton() ? box.buttonRole(box.clickedButton()) : QMessageBox::RejectRole;
    // With Yes and No, anything but Yes, a reject included, answers IDNO.
    if (buttons == MessageButtons::YesNo) return role == QMessageBox::YesRole ? IDYES : IDNO;
    // A box with the single Yes button answers IDYES however it was closed.
    if (buttons == MessageButtons::Yes) return IDYES;
    if (buttons == MessageButtons::YesNoAllCancel) {
        if (role == QMessageBox::YesRole) return IDYES;
        if (role == QMessageBox::NoRole) return IDNO;
        // The overwrite-all button gives IDYESTOALL; a reject, or no click, gives IDCANCEL.
        return role == QMessageBox::AcceptRole ? IDYESTOALL : IDCANCEL;
    }
    if (buttons == MessageButtons::OkCancel)
        return role == QMessageBox::AcceptRole ? IDOK : IDCANCEL;
    // An Ok box answers IDOK however it was closed.
    return IDOK;
}

} // namespace

int ShowMessage(const MessageRequest& request) {
    // While a responder is set, no box is built and its answer is returned as is.
    if (Responder()) return Responder()(request);
    QMessageBox box(request.owner);
    box.setWindowTitle(request.caption);
    box.setText(request.text);
    box.setIcon(BoxIcon(request.icon));
    if (request.icon == MessageIcon::Application) {
        const QIcon icon = box.windowIcon();
        // actualSize caps the 64x64 request at what the icon has, so a smaller icon is not scaled
        // up.
        box.setIconPixmap(icon.pixmap(icon.actualSize(QSize(64, 64))));
    }
    AddButtons(box, request.buttons);
    // The box moves only when it has an owner to place it beside.
    if (request.besideOwner && request.owner) {
        // frameGeometry includes the owner's window frame, so the 50-pixel offset runs from its
        // outer corner.
        box.move(request.owner->frameGeometry().topLeft() + QPoint(50, 50));
    }
    // exec blocks in a local event loop until the box is closed.
    box.exec();
    return AnswerOf(box, request.buttons);
}

int ShowStop(QWidget* owner, const QString& caption, const QString& text) {
    // The braces fill MessageRequest in field order: owner, caption, text, icon, buttons,
    // besideOwner.
    return ShowMessage({owner, caption, text, MessageIcon::Stop, MessageButtons::Ok, false});
}

int ShowInformation(QWidget* owner, const QString& caption, const QString& text) {
    return ShowMessage({owner, caption, text, MessageIcon::Information, MessageButtons::Ok, false});
}

int AskWarningYesNo(QWidget* owner, const QString& text) {
    // The warning question always has a fixed caption and is placed beside its owner.
    return ShowMessage({owner, "警告", text, MessageIcon::Warning, MessageButtons::YesNo, true});
}

int ShowFileFailure(QWidget* owner, const char* format, const std::string& path,
                    const std::system_error& failure) {
    // Both arguments are replaced in one pass, so a path that itself contains "%2" is shown as it
    // is, not replaced by the reason.
    const QString text = QString(format).arg(
        DisplayText(path), QString::fromLocal8Bit(failure.code().message().c_str()));
    return ShowStop(owner, "Tornwel", text);
}

int ShowAbout(QWidget* owner, const QString& caption, const QString& text) {
    return ShowMessage({owner, caption, text, MessageIcon::Application, MessageButtons::Ok, false});
}

void SetMessageResponder(MessageResponder responder) {
    // An empty function makes boxes show again.
    Responder() = std::move(responder);
}

} // namespace platform
