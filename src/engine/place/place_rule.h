// The one rule for where a path a caller hands in may lead. Every command that takes a folder or a
// file, the file-manager hand-over and the command line ask it before they read a folder for
// organising, move anything, or read or show what the user picked. Decided on the real path
// (links followed for the part that exists), never on the text. Reads the disk; no lock; any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/place/bound_folders.h"
#include "platform/result.h"
#include "util/own_places.h"
#include "util/paths/home_folder_text.h"
#include "util/paths/real_path.h"

namespace quorvel {

// What the caller will do with the path.
enum class PlaceUse {
  organize,  // organise from, watch, or move files to
  file_to,   // send files to by a standing rule: a folder in its own right
  archive,   // keep set-aside files there (emptied into the Trash on request)
  read,      // read a file the user picked (a calendar export)
  show,      // show or open an item with the desktop's programs
  trash,     // move to or back from the Trash: as organize, hidden folders included (caches, the Trash itself)
};

// A folder the program files things into: as the settings or the desktop name it, and really.
struct FiledFolder {
  std::filesystem::path named;
  std::filesystem::path real;
};

// The places the rule knows. A drive counts when its folder lies under one of drive_folders on
// another file system than system_root's; tests name folders of their own. Made only with the home
// (the one home value, or a sandbox's): without one every place would be refused.
struct PlaceRoots {
  PlaceRoots(std::filesystem::path home_folder, std::vector<std::string> watched_texts = {},
                      std::vector<std::filesystem::path> drives = {"/media", "/mnt", "/run/media"},
                      std::filesystem::path system = "/", std::vector<std::filesystem::path> own_files = own_places());

  std::filesystem::path home;
  std::vector<std::string> watched;  // the settings' folder texts; the archive keeps out of them
  std::vector<std::filesystem::path> drive_folders;
  std::filesystem::path system_root;
  // The program's own files and folders: nothing in them is organised, watched or moved, and
  // nothing holding them is moved, wherever they lie.
  std::vector<std::filesystem::path> own;
  std::vector<MountShown> mounts;  // as they were when the roots were made
  // Where the drive folders, the home and the own places really are (links, and for the latter
  // bind mounts, followed), resolved once when the roots are made (once per pass or batch) rather
  // than for every item asked about.
  std::vector<std::filesystem::path> real_drive_folders;
  std::filesystem::path real_home;
  std::vector<std::filesystem::path> real_own;  // less those holding real_home, which lend it to the pass
  // Where the desktop's programs keep their own files (base_folders()), really: organised and
  // moved as hidden folders are, never, wherever the variables put them.
  std::vector<std::filesystem::path> real_base;
  // Where the program files things: the standard folders of user-dirs.dirs (read when the roots
  // are made), and what a caller adds (the archive, the rules' destinations). A folder that is or
  // holds one is never moved, wherever a link or the desktop puts it.
  std::vector<FiledFolder> filed_into;

  // Adds the folders to filed_into, each by its entry and by where it leads when it is a link.
  void add_filed_into(const std::vector<std::filesystem::path>& folders);
};

// The text "~"-expanded and normalised (normal_folder_path), as typed, when its real place suits
// the use:
// - organize: inside the home folder and in none of its hidden folders, or on another drive the
//   user can write to; never a system place, never elsewhere on the system's own disk, never in
//   one of the program's own places nor in a folder where programs keep theirs (the base folders);
// - file_to: as organize, and never the home itself, where the files would lie loose;
// - archive: as organize, and neither the home, nor holding the home's standard folders, nor in or
//   holding a watched folder;
// - read: a readable regular file; show: any item that can be reached.
// Every failure is a refusal (the caller's argument, nothing done) whose sentence names the path:
// kFolderHoldsNul, kFolderNotAbsolute, or one of place_rule.cpp's.
Result<std::filesystem::path> place_for(std::string_view text, PlaceUse use, const PlaceRoots& roots);

// Whether an operation may take the item at `item` into `folder` (empty when the Trash picks the
// place): both folders pass `use`, the item is movable (movable_item) and `folder` does not lie,
// by its real path, in the item; the refusal names the end that failed.
Status operation_ends(const std::filesystem::path& item, const std::filesystem::path& folder, PlaceUse use,
                      const PlaceRoots& roots);

// Whether an organise pass may take the item: a refusal naming it when it is, lies in or holds one
// of the program's own places, or is or holds a base folder, by its own name or, for a link, where
// the link leads; or when it is or holds a folder the program files into (filed_into).
Status movable_item(const std::filesystem::path& item, const PlaceRoots& roots);

}  // namespace quorvel
