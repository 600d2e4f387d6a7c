// The typed-request box: recognises a short plain-English request and carries it out (search,
// a company folder, a rule, organising, undo, pause or resume). Runs on a blocking worker: takes a
// settings snapshot, then holds the database lock for the whole request; afterwards copies the
// stored pause flag into the running settings and sends the update event.
#pragma once

#include <filesystem>
#include <string_view>

#include "app/app_state.h"
#include "platform/result.h"
#include "search/ask/organize_on_request.h"
#include "search/intent/ask_reply.h"

namespace quorvel {

// The reply, or the text of the error that stopped a step (what earlier steps stored stays).
Result<AskReply> handle_ask_request(AppState& state, std::string_view text, const std::filesystem::path& home,
                                    const OrganizeEnv& env);

}  // namespace quorvel
