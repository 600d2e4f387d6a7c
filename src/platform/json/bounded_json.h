// Reading JSON that comes from outside (a page's request body, a stored record) in time linear in
// its length and within bounds: no deeper nesting than `max_depth` containers and no object with
// more than `max_members` keys, so no input costs more than its bytes or overflows a recursive
// reader later. The library's own ordered reader searches an object's keys on every insert, which
// makes a wide object cost the square of its width. Pure function; any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorvel {

struct JsonBounds {
  // Far beyond any record the page sends or the program stores (the deepest nest three or four).
  size_t max_depth = 64;
  // Far beyond any record's fields (the settings, the widest, have about thirty); lists of paths
  // are arrays, which have no such bound.
  size_t max_members = 50'000;
};

// A key that occurs twice in one object: the later value replaces the earlier one in its place
// (what the library's own reader does), or the whole text is refused.
enum class RepeatedKeys { last_wins, refused };

enum class JsonFault { malformed, too_deep, too_many_members, repeated_key };

struct JsonReading {
  std::optional<nlohmann::ordered_json> value;  // the one JSON value the text holds
  JsonFault fault = JsonFault::malformed;       // why there is none
};

// Reads exactly one JSON value (white space around it allowed, nothing else); texts must be valid
// UTF-8 and numbers finite (1e999 is malformed).
JsonReading read_bounded_json(std::string_view text, RepeatedKeys repeated, JsonBounds bounds = {});

// "not one JSON value", "nested deeper than the bound", ...: for logs.
std::string_view json_fault_text(JsonFault fault);

}  // namespace quorvel
