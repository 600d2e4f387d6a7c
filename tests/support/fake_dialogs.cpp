/*
 * Each dialog call records its request and picks its answer under one mutex. The recording comes
 * first, so a call that is set to fail is still recorded.
 */
#include "support/fake_dialogs.h"

namespace quorvel::testing {

Result<std::optional<std::string>> FakeDialogs::open(const OpenDialogRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  opened.push_back(request);
  if (failing) return quorvel::fail(std::string(kDialogFailed));
  // An unset next_path goes back as a successful result without a path, not as an error.
  return next_path;
}

Result<bool> FakeDialogs::confirm(const ConfirmRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  confirmed.push_back(request);
  if (failing) return quorvel::fail(std::string(kDialogFailed));
  return next_confirm;
}

Status FakeDialogs::show_error(const ErrorMessageRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  errors_shown.push_back(request);
  if (failing) return quorvel::fail(std::string(kDialogFailed));
  return {};
}

}  // namespace quorvel::testing
