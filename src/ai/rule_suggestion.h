// Asking the local model to turn a rule sentence the sentence parser could not read into a rule:
// a keyword that identifies matching files and one of the user's candidate folders. Every failure
// on the way (no engine, no answer, an unreadable answer, a folder not offered, a keyword too
// short) gives none. Takes no database or settings lock; the exchange may take up to 90 seconds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ai/model_client.h"

namespace quorvel {

struct RuleAnswer {
  std::string keyword;  // trimmed and lower-cased
  std::string folder;   // one of the offered folders, exactly
  std::string reason;   // as answered
};

// An object whose "keyword", "folder" and "reason" are strings, each once (other members are
// ignored), or an array of exactly those three strings in that order.
std::optional<RuleAnswer> read_rule_answer(const ModelAnswer& answer);

// The answer with its keyword normalised, when its folder is one of `folders` exactly and the
// keyword holds at least 3 letters or digits.
std::optional<RuleAnswer> accept_rule_answer(RuleAnswer answer, const std::vector<std::string>& folders);

std::string rule_prompt(std::string_view instruction, const std::vector<std::string>& folders);
nlohmann::json rule_schema(const std::vector<std::string>& folders);

// One question to the current engine.
std::optional<RuleAnswer> suggest_rule(std::string_view instruction, const std::vector<std::string>& folders,
                                       ModelClient& model);

}  // namespace quorvel
