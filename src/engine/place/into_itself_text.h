// The sentence a move of a folder into a place inside itself is refused with, wherever it is caught.
#pragma once

#include <string_view>

namespace quorvel {

inline constexpr std::string_view kFolderIntoItself = "Can't move a folder into itself";

}  // namespace quorvel
