#include "engine/folders/app_library_markers.h"

namespace quorvel {

const std::array<std::string_view, 20> kAppLibraryMarkers = {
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
    ".megaignore",          // MEGA sync folder
    ".debris",              // MEGA sync folder's rubbish
    "seafile-ignore.txt",   // Seafile library
    ".insync-trash",        // Insync folder
    "kopia.repository.f",   // Kopia repository
};

const std::array<std::pair<std::string_view, std::string_view>, 3> kAppLibraryMarkerPairs = {{
    {"library.db", "data.db"},       // darktable library
    {"prefs.js", "places.sqlite"},   // Firefox profile
    {"prefs.js", "times.json"},      // Firefox or Thunderbird profile
}};

const std::array<std::string_view, 2> kSecretStoreMarkers = {
    "private-keys-v1.d",  // GnuPG home
    "secring.gpg",        // GnuPG home, older versions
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
