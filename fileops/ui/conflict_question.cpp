// SPDX-License-Identifier: GPL-3.0-or-later
#include "conflict_question.h"

#include "display_text.h"
#include "file_list_model.h"
#include "fileops_texts.h"
#include "local_time.h"
#include "message_box.h"
#include "transfer_texts.h"

namespace fileopsui {
namespace {

// Size text, two spaces, then the local modification time: one such line for each side of the
// conflict.
QString Description(std::uint64_t size, std::time_t modified) {
    return filelist::SizeText(size) + "  " +
           QString::fromStdString(platform::FormatLocalTime(modified));
}

} // namespace

fileops::ConflictAnswer AskReplace(QWidget* owner, const fileops::Conflict& conflict) {
    // The question's three arguments, in order: the target's display name, the target's size and
    // time, then the source's.
    const QString text = QString(kReplaceQuestion)
                             .arg(platform::DisplayText(conflict.target),
                                  Description(conflict.targetSize, conflict.targetModified),
                                  Description(conflict.sourceSize, conflict.sourceModified));
    // The four buttons map to the four answers. Any result other than yes, no or yes-to-all falls
    // to Cancel, so every way of leaving the box gives an answer.
    switch (platform::ShowMessage({owner, fileops::kWarningCaption, text,
                                   platform::MessageIcon::Warning,
                                   platform::MessageButtons::YesNoAllCancel, true})) {
    case platform::IDYES:
        return fileops::ConflictAnswer::Yes;
    case platform::IDNO:
        return fileops::ConflictAnswer::No;
    case platform::IDYESTOALL:
        return fileops::ConflictAnswer::YesToAll;
    default:
        return fileops::ConflictAnswer::Cancel;
    }
}

} // namespace fileopsui
