// Which tab of Preferences shows each field of the settings record, so that a reset field can be
// shown where the user changes it. Pure; any thread.
#pragma once

#include <string_view>

namespace quorvel {

// The tab's id ("general", "organizing", "smart", "cleanup", "rules", "alerts", "about") for a field's JSON
// key; "general" for a key no tab shows.
std::string_view preferences_tab_of(std::string_view key);

}  // namespace quorvel
