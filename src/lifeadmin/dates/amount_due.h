// How an amount is shown ("Rs. 1,499.00" -> "₹1,499", "1.234,56 €" -> "€1,234.56"): the figure
// written at a place the document-record reader found by its role, and an amount written in
// words. Numbers read from the text are checked for overflow: a value that does not fit counts as
// no value. Pure; the patterns are compiled once on first use, so any thread may call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The figure at the start of `window` (the text after an amount's phrase), its currency written
// before or after it, as a currency sign followed by the number in one form, thousands commas and a
// decimal point, less a final ".00" ("1.234,56" -> "1,234.56", "89,90 €" -> "€89.90"); kept as
// written for a currency without a sign ("99.90 CHF"); with `document_sign` when it shows none
// (none at all when that is none too); a whole number without a currency only when it equals
// `words_value`. None for no figure, a zero, a credit, a column of a table, a rate, or a number read
// only in part.
std::optional<std::string> shown_figure(std::string_view window, std::optional<std::string_view> document_sign,
                                        std::optional<uint64_t> words_value);

// The currency sign the document shows anywhere ("₹", "$", "€", "£"); a code counts only as a word of
// its own ("EUROPA HOUSE" names no euros).
std::optional<std::string_view> document_currency_sign(std::string_view text);

// The amount written in words, confirmed by the same number in figures, as shown ("₹2,500"); none
// without words or such a number.
std::optional<std::string> amount_in_words_shown(std::string_view text);

// The amount written in words after "in words" ("One Lakh Twenty Thousand Only" -> 120000); none
// without such words, for an unknown word, a zero, or a sum beyond 64 bits.
std::optional<uint64_t> amount_in_words(std::string_view text);

// Indian digit grouping: 123456 -> "1,23,456", 1234 -> "1,234", 999 -> "999".
std::string indian_grouping(uint64_t value);

// The text with runs of three or more one- or two-character numeric pieces joined, mending digits
// that came apart in extraction ("Total due 1 2, 5 0 0" -> "Total due 12,500").
std::string join_split_digits(std::string_view text);

}  // namespace quorvel
