/*
 * Finds the passwd record of the real user id and cuts the full name out of its comment field. A
 * failed lookup, a missing record and a null field all end as an empty name.
 */
#include "platform/user_account.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace quorvel {
namespace {

constexpr size_t kFirstBufferSize = 1024;
constexpr size_t kLargestBufferSize = 1 << 20;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

const UserAccount& UserAccount::system() {
  static const SystemUserAccount account;
  return account;
}

std::string SystemUserAccount::account_full_name() const {
  const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : kFirstBufferSize);
  passwd record{};
  passwd* found = nullptr;
  int status = 0;
  // ERANGE means the record did not fit, so the buffer doubles and the call repeats until the
  // buffer holds 1 MiB or more.
  while ((status = getpwuid_r(getuid(), &record, buffer.data(), buffer.size(), &found)) == ERANGE &&
         buffer.size() < kLargestBufferSize) {
    buffer.resize(buffer.size() * 2);
  }
  if (status != 0 || found == nullptr || record.pw_gecos == nullptr) return {};
  // record's strings point into buffer, so the name has to be copied out before this returns.
  return full_name_of_comment_field(record.pw_gecos);
}

std::string full_name_of_comment_field(const std::string& comment) {
  std::string name = comment.substr(0, comment.find(','));
  while (!name.empty() && is_blank(name.back())) name.pop_back();
  size_t start = 0;
  while (start < name.size() && is_blank(name[start])) ++start;
  return name.substr(start);
}

}  // namespace quorvel
