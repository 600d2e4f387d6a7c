/*
 * Builds the two parts of the question about one file: the message text and the schema that limits
 * the answer. Both should get the same candidates, so that the folders listed in the message are
 * the ones the schema allows.
 */
#include "ai/hint_prompt.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ai/model_client.h"

namespace quorvel {

std::string hint_prompt(const HintQuestion& question, const std::vector<std::string>& candidates) {
  return fmt::format(
      "File name: {}\nType: {} ({})\nBeginning of its text: {}\n\nFolders:\n{}\n\nWhat specific kind of document is "
      "this, and which folder is meant for that kind of document? Say none if no folder is clearly meant for it.",
      question.name, question.type, question.category, question.excerpt, folder_lines(candidates));
}

nlohmann::json candidates_or_none(const std::vector<std::string>& candidates) {
  // The views borrow the candidates' text, which outlives this call.
  std::vector<std::string_view> options(candidates.begin(), candidates.end());
  options.push_back("none");
  return json_string_array(options);
}

nlohmann::json hint_schema(const std::vector<std::string>& candidates) {
  // nlohmann::json sorts object keys, so "certainty" is written before "folder" and "what"; only
  // the "required" array keeps the order given here.
  return {
      {"type", "object"},
      {"properties",
       {{"what",
         {{"type", "string"},
          {"description",
           "The specific kind of document, e.g. rent agreement, boarding pass, recipe, salary slip \u2014 or unclear"}}},
        {"folder", {{"type", "string"}, {"enum", candidates_or_none(candidates)}}},
        {"certainty", {{"type", "string"}, {"enum", {"high", "medium", "low"}}}}}},
      {"required", {"what", "folder", "certainty"}},
  };
}

}  // namespace quorvel
