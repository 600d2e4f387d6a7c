#include "engine/folders/app_library_markers.h"

namespace quorvel {

const std::array<std::string_view, 10> kAppLibraryMarkers = {
    ".obsidian",            // Obsidian vault
    ".stfolder",            // Syncthing folder
    ".stignore",            // Syncthing folder
    ".nextcloudsync.log",   // Nextcloud client
    ".owncloudsync.log",    // ownCloud client
    ".dropbox",             // Dropbox folder
    ".dropbox.cache",       // Dropbox folder
    "zotero.sqlite",        // Zotero data folder
    "digikam4.db",          // digiKam library
    "metadata.db",          // Calibre library
};

const std::array<std::string_view, 2> kSyncDatabasePrefixes = {
    ".sync_",
    "._sync_",
};

const std::array<std::string_view, 7> kOtherCheckoutMarkers = {
    ".hg",
    ".svn",
    ".bzr",
    "_darcs",
    ".fslckout",
    "CVS",
    ".jj",
};

const std::array<std::string_view, 4> kComposeFiles = {
    "docker-compose.yml",
    "docker-compose.yaml",
    "compose.yml",
    "compose.yaml",
};

}  // namespace quorvel
