// The body of the review list's `correct` command: sends a proposal to another folder or gives it
// another new name, and, when the destination changed, teaches learning that the old one was wrong
// and the new one right. Nothing moves here. Takes the database lock itself (never the settings
// lock) and calls notify_updated after releasing it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "platform/result.h"
#include "engine/store/proposal.h"
#include "platform/clock.h"

namespace quorvel {

// Rewrites the proposal's destination (trimmed, "~" expanded against home, normalised) and new name (trimmed;
// none when empty or equal to its name). A changed destination drops the key's confirmed
// destination, records "correct_away" for the old and "correct" for the new destination, counts
// the preference, and makes the reasons "You chose this destination" plus the old reasons that are
// not the user's own, with confidence 100. Answers the stored proposal. Refusals (nothing written):
// "Proposal not found" for an unknown id; those of place_for for a destination that is
// not absolute or leads outside the home folder and the user's drives. Otherwise database errors.
// notify_updated (may be empty) runs after a successful change.
Result<Proposal> correct(AppState& state, const std::filesystem::path& home, const std::string& id,
                         const std::string& dest_dir, const std::optional<std::string>& new_name,
                         const std::function<void()>& notify_updated, const Clock& clock);

// The reasons that do not begin with "You ", in order.
std::vector<std::string> drop_self_reasons(const std::vector<std::string>& reasons);

}  // namespace quorvel
