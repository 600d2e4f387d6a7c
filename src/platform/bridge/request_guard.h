// The checks every bridge request passes before anything is served or dispatched: addressed to
// this loopback server (Host), sent by its own page (Origin), carrying this session's invoke key
// (cookie or header), and, for commands, a JSON body. Pure functions; BridgeServer applies them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

inline constexpr std::string_view kInvokeKeyCookie = "quorvel_key";
inline constexpr std::string_view kInvokeKeyHeader = "X-Quorvel-Invoke-Key";

// A refusal: the status and the plain sentence answered instead of serving the request.
struct Refusal {
  int status;
  std::string_view message;
};

// What the checks read from one request; an absent header is nullopt.
struct RequestFacts {
  std::string_view host{};
  std::optional<std::string_view> origin{};
  std::vector<std::string_view> cookie_headers{};
  std::optional<std::string_view> key_header{};
  // More than one Host or more than one Origin header came: which one counts would be a guess.
  bool repeats_host_or_origin = false;
};

// Host must be "127.0.0.1:<port>" or "localhost:<port>"; a present Origin must be
// "http://" followed by one of those; neither may come twice. Answers the refusal, or nothing
// when all hold.
std::optional<Refusal> check_addressing(const RequestFacts& request, int port);

// The request presents `key` as the header or as any cookie of the key's name (another page on
// this loopback host may have planted a cookie of the same name); compared in constant time.
bool presents_invoke_key(const RequestFacts& request, std::string_view key);

// The refusal for a request without a valid key.
Refusal missing_key_refusal();

// Every value of the named cookie in the Cookie headers, in order.
std::vector<std::string_view> cookie_values(const std::vector<std::string_view>& cookie_headers,
                                            std::string_view name);

// "application/json", with any parameters and in any letter case.
bool is_json_content_type(std::string_view content_type);

}  // namespace quorvel
