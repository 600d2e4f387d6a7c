/*
 * Tests folder texts in their home-expanded form or against the place rule, and words each refusal
 * as an argument error.
 */
#include "commands/folder_args.h"

#include <algorithm>

#include "app/dispatcher/command_args.h"
#include "util/home_path.h"

namespace quorvel {

// An empty list passes, as all_of holds for no elements.
bool all_absolute_after_home(const std::vector<std::string>& texts, const std::filesystem::path& home) {
  return std::all_of(texts.begin(), texts.end(),
                     [&](const std::string& text) { return expand_home_path(text, home).is_absolute(); });
}

CommandError relative_folder_error(std::string_view command, std::string_view key) {
  return argument_error(invalid_args_text(command, key, kRelativeFolderPaths));
}

std::optional<CommandError> place_refusal(const std::vector<std::string>& texts, PlaceUse use, const PlaceRoots& roots) {
  // Stops at the first refusal, keeping only its message; later texts go unchecked.
  for (const std::string& text : texts) {
    if (auto place = place_for(text, use, roots); !place) return argument_error(place.error().message);
  }
  return std::nullopt;
}

}  // namespace quorvel
