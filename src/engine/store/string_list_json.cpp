/*
 * Converts between lists of texts and compact JSON; invalid UTF-8 or malformed JSON ends in a
 * replaced character or an empty list, not an exception.
 */
#include "engine/store/string_list_json.h"

#include <nlohmann/json.hpp>

#include "util/utf8.h"

namespace quorvel {

std::string string_list_to_json(const std::vector<std::string>& items) {
  return nlohmann::ordered_json(items).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string path_list_to_json(const std::vector<std::filesystem::path>& paths) {
  std::vector<std::string> texts;
  texts.reserve(paths.size());
  for (const auto& path : paths) texts.push_back(utf8::lossy(path.native()));
  return string_list_to_json(texts);
}

std::vector<std::string> parse_string_list(std::string_view json) {
  // With exceptions off, bad JSON parses to a discarded value, which is not an array either.
  const auto parsed = nlohmann::ordered_json::parse(json, nullptr, false);
  if (!parsed.is_array()) return {};
  std::vector<std::string> items;
  items.reserve(parsed.size());
  for (const auto& item : parsed) {
    // One non-text element drops the whole list: ["a",1] gives an empty list.
    if (!item.is_string()) return {};
    items.push_back(item.get<std::string>());
  }
  return items;
}

}  // namespace quorvel
