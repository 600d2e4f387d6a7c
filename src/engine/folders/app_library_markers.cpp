#include "engine/folders/app_library_markers.h"

namespace quorvel {

const std::array<std::string_view, 15> kAppLibraryMarkers = {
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
    ".sync",                // Resilio Sync folder, Joplin's file sync target
    "collection.anki2",     // Anki profile
    "notebook.zim",         // Zim notebook
    "tiddlywiki.info",      // TiddlyWiki folder
    "dendron.yml",          // Dendron workspace
};

const std::array<std::string_view, 1> kAppLibraryMarkerPaths = {
    "logseq/config.edn",  // Logseq graph
};

const std::array<std::string_view, 2> kSyncDatabasePrefixes = {
    ".sync_",
    "._sync_",
};

// Folders or files (Fossil's are files) that make their folder a checkout.
const std::array<std::string_view, 9> kOtherCheckoutMarkers = {
    ".hg",
    ".svn",
    ".bzr",
    "_darcs",
    ".fslckout",
    "_FOSSIL_",
    "CVS",
    ".jj",
    ".pijul",
};

const std::array<std::string_view, 4> kComposeFiles = {
    "docker-compose.yml",
    "docker-compose.yaml",
    "compose.yml",
    "compose.yaml",
};

}  // namespace quorvel
