// The question the hint pass puts to the model about one file: the user message (name, type and
// category, the beginning of the text, the candidate folders) and the JSON schema of the answer.
// Pure; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

struct HintQuestion {
  std::string name;      // the file name
  std::string type;      // the lower-case extension, empty when none
  std::string category;  // as indexed
  std::string excerpt;   // the first 1,200 characters of the indexed text
};

std::string hint_prompt(const HintQuestion& question, const std::vector<std::string>& candidates);

// {"properties": {"certainty", "folder" (the candidates then "none"), "what"}, "required", "type"}.
nlohmann::json hint_schema(const std::vector<std::string>& candidates);

// The candidates followed by "none", for a schema's enum.
nlohmann::json candidates_or_none(const std::vector<std::string>& candidates);

}  // namespace quorvel
