/*
 * Exercises the request checks as pure functions on hand-built RequestFacts, with no server or
 * socket. Refusals are told apart by status, and the key cases change one facts object step by
 * step, so each builds on what the earlier steps left in it.
 */
#include "platform/bridge/request_guard.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

constexpr int kPort = 43123;

TEST(RequestGuard, AcceptsOnlyOurHostAndOrigin) {
  struct Case {
    std::string_view host;
    std::optional<std::string_view> origin;
    int refused_with;  // 0: accepted
  };
  // Each refused row breaks one rule: a wrong or absent port, a foreign name, a name that merely
  // begins with ours, an empty Host, or an Origin with another scheme or host.
  const Case cases[] = {
      {"127.0.0.1:43123", std::nullopt, 0},
      {"localhost:43123", "http://localhost:43123", 0},
      {"127.0.0.1:43123", "http://127.0.0.1:43123", 0},
      {"127.0.0.1:43124", std::nullopt, 403},
      {"127.0.0.1", std::nullopt, 403},
      {"evil.example:43123", std::nullopt, 403},
      {"127.0.0.1.evil.example:43123", std::nullopt, 403},
      {"", std::nullopt, 403},
      {"127.0.0.1:43123", "http://evil.example", 403},
      {"127.0.0.1:43123", "null", 403},
      {"127.0.0.1:43123", "https://127.0.0.1:43123", 403},
      {"127.0.0.1:43123", "http://127.0.0.1:43123.evil.example", 403},
  };
  for (const Case& c : cases) {
    RequestFacts facts{.host = c.host, .origin = c.origin};
    const auto refusal = check_addressing(facts, kPort);
    EXPECT_EQ(refusal ? refusal->status : 0, c.refused_with) << c.host << " " << c.origin.value_or("-");
  }
}

TEST(RequestGuard, ARepeatedHostOrOriginIsRefusedWhateverTheValues) {
  // Both values would pass alone, so the 400 can only come from the repeat flag, which is checked
  // first.
  const RequestFacts facts{.host = "127.0.0.1:43123", .origin = "http://127.0.0.1:43123", .repeats_host_or_origin = true};
  const auto refusal = check_addressing(facts, kPort);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->status, 400);
}

TEST(RequestGuard, KeyFromHeaderOrCookie) {
  const std::string key = "0123456789abcdefghij";
  RequestFacts facts{.host = "127.0.0.1:1"};
  EXPECT_FALSE(presents_invoke_key(facts, key));
  facts.key_header = key;
  EXPECT_TRUE(presents_invoke_key(facts, key));
  // Same length, last character different, so the comparison gets past the length test. This wrong
  // header stays set for all the cookie cases below, showing that a bad header does not rule out a
  // good cookie.
  facts.key_header = "0123456789abcdefghiX";
  EXPECT_FALSE(presents_invoke_key(facts, key));
  facts.cookie_headers = {"theme=dark; quorvel_key=0123456789abcdefghij; other=1"};
  EXPECT_TRUE(presents_invoke_key(facts, key));
  // The cookie's name must match whole, not just at its end.
  facts.cookie_headers = {"xquorvel_key=0123456789abcdefghij"};
  EXPECT_FALSE(presents_invoke_key(facts, key));
  // A cookie of the same name planted by another page on this host does not hide the real one.
  facts.cookie_headers = {"quorvel_key=bad; quorvel_key=0123456789abcdefghij"};
  EXPECT_TRUE(presents_invoke_key(facts, key));
  // The same pair split over two Cookie headers, as all headers are searched.
  facts.cookie_headers = {"quorvel_key=bad", "quorvel_key=0123456789abcdefghij"};
  EXPECT_TRUE(presents_invoke_key(facts, key));
  facts.cookie_headers = {"quorvel_key=bad; quorvel_key=worse"};
  EXPECT_FALSE(presents_invoke_key(facts, key));
}

TEST(RequestGuard, CookieValuesKeepEqualsSigns) {
  using Values = std::vector<std::string_view>;
  // Only the first '=' parts name from value, so "ab=c:d" comes back whole.
  EXPECT_EQ(cookie_values({"a=1", "quorvel_key=ab=c:d"}, "quorvel_key"), Values{"ab=c:d"});
  // "b" has no '=' and is skipped, while "a" is another name.
  EXPECT_EQ(cookie_values({"a=1;b"}, "quorvel_key"), Values{});
}

TEST(RequestGuard, JsonContentType) {
  EXPECT_TRUE(is_json_content_type("application/json"));
  // The parameters are cut off at ';' before the comparison, which ignores case.
  EXPECT_TRUE(is_json_content_type("Application/JSON; charset=utf-8"));
  EXPECT_FALSE(is_json_content_type("text/plain"));
  EXPECT_FALSE(is_json_content_type("application/x-www-form-urlencoded"));
  EXPECT_FALSE(is_json_content_type(""));
}

}  // namespace
}  // namespace quorvel
