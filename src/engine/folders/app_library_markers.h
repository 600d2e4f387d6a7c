// Names that mark an app's library or a sync client's root folder, and the folders of version
// control other than git. Looked for anywhere inside a folder that would move.
#pragma once

#include <array>
#include <utility>
#include <string_view>

namespace quorvel {

extern const std::array<std::string_view, 20> kAppLibraryMarkers;
// Two files side by side that together mark an app's library (either alone is common).
extern const std::array<std::pair<std::string_view, std::string_view>, 3> kAppLibraryMarkerPairs;
// Names that mark a store of private keys (a copy of a GnuPG home).
extern const std::array<std::string_view, 2> kSecretStoreMarkers;
// Folders that mark an app's library by a file they hold: "<folder>/<file>".
extern const std::array<std::string_view, 1> kAppLibraryMarkerPaths;
// Names that begin like a sync client's state database (".sync_<id>.db" and its journal).
extern const std::array<std::string_view, 2> kSyncDatabasePrefixes;
extern const std::array<std::string_view, 9> kOtherCheckoutMarkers;
// Compose files whose volumes may bind a folder beside them.
extern const std::array<std::string_view, 4> kComposeFiles;

}  // namespace quorvel
