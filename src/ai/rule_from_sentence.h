// Body of the interface command `add_rule`: a typed rule sentence becomes a stored rule, read by
// the sentence parser, or, when the parser cannot read it and AI is on and a model is there, by
// the local model choosing among the user's candidate folders. Takes a settings copy, then the
// database lock twice for short spells (companies; storing), never across the model exchange.
// Runs on a blocking worker.
#pragma once

#include <filesystem>
#include <string_view>

#include "ai/model_client.h"
#include "app/app_state.h"
#include "engine/learning/learning_queries.h"
#include "platform/clock.h"
#include "platform/result.h"

namespace quorvel {

// The stored rule, or the same one already held (keep_rule); the parser's message when neither
// the parser nor the model gives a rule; keep_rule's refusal of the folder; a database error's text.
Result<Rule> create_rule_from_sentence(AppState& state, std::string_view text, const std::filesystem::path& home,
                                       ModelClient& model, const Clock& clock);

}  // namespace quorvel
