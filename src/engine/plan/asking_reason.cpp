// The words and sentences of the asking reasons, one a line, in the enumeration's order.
#include "engine/plan/asking_reason.h"

#include <algorithm>
#include <array>

#include "engine/folders/folder_plan_texts.h"
#include "engine/plan/plan_texts.h"
#include "engine/store/stored_words.h"

namespace quorvel {
namespace {

struct ReasonText {
  const char* word;
  std::string_view sentence;
};

constexpr std::array<ReasonText, 24> kReasons = {{
    {"git_changes", folder_texts::kGitChanges},
    {"terminal_use", folder_texts::kTerminalUse},
    {"no_stack_folder", folder_texts::kNoStackFolder},
    {"keys_in_ssh_config", folder_texts::kKeysInSshConfig},
    {"keys_used_in_terminal", folder_texts::kKeysUsedInTerminal},
    {"mixed_contents", folder_texts::kMixed},
    {"on_desktop", folder_texts::kOnDesktop},
    {"different_version", folder_texts::kDifferentVersion},
    {"chose_folder_once", plan_texts::kChoseFolderOnce},
    {"turned_down", plan_texts::kTurnedDown},
    {"ssh_config_points", plan_texts::kSshConfigPoints},
    {"used_from_terminal", plan_texts::kUsedFromTerminal},
    {"objected_destination",
     "You dismissed, corrected or undid this destination {} times. Review required even for an automatic rule."},
    {"destination_unconfirmed",
     "Your previous corrections need destination approval before similar files move automatically."},
    {"referenced_by_document",
     "An indexed document references this file's current path. Moving it may break that reference; review required."},
    {"open_in_program", "Open in another program right now — asking before moving it"},
    {"open_for_writing", "Another program is still writing to it — it stays here until that program closes it"},
    {"editor_lock", "Open in an editor (its lock file is beside it) — asking before moving it"},
    {"app_library", "An app keeps its library or synced folder here — moving it would break the app, so asking first"},
    {"vcs_checkout", "A version-control checkout that other folders or tools track here — asking before moving it"},
    {"named_by_setup",
     "Your own set-up (start-up files, autostart, services, scheduled jobs or PATH) uses it here — moving it would "
     "break that, so asking first"},
    {"secret", "Holds a secret (a private key, passwords, recovery codes or a token) — always asking first"},
    {"settings_reset",
     "Some of your settings were put back to their defaults — nothing moves by itself until you check them in "
     "Preferences"},
    {"not_known", "A newer version of Quorvel asked before moving this — asking first"},
}};

std::array<const char*, kReasons.size()> reason_words() {
  std::array<const char*, kReasons.size()> words{};
  for (size_t i = 0; i < kReasons.size(); ++i) words[i] = kReasons[i].word;
  return words;
}

const std::array<const char*, kReasons.size()>& words() {
  static const auto table = reason_words();
  return table;
}

}  // namespace

const char* asking_reason_word(AskingReason reason) { return word_of(words(), reason); }

std::optional<AskingReason> asking_reason_of_word(std::string_view word) {
  return value_of_word<AskingReason>(words(), word);
}

std::string asking_reasons_text(const std::vector<AskingReason>& reasons) {
  std::string text;
  for (const AskingReason reason : reasons) {
    if (!text.empty()) text += ',';
    text += asking_reason_word(reason);
  }
  return text;
}

std::vector<AskingReason> asking_reasons_of_text(std::string_view text) {
  std::vector<AskingReason> reasons;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    if (const std::string_view word = text.substr(0, comma); !word.empty()) {
      const AskingReason reason = asking_reason_of_word(word).value_or(AskingReason::not_known);
      if (std::ranges::find(reasons, reason) == reasons.end()) reasons.push_back(reason);
    }
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return reasons;
}

std::string_view asking_sentence(AskingReason reason) { return kReasons[static_cast<size_t>(reason)].sentence; }

}  // namespace quorvel
