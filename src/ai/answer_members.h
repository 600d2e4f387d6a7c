// Reading the model's small JSON answers, whose members must each be present once and be strings,
// or which may come as an array of exactly three strings. Pure; any thread.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorvel {

// The model's JSON answer and the members its top-level object gives more than once (the value
// keeps the last). A reader refuses a repeat only of a member it reads; others are ignored.
struct ModelAnswer {
  nlohmann::ordered_json value;
  std::set<std::string> repeated;
};

// The text as one JSON value with nothing after it; none when it is not JSON.
std::optional<ModelAnswer> parse_model_answer(std::string_view text);

// The string under exactly one of the names (any one of them, present once); none when absent,
// repeated (also under two of the names) or not a string.
std::optional<std::string> single_string_member(const ModelAnswer& answer, std::initializer_list<std::string_view> names);

// The three strings of an array of exactly three strings.
std::optional<std::array<std::string, 3>> three_strings(const nlohmann::ordered_json& value);

}  // namespace quorvel
