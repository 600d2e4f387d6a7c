// Reads the amount to pay from a bill or a policy ("Total Amount Due: Rs. 1,499.00" -> "₹1,499"),
// for the due and renewal dates the dated-document detector finds. Numbers read from the text
// are checked for overflow: a value that does not fit counts as no value. Pure; the patterns are
// compiled once on first use, so any thread may call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lifeadmin/dated_document.h"

namespace quorvel {

// The amount after the first amount phrase that states one, its currency written before or after
// it, as a currency sign followed by the number in one form, thousands commas and a decimal point,
// less a final ".00" ("1.234,56" -> "1,234.56", "89,90 €" -> "€89.90"); the bare number when
// neither it nor the document shows a currency; none for no amount, a zero, a credit, or a number
// read only in part. `flat_text` is
// flatten_text of the document; `kind` is due or renewal (renewal tries the premium phrases first).
std::optional<std::string> read_amount_due(std::string_view flat_text, DateKind kind);

// Whether the text states a non-zero amount still to pay ("Amount due: GBP 63.15"); a total or a
// premium alone says nothing about what is still owed.
bool states_amount_owed(std::string_view flat_text);

// The amount written in words after "in words" ("One Lakh Twenty Thousand Only" -> 120000); none
// without such words, for an unknown word, a zero, or a sum beyond 64 bits.
std::optional<uint64_t> amount_in_words(std::string_view text);

// Indian digit grouping: 123456 -> "1,23,456", 1234 -> "1,234", 999 -> "999".
std::string indian_grouping(uint64_t value);

// The text with runs of three or more one- or two-character numeric pieces joined, mending digits
// that came apart in extraction ("Total due 1 2, 5 0 0" -> "Total due 12,500").
std::string join_split_digits(std::string_view text);

}  // namespace quorvel
