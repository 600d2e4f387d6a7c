// UserAccount: what the system records about the account the program runs as, behind one
// interface so that recognising the user's own name can be tested with a made-up account.
// SystemUserAccount is the real one (the system's user record of the real user id); tests use
// FakeUserAccount (tests/support). All implementations are thread-safe.
#pragma once

#include <string>

namespace quorvel {

class UserAccount {
 public:
  virtual ~UserAccount() = default;
  // The account's full name: the user record's comment field up to its first comma, with white
  // space trimmed from both ends; the bytes as stored (not checked as UTF-8); empty when none.
  virtual std::string account_full_name() const = 0;

  // The process-wide real account.
  static const UserAccount& system();
};

class SystemUserAccount final : public UserAccount {
 public:
  std::string account_full_name() const override;
};

// The full name in a user record's comment field ("Jane Q. Public,Room 4,,"): the text before the
// first comma, trimmed of white space.
std::string full_name_of_comment_field(const std::string& comment);

}  // namespace quorvel
