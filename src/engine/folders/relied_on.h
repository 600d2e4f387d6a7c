// What another program relies on finding where it is: an app's library or synced folder (or a
// backup tool's repository), a version-control checkout other checkouts or tools track,
// uncommitted work in a repository at any depth, a secret, or anything the user's own set-up names. The organise run asks this of
// every planned item; a reason found keeps the item for the user. Reads the file system only.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/folders/user_setup.h"
#include "engine/plan/asking_reason.h"
#include "engine/plan/file_record.h"

namespace quorvel {

// The reasons that hold the item, most important first; empty when nothing relies on it.
std::vector<AskingReason> relied_on_reasons(const FileRecord& item, const UserSetupNames& setup);

// app_library, vcs_checkout or git_changes for the first such sign inside the folder (at most
// 5,000 entries looked at); none when there is none.
std::optional<AskingReason> folder_relied_on(const std::filesystem::path& folder);

}  // namespace quorvel
