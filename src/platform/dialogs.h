// Dialogs: the native open and confirm dialogs the page asks for, and the error shown when
// Quorvel cannot start, behind one interface so that what the page gets back can be tested
// without a desktop. ZenityDialogs is the real one (it runs zenity from PATH); tests use
// FakeDialogs (tests/support). Calls block until the user answers, so callers run them on a
// worker thread. All implementations are thread-safe.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace quorvel {

inline constexpr std::string_view kDialogFailed = "Quorvel could not show a dialog.";

struct FileFilter {
  std::string name;                     // "Calendar export"
  std::vector<std::string> extensions;  // {"ics"}
};

struct OpenDialogRequest {
  bool directory = false;
  std::string default_path;  // a folder to start in; empty for the dialog's own choice
  std::string title;
  std::vector<FileFilter> filters;
};

struct ConfirmRequest {
  std::string message;
  std::string title;
  std::string ok_label;
  std::string cancel_label;
  bool warning = false;
};

struct ErrorMessageRequest {
  std::string message;
  std::string title;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The chosen path, or none when the user cancelled; an error when no dialog could be shown.
  virtual Result<std::optional<std::string>> open(const OpenDialogRequest& request) = 0;
  // True for OK, false for Cancel; an error when no dialog could be shown.
  virtual Result<bool> confirm(const ConfirmRequest& request) = 0;
  // Shows an error with one button and returns once it is closed; an error when no dialog could
  // be shown.
  virtual Status show_error(const ErrorMessageRequest& request) = 0;
};

// zenity's arguments for each dialog (after the program name). Texts are never read as markup.
std::vector<std::string> zenity_open_args(const OpenDialogRequest& request);
std::vector<std::string> zenity_confirm_args(const ConfirmRequest& request);
std::vector<std::string> zenity_error_args(const ErrorMessageRequest& request);

// What zenity's ending means: exit 0 gives its output less the final newline, exit 1 gives
// none (cancelled), anything else is kDialogFailed.
Result<std::optional<std::string>> zenity_answer(bool exited, int code, const std::string& output);

class ZenityDialogs final : public Dialogs {
 public:
  // `path_variable` is searched for zenity at each call (the process's PATH when not given).
  explicit ZenityDialogs(std::optional<std::string> path_variable = std::nullopt,
                         std::chrono::milliseconds limit = std::chrono::hours(1));
  Result<std::optional<std::string>> open(const OpenDialogRequest& request) override;
  Result<bool> confirm(const ConfirmRequest& request) override;
  Status show_error(const ErrorMessageRequest& request) override;

 private:
  Result<std::optional<std::string>> run(const std::vector<std::string>& args) const;

  std::optional<std::string> path_variable_;
  std::chrono::milliseconds limit_;
};

// The first executable file called `name` in the folders of a PATH-style list.
std::optional<std::filesystem::path> find_on_path(std::string_view name, std::string_view path_variable);

}  // namespace quorvel
