// Small text steps shared by the dated-document readers: the flat form of a document text,
// pattern templates with "{}" placeholders, and whole numbers read from ASCII digits with
// overflow checked. Pure; safe from any thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The text with every line feed, carriage return and tab turned into one space.
std::string flatten_text(std::string_view text);

// The template with its "{}" placeholders replaced by the values, in order.
std::string fill_placeholders(std::string_view pattern_template, std::initializer_list<std::string_view> values);

// The number written with ASCII digits 0-9 only (at least one); none for any other character,
// for digits of other scripts and for a value beyond 64 bits.
std::optional<uint64_t> read_ascii_number(std::string_view digits);

// Whether a written number ("12,500", "2500.00") is exactly `value`: commas dropped, the whole
// part read as above, any decimals zeros. A whole part too large for 64 bits is never equal.
bool written_number_equals(std::string_view written, uint64_t value);

}  // namespace quorvel
