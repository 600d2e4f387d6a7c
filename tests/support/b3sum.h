// The BLAKE3 digest of a file as Debian's b3sum prints it: the reference the hashing tests
// compare with.
#pragma once

#include <filesystem>
#include <string>

namespace quorvel::testing {

// 64 lower-case hexadecimal characters; empty when b3sum could not be run.
std::string b3sum_hex(const std::filesystem::path& file);

}  // namespace quorvel::testing
