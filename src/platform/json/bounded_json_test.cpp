/*
 * These tests run `read_bounded_json` over one table of texts, each row giving the repeat rule,
 * the bounds and either the expected document or the expected fault. Rows sit on both sides of
 * each bound: 64 and 65 nested arrays, 50,000 and 50,001 members. The two helpers build the texts
 * too long to write out, and a single loop checks the rows in order.
 */
#include "platform/json/bounded_json.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

using nlohmann::ordered_json;

std::string nested_arrays(size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// The keys are all different, so a refusal comes from the member count and not from a repeat.
// `object_of(2)` gives {"k0":0,"k1":1}.
std::string object_of(size_t members) {
  std::string text = "{";
  for (size_t i = 0; i < members; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  return text + "}";
}

TEST(BoundedJson, ReadsWhatTheLibraryReadsWithinTheBounds) {
  // Small enough to reach both bounds with short texts. {"a":[{}]} is object, array, object, which
  // makes exactly 3 levels, and one more array inside is the fourth. Members are counted per
  // object, so two outer and two inner keys still pass.
  const JsonBounds narrow{.max_depth = 3, .max_members = 2};
  const struct {
    std::string text;
    RepeatedKeys repeated;
    JsonBounds bounds;
    std::optional<std::string> read;  // as the library writes it; none when refused
    // Compared only when `read` is none; rows that expect a document leave it out.
    JsonFault fault;
  } cases[] = {
      {R"( {"b":1,"a":[true,null,"x",-2,1.5]} )", RepeatedKeys::refused, {}, R"({"b":1,"a":[true,null,"x",-2,1.5]})"},
      {"\"text\"", RepeatedKeys::refused, {}, "\"text\""},
      // A repeat keeps the first key's place and the last value, as the library's reader does.
      {R"({"b":1,"a":2,"b":{"c":3}})", RepeatedKeys::last_wins, {}, R"({"b":{"c":3},"a":2})"},
      {R"({"b":1,"a":2,"b":3})", RepeatedKeys::refused, {}, std::nullopt, JsonFault::repeated_key},
      {R"({"o":{"k":1,"k":2}})", RepeatedKeys::refused, {}, std::nullopt, JsonFault::repeated_key},
      {R"([{"k":1},{"k":2}])", RepeatedKeys::refused, {}, R"([{"k":1},{"k":2}])"},  // one key per object
      {nested_arrays(64), RepeatedKeys::refused, {}, nested_arrays(64)},
      {nested_arrays(65), RepeatedKeys::refused, {}, std::nullopt, JsonFault::too_deep},
      {nested_arrays(400'000), RepeatedKeys::last_wins, {}, std::nullopt, JsonFault::too_deep},
      {R"({"a":[{}]})", RepeatedKeys::refused, narrow, R"({"a":[{}]})"},
      {R"({"a":[{"b":[]}]})", RepeatedKeys::refused, narrow, std::nullopt, JsonFault::too_deep},
      {R"({"a":1,"b":{"c":2,"d":3}})", RepeatedKeys::refused, narrow, R"({"a":1,"b":{"c":2,"d":3}})"},
      {R"({"a":1,"b":2,"c":3})", RepeatedKeys::last_wins, narrow, std::nullopt, JsonFault::too_many_members},
      {R"({"a":1,"a":2,"a":3})", RepeatedKeys::last_wins, narrow, R"({"a":3})"},  // one member, three times
      {"[1,2,3,4,5]", RepeatedKeys::refused, narrow, "[1,2,3,4,5]"},            // arrays have no such bound
      {object_of(50'000), RepeatedKeys::refused, {}, object_of(50'000)},
      {object_of(50'001), RepeatedKeys::refused, {}, std::nullopt, JsonFault::too_many_members},
      {R"({"a":1} {})", RepeatedKeys::refused, {}, std::nullopt, JsonFault::malformed},
      {R"({"a":)", RepeatedKeys::refused, {}, std::nullopt, JsonFault::malformed},
      {"[1,]", RepeatedKeys::last_wins, {}, std::nullopt, JsonFault::malformed},
      {"", RepeatedKeys::last_wins, {}, std::nullopt, JsonFault::malformed},
      {"\"\xff\"", RepeatedKeys::last_wins, {}, std::nullopt, JsonFault::malformed},
      // Past a double, the library would read infinity, which no JSON text names.
      {R"({"n":1e999})", RepeatedKeys::refused, {}, std::nullopt, JsonFault::malformed},
      {R"([-1e999])", RepeatedKeys::refused, {}, std::nullopt, JsonFault::malformed},
      {R"([1e308,-0.0])", RepeatedKeys::refused, {}, R"([1e+308,-0.0])"},
  };
  for (const auto& c : cases) {
    // The longest text has 800,000 characters, so a failure message shows only its start.
    const std::string shown = c.text.substr(0, 60);
    const JsonReading reading = read_bounded_json(c.text, c.repeated, c.bounds);
    // An assertion, because the next step dereferences the value; a mismatch here ends the test
    // and the later rows don't run.
    ASSERT_EQ(reading.value.has_value(), c.read.has_value()) << shown;
    if (c.read) {
      // Comparing the written text makes the order of members count too. It also drops outer white
      // space and writes 1e308 as 1e+308, which is why `read` is kept apart from `text`.
      EXPECT_EQ(reading.value->dump(), *c.read) << shown;
    } else {
      EXPECT_EQ(reading.fault, c.fault) << shown;
    }
  }
}

}  // namespace
}  // namespace quorvel
