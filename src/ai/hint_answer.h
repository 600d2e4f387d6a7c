// The model's answer about one file, as the hint pass reads and judges it: which candidate folder,
// how certain, and what kind of document; plus the tests that make an answer worth keeping (a
// candidate folder, a kind that is specific) and the text tests around them. Pure; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/answer_members.h"

namespace quorvel {

struct HintAnswer {
  std::string folder;
  std::string certainty;
  std::string what;
};

// An object with "folder", "certainty" and "what" ("reason" is another name for "what"), each once
// and a string; or an array of exactly three strings in that order. None for anything else.
std::optional<HintAnswer> read_hint_answer(const ModelAnswer& answer);

// An accepted hint: the folder, the normalised kind, and whether the model was sure.
struct AcceptedHint {
  std::string folder;
  std::string what;
  bool high = false;

  bool operator==(const AcceptedHint&) const = default;
};

// The answer when its folder is one of the candidates exactly and its kind, trimmed, without
// trailing dots and lower-cased, is not empty, does not say "unclear" and is not vague.
std::optional<AcceptedHint> accept_hint(const HintAnswer& answer, const std::vector<std::string>& candidates);

// At least 80 letters: ASCII letters, and alphabetic characters above U+00A9.
bool has_enough_letters(std::string_view text);

// After leading "a " and then "an " are removed (each repeatedly) and the rest trimmed, one of the
// vague kinds ("document", "pdf file" …).
bool is_vague_kind(std::string_view kind);

// The log line's outcome: None, or Some(("folder", "kind", true)).
std::string hint_outcome_text(const std::optional<AcceptedHint>& hint);

}  // namespace quorvel
