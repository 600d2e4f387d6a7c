// AskingReason: why a plan waits for the user however sure it is. Planners, folder analysis,
// learning and the move gate (engine/apply/move_gate.h) decide with these values; the sentence the
// user reads is written beside them in the plan's reasons and never read back. Stored with the
// proposal as words. Pure; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

enum class AskingReason {
  git_changes,          // a repository inside has uncommitted work (submodules and worktrees counted)
  terminal_use,         // the user worked in the folder from a shell at this place
  no_stack_folder,      // a code project with no folder for its stack yet
  keys_in_ssh_config,   // the SSH configuration names keys inside the folder
  keys_used_in_terminal,
  mixed_contents,
  on_desktop,
  different_version,    // a different folder of the same name is at the destination
  chose_folder_once,    // one correction is a hint, not a rule
  turned_down,          // the user turned the destination down repeatedly
  ssh_config_points,    // the SSH configuration names this key
  used_from_terminal,
  objected_destination,      // dismissed, corrected or undone for this destination
  destination_unconfirmed,   // learned corrections whose destination the user has not confirmed
  referenced_by_document,    // an indexed document names the current path
  open_in_program,           // a process of the user has it (or a file inside) open
  open_for_writing,          // a process is writing to it: never moved, not even on approval
  editor_lock,               // an editor's lock or swap file stands beside it
  app_library,               // an app's library or sync root
  vcs_checkout,              // a checkout other programs track (linked worktree, hg, svn, …)
  named_by_setup,            // the user's own start-up files, services or PATH name it
  secret,                    // private keys, password exports, recovery codes, tokens
  settings_reset,            // settings were put back to their defaults and the user has not seen them yet
  not_known,                 // stored by a newer version under a word this one does not know
};

// A reason with the sentence its writer filled in.
struct AskedReason {
  AskingReason reason;
  std::string sentence;
  bool operator==(const AskedReason&) const = default;
};

// The stored word of each value, and back; none for any other word.
const char* asking_reason_word(AskingReason reason);
std::optional<AskingReason> asking_reason_of_word(std::string_view word);

// The words joined by "," for the proposal's row, and the values read back. A word this version
// does not know (a newer one wrote it) reads as not_known: whatever it meant, the plan asks.
std::string asking_reasons_text(const std::vector<AskingReason>& reasons);
std::vector<AskingReason> asking_reasons_of_text(std::string_view text);

// The sentence shown for a reason; for a few it is a template whose "{}" its writer fills.
std::string_view asking_sentence(AskingReason reason);

}  // namespace quorvel
