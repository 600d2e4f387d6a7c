// One HTTP/1.1 request to the local model server over a plain TCP connection, and its answer's
// body. Connects only to a loopback address; every step runs against one deadline on the
// monotonic clock (700 ms to connect, 5 s to send, the read limit for the whole read), so a
// server that trickles or never closes cannot hold the caller longer. Holds no lock; safe from
// any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// Received bytes beyond this give nothing.
inline constexpr size_t kMaxModelAnswerBytes = 4 * 1024 * 1024;

// The body of a 200 answer, or none on any failure (address, connection, time, a non-200 answer,
// a malformed chunked body). When the read limit runs out, what arrived so far is used.
std::optional<std::string> http_request(std::string_view address, std::string_view method, std::string_view path,
                                        std::string_view body, uint64_t read_limit_seconds);

// The exact request bytes sent.
std::string http_request_text(std::string_view address, std::string_view method, std::string_view path,
                              std::string_view body);

}  // namespace quorvel
