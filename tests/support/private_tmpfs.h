// PrivateTmpfs: a tmpfs mounted at a folder for the test's life, seen only by this process: a real
// second file system, as a drive the user plugged in would be. The process first moves into a
// mount namespace of its own (as root; otherwise inside a user namespace of its own where the
// system allows one), so a mount at a system place such as /media reaches no other program. Only
// threads started after the first mount see it: make it before the test starts threads. Where
// mounting is not allowed, mounted() is false and why() says why, for the test's skip message.
#pragma once

#include <filesystem>
#include <string>

namespace quorvel::testing {

class PrivateTmpfs {
 public:
  explicit PrivateTmpfs(std::filesystem::path at, bool read_only = false);
  ~PrivateTmpfs();
  PrivateTmpfs(const PrivateTmpfs&) = delete;
  PrivateTmpfs& operator=(const PrivateTmpfs&) = delete;

  bool mounted() const { return why_.empty(); }
  const std::string& why() const { return why_; }
  const std::filesystem::path& root() const { return at_; }

 private:
  std::filesystem::path at_;
  std::string why_;
};

// PrivateBindMount: the folder `from` shown at `at` (mount --bind) for the test's life, in the same
// mount namespace of this process's own as PrivateTmpfs.
class PrivateBindMount {
 public:
  PrivateBindMount(const std::filesystem::path& from, std::filesystem::path at);
  ~PrivateBindMount();
  PrivateBindMount(const PrivateBindMount&) = delete;
  PrivateBindMount& operator=(const PrivateBindMount&) = delete;

  bool mounted() const { return why_.empty(); }
  const std::string& why() const { return why_; }

 private:
  std::filesystem::path at_;
  std::string why_;
};

}  // namespace quorvel::testing
