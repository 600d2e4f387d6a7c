// FakeUserAccount: an account with a made-up full name, for tests of recognising the user's own
// name. Thread-safe.
#pragma once

#include <string>

#include "platform/user_account.h"

namespace quorvel::testing {

class FakeUserAccount final : public UserAccount {
 public:
  explicit FakeUserAccount(std::string full_name) : full_name_(std::move(full_name)) {}
  std::string account_full_name() const override { return full_name_; }

 private:
  const std::string full_name_;
};

}  // namespace quorvel::testing
