// Fetching with libcurl: the update manifest and the update package. The body of a 2xx answer
// is handed over chunk by chunk; a body past the byte limit, or one that arrives too slowly,
// ends the request. Redirects are followed to https addresses only. Like post_json, only https
// or loopback http addresses are used. Any thread; no application lock may be held.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace quorvel {

struct FetchLimits {
  std::chrono::milliseconds total{0};  // the whole request; zero for no bound
  std::uint64_t max_bytes = 0;         // the body's size
  // Ends the request when fewer than `slow_bytes` a second arrive for `slow_for`; zero for never.
  long slow_bytes = 0;
  std::chrono::seconds slow_for{0};
};

// Takes one chunk of a 2xx answer's body with the size the server announced (none when it
// announced none); an error stops the request with that error.
using ChunkSink = std::function<Status(std::string_view chunk, std::optional<std::uint64_t> announced)>;

// The answer's status code (the body of a non-2xx answer is dropped), or why none came.
Result<long> http_get(const std::string& url, const FetchLimits& limits, const ChunkSink& sink);

}  // namespace quorvel
