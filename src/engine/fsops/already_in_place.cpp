#include "engine/fsops/already_in_place.h"

#include "engine/fsops/safe_move.h"
#include "engine/fsops/source_identity.h"
#include "util/paths/real_path.h"

namespace quorvel {

bool is_already_in_place(const std::filesystem::path& item, const std::filesystem::path& folder,
                         const std::string& name) {
  if (item.filename().native() != name_on_disk(item, name)) return false;
  const auto here = real_parent_folder(item);
  const auto there = real_path(folder);
  return here && there && *here == *there;
}

}  // namespace quorvel
