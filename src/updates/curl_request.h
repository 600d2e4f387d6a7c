// One libcurl request as this module makes them: a fresh handle per request, the system's
// certificates and proxies, only http and https, no signals. Used by the POST and GET helpers
// of this folder; one request per object, on the calling thread.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <string>

#include "platform/result.h"

namespace quorvel {

class CurlRequest {
 public:
  // `limit` bounds the whole request; zero for no bound.
  CurlRequest(const std::string& url, std::chrono::milliseconds limit);
  ~CurlRequest();
  CurlRequest(const CurlRequest&) = delete;
  CurlRequest& operator=(const CurlRequest&) = delete;

  CURL* handle() const { return curl_; }
  // The answer's status code, or libcurl's description of why none came.
  Result<long> perform();

 private:
  CURL* curl_;
};

}  // namespace quorvel
