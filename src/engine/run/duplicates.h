// The organise run's duplicate and version passes: files whose bytes already exist elsewhere are
// set aside in the archive (or, fresh in another folder, held back for a day), and in families of
// document versions the older ones say which file is the newest. Runs with the database lock held,
// let go while files are hashed.
#pragma once

#include <filesystem>
#include <unordered_map>
#include <optional>
#include <string>
#include <vector>

#include "app/db/sqlite.h"
#include "engine/folders/user_setup.h"
#include "engine/plan/file_record.h"
#include "engine/learning/learning_context.h"

namespace quorvel {

// By the path as written (comparing filesystem paths part by part is slow for a whole run).
using HashCache = std::unordered_map<std::string, std::string>;

// The content hash of a file: cached, else the stored one when it still describes the file,
// else computed; none when the file cannot be read.
std::optional<std::string> cached_content_hash(const std::filesystem::path& path, HashCache& cache,
                                               const std::optional<std::string>& stored);

// Turns records into duplicate plans or holds them back (setting held_duplicate_of). A copy the
// user's set-up names (a key the SSH configuration uses) is the one kept, never set aside.
void mark_duplicates(const Database& db, std::vector<FileRecord>& records, const LearningContext& context,
                     const UserSetupNames& setup, HashCache& cache);

// Adds "A newer version, “…”, is also here" to the older members of each version family.
void mark_newer_versions(std::vector<FileRecord>& records);

}  // namespace quorvel
