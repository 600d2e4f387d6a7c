// The words of a request that name a standard folder of the home folder, in the order they are
// tried. A process-wide constant table.
#pragma once

#include <string_view>
#include <vector>

namespace quorvel {

struct StandardFolderWord {
  std::string_view word;    // found anywhere in the request as a plain substring
  std::string_view folder;  // the folder of that name in the home folder, as home_place reads it
};

const std::vector<StandardFolderWord>& standard_folder_words();

}  // namespace quorvel
