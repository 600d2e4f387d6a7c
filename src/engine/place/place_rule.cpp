#include "engine/place/place_rule.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <span>
#include <utility>

#include <fmt/format.h>

#include "engine/known_folders/known_folder_tables.h"
#include "engine/place/bound_folders.h"
#include "engine/place/into_itself_text.h"
#include "engine/place/system_places.h"
#include "util/home_path.h"
#include "util/paths/real_path.h"
#include "util/standard_folders.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Folders directly in the home, besides the known-folder roots, that hold the user's own things.
constexpr std::array<std::string_view, 8> kOtherHomeFolders{"Downloads", "Public", "Templates", ".cache",
                                                            ".config",   ".gnupg", ".local",    ".ssh"};

// The path as a sentence names it: a very long one is cut, so the sentence stays readable.
std::string shown(const fs::path& path) {
  constexpr size_t kMostBytes = 200;
  const std::string text = utf8::lossy(path.native());
  if (text.size() <= kMostBytes) return text;
  return std::string(utf8::cut_at_boundary(text, kMostBytes)) + "…";
}

Error not_usable(const fs::path& folder) {
  return refusal(fmt::format("“{}” can't be used — choose a folder inside your home folder or on a drive you can write to",
                             shown(folder)));
}

std::optional<dev_t> device_of(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return info.st_dev;
}

// Where the path really lies: its links followed, then its bind mounts (bound_folders.h); empty when
// it cannot be resolved.
fs::path place_of(const fs::path& path, const std::vector<MountShown>& mounts) {
  fs::path real = real_path_of(path);
  return real.empty() ? real : bound_source(std::move(real), mounts);
}

std::vector<fs::path> places_of(const std::vector<fs::path>& paths, const std::vector<MountShown>& mounts) {
  std::vector<fs::path> places;
  for (const fs::path& path : paths) {
    if (fs::path place = place_of(path, mounts); !place.empty()) places.push_back(std::move(place));
  }
  return places;
}

// The own places' real paths, less those holding the home of the pass: such a place lends that
// home to it (the demo organises a sandbox home kept in the data folder).
std::vector<fs::path> own_places_guarded(const std::vector<fs::path>& own, const fs::path& real_home,
                                         const std::vector<MountShown>& mounts) {
  std::vector<fs::path> places = places_of(own, mounts);
  std::erase_if(places, [&](const fs::path& place) { return place != real_home && is_inside_folder(real_home, place); });
  return places;
}

// place_of(item), from its folder's real path: an entry there that is no link lies where its name
// says, so only a link (or a name the folder does not hold) is resolved again.
fs::path item_place(const fs::path& item, const fs::path& real_parent, const PlaceRoots& roots) {
  const fs::path name = item.filename();
  struct stat info {};
  const bool plain_entry = !name.empty() && name != "." && name != ".." && ::lstat(item.c_str(), &info) == 0 &&
                           !S_ISLNK(info.st_mode);
  return plain_entry ? bound_source(real_parent / name, roots.mounts) : place_of(item, roots.mounts);
}

// The folder as an entry of its real parent folder (a link there is not followed) and, when it
// differs, where it leads: moving either would take the folder along.
std::vector<FiledFolder> filed_forms(const fs::path& folder, const std::vector<MountShown>& mounts) {
  std::vector<FiledFolder> forms;
  const fs::path real_parent = real_path_of(folder.parent_path());
  if (!real_parent.empty() && !folder.filename().empty()) {
    forms.push_back({folder, bound_source(real_parent / folder.filename(), mounts)});
  }
  if (fs::path place = place_of(folder, mounts); !place.empty() && (forms.empty() || forms[0].real != place)) {
    forms.push_back({folder, std::move(place)});
  }
  return forms;
}

std::vector<fs::path> standard_folder_paths(const fs::path& home) {
  const StandardFolders standard = read_standard_folders(home);
  std::vector<fs::path> folders;
  for (const StandardFolderName& name : standard_folder_names()) folders.push_back(standard[name.folder]);
  return folders;
}

