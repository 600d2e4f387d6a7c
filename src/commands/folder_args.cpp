#include "commands/folder_args.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "app/dispatcher/command_args.h"
#include "engine/known_folders/known_folder_tables.h"
#include "util/home_path.h"
#include "util/paths/destination_folder.h"
#include "util/paths/real_path.h"

namespace quorvel {
namespace {

// Folders directly in the home, besides the known-folder roots, that hold the user's own things.
constexpr std::array<std::string_view, 8> kOtherHomeFolders{"Downloads", "Public", "Templates", ".cache",
                                                            ".config",   ".gnupg", ".local",    ".ssh"};

// By real paths: a standard folder that is a link is held where it leads.
std::optional<std::string_view> standard_folder_held(const std::filesystem::path& real_archive,
                                                     const std::filesystem::path& home) {
  for (const auto& names : {known_folder_roots(), std::span<const std::string_view>(kOtherHomeFolders)}) {
    for (std::string_view name : names) {
      if (is_inside_folder(real_path_of(home / name), real_archive)) return name;
    }
  }
  return std::nullopt;
}

}  // namespace

bool all_absolute_after_home(const std::vector<std::string>& texts, const std::filesystem::path& home) {
  return std::all_of(texts.begin(), texts.end(),
                     [&](const std::string& text) { return expand_home_path(text, home).is_absolute(); });
}

CommandError relative_folder_error(std::string_view command, std::string_view key) {
  return argument_error(invalid_args_text(command, key, "folder paths must be absolute"));
}

std::optional<std::string> archive_folder_refusal(std::string_view text, const std::filesystem::path& home) {
  auto archive = destination_folder(text, {home});
  if (!archive) return archive.error().message;
  const std::filesystem::path real_archive = real_path_of(*archive);
  if (real_archive == real_path_of(home)) return "The archive folder can't be your home folder";
  if (auto held = standard_folder_held(real_archive, normal_folder_path(home.native(), home))) {
    return fmt::format("The archive folder can't be or hold your “{}” folder", *held);
  }
  return std::nullopt;
}

}  // namespace quorvel
