// ApplyOutcome: what carrying out a list of proposals came to, as the organise run and the
// interface's commands receive it. Plain data and its JSON form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/name_reason.h"

namespace quorvel {

struct ApplyOutcome {
  std::optional<std::string> session_id;  // absent when nothing was carried out
  uint64_t done = 0;
  std::vector<NameReason> failed;  // proposals not carried out, with the sentence shown to the user
  uint64_t held = 0;               // proposals the move gate kept pending for the user
  std::optional<std::string> held_reason;  // why the gate kept the first of them

  bool operator==(const ApplyOutcome&) const = default;
};

// {"sessionId": text or null, "done": n, "failed": [{"name", "reason"}, …]}.
nlohmann::ordered_json apply_outcome_to_json(const ApplyOutcome& outcome);

}  // namespace quorvel
