#include "commands/folder_args.h"

#include <algorithm>

#include "app/dispatcher/command_args.h"
#include "app/home_path.h"

namespace quorvel {

bool all_absolute_after_home(const std::vector<std::string>& texts, const std::filesystem::path& home) {
  return std::all_of(texts.begin(), texts.end(),
                     [&](const std::string& text) { return expand_home_path(text, home).is_absolute(); });
}

CommandError relative_folder_error(std::string_view command, std::string_view key) {
  return CommandError{invalid_args_text(command, key, "folder paths must be absolute")};
}

}  // namespace quorvel