// The folder the program files into that `real` is or holds.
const FiledFolder* filed_folder_held(const fs::path& real, const PlaceRoots& roots) {
  for (const FiledFolder& filed : roots.filed_into) {
    if (is_inside_folder(filed.real, real)) return &filed;
  }
  return nullptr;
}

Error holds_filed_folder(const fs::path& item, const FiledFolder& filed) {
  return refusal(fmt::format("“{}” is or holds “{}”, where Quorvel files things — it stays where it is", shown(item),
                             shown(filed.named)));
}

// The deepest folder of the real path that exists: what a move would create its folders in.
fs::path existing_folder(fs::path real) {
  std::error_code error;
  while (!fs::exists(real, error) && real.has_relative_path()) real = real.parent_path();
  return real;
}

// Under a drive folder, on another file system than the system's (a folder of the system's own
// disk there, or one bound there from it, is no drive), and writable for the user (a read-only
// mount is not).
bool is_on_writable_drive(const fs::path& real, const PlaceRoots& roots) {
  const bool under_drive_folder = std::ranges::any_of(
      roots.real_drive_folders, [&](const fs::path& real_folder) { return is_inside_folder(real, real_folder); });
  if (!under_drive_folder) return false;
  const fs::path existing = existing_folder(real);
  const auto device = device_of(existing);
  const auto system_device = device_of(roots.system_root);
  return device && system_device && *device != *system_device && ::access(existing.c_str(), W_OK) == 0;
}

bool is_system_place(const fs::path& real) {
  if (real == real.root_path()) return true;
  return std::ranges::any_of(system_places(), [&](std::string_view place) { return is_inside_folder(real, place); });
}

// A folder whose name begins with "." between the home and the path (the path itself included).
bool in_hidden_folder(const fs::path& real, const fs::path& real_home) {
  for (const fs::path& part : real.lexically_relative(real_home)) {
    if (part.native().starts_with('.') && part != "." && part != "..") return true;
  }
  return false;
}

// The real path of one of the program's own places that `real` lies in, or that lies in `real`
// when `holding` counts too.
std::optional<fs::path> own_place_met(const fs::path& real, const PlaceRoots& roots, bool holding) {
  for (const fs::path& real_place : roots.real_own) {
    if (is_inside_folder(real, real_place) || (holding && is_inside_folder(real_place, real))) return real_place;
  }
  return std::nullopt;
}

Error holds_own_files(const fs::path& path) {
  return refusal(fmt::format("“{}” holds Quorvel's own files — they stay where they are", shown(path)));
}

// Whether `real` lies in (or is) one of the base folders, or, when `holding`, holds (or is) one. A
// variable set to the home or to a folder holding it names no folder of the programs' own.
bool base_folder_met(const fs::path& real, const PlaceRoots& roots, bool holding) {
  return std::ranges::any_of(roots.real_base, [&](const fs::path& base) {
    if (is_inside_folder(roots.real_home, base)) return false;
    return holding ? is_inside_folder(base, real) : is_inside_folder(real, base);
  });
}

Error holds_programs_files(const fs::path& path) {
  return refusal(fmt::format("“{}” is where programs keep their own files — they stay where they are", shown(path)));
}

// Hidden folders, and the base folders wherever they lie, are refused unless `hidden_too`.
Result<fs::path> organize_place(const fs::path& folder, const PlaceRoots& roots, bool hidden_too = false) {
  const fs::path real = place_of(folder, roots.mounts);
  if (real.empty()) return not_usable(folder);
  if (own_place_met(real, roots, false)) return holds_own_files(folder);
  if (!hidden_too && base_folder_met(real, roots, false)) return holds_programs_files(folder);
  if (is_on_writable_drive(real, roots)) return folder;
  if (is_system_place(real)) return not_usable(folder);
  const fs::path& real_home = roots.real_home;
  if (real_home.empty() || !is_inside_folder(real, real_home)) return not_usable(folder);
  if (!hidden_too && in_hidden_folder(real, real_home)) {
    return refusal(fmt::format("“{}” is inside a hidden folder — choose a folder that isn't hidden", shown(folder)));
  }
  return folder;
}

