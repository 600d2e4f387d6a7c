// A pending proposal to move a recording into a folder, stored as the organise run would store it.
#pragma once

#include <filesystem>
#include <string>

#include "app/db/sqlite.h"

namespace quorvel::testing {

// The new proposal's id; empty when it could not be stored.
std::string store_recording_proposal(const Database& db, const std::filesystem::path& src,
                                     const std::filesystem::path& dest);

}  // namespace quorvel::testing
