// The organise pass that undo runs over the files it put back: they become proposals again
// ("You undid this a moment ago …") and nothing moves by itself.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/db/sqlite.h"
#include "app/settings/settings.h"
#include "platform/clock.h"

namespace quorvel {

void replan_with_organize_pass(const Database& db, const Settings& settings, const std::filesystem::path& home,
                               const std::vector<std::string>& paths, const Clock& clock);

}  // namespace quorvel
