// Gives a finished file of ours its name without ever replacing an entry: the image tools' results
// and the tax pack are written whole under a temporary name first and named by this. Reads and
// renames on the file system only (no lock); safe from any thread.
#pragma once

#include <filesystem>
#include <functional>

#include "platform/result.h"

namespace quorvel {

// Called with each candidate path just before it is taken (tests let another writer take it).
using BeforeCreate = std::function<void(const std::filesystem::path&)>;

// Renames `temporary` to `wanted` or its next free variant ("stem (n).ext") and answers the name it
// took. Errors: "No free file name" after 100 names taken meanwhile, else the system's error for
// the target; `temporary` stays where it was after any failure.
Result<std::filesystem::path> rename_to_free_name(const std::filesystem::path& temporary,
                                                  const std::filesystem::path& wanted,
                                                  const BeforeCreate& before_create = {});

}  // namespace quorvel
