// Fuzz target: the shell-history and ssh-config readers. The input becomes ~/.bash_history,
// ~/.zsh_history and ~/.ssh/config of a temporary home, then a folder is looked up in them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/folders/live_use.h"
#include "support/temp_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const quorvel::testing::TempHome home;
  std::filesystem::create_directories(home.path(".ssh"));
  for (const char* file : {".bash_history", ".zsh_history", ".ssh/config"}) {
    std::ofstream out(home.path(file), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const auto folder = home.path("Projects/site");
  (void)quorvel::mentioned_in_shell_history(folder, home.home());
  (void)quorvel::referenced_by_ssh_config(folder, home.home());
  return 0;
}
