// UndoOutcome: what an undo command did, sent to the interface as {restored, failed}; the paths of
// the restored files stay inside for planning them again. Plain data; filled by undo.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/name_reason.h"

namespace quorvel {

// How undoing one action ended: the path the item is at now, or why it could not be undone.
using ActionUndo = std::variant<std::string, NameReason>;

struct UndoOutcome {
  uint64_t restored = 0;           // actions undone
  std::vector<NameReason> failed;  // actions that could not be undone, with the reason
  std::vector<std::string> restored_paths;  // where restored files now are (moves to the Trash left out)

  // Counts one undone action: restored with its path (no path for a move back out of the Trash,
  // which is not planned again), or failed with its reason.
  void add(ActionUndo&& undone, bool from_trash);
  // Adds the counts, failures and paths of another outcome after these.
  void append(UndoOutcome&& other);

  bool operator==(const UndoOutcome&) const = default;
};

// {"restored": n, "failed": [{"name", "reason"}, …]}.
nlohmann::ordered_json undo_outcome_to_json(const UndoOutcome& outcome);

}  // namespace quorvel
