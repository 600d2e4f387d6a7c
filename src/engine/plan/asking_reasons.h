// The reasons that promise the user a question before a move ("… asking first"). A plan that
// gives one waits in Review whatever its confidence or habit: the organise run and company
// gathering ask `asks_before_moving` before they move anything on their own. Pure; any thread.
#pragma once

#include <string>
#include <vector>

namespace quorvel {

// True when one of the reasons is a sentence that says Quorvel asks before moving.
bool asks_before_moving(const std::vector<std::string>& reasons);

}  // namespace quorvel
