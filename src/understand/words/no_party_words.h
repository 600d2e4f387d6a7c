// Words of a document's state, copy or period that, alone or together, name no party ("final",
// "drafts", "backup", "march"). Process-wide constants, lower-case, singular.
#pragma once

#include <span>
#include <string_view>

namespace quorvel {

std::span<const std::string_view> no_party_words();
// Words that join or lead a name's words ("and", "my"), lower-case.
std::span<const std::string_view> no_party_joining_words();

}  // namespace quorvel
