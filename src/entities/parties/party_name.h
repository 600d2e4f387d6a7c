// Turns a raw stretch of document text (a letterhead line, the block after "Bill To") into a
// short clean party name such as "Acme Traders", or refuses it. Used by the issuer and
// counterparty finders. Pure; safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// Drops leading punctuation and one leading label ("Name:", "Address"), collects up to six words
// until a label, street word, number or a word ending in ":" or ",", removes trailing legal
// suffixes, refuses runs of initials, and title-cases an all-capitals name longer than 4 bytes.
std::optional<std::string> clean_party_name(std::string_view candidate);

// True for words that never name a party ("Invoice:", "(Tax)", "—"): after stripping
// non-alphanumerics from both ends and lower-casing, a generic word, empty, or no letter or digit.
bool is_generic_party_word(std::string_view word);

// "SOLUTIONS" -> "Solutions", "THE" -> "The"; words of 2 or 3 characters other than THE, AND, OF
// and FOR stay as written ("XYZ").
std::string title_case_word(std::string_view word);

}  // namespace quorvel