// By real paths: a standard folder that is a link is held where it leads. The desktop's own
// standard folders ("Schreibtisch", "Téléchargements") count as their English names do.
std::optional<std::string> standard_folder_held(const fs::path& real_archive, const fs::path& home,
                                                const std::vector<MountShown>& mounts) {
  for (const auto& names : {known_folder_roots(), std::span<const std::string_view>(kOtherHomeFolders)}) {
    for (std::string_view name : names) {
      if (is_inside_folder(place_of(home / name, mounts), real_archive)) return std::string(name);
    }
  }
  const StandardFolders standard = read_standard_folders(home);
  for (const StandardFolderName& name : standard_folder_names()) {
    const fs::path& folder = standard[name.folder];
    if (is_inside_folder(place_of(folder, mounts), real_archive)) return utf8::lossy(folder.filename().native());
  }
  return std::nullopt;
}

// The archive's files would be organised again inside a watched folder, and emptying an archive
// that holds one would take the watched folder along.
std::optional<std::string> watched_folder_met(const fs::path& real_archive, const PlaceRoots& roots) {
  for (const std::string& text : roots.watched) {
    const fs::path real = place_of(normal_folder_path(text, roots.home), roots.mounts);
    if (real.empty()) continue;
    if (is_inside_folder(real_archive, real) || is_inside_folder(real, real_archive)) return text;
  }
  return std::nullopt;
}

Result<fs::path> file_to_place(const fs::path& folder, const PlaceRoots& roots) {
  auto usable = organize_place(folder, roots);
  if (!usable) return usable;
  if (place_of(folder, roots.mounts) == roots.real_home) {
    return refusal(fmt::format("“{}” is your home folder itself — choose a folder inside it", shown(folder)));
  }
  return folder;
}

Result<fs::path> archive_place(const fs::path& folder, const PlaceRoots& roots) {
  auto usable = organize_place(folder, roots);
  if (!usable) return usable;
  const fs::path real_archive = place_of(folder, roots.mounts);
  std::error_code error;
  if (!fs::is_directory(existing_folder(real_archive), error)) {
    return refusal(fmt::format("The archive folder “{}” is a file, not a folder", shown(folder)));
  }
  const fs::path home = normal_folder_path(roots.home.native(), roots.home);
  if (real_archive == place_of(home, roots.mounts)) return refusal("The archive folder can't be your home folder");
  if (auto held = standard_folder_held(real_archive, home, roots.mounts)) {
    return refusal(fmt::format("The archive folder can't be or hold your “{}” folder", *held));
  }
  if (auto watched = watched_folder_met(real_archive, roots)) {
    return refusal(fmt::format("The archive folder “{}” can't be in or hold your watched folder “{}”", shown(folder),
                               shown(*watched)));
  }
  return folder;
}

// A folder moved into a place inside itself (by real paths: a link can lead there) would go round.
// The item is its entry: a link moves alone.
Status not_into_itself(const fs::path& item, const fs::path& folder, const PlaceRoots& roots) {
  const fs::path real_parent = real_path_of(item.parent_path());
  const fs::path real_item = real_parent.empty() ? real_parent : bound_source(real_parent / item.filename(), roots.mounts);
  const fs::path real_folder = place_of(folder, roots.mounts);
  if (real_item.empty() || real_folder.empty() || !is_inside_folder(real_folder, real_item)) return {};
  return refusal(std::string(kFolderIntoItself));
}

// Why an item cannot be reached, from the system's error number, as the sentence's end.
std::string unreachable_reason(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return "it isn't there";
    case ELOOP: return "its links lead round in a circle";
    case ENAMETOOLONG: return "its path is too long";
    case EACCES: return "you aren't allowed to open it";
    default: return "it can't be reached";
  }
}

