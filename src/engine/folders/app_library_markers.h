// Names that mark an app's library or a sync client's root folder, and the folders of version
// control other than git. Looked for anywhere inside a folder that would move.
#pragma once

#include <array>
#include <string_view>

namespace quorvel {

extern const std::array<std::string_view, 15> kAppLibraryMarkers;
// Folders that mark an app's library by a file they hold: "<folder>/<file>".
extern const std::array<std::string_view, 1> kAppLibraryMarkerPaths;
// Names that begin like a sync client's state database (".sync_<id>.db" and its journal).
extern const std::array<std::string_view, 2> kSyncDatabasePrefixes;
extern const std::array<std::string_view, 9> kOtherCheckoutMarkers;
// Compose files whose volumes may bind a folder beside them.
extern const std::array<std::string_view, 4> kComposeFiles;

}  // namespace quorvel
