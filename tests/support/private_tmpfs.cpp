/*
 * Mounts file systems inside a mount namespace that the process enters once, at the first object
 * made. Each constructor asks for that namespace and then mounts; a failure at either step is kept
 * as text in why_, which also tells the destructor that there is nothing to unmount.
 */
#include "support/private_tmpfs.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorvel::testing {
namespace {

// Uses a single write because the kernel accepts an id map only once, in one piece; a short write
// counts as failure.
bool write_own_file(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return written;
}

// Reads errno, so call it straight after the call that failed.
std::string system_reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// A user namespace that maps this process's own user and group to themselves.
std::string own_user_namespace() {
  // Both ids are read before unshare: in the new namespace they show as the overflow id until the
  // maps are written.
  const std::string uid = std::to_string(::geteuid());
  const std::string gid = std::to_string(::getegid());
  // CLONE_NEWUSER fails in a process that already has several threads.
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return system_reason("no mount namespace of its own");
  // Without privileges, the kernel refuses gid_map until setgroups is denied, so this order
  // matters.
  if (!write_own_file("/proc/self/setgroups", "deny") || !write_own_file("/proc/self/uid_map", uid + " " + uid + " 1") ||
      !write_own_file("/proc/self/gid_map", gid + " " + gid + " 1")) {
    return system_reason("no user mapping in a user namespace of its own");
  }
  return {};
}

// Empty once this process has a mount namespace of its own whose mounts reach nobody else.
const std::string& own_mount_namespace() {
  // Runs once per process; a failure is remembered too, and later objects get the same reason
  // without a retry.
  static const std::string why = []() -> std::string {
    if (::unshare(CLONE_NEWNS) != 0) {
      if (std::string failed = own_user_namespace(); !failed.empty()) return failed;
    }
    // The copied mount tree can still pass mounts on to the namespace it came from, so propagation
    // is cut before anything is mounted.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return system_reason("mounts stay shared");
    return {};
  }();
  return why;
}

}  // namespace

PrivateTmpfs::PrivateTmpfs(std::filesystem::path at, bool read_only) : at_(std::move(at)), why_(own_mount_namespace()) {
  if (!why_.empty()) return;
  if (::mount("tmpfs", at_.c_str(), "tmpfs", read_only ? MS_RDONLY : 0, "size=16m,mode=0755") != 0) {
    why_ = system_reason("mounting a tmpfs at " + at_.string() + " is not allowed");
  }
}

PrivateTmpfs::~PrivateTmpfs() {
  // Detaching works even while a file in the mount is still open, where a plain unmount would fail
  // as busy.
  if (mounted()) ::umount2(at_.c_str(), MNT_DETACH);
}

PrivateBindMount::PrivateBindMount(const std::filesystem::path& from, std::filesystem::path at)
    : at_(std::move(at)), why_(own_mount_namespace()) {
  if (!why_.empty()) return;
  if (::mount(from.c_str(), at_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    why_ = system_reason("showing " + from.string() + " at " + at_.string() + " is not allowed");
  }
}

PrivateBindMount::~PrivateBindMount() {
  if (mounted()) ::umount2(at_.c_str(), MNT_DETACH);
}

}  // namespace quorvel::testing
