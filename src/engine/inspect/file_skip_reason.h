// Whether a file is ready and allowed to be organised: links, hidden and system files, downloads
// in progress, excluded types, never-touch names, protected folders, empty files and files that
// changed moments ago are left alone, each with the sentence shown to the user.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/name_reason.h"
#include "engine/inspect/folder_names.h"
#include "engine/known_folders/protection.h"

namespace quorvel {

// The file's name with why it is left alone and the reason's kind, or none. `info` is the
// entry's own metadata (links not followed); `now` and `first_seen` are Unix seconds, `first_seen`
// being when the file was first seen at its size. A modification time ahead of `now` (a wrong
// clock, a copied time stamp) says nothing about when the file last changed, so the file settles
// from `first_seen` instead: it waits the settle time once, never for ever. A downloader's control
// file beside it is looked for in `names` when given, on the disk otherwise.
std::optional<NameReason> file_left_alone(const ProtectionMatcher& matcher, const std::filesystem::path& path,
                                          const struct stat& info, int64_t now, int64_t first_seen,
                                          const FolderNames* names = nullptr);

// The sentence alone of `file_left_alone`, every control file looked for on the disk now.
std::optional<std::string> file_skip_reason(const ProtectionMatcher& matcher, const std::filesystem::path& path,
                                            const struct stat& info, int64_t now, int64_t first_seen);

// Whether the file's modification time lies ahead of `now`.
bool modified_in_future(const struct stat& info, int64_t now);

}  // namespace quorvel
