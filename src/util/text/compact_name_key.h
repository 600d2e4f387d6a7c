// The match key of a company, person or folder name ("North Star Ltd" -> "northstarltd"): the
// identity under which names are compared, stored and tested for containment. Pure; safe from
// any thread.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// The name's words (name_to_words) with every space removed: lower-case ASCII letters and
// digits only; empty when the name has none.
std::string compact_name_key(std::string_view name);

}  // namespace quorvel
