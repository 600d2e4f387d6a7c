// Body framing: whether a request's body has arrived whole in the bytes received so far, by its
// Content-Length or its chunked encoding, read as httplib reads them. The head waiter asks it of a
// body it holds for a request, so no worker waits on a client's bytes. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel {

struct BodyFraming {
  bool chunked = false;
  size_t length = 0;  // Content-Length, when not chunked
};

// `malformed`: the bytes can never make a body; httplib reading them answers the error at once.
enum class BodyArrival { partial, whole, malformed };

// `received` starts where the body starts (it may run on into a next request). A chunked body
// longer than `max_bytes` counts as whole, for the reader's own cap to refuse.
BodyArrival body_arrival(const BodyFraming& framing, std::string_view received, size_t max_bytes);

// The length of the request head at the start of `received` (its empty line included); 0 while
// the head is not whole.
size_t head_length(std::string_view received);

}  // namespace quorvel
