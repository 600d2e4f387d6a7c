// Whether any process has a regular file open right now, asked of the kernel with a write lease
// (fcntl(2), "Leases"): it is granted only while no other open file description refers to the file,
// mappings whose descriptor was closed included, so the answer is exact at the moment of asking,
// unlike a walk of /proc. The lease is let go at once: this process itself opens a file it moves (to
// compare it with a file at the target, to copy it to another drive), and an open of a leased file
// waits until the lease goes. Any thread.
#pragma once

#include <filesystem>

namespace quorvel {

enum class OpenNow {
  closed,   // nothing has it open
  reading,  // open, none for writing
  writing,  // open for writing (or mapped writable)
  unknown,  // not a regular file, leases unavailable here, or this process has it open too
};

OpenNow open_now(const std::filesystem::path& file);

}  // namespace quorvel
