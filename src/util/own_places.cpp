#include "util/own_places.h"

#include <cstdlib>

#include "platform/autostart.h"
#include "platform/file_manager_actions.h"
#include "util/home_path.h"

namespace quorvel {

std::vector<std::filesystem::path> own_places() {
  const std::filesystem::path home = home_dir_or_root();
  std::vector<std::filesystem::path> places{app_data_dir(), autostart_entry_path(home)};
  // Where the file-manager actions are written: the data home may lie in a watched folder.
  for (std::filesystem::path& file : file_manager_action_files(xdg_data_home(home))) places.push_back(std::move(file));
  // The whole runtime folder: the instance's socket and lock and the text reader live in it.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') places.emplace_back(runtime);
  std::error_code error;
  if (auto executable = std::filesystem::read_symlink("/proc/self/exe", error); !error) places.push_back(executable);
  return places;
}

}  // namespace quorvel