// The item as given, when it can be reached (links followed) and, for reading, is a regular file
// the user may read.
Result<fs::path> picked_item(const fs::path& item, PlaceUse use) {
  const char* verb = use == PlaceUse::read ? "read" : "shown";
  const auto refused = [&](std::string_view why) {
    return refusal(fmt::format("“{}” can't be {}: {}", shown(item), verb, why));
  };
  struct stat info {};
  if (::stat(item.c_str(), &info) != 0) return refused(unreachable_reason(errno));
  if (use == PlaceUse::show) return item;
  if (S_ISDIR(info.st_mode)) return refused("it's a folder, not a file");
  if (!S_ISREG(info.st_mode)) return refused("it isn't a file");
  if (::access(item.c_str(), R_OK) != 0) return refused(unreachable_reason(errno));
  return item;
}

}  // namespace

PlaceRoots::PlaceRoots(fs::path home_folder, std::vector<std::string> watched_texts, std::vector<fs::path> drives,
                       fs::path system, std::vector<fs::path> own_files)
    : home(std::move(home_folder)),
      watched(std::move(watched_texts)),
      drive_folders(std::move(drives)),
      system_root(std::move(system)),
      own(std::move(own_files)),
      mounts(read_mounts()),
      real_drive_folders(real_paths_of(drive_folders)),
      real_home(place_of(home, mounts)),
      real_own(own_places_guarded(own, real_home, mounts)),
      real_base(places_of(base_folders(), mounts)) {
  add_filed_into(standard_folder_paths(home));
}

void PlaceRoots::add_filed_into(const std::vector<fs::path>& folders) {
  for (const fs::path& folder : folders) {
    for (FiledFolder& form : filed_forms(folder, mounts)) filed_into.push_back(std::move(form));
  }
}

Result<fs::path> place_for(std::string_view text, PlaceUse use, const PlaceRoots& roots) {
  if (text.find('\0') != std::string_view::npos) return refusal(std::string(kFolderHoldsNul));
  if (use == PlaceUse::read || use == PlaceUse::show) {
    const fs::path item = expand_home_path(text, roots.home);
    if (!item.is_absolute()) return refusal(std::string(kFolderNotAbsolute));
    return picked_item(item, use);
  }
  const fs::path folder = normal_folder_path(text, roots.home);
  if (!folder.is_absolute()) return refusal(std::string(kFolderNotAbsolute));
  if (use == PlaceUse::archive) return archive_place(folder, roots);
  if (use == PlaceUse::file_to) return file_to_place(folder, roots);
  return organize_place(folder, roots, use == PlaceUse::trash);
}

Status operation_ends(const fs::path& item, const fs::path& folder, PlaceUse use, const PlaceRoots& roots) {
  for (const fs::path& end : {item.parent_path(), folder}) {
    if (end.empty()) continue;
    if (auto place = place_for(end.native(), use, roots); !place) return place.error();
  }
  if (auto movable = movable_item(item, roots); !movable) return movable;
  return folder.empty() ? Status{} : not_into_itself(item, folder, roots);
}

Status movable_item(const fs::path& item, const PlaceRoots& roots) {
  const fs::path real_parent = real_path_of(item.parent_path());
  if (real_parent.empty()) return not_usable(item);
  const fs::path real_folder = bound_source(real_parent, roots.mounts);
  // The item itself, and where it leads when it is a link: the program may reach its folder through it.
  for (const fs::path& real : {bound_source(real_folder / item.filename(), roots.mounts), item_place(item, real_parent, roots)}) {
    if (!real.empty() && own_place_met(real, roots, true)) return holds_own_files(item);
    if (const FiledFolder* filed = real.empty() ? nullptr : filed_folder_held(real, roots)) {
      return holds_filed_folder(item, *filed);
    }
  }
  // What lies in one is judged by its folder's place: the Trash, in the data home, gives back what it holds.
  if (base_folder_met(real_folder / item.filename(), roots, true)) return holds_programs_files(item);
  return {};
}

}  // namespace quorvel
