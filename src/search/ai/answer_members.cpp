/*
 * Reads strings out of JSON whose shape is not known beforehand, giving nullopt instead of
 * throwing when it does not fit.
 */
#include "search/ai/answer_members.h"

#include <algorithm>

namespace quorvel {

// The scan goes on after the first match: if two members carry accepted names, neither is
// preferred and the result is nullopt.
std::optional<std::string> single_string_member(const nlohmann::ordered_json& object,
                                                std::initializer_list<std::string_view> names) {
  if (!object.is_object()) return std::nullopt;
  const nlohmann::ordered_json* found = nullptr;
  for (const auto& [key, value] : object.items()) {
    if (std::find(names.begin(), names.end(), key) == names.end()) continue;
    if (found) return std::nullopt;
    found = &value;
  }
  if (!found || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::optional<std::array<std::string, 3>> three_strings(const nlohmann::ordered_json& value) {
  if (!value.is_array() || value.size() != 3) return std::nullopt;
  // Types are checked before reading, because get<std::string>() throws on a value of another
  // type.
  if (!std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_string(); })) return std::nullopt;
  return std::array<std::string, 3>{value[0].get<std::string>(), value[1].get<std::string>(), value[2].get<std::string>()};
}

}  // namespace quorvel
