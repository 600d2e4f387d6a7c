// The titles of the "organise with Quorvel" file-manager actions, one a line: the one installed,
// and those of earlier versions that installing and turning the menu off remove.
#include "platform/file_manager_titles.h"

namespace quorvel {

const std::vector<std::string> kCurrentActionTitles = {
    "Organize with Quorvel",
};

const std::vector<std::string> kRetiredActionTitles = {
    "Quorvel: Convert to WebP",
    "Quorvel: Convert to PNG",
    "Quorvel: Convert to JPG",
    "Quorvel: Optimize",
    "Quorvel: Resize",
};

const std::vector<std::string> kLegacyActionTitles = {
    "Convert Image with Quorvel",
    "Resize Image with Quorvel",
    "Optimize Image with Quorvel",
    "Quorvel: Resize…",
};

}  // namespace quorvel
