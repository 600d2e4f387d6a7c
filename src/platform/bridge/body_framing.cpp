/*
 * Judges whether a request's head or body is complete by looking at the bytes, without storing or
 * changing them. No state is kept between calls, so each call scans again from the start of what
 * it is given. A chunked body is walked chunk by chunk, then through its trailer lines; any other
 * body is only measured against its length.
 */
#include "platform/bridge/body_framing.h"

#include <cctype>

namespace quorvel {
namespace {

// The chunk size at the start of a chunk line, as strtoul reads it (blanks first, extensions after).
bool chunk_size(std::string_view line, size_t max_bytes, size_t& size) {
  size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  size = 0;
  size_t digits = 0;
  for (; at < line.size() && std::isxdigit(static_cast<unsigned char>(line[at])); ++at, ++digits) {
    // Tested before each multiplication, so size is at most max_bytes when it grows sixteenfold
    // and a long run of digits cannot wrap it.
    if (size > max_bytes) return true;  // far past the cap: whole, for the cap to refuse
    size = size * 16 + static_cast<size_t>(std::isdigit(static_cast<unsigned char>(line[at]))
                                               ? line[at] - '0'
                                               : std::tolower(static_cast<unsigned char>(line[at])) - 'a' + 10);
  }
  return digits > 0;
}

BodyArrival chunked_arrival(std::string_view received, size_t max_bytes) {
  size_t at = 0;
  // For "5\r\nhello\r\n0\r\n\r\n" the first line ends at 2, the data starts at 3 and 10 bytes are
  // needed; the zero chunk at 10 then leaves the trailer loop at 13, where the empty line makes
  // the body whole.
  for (;;) {
    if (at > max_bytes) return BodyArrival::whole;
    const size_t end = received.find('\n', at);
    if (end == std::string_view::npos) return BodyArrival::partial;
    size_t size = 0;
    if (!chunk_size(received.substr(at, end - at), max_bytes, size)) return BodyArrival::malformed;
    if (size > max_bytes) return BodyArrival::whole;
    at = end + 1;
    if (size == 0) break;
    if (received.size() < at + size + 2) return BodyArrival::partial;
    if (received.substr(at + size, 2) != "\r\n") return BodyArrival::malformed;
    at += size + 2;
  }
  // Trailer lines up to the empty one.
  for (;;) {
    const size_t end = received.find('\n', at);
    if (end == std::string_view::npos) return BodyArrival::partial;
    if (end == at + 1 && received[at] == '\r') return BodyArrival::whole;
    if (end - at > max_bytes) return BodyArrival::malformed;
    at = end + 1;
  }
}

}  // namespace

BodyArrival body_arrival(const BodyFraming& framing, std::string_view received, size_t max_bytes) {
  if (framing.chunked) return chunked_arrival(received, max_bytes);
  return received.size() >= framing.length ? BodyArrival::whole : BodyArrival::partial;
}

size_t head_length(std::string_view received) {
  const size_t crlf = received.find("\r\n\r\n");
  const size_t lf = received.find("\n\n");
  if (crlf == std::string_view::npos && lf == std::string_view::npos) return 0;
  // The earlier empty line wins: in "GET / HTTP/1.1\n\nab\r\n\r\n" the head is 16 bytes, and the
  // later CRLF pair belongs to what follows.
  if (lf == std::string_view::npos || (crlf != std::string_view::npos && crlf < lf)) return crlf + 4;
  return lf + 2;
}

}  // namespace quorvel
