#include "util/own_places.h"

#include <cstdlib>

#include "platform/autostart.h"
#include "util/home_path.h"

namespace quorvel {

std::vector<std::filesystem::path> own_places() {
  std::vector<std::filesystem::path> places{app_data_dir(), autostart_entry_path(home_dir_or_root())};
  // The whole runtime folder: the instance's socket and lock and the text reader live in it.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') places.emplace_back(runtime);
  std::error_code error;
  if (auto executable = std::filesystem::read_symlink("/proc/self/exe", error); !error) places.push_back(executable);
  return places;
}

}  // namespace quorvel
