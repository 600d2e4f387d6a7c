/*
 * Downloads a body through a libcurl write callback that passes each chunk of a 2xx answer to the
 * caller's sink. http_get and the callback share a Transfer on the stack, which counts the bytes
 * and keeps the reason for a deliberate stop. That reason takes precedence over libcurl's own
 * error when the request ends.
 */
#include "updates/http_get.h"

#include <fmt/format.h>

#include "updates/curl_request.h"
#include "updates/http_post.h"

namespace quorvel {
namespace {

struct Transfer {
  CURL* curl;
  const ChunkSink& sink;
  std::uint64_t max_bytes;
  std::uint64_t received = 0;
  std::optional<std::string> stopped;
};

std::string size_text(std::uint64_t bytes) {
  // Whole mebibytes are shortened: 5242880 gives "5 MiB", but 1048577 gives "1048577 bytes".
  constexpr std::uint64_t kMiB = 1 << 20;
  if (bytes >= kMiB && bytes % kMiB == 0) return fmt::format("{} MiB", bytes / kMiB);
  return fmt::format("{} bytes", bytes);
}

size_t take_chunk(char* data, size_t item_size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t length = item_size * count;
  long status = 0;
  curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) return length;  // an error page is not the body
  // Stays negative when the server announces no length, and the sink then gets no size.
  curl_off_t announced = -1;
  curl_easy_getinfo(transfer.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  transfer.received += length;
  // An announced size past the limit stops at the first chunk.
  if (transfer.received > transfer.max_bytes || (announced > 0 && std::uint64_t(announced) > transfer.max_bytes)) {
    transfer.stopped = "the download is larger than " + size_text(transfer.max_bytes);
    // Returning fewer bytes than were delivered makes libcurl abort the transfer.
    return 0;
  }
  std::optional<std::uint64_t> size;
  if (announced >= 0) size = static_cast<std::uint64_t>(announced);
  if (auto taken = transfer.sink(std::string_view(data, length), size); !taken) {
    transfer.stopped = taken.error().message;
    return 0;
  }
  return length;
}

}  // namespace

Result<long> http_get(const std::string& url, const FetchLimits& limits, const ChunkSink& sink) {
  if (!allowed_address(url)) return fail("not requested: only https addresses are used");
  CurlRequest request(url, limits.total);
  // Without a handle the options are refused and perform() says so.
  CURL* curl = request.handle();
  Transfer transfer{curl, sink, limits.max_bytes, 0, std::nullopt};
  // CurlRequest switches redirects off, so they are switched on again for downloads.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.slow_bytes);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.slow_for.count()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, take_chunk);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  auto status = request.perform();
  // After a deliberate stop perform() has merely a generic write error, so the kept reason is
  // returned instead.
  if (transfer.stopped) return fail(*transfer.stopped);
  return status;
}

}  // namespace quorvel
