// The match keys of the user's own name (the account's full name and the home folder's name), so
// that discovery never offers the user a folder for themselves. Computed once per process on the
// first call, from any thread (concurrent first callers wait for the one computation); a change
// of the account's name shows after a restart.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/user_account.h"

namespace quorvel {

// The keys of the full name and of the home folder's last component: for each, its match key and
// the match key of each of its words that is 3 bytes or longer; sorted in byte order, distinct.
// An empty full name or a home folder without a last component adds nothing. Pure.
std::vector<std::string> compute_own_name_keys(std::string_view full_name, const std::filesystem::path& home);

// A copy of the process-wide keys; the first call computes them from the account and the home
// folder it is given, later calls ignore both.
std::vector<std::string> own_name_keys(const UserAccount& account, const std::filesystem::path& home);

}  // namespace quorvel
