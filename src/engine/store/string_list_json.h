// The JSON array of texts that proposals, actions and history keep in TEXT columns (reasons,
// created folders). Pure; safe from any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// ["a","b"] without white space; invalid UTF-8 is replaced.
std::string string_list_to_json(const std::vector<std::string>& items);
// The paths as texts (invalid UTF-8 replaced), in the same form.
std::string path_list_to_json(const std::vector<std::filesystem::path>& paths);

// The texts of a JSON array of strings; anything else (bad JSON, another type, a non-text element)
// gives the empty list.
std::vector<std::string> parse_string_list(std::string_view json);

}  // namespace quorvel
