// The folder-name tables of the model's candidate folders, one entry a line.
#include "ai/folder_candidate_names.h"

namespace quorvel {

// Matched byte for byte, so a folder named "documents" has no root here.
const std::array<std::string_view, 6> kCandidateRoots = {
    "Documents",
    "Pictures",
    "Music",
    "Movies",
    "Videos",
    "Workspace",
};

// Entries must stay lower case, because the lookup lower-cases the name first and a capital here
// would never match. A count above the number of entries would add empty ones.
const std::array<std::string_view, 33> kGenericFolderNames = {
    "pdfs",
    "pdf",
    "spreadsheets",
    "documents",
    "docs",
    "images",
    "pictures",
    "photos",
    "videos",
    "audio",
    "music",
    "text",
    "texts",
    "word",
    "excel",
    "presentations",
    "archives",
    "archive",
    "backups",
    "backup",
    "other",
    "other files",
    "misc",
    "miscellaneous",
    "downloads",
    "desktop",
    "temp",
    "tmp",
    "old",
    "new folder",
    "untitled folder",
    "html",
    "zips",
};

}  // namespace quorvel
