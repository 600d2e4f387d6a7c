#include "app/settings/settings_arg.h"

#include "util/home_path.h"

namespace quorvel {

Result<Settings> ArgReader<Settings>::read(nlohmann::ordered_json& value) {
  return settings_from_json(value, home_dir_or_root());
}

}  // namespace quorvel
