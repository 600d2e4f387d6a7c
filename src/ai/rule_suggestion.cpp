/*
 * Asks the model for a rule in one exchange and filters the answer in two steps. suggest_rule
 * sends the prompt with a JSON schema, read_rule_answer checks the shape of what comes back, and
 * accept_rule_answer checks its content against the same folder list that was offered. The caller
 * joins the accepted folder to the home path, so nothing but an offered folder may get through.
 */
#include "ai/rule_suggestion.h"

#include <algorithm>

#include <fmt/format.h>

#include "ai/answer_members.h"
#include "ai/hint_prompt.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr size_t kMinKeywordCharacters = 3;

// Counts decoded characters, not bytes, and skips punctuation and spaces: "a-1" gives 2 and is too
// short, "a1b" gives 3 and passes.
size_t letters_and_digits(std::string_view text) {
  size_t count = 0;
  for (size_t pos = 0; pos < text.size();) count += is_letter_or_digit(utf8::decode_next(text, pos)) ? 1 : 0;
  return count;
}

}  // namespace

std::optional<RuleAnswer> read_rule_answer(const ModelAnswer& answer) {
  if (answer.value.is_object()) {
    auto keyword = single_string_member(answer, {"keyword"});
    auto folder = single_string_member(answer, {"folder"});
    auto reason = single_string_member(answer, {"reason"});
    if (!keyword || !folder || !reason) return std::nullopt;
    return RuleAnswer{std::move(*keyword), std::move(*folder), std::move(*reason)};
  }
  // An answer that is not an object can still pass as a bare array, where position alone tells
  // keyword, folder and reason apart.
  auto three = three_strings(answer.value);
  if (!three) return std::nullopt;
  return RuleAnswer{std::move((*three)[0]), std::move((*three)[1]), std::move((*three)[2])};
}

std::optional<RuleAnswer> accept_rule_answer(RuleAnswer answer, const std::vector<std::string>& folders) {
  answer.keyword = lower_case(trim_white_space(answer.keyword));
  // The match is exact, so "none", another case or a trailing slash is refused here.
  if (std::find(folders.begin(), folders.end(), answer.folder) == folders.end()) return std::nullopt;
  if (letters_and_digits(answer.keyword) < kMinKeywordCharacters) return std::nullopt;
  return answer;
}

std::string rule_prompt(std::string_view instruction, const std::vector<std::string>& folders) {
  return fmt::format(
      "The user wrote this instruction for organizing their files:\n\"{}\"\n\nTheir folders:\n{}\n\nTurn it into a "
      "rule: what identifies the files, and which folder they go to (or none).",
      instruction, folder_lines(folders));
}

// The "none" added to the folder choices lets the model decline; accept_rule_answer then turns
// that into no rule.
nlohmann::json rule_schema(const std::vector<std::string>& folders) {
  return {
      {"type", "object"},
      {"properties",
       {{"keyword",
         {{"type", "string"}, {"description", "Word or short phrase that identifies matching files, lowercase"}}},
        {"folder", {{"type", "string"}, {"enum", candidates_or_none(folders)}}},
        {"reason", {{"type", "string"}, {"description", "The rule restated in one short plain sentence"}}}}},
      {"required", {"keyword", "folder", "reason"}},
  };
}

std::optional<RuleAnswer> suggest_rule(std::string_view instruction, const std::vector<std::string>& folders,
                                       ModelClient& model) {
  const auto engine = model.current_engine();
  if (!engine) return std::nullopt;
  const auto answer = chat_json(engine->address, engine->model, rule_prompt(instruction, folders), rule_schema(folders));
  if (!answer) return std::nullopt;
  auto read = read_rule_answer(*answer);
  if (!read) return std::nullopt;
  // The folder is checked again although the schema lists the choices, because the answer is not
  // assumed to have followed it.
  return accept_rule_answer(std::move(*read), folders);
}

}  // namespace quorvel
