// The kinds of document too vague to keep as a hint ("document", "pdf file", "notes" …), compared
// exactly. Process-wide constants.
#pragma once

#include <array>
#include <string_view>

namespace quorvel {

extern const std::array<std::string_view, 38> kVagueKinds;

}  // namespace quorvel
