// SPDX-License-Identifier: GPL-3.0-or-later
#include "trash_entries.h"

#include "display_text.h"
#include "failure_list.h"
#include "fileops_texts.h"
#include "message_box.h"
#include "paths.h"
#include "permanent_delete.h"
#include "transfer_texts.h"
#include "trash.h"

namespace fileopsui {
namespace {

// One name is quoted in the question; any other number is given as a count.
bool ConfirmTrash(app::CommandHost& host, const std::vector<std::string>& names) {
    const QString text = names.size() == 1
                             ? QString(kTrashOneQuestion).arg(platform::DisplayText(names.front()))
                             : QString(kTrashManyQuestion).arg(names.size());
    host.state().MsgAnswer =
        platform::ShowMessage({host.hostWindow(), fileops::kConfirmCaption, text,
                               platform::MessageIcon::Question, platform::MessageButtons::YesNo});
    // Only Yes goes on; the answer is also left in the shared state.
    return host.state().MsgAnswer == platform::IDYES;
}

bool ConfirmDeleteForGood(app::CommandHost& host,
                          const std::vector<fileops::TrashFailure>& refused) {
    // Each refused entry is listed with its reason above the question, so the user sees what would
    // be deleted for good.
    FailureList list;
    for (const auto& failure : refused)
        list.Add(failure.name, failure.reason);
    host.state().MsgAnswer = platform::ShowMessage(
        {host.hostWindow(), fileops::kWarningCaption,
         list.Text() + "\n\n" + fileops::kDeleteForGoodQuestion, platform::MessageIcon::Warning,
         platform::MessageButtons::YesNo, true});
    return host.state().MsgAnswer == platform::IDYES;
}

void DeleteForGood(app::CommandHost& host, const std::vector<fileops::TrashFailure>& refused) {
    FailureList failures;
    for (const auto& entry : refused) {
        // Refusals carry names only, so each name is joined to the current folder that
        // MoveEntriesToTrash was given.
        const auto path = platform::JoinPath(host.state().CurrentDir, entry.name);
        for (const auto& failure : fileops::DeletePermanently(path))
            failures.Add(failure.path, failure.reason);
    }
    // Failures from all entries are gathered and shown once; nothing is shown when every deletion
    // succeeded.
    if (!failures.empty()) failures.Show(host.hostWindow(), kNotDeletedHeading);
}

} // namespace

bool TrashEntries(app::CommandHost& host, const std::vector<std::string>& names) {
    if (!ConfirmTrash(host, names)) return false;
    const auto refused = fileops::MoveEntriesToTrash(host.state().CurrentDir, names);
    // Permanent deletion is offered only for the entries the trash refused, and true comes back
    // whatever the user answers, so the caller refreshes its list.
    if (!refused.empty() && ConfirmDeleteForGood(host, refused)) DeleteForGood(host, refused);
    return true;
}

} // namespace fileopsui
