// Keeping a typed rule: the one step by which the request box and the rule command store what a
// sentence (or the model) gave. Reads the folder's real place on disk; the caller holds the
// database lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "app/db/sqlite.h"
#include "app/settings/settings.h"
#include "engine/learning/learning_queries.h"
#include "platform/result.h"
#include "search/intent/rule_sentence.h"

namespace quorvel {

// The rule stored with `text` (the sentence trimmed), or the rule already held with the same
// keyword, kind and folder in any letter case (nothing stored then). Refuses, storing nothing, a
// folder the place rule keeps files from (PlaceUse::file_to: the home itself, outside it, hidden,
// a system place) or one of `settings`' watched folders, where files wait to be filed; a
// database error's text.
Result<Rule> keep_rule(const Database& db, const Settings& settings, std::string_view text, const ParsedRule& rule,
                       const std::filesystem::path& home, int64_t now);

}  // namespace quorvel
