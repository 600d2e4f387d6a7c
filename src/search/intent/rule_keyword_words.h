// The word tables of reading a rule's keyword: words that follow a topic without naming files
// ("stuff"), words that lead it ("my"), kinds of document that may follow a party ("orders"), and
// words of a condition no keyword can hold ("older"). Process-wide constants, compared lower-case.
#pragma once

#include <span>
#include <string_view>

namespace quorvel {

std::span<const std::string_view> keyword_filler_words();
std::span<const std::string_view> keyword_leading_words();
std::span<const std::string_view> keyword_kind_words();
std::span<const std::string_view> keyword_condition_words();

}  // namespace quorvel
