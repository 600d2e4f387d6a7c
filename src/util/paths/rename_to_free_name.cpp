#include "util/paths/rename_to_free_name.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

#include "platform/os_error.h"
#include "util/paths/next_free_path.h"

namespace quorvel {
namespace {

constexpr int kNameAttempts = 100;

}  // namespace

Result<std::filesystem::path> rename_to_free_name(const std::filesystem::path& temporary,
                                                  const std::filesystem::path& wanted,
                                                  const BeforeCreate& before_create) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    // Asked again from the wanted name each time: one just lost now counts as taken, and names do not grow.
    const std::filesystem::path candidate = next_free_path(wanted);
    if (before_create) before_create(candidate);
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0) return candidate;
    if (errno != EEXIST) return numbered_os_error(errno, Place::target);
  }
  return fail("No free file name");
}

}  // namespace quorvel
