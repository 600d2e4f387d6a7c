// Secrets of the bridge: the invoke key the page presents with every request and the single-use
// launch tokens, both from the kernel's entropy source, and their constant-time comparison.
// Never write either to the log.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// 16 random bytes in Z85: 20 characters, never "%".
std::string generate_invoke_key();

// 16 random bytes as 32 lower-case hexadecimal digits (safe inside a URL path).
std::string generate_launch_token();

// Equal texts; the time taken depends only on the lengths, not on where they differ.
bool secrets_equal(std::string_view presented, std::string_view expected);

}  // namespace quorvel
