// Inflates one gzip member held in memory, for the word list the program carries. Pure; safe
// from any thread.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

struct Inflated {
  std::string bytes;     // everything produced, up to an error when there was one
  bool complete = false;  // the member ended normally
};

// The decompressed bytes of the first gzip member in `gzip`; stops at the first error.
Inflated inflate_gzip_member(std::string_view gzip);

}  // namespace quorvel
