/*
 * Owns one libcurl handle from construction to destruction. If none can be made, the null handle
 * is kept and perform() reports it, so callers may set options in between without checking.
 */
#include "updates/curl_request.h"

#include <mutex>

namespace quorvel {
namespace {

void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlRequest::CurlRequest(const std::string& url, std::chrono::milliseconds limit) {
  init_curl_once();
  curl_ = curl_easy_init();
  if (!curl_) return;
  curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, static_cast<long>(limit.count()));
  curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 0L);
}

CurlRequest::~CurlRequest() {
  if (curl_) curl_easy_cleanup(curl_);
}

Result<long> CurlRequest::perform() {
  if (!curl_) return fail("couldn't start a request");
  const CURLcode code = curl_easy_perform(curl_);
  // Any HTTP answer gets past this check, a 404 or 500 included; callers judge the status
  // themselves.
  if (code != CURLE_OK) return fail(curl_easy_strerror(code));
  long status = 0;
  curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

}  // namespace quorvel
