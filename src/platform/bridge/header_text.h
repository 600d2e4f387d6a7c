// Small text helpers for reading HTTP header values (ASCII only), shared by the bridge's checks.
#pragma once

#include <string_view>

namespace quorvel {

// `text` without blanks and tabs at either end.
std::string_view trim_blanks(std::string_view text);

// Equal in ASCII, ignoring letter case.
bool iequals(std::string_view a, std::string_view b);

}  // namespace quorvel
