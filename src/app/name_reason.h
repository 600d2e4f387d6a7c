// NameReason: an item left alone, or an action that failed, with the sentence shown to the user.
// Filled by inspection, applying, undo and the run summary; plain data.
#pragma once

#include <string>

namespace quorvel {

struct NameReason {
  // What kind of leaving alone it is, so that callers decide by kind and never by the words: a
  // hidden or system item, and one gone since it was found, are counted but not listed.
  enum class Kind { Listed, Hidden, Gone };

  std::string name;
  std::string reason;
  Kind kind = Kind::Listed;

  bool operator==(const NameReason&) const = default;
};

}  // namespace quorvel
