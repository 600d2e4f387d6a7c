/*
 * Posts a JSON body and returns the answer's status, whatever it is; the answer's own body is
 * thrown away. The address is checked before a handle is made, so a refused one causes no traffic.
 */
#include "updates/http_post.h"

#include "updates/curl_request.h"

namespace quorvel {
namespace {

// Claims every byte as handled so that the transfer goes on; without a callback libcurl would
// write the answer to standard output.
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

bool allowed_address(const std::string& url) {
  if (url.starts_with("https://")) return true;
  for (const char* loopback : {"http://127.0.0.1:", "http://127.0.0.1/", "http://[::1]:", "http://[::1]/",
                               "http://localhost:", "http://localhost/"}) {
    if (url.starts_with(loopback)) return true;
  }
  return false;
}

Result<long> post_json(const std::string& url, const std::string& body, std::chrono::milliseconds limit) {
  if (!allowed_address(url)) return fail("not sent: only https addresses are used");
  CurlRequest request(url, limit);
  // Without a handle the options are refused and perform() says so.
  CURL* curl = request.handle();
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // libcurl keeps the pointer without copying, so `body` must stay unchanged until perform()
  // returns. The header list is likewise freed only afterwards.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
  auto status = request.perform();
  curl_slist_free_all(headers);
  return status;
}

}  // namespace quorvel
