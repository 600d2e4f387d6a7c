// FakeDialogs: dialogs that answer what a test set and record what they were asked to show.
// Thread-safe.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace quorvel::testing {

class FakeDialogs final : public Dialogs {
 public:
  Result<std::optional<std::string>> open(const OpenDialogRequest& request) override;
  Result<bool> confirm(const ConfirmRequest& request) override;
  Status show_error(const ErrorMessageRequest& request) override;

  std::optional<std::string> next_path;  // what open() answers
  bool next_confirm = false;             // what confirm() answers
  bool failing = false;                  // every dialog fails with kDialogFailed
  std::vector<OpenDialogRequest> opened;
  std::vector<ConfirmRequest> confirmed;
  std::vector<ErrorMessageRequest> errors_shown;

 private:
  std::mutex mutex_;
};

}  // namespace quorvel::testing
