// The names that decide which folders the model may choose: the allowed first names of a
// candidate (compared exactly) and the generic names that say nothing about what a folder holds
// (compared with a name's full lower-case form). Process-wide constants.
#pragma once

#include <array>
#include <string_view>

namespace quorvel {

extern const std::array<std::string_view, 6> kCandidateRoots;
extern const std::array<std::string_view, 33> kGenericFolderNames;

}  // namespace quorvel
