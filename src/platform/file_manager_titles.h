// The titles of the file-manager actions: the one installed, the image actions of an earlier
// version (removed only) and older titles still (removed only). Used by file_manager_actions.
#pragma once

#include <string>
#include <vector>

namespace quorvel {

extern const std::vector<std::string> kCurrentActionTitles;
extern const std::vector<std::string> kRetiredActionTitles;
extern const std::vector<std::string> kLegacyActionTitles;

}  // namespace quorvel
