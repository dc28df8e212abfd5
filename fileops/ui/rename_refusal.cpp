// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_refusal.h"

#include "display_text.h"
#include "fileops_texts.h"
#include "message_box.h"
#include "system_reason.h"

#include <cerrno>

namespace fileopsui {
namespace {

using fileops::RenameOutcome;

// The outcome decides first: a taken name, or an invalid one sorted as empty, "." or "..", or
// holding a slash. Every other outcome is sorted by its errno, so EROFS gives the not-writable
// message.
const char* Cause(const std::string& newName, const fileops::RenameResult& result) {
    switch (result.outcome) {
    case RenameOutcome::NameTaken:
        return fileops::kNameTakenMessage;
    case RenameOutcome::InvalidName:
        if (newName.empty()) return fileops::kEmptyNameMessage;
        if (newName == "." || newName == "..") return fileops::kDotNameMessage;
        if (newName.find('/') != std::string::npos) return fileops::kSlashInNameMessage;
        return fileops::kRenameFailedMessage;
    default:
        break;
    }
    switch (result.error) {
    case ENAMETOOLONG:
        return fileops::kNameTooLongMessage;
    case EACCES:
    case EPERM:
    case EROFS:
        return fileops::kFolderNotWritableMessage;
    default:
        return fileops::kRenameFailedMessage;
    }
}

// The system's words add to the causes it alone knows.
QString SystemPart(const fileops::RenameResult& result) {
    // Only a Failed outcome carries the system's words, and not for ENAMETOOLONG, whose cause
    // already says it; NameTaken and InvalidName give an empty part.
    if (result.outcome != RenameOutcome::Failed || result.error == ENAMETOOLONG) return {};
    return platform::DisplayText(fileops::SystemReason(result.error));
}

} // namespace

QString RenameRefusalReason(const std::string& newName, const fileops::RenameResult& result) {
    const QString system = SystemPart(result);
    // For example, a Failed rename with EACCES reads as the not-writable message followed by the
    // system's reason in parentheses.
    return QString(Cause(newName, result)) + (system.isEmpty() ? "" : " (" + system + ")");
}

int ShowRenameRefusal(QWidget* owner, const std::string& newName,
                      const fileops::RenameResult& result) {
    QString text = Cause(newName, result);
    // An empty name adds no line, so the box then holds the cause and any system reason only.
    if (!newName.empty()) text += "\n" + platform::DisplayText(newName);
    const QString system = SystemPart(result);
    if (!system.isEmpty()) text += "\n" + system;
    return platform::ShowStop(owner, fileops::kConfirmCaption, text);
}

} // namespace fileopsui
