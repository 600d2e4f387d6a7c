#include "app/startup/earlier_use.h"

#include <fstream>
#include <string>

namespace quorvel {

// Each line is "%Y-%m-%d %H:%M:%S message"; a launch that got no further writes only "started […]".
bool log_shows_earlier_use(const std::filesystem::path& log_path) {
  constexpr size_t kTimeWidth = 20;
  std::ifstream log(log_path);
  std::string line;
  while (std::getline(log, line)) {
    if (line.size() > kTimeWidth && line.compare(kTimeWidth, 9, "started [") != 0) return true;
  }
  return false;
}

}  // namespace quorvel
