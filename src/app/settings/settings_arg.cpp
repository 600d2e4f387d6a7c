#include "app/settings/settings_arg.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "util/home_path.h"

namespace quorvel {
namespace {

// save_settings keeps the stored values of these whatever it is sent.
constexpr std::array<std::string_view, 2> kKeptKeys{"onboarded", "lastScan"};

// An object with none of the fields a save stores would only put every setting back to its default.
bool holds_a_saved_field(const nlohmann::ordered_json& object) {
  return std::ranges::any_of(settings_keys(), [&](std::string_view key) {
    return std::ranges::find(kKeptKeys, key) == kKeptKeys.end() && object.contains(std::string(key));
  });
}

}  // namespace

Result<Settings> ArgReader<Settings>::read(nlohmann::ordered_json& value) {
  if (value.is_object() && !holds_a_saved_field(value)) {
    return fail("none of the known settings fields is given");
  }
  return settings_from_json(value, home_dir_or_root());
}

}  // namespace quorvel
