// Texts written the way the log and failure messages quote them: in double quotes with the
// usual escapes ("a\"b", "line\n"), and lists of them as ["a", "b"].
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The text in double quotes; backslash, quote, \n, \r, \t and \0 escaped, other control
// characters as \u{hex}.
std::string quoted_text(std::string_view text);

// "[" + each text quoted, joined by ", " + "]".
std::string quoted_list(const std::vector<std::string>& texts);

}  // namespace quorvel
