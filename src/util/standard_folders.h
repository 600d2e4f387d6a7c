// The user's standard folders (desktop, downloads, documents, music, pictures, videos, templates,
// public) as the desktop names them in $XDG_CONFIG_HOME/user-dirs.dirs, written by xdg-user-dirs in
// the user's language ("$HOME/Schreibtisch", "$HOME/Téléchargements"). Every place the program
// files into, offers or names by a standard folder's English name goes through this one lookup.
// Reads one small file; callers that need the folders many times read them once. Safe from any thread.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace quorvel {

enum class StandardFolder { Desktop, Download, Documents, Music, Pictures, Videos, Templates, Public };

struct StandardFolderName {
  StandardFolder folder;
  std::string_view key;      // the user-dirs.dirs variable: "XDG_DESKTOP_DIR"
  std::string_view english;  // the folder's name when the desktop names none: "Desktop"
};

// One entry a standard folder, in the order of the enumeration.
std::span<const StandardFolderName> standard_folder_names();

class StandardFolders {
 public:
  // Every folder at its English default under `home`.
  explicit StandardFolders(std::filesystem::path home = {});

  const std::filesystem::path& home() const { return home_; }
  const std::filesystem::path& operator[](StandardFolder folder) const;
  void set(StandardFolder folder, std::filesystem::path path);

  // A place named by a standard folder's English name ("Documents/Finance", "Videos/Screen
  // Recordings", "Pictures"): that standard folder of the user and the rest below it. "Movies" is
  // the videos folder. A place beginning with any other name lies in the home.
  std::filesystem::path place(std::string_view relative) const;

  // The standard folder a typed name names, whatever its letter case: its English name ("Movies"
  // too) or the name the desktop gave it ("Bilder").
  std::optional<StandardFolder> folder_named(std::string_view name) const;

  // Which standard folder `path` is (compared lexically, whole path), if any.
  std::optional<StandardFolder> folder_at(const std::filesystem::path& path) const;

 private:
  std::filesystem::path home_;
  std::array<std::filesystem::path, 8> paths_;
};

// The standard folders of `home`, read as xdg-user-dirs writes them: a value "$HOME/…" or an
// absolute path, quoted, backslash keeping the next character. A folder falls back to its English
// default when `home` is not absolute, the file or its line is missing, or the value is malformed, names the home itself
// (the folder switched off) or lies outside the home. The file is $XDG_CONFIG_HOME/user-dirs.dirs
// when `home` is the user's own home and the variable is absolute, else home/.config/user-dirs.dirs.
StandardFolders read_standard_folders(const std::filesystem::path& home);

}  // namespace quorvel
