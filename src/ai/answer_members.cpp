/*
 * Parses a model's JSON answer and picks strings out of it, giving none rather than guessing when
 * the answer is ambiguous. Repeated names are noted during parsing, and the member lookup depends
 * on that record.
 */
#include "ai/answer_members.h"

#include <algorithm>

namespace quorvel {

std::optional<ModelAnswer> parse_model_answer(std::string_view text) {
  using json = nlohmann::ordered_json;
  ModelAnswer answer;
  std::set<std::string> seen;
  // Depth 1 is the top-level object's own members.
  const json::parser_callback_t note_repeats = [&](int depth, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::key && depth == 1) {
      const std::string& name = parsed.get_ref<const std::string&>();
      // Has to happen here: the finished object holds one entry per name, so a repeat no longer
      // shows.
      if (!seen.insert(name).second) answer.repeated.insert(name);
    }
    // Returning false would drop the element from the result.
    return true;
  };
  // With exceptions off, malformed text gives a discarded value instead of a throw.
  answer.value = json::parse(text, note_repeats, false);
  if (answer.value.is_discarded()) return std::nullopt;
  return answer;
}

std::optional<std::string> single_string_member(const ModelAnswer& answer, std::initializer_list<std::string_view> names) {
  if (!answer.value.is_object()) return std::nullopt;
  const nlohmann::ordered_json* found = nullptr;
  for (const auto& [key, value] : answer.value.items()) {
    if (std::find(names.begin(), names.end(), key) == names.end()) continue;
    // Two different accepted names in one object are as ambiguous as one name given twice.
    if (found || answer.repeated.contains(key)) return std::nullopt;
    found = &value;
  }
  if (!found || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::optional<std::array<std::string, 3>> three_strings(const nlohmann::ordered_json& value) {
  if (!value.is_array() || value.size() != 3) return std::nullopt;
  if (!std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_string(); })) return std::nullopt;
  return std::array<std::string, 3>{value[0].get<std::string>(), value[1].get<std::string>(), value[2].get<std::string>()};
}

}  // namespace quorvel
