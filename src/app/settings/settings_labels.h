// The plain names of the settings' fields, as the user knows them from Preferences, and the
// sentence that tells which of them were put back to their defaults. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The field's name for the user; the key itself for a key no field has.
std::string_view settings_label(std::string_view key);

// "Quorvel couldn't read these settings and put them back to their defaults: …. Organizing is
// paused until you check them in Preferences." (every field: "couldn't read your settings").
std::string reset_settings_sentence(const std::vector<std::string>& keys);

}  // namespace quorvel
