// The words of a request that name a standard folder of the home folder, in the order they are
// tried. A process-wide constant table.
#pragma once

#include <string_view>
#include <vector>

namespace quorvel {

struct StandardFolderWord {
  std::string_view word;    // found anywhere in the request as a plain substring
  std::string_view folder;  // the standard folder of that English name, as StandardFolders::place reads it
};

const std::vector<StandardFolderWord>& standard_folder_words();

}  // namespace quorvel
