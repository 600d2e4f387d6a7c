// Small text helpers of the update and report code: a text's lines and replacing every
// occurrence of a piece. Pure; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The lines of a text, each without its "\r\n" or "\n".
std::vector<std::string_view> lines(std::string_view text);

// Every occurrence of `from` in `text` replaced by `to`, left to right, never in what was put in.
void replace_all(std::string& text, std::string_view from, std::string_view to);

}  // namespace quorvel
