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

std::vector<std::filesystem::path> base_folders() {
  std::vector<std::filesystem::path> folders;
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
    if (const char* value = std::getenv(name); value && *value == '/') folders.emplace_back(value);
  }
  return folders;
}

}  // namespace quorvel
