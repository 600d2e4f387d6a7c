// Reading the model server's raw HTTP answer: the status line must be a 200 of HTTP/1.1 or 1.0,
// the body is everything after the head (the connection's end is its end), chunked bodies are
// decoded. Pure; safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The body of a 200 answer; none for another status, a missing head or a malformed chunked body.
// The bytes are read as lossy UTF-8 first.
std::optional<std::string> http_response_body(std::string_view received);

// The chunks of a chunked body joined; what was decoded when the text ends before the zero chunk;
// none for a bad size line (a chunk extension included) or a chunk cut short.
std::optional<std::string> decode_chunked_body(std::string_view body);

}  // namespace quorvel
