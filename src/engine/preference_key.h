// The learning key: two parts, each lower-cased, joined by "|". Proposals, preferences, habits,
// never keys, feedback, confirmed destinations and learning examples all use this one key.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

std::string make_preference_key(std::string_view first, std::string_view second);

}  // namespace quorvel
