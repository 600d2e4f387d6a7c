// NameReason: an item left alone, or an action that failed, with the sentence shown to the user.
// Filled by inspection, applying, undo and the run summary; plain data.
#pragma once

#include <string>

namespace quorvel {

struct NameReason {
  std::string name;
  std::string reason;

  bool operator==(const NameReason&) const = default;
};

}  // namespace quorvel
