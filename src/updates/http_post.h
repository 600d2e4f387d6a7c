// Posting JSON to the usage and report server with libcurl: a handle per request, the system's
// certificates and proxies, and a time limit for the whole request. Only "https://" addresses, or
// "http://" to this machine (127.0.0.1, [::1], localhost), are used; anything else fails unsent.
// Any thread; no application lock may be held.
#pragma once

#include <chrono>
#include <string>

#include "platform/result.h"

namespace quorvel {

// The answer's status code, or why no answer came (refused address, transport error, time-out).
Result<long> post_json(const std::string& url, const std::string& body, std::chrono::milliseconds limit);

// Whether the address may be used: https, or http to the loopback address.
bool allowed_address(const std::string& url);

}  // namespace quorvel
