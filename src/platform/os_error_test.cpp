/*
 * Checks the mapping from errno values to error kinds with numbers that real system calls leave,
 * not with constants alone. Each row makes one call fail in a temporary home, on a read-only drive
 * or on a small one that fills up. The resulting errno is then read as each of the three places,
 * and the kinds are compared with the row.
 */
#include "platform/os_error.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/private_tmpfs.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::PrivateTmpfs;
using testing::TempHome;

// The errno a real system call leaves, or 0 when the call succeeded.
int errno_of(bool succeeded) { return succeeded ? 0 : errno; }

// Closes only after a successful open, so after a failed one errno is still the open's own when
// `errno_of` reads it.
int open_errno(const fs::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  return errno_of(fd >= 0);
}

// Fills the drive at `folder` until a write is refused.
int fill_errno(const fs::path& folder) {
  const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  // Blocks of 1 MiB fill the small drive in few writes. A write that fits only in part still
  // counts as a success; the following one then reports the error.
  const std::string block(1 << 20, 'x');
  int error = 0;
  while (error == 0) error = errno_of(::write(fd, block.data(), block.size()) >= 0);
  ::close(fd);
  return error;
}

// One failing call and the kind expected for its errno at each place. `call` is handed all three
// folders and uses the one it needs.
struct Row {
  const char* what;
  std::function<int(const fs::path& home, const fs::path& read_only, const fs::path& small)> call;
  ErrorKind at_item;
  ErrorKind at_target;
  ErrorKind at_callers;
};

TEST(OsError, EachErrnoGetsTheKindItsPlaceGivesIt) {
  TempHome home;
  fs::create_directories(home.path("ro"));
  fs::create_directories(home.path("small"));
  PrivateTmpfs read_only(home.path("ro"), true);
  PrivateTmpfs small(home.path("small"));
  // Where such drives can't be mounted the whole test is skipped, including the rows that need
  // only the home folder.
  if (!read_only.mounted() || !small.mounted()) GTEST_SKIP() << "no drive of its own for the test: " << read_only.why() << small.why();
  home.write("notes.txt", "notes");
  using K = ErrorKind;
  // In order, the rows are meant to leave ENOENT, ENOTDIR, EROFS, EACCES, EPERM, ENOSPC and
  // EEXIST. The last has no case of its own in the mapping and so tests the default, which is
  // failed at every place.
  const std::vector<Row> rows = {
      {"a missing file", [](auto& h, auto&, auto&) { return open_errno(h / "missing.txt", O_RDONLY); },
       K::gone, K::failed, K::gone},
      {"a file where a folder should be", [](auto& h, auto&, auto&) { return open_errno(h / "notes.txt/x", O_RDONLY); },
       K::gone, K::failed, K::gone},
      {"a read-only drive", [](auto&, auto& ro, auto&) { return errno_of(::mkdir((ro / "new").c_str(), 0700) == 0); },
       K::failed, K::failed, K::refused},
      // Root may read anything, but not run a file no one may run.
      {"a file no one may run", [](auto& h, auto&, auto&) { return errno_of(::access((h / "notes.txt").c_str(), X_OK) == 0); },
       K::failed, K::failed, K::refused},
      {"a folder given a second name", [](auto& h, auto&, auto&) { return errno_of(::link(h.c_str(), (h / "twin").c_str()) == 0); },
       K::failed, K::failed, K::refused},
      {"a full drive", [](auto&, auto&, auto& s) { return fill_errno(s); }, K::no_space, K::no_space, K::no_space},
      {"a name already taken", [](auto& h, auto&, auto&) { return open_errno(h / "notes.txt", O_WRONLY | O_CREAT | O_EXCL); },
       K::failed, K::failed, K::failed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const int error = row.call(home.home(), home.path("ro"), home.path("small"));
    // Zero would mean the call succeeded, and then the checks below would say nothing about the
    // mapping.
    ASSERT_NE(error, 0);
    EXPECT_EQ(os_error(error).message, std::strerror(error));
    EXPECT_EQ(os_error(error).kind, row.at_item);
    EXPECT_EQ(os_error(error, Place::target).kind, row.at_target);
    EXPECT_EQ(os_error(error, Place::callers).kind, row.at_callers);
    // The overload for std::error_code must give the same kind as the plain number when the
    // category is the system's.
    EXPECT_EQ(os_error(std::error_code(error, std::generic_category()), Place::target).kind, row.at_target);
  }
  // A quota is one more way a disk is full; no test can set one up.
  EXPECT_EQ(os_error(EDQUOT).kind, ErrorKind::no_space);
}

TEST(OsError, AnErrorOfAnotherCategoryIsFailed) {
  // The number of `io_errc::stream` is 1, the same as EPERM, which would be refused at a caller's
  // place. The category check keeps it from being read as an errno.
  EXPECT_EQ(os_error(std::make_error_code(std::io_errc::stream), Place::callers).kind, ErrorKind::failed);
  EXPECT_EQ(numbered_os_error(ENOENT).message, "No such file or directory (os error 2)");
  EXPECT_EQ(numbered_os_error(ENOENT).kind, ErrorKind::gone);
}

}  // namespace
}  // namespace quorvel
